#pragma once
// Local notifications through the Android notification plug-in: its static methods, called with the
// current activity first, and the notification record handed over as JSON. Off Android (and off the
// desktop stand-in) no call is made. Static members only; main thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/NativeBridge.h"

namespace eng {
class RectTransform;
}

namespace Quillo {

class NativeNotifications {
public:
    static constexpr const char* defaultBackgroundName = "quillo_style_1";
    static constexpr const char* defaultSmallIconName = "ic_notify_small_gamepad";
    static constexpr const char* defaultStyleName = "quillo_notification_default";
    static constexpr const char* native_android_class_name = "com.dezurododadiz.notification.Notification";
    static constexpr std::string_view kObsoletePref = "ObsoleteNotifications";
    // The range of the ids drawn for records without one.
    static constexpr int kRandomIdMin = 50;
    static constexpr int kRandomIdMax = 1499;
    // The developer menu's test notification.
    static constexpr int kTestId = 10020;
    static constexpr std::int64_t kTestDelayMillis = 10'000;

    // The record the plug-in schedules; serialised with its keys in this order.
    class Builder {
    public:
        Builder() = default;
        // With an id drawn from 50 to 1499.
        Builder(std::string title, std::string message);
        Builder(int id, std::string title, std::string message);

        int id = -1;  // -1: no id yet
        std::string title;
        std::string message;
        std::int64_t targetTime = 0;  // ms since 1970-01-01 00:00 UTC; 0: not set
        std::int64_t repeatRate = 0;  // ms; 0: once
        std::string intentInfo;
        int sound = 1;
        int visibleIcon = 1;
        std::string url;
        std::string backgroundName = defaultBackgroundName;
        std::string smallIconName = defaultSmallIconName;
        std::string styleName = defaultStyleName;

        Builder& DelayMillis(std::int64_t ms);
        Builder& DelaySeconds(double seconds);
        Builder& TargetTime(std::chrono::system_clock::time_point moment);
        Builder& RepeatMillis(std::int64_t ms);
        Builder& RepeatSeconds(double seconds);
        Builder& OpenIntent(std::string info);
        Builder& OpenUrl(std::string address);
        Builder& Sound(bool on);
        Builder& VisibleIcon(bool on);
        Builder& Background(std::string name);
        Builder& SmallIcon(std::string name);
        Builder& StyleType(std::string name);

        // Schedules the record; true when the plug-in took it.
        bool Build();
        // The plug-in's input: the record by the JSON writer, keys in declared order.
        nlohmann::ordered_json ToJson() const;
        std::string ToJsonText() const { return ToJson().dump(); }
    };

    // A call of the plug-in's static method with the activity first. Nothing off Android or once a call
    // has failed in this run (none). A missing class or a failed call is logged and ends the calls.
    static std::optional<eng::NativeResult> CallNative(std::string_view method,
                                                       std::vector<eng::NativeArg> args = {});
    // The text the method returns; none when there is none or the call was not made.
    static std::optional<std::string> CallNativeText(std::string_view method);

    static std::string GetAllNotifications();
    static void CancelById(int id);
    static void CancelAllNotifications();
    static void RestorePausedNotifications();
    // True when the plug-in was reached and the call succeeded.
    static bool CancelObsoleteNotifications();
    static std::string GetLaunchIntent();

    // Developer menu: the "Test Push" button, and the scheduled notifications as one line.
    static void AddTestButtonToHiddenMenu(eng::RectTransform& row);
    static void AddActiveNotificationInfoToHiddenMenu(std::string& text);
    static void CreateTestNotificationAndQuit();

    // Android, or the desktop stand-in playing it.
    static bool IsAndroidRun();
    static int RandomId();

    static inline bool valid_class = true;
    static void ResetForNewRun() { valid_class = true; }
};

}  // namespace Quillo
