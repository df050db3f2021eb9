#pragma once
// Desktop stand-ins for the game's two Android plug-in classes, registered on the native bridge.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/NativeBridge.h"

namespace eng {

struct ApplicationFacts;

// Local notifications. Every static method takes the activity first. "initNotification" takes the
// record as JSON text (an object with an integer "id" and a positive integer "targetTime"); the
// scheduled records are kept (one per id) and every change is appended as a JSON line to
// "notifications.jsonl" in the data folder (no file without a data folder).
class NotificationStandIn {
public:
    static constexpr const char* kClassName = "com.dezurododadiz.notification.Notification";

    explicit NotificationStandIn(const ApplicationFacts& facts) : facts_(facts) {}
    void Register(NativeBridge& bridge);

    const std::vector<nlohmann::json>& Scheduled() const { return scheduled_; }
    std::filesystem::path File() const;
    std::string lastIntent;  // what "getLastIntentContent" answers (tests set it)

private:
    void Record(const nlohmann::json& line) const;

    const ApplicationFacts& facts_;  // held, not owned
    std::vector<nlohmann::json> scheduled_;
};

// Vibration: "Vibrate" (milliseconds), "VibratePattern" (array of milliseconds), "Stop"; they receive
// only their own arguments. Recorded.
class VibrationStandIn {
public:
    static constexpr const char* kClassName = "com.dezurododadiz.nativevibration.Vibration";

    struct Buzz {
        enum class Kind { Vibrate, Pattern, Stop } kind;
        std::vector<std::int64_t> milliseconds;
    };

    void Register(NativeBridge& bridge);
    const std::vector<Buzz>& Buzzes() const { return buzzes_; }

private:
    std::vector<Buzz> buzzes_;
};

}  // namespace eng
