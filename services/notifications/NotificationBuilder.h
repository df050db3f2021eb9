#pragma once
// A scene component that schedules one localized notification when its scene is created: 3 s later (on
// the persistent host, so it happens even when the scene has been left), due at the next local midnight
// plus the minutes its record's target time holds.
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "framework/localization/Languages.h"
#include "services/notifications/NativeNotifications.h"

namespace Quillo {

class NotificationBuilder : public eng::Component {
public:
    struct LocalizedNotify {
        Languages::Language lang = Languages::Language::English;
        std::string title;
        std::string message;
    };

    static constexpr float kBuildDelay = 3.0f;  // seconds of scaled time after the scene's creation
    // The game's daily reminder: its record and texts are the template's, placed into the main menu
    // each time it loads, so that the layers below (whose tests load the menu) never meet this type.
    static constexpr const char* kReminderScene = "MainMenu";
    static constexpr const char* kReminderTemplate = "Services/DailyNotification";
    static constexpr const char* kBuiltPrefPrefix = "BuildNotify_";

    bool awakeBuild = true;
    // Here `targetTime` holds minutes after the next local midnight, not a moment.
    NativeNotifications::Builder info;
    std::vector<LocalizedNotify> localizedText;

    void Awake() override;
    // Schedules the notification now; true when the plug-in took it (or a repeating one already had).
    bool Build();
    // The text of `language`; else English's; else the first; none when there is no text.
    std::optional<LocalizedNotify> SelectText(Languages::Language language) const;

    // What a build needs, copied at the scene's creation so the delayed build outlives the component.
    struct Request {
        NativeNotifications::Builder info;
        std::vector<LocalizedNotify> localizedText;
        std::string sceneName;
    };
    static bool Build(Request request);
    static std::optional<LocalizedNotify> SelectText(const std::vector<LocalizedNotify>& texts,
                                                     Languages::Language language);
    // The id of a repeating record that names none: the same in every run for the same scene and first
    // title, in 50..1499, so that each start finds it scheduled instead of adding another.
    static int StableId(const std::string& sceneName, const std::vector<LocalizedNotify>& texts);
    // The scene-loaded listener that puts the reminder into its scene; a missing template is logged.
    static void PlaceReminder(const eng::SceneInfo& scene, eng::LoadSceneMode mode);

private:
    Request MakeRequest() const;
};

}  // namespace Quillo

namespace eng::detail {
template <>
struct RecordFields<Quillo::NativeNotifications::Builder> {
    static std::string Read(Quillo::NativeNotifications::Builder& b, const nlohmann::json& j,
                            FieldContext& ctx);
};
template <>
struct RecordFields<Quillo::NotificationBuilder::LocalizedNotify> {
    static std::string Read(Quillo::NotificationBuilder::LocalizedNotify& t, const nlohmann::json& j,
                            FieldContext& ctx);
};
}  // namespace eng::detail
