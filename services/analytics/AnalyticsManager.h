#pragma once
// The analytics hub: named events with fields, checked and handed to the subscribed sinks. It sends
// "StartApplication" once at launch and "LogScreen" at every change of the active scene by itself.
// Static members only; everything runs on the main thread (adding and removing sinks is locked).
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/scene/Scene.h"

namespace Quillo {

// Event names; an event is sent under the member's name.
enum class AnalyticsEvents : int {
    StartApplication = 0,
    CloseApplication = 1,
    LogScreen = 2,
    Promo = 3,
    VersionApplication = 4,
    Custom = 7,
    LevelComplete = 10,
    DownloadFromServer = 11,
    Notification = 12,
};
std::string_view AnalyticsEventName(AnalyticsEvents event);

class AnalyticsManager {
public:
    // A field's value: none, or a value of one of these types.
    using Value = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;
    // The fields in the order they were given.
    using Fields = std::vector<std::pair<std::string, Value>>;
    // None when the event has no fields.
    using OptionalFields = std::optional<Fields>;
    // A sink: (event name, fields).
    using EventHandler = eng::Delegate<const std::string&, const OptionalFields&>;
    // May rewrite or clear a screen name before it is sent.
    using ScreenViewHandler = std::function<void(std::string& screen_name, const eng::SceneInfo& scene)>;

    static constexpr const char* kLogTag = "Analytics ► ";
    static constexpr std::size_t kMaxNameLength = 40;

    // The name must be 1 to 40 characters long; sent to every sink on a device.
    static void Log(const std::string& eventName, const OptionalFields& fields);
    // The event named by the member, with {"message": value}, or without fields when the value is empty.
    static void Log(AnalyticsEvents event, const std::string& value);
    static void LogStartApplication();
    // The engine's change of the active scene.
    static void OnActiveSceneChanged(const eng::SceneInfo& previous, const eng::SceneInfo& next);

    // Sink subscription (the first use of the hub starts it).
    static void AddLogEventHandler(EventHandler handler);
    static void RemoveLogEventHandler(const EventHandler& handler);

    static inline ScreenViewHandler OnScreenViewLog;
    // When above 0 the screen name gets "_" and the number appended.
    static inline int game_mode = 0;

    // The field of that key, or null.
    static const Value* Find(const Fields& fields, std::string_view key);
    // A value as text (none as an empty text, booleans as "True"/"False").
    static std::string ValueText(const Value& value);
    // The first `count` characters (code points) of a UTF-8 text.
    static std::string FirstCharacters(std::string_view text, std::size_t count);
    static std::size_t CharacterCount(std::string_view text);

    static void ResetForNewRun();

private:
    // The hub's start: the scene changes subscribed, "StartApplication" queued for the next frame.
    static void EnsureStarted();

    static inline std::mutex lock_;
    static inline std::vector<EventHandler> sinks_;
    static inline bool started_ = false;
};

}  // namespace Quillo
