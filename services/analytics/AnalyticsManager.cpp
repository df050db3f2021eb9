/*
 * Checks events and passes them to the registered sinks, and logs the application start and scene
 * changes by itself. The first call that logs, adds or removes a handler starts it through
 * EnsureStarted, which hooks the scene change and queues the start event. Events of every kind end
 * in the string form of Log, which checks the name, stops unless this is a device run and calls
 * the sinks from a copy of the list. lock_ guards that list.
 */
#include "services/analytics/AnalyticsManager.h"

#include <exception>
#include <type_traits>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/Utils.h"
#include "services/ServicesPlatform.h"

namespace Quillo {

std::string_view AnalyticsEventName(AnalyticsEvents event) {
    switch (event) {
        case AnalyticsEvents::StartApplication:
            return "StartApplication";
        case AnalyticsEvents::CloseApplication:
            return "CloseApplication";
        case AnalyticsEvents::LogScreen:
            return "LogScreen";
        case AnalyticsEvents::Promo:
            return "Promo";
        case AnalyticsEvents::VersionApplication:
            return "VersionApplication";
        case AnalyticsEvents::Custom:
            return "Custom";
        case AnalyticsEvents::LevelComplete:
            return "LevelComplete";
        case AnalyticsEvents::DownloadFromServer:
            return "DownloadFromServer";
        case AnalyticsEvents::Notification:
            return "Notification";
    }
    // A value outside the enumeration gives an empty name, which Log rejects with an error.
    return {};
}

void AnalyticsManager::EnsureStarted() {
    if (started_) return;
    started_ = true;
    eng::Engine::Current().Scenes().activeSceneChanged += &AnalyticsManager::OnActiveSceneChanged;
    // Put off to the next frame, so that a handler added by the very call that started the manager
    // is already in the list and receives StartApplication.
    NextFrameCall::Add(eng::Delegate<>(&AnalyticsManager::LogStartApplication));
}

void AnalyticsManager::AddLogEventHandler(EventHandler handler) {
    EnsureStarted();
    if (!handler) return;
    std::lock_guard guard(lock_);
    // A handler already in the list is not added twice, so it receives each event once.
    for (const EventHandler& h : sinks_)
        if (h == handler) return;
    sinks_.push_back(std::move(handler));
}

void AnalyticsManager::RemoveLogEventHandler(const EventHandler& handler) {
    EnsureStarted();
    std::lock_guard guard(lock_);
    std::erase_if(sinks_, [&](const EventHandler& h) { return h == handler; });
}

void AnalyticsManager::Log(const std::string& eventName, const OptionalFields& fields) {
    EnsureStarted();
    // Counted in characters, not bytes, so a name in a non-Latin script gets the same limit. Both
    // bounds are inclusive.
    const std::size_t length = CharacterCount(eventName);
    if (length < 1 || length > kMaxNameLength) {
        eng::Log::Error(std::string(kLogTag) + "Invalid parameter name: Param names can be 1.." +
                        std::to_string(kMaxNameLength) + " characters long!");
        return;
    }
    // Comes after the name check, so a bad name is reported even where no event is delivered.
    if (!ServicesPlatform::IsDeviceRun()) return;
    std::vector<EventHandler> sinks;
    {
        // The lock covers only the copy. A sink may therefore add or remove handlers while it
        // runs, and the change counts from the next event.
        std::lock_guard guard(lock_);
        sinks = sinks_;
    }
    // Each sink on its own: one that fails does not keep the event from the others.
    for (const EventHandler& sink : sinks) {
        try {
            sink.Invoke(eventName, fields);
        } catch (...) {
            Utils::LogCurrentException(kLogTag);
        }
    }
}

void AnalyticsManager::Log(AnalyticsEvents event, const std::string& value) {
    const std::string name(AnalyticsEventName(event));
    // An empty value sends the event with no fields at all, not with an empty message.
    if (value.empty()) {
        Log(name, std::nullopt);
        return;
    }
    Log(name, Fields{{"message", value}});
}

void AnalyticsManager::LogStartApplication() {
    Log(std::string(AnalyticsEventName(AnalyticsEvents::StartApplication)), std::nullopt);
}

void AnalyticsManager::OnActiveSceneChanged(const eng::SceneInfo& /*previous*/, const eng::SceneInfo& next) {
    std::string name = next.name;
    if (name == "None") return;
    // A scene "Map" with game_mode 2 is reported as "Map_2"; a mode of zero or less leaves the
    // name bare.
    if (game_mode > 0) name.append("_").append(std::to_string(game_mode));
    if (OnScreenViewLog) {
        // An exception from the callback is logged and goes no further, so the LogScreen event
        // below is still sent.
        try {
            OnScreenViewLog(name, next);
        } catch (...) {
            Utils::LogCurrentException("AnalyticsManager OnScreenViewLog");
        }
    }
    // A name still empty here has been given to OnScreenViewLog but makes no LogScreen event.
    if (name.empty()) return;
    Log(std::string(AnalyticsEventName(AnalyticsEvents::LogScreen)), Fields{{"message", name}});
}

// The result points into the caller's `fields`, so it must not be used after they are gone; null
// means the key is absent.
const AnalyticsManager::Value* AnalyticsManager::Find(const Fields& fields, std::string_view key) {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

// The order of the branches matters: bool must be caught before std::to_string, which would give
// "1" for true. Floating-point values go through fmt for the shortest exact text, 0.1 as "0.1"
// where std::to_string gives "0.100000".
std::string AnalyticsManager::ValueText(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_floating_point_v<T>)
                return fmt::format("{}", v);
            else
                return std::to_string(v);
        },
        value);
}

std::size_t AnalyticsManager::CharacterCount(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are not counted: "é", the bytes C3
    // A9, counts as one.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string AnalyticsManager::FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The cut falls on the first byte of the next character, so none is split: "aéb" with a
        // count of 2 stops at byte 3 and gives "aé".
        if (seen == count) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

void AnalyticsManager::ResetForNewRun() {
    std::lock_guard guard(lock_);
    sinks_.clear();
    // The next call that needs the manager runs the start-up again, including a new
    // StartApplication event.
    started_ = false;
    OnScreenViewLog = nullptr;
    game_mode = 0;
}

}  // namespace Quillo
