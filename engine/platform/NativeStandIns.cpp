#include "engine/platform/NativeStandIns.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CacheFolder.h"

namespace eng {
namespace {

using Def = NativeBridge::MethodDef;

NativeResult WrongArguments(const NativeCall& call) {
    return NativeResult::Failed("wrong arguments for " + call.method);
}

}  // namespace

std::filesystem::path NotificationStandIn::File() const {
    // Worked out at each call, so a data folder set in the facts after construction still counts.
    return facts_.dataDirectory.empty() ? std::filesystem::path() : facts_.dataDirectory / "notifications.jsonl";
}

void NotificationStandIn::Record(const nlohmann::json& line) const {
    const std::filesystem::path file = File();
    if (file.empty()) return;
    // A failed write is only logged: the change in memory stands and the plug-in call still
    // succeeds.
    const std::string problem = AppendLineDurably(file, line.dump());
    if (!problem.empty()) Log::Error("Notification stand-in: " + problem);
}

void NotificationStandIn::Register(NativeBridge& bridge) {
    std::map<std::string, Def, std::less<>> methods;
    methods["initNotification"] = {true, [this](const NativeCall& call) {
        const auto text = NativeText(call, 0);
        if (!text || call.args.size() != 1) return WrongArguments(call);
        // Parsing with exceptions off gives a discarded value for bad text, which the object test
        // below turns into a failed call.
        nlohmann::json record = nlohmann::json::parse(*text, nullptr, false);
        if (!record.is_object()) return NativeResult::Failed("initNotification: the record is not a JSON object");
        const auto id = record.find("id");
        const auto target = record.find("targetTime");
        // Each stored record passes this test, which is what lets the later erase steps read "id"
        // as an integer without checking. A number such as 1.0 is not an integer here.
        if (id == record.end() || !id->is_number_integer())
            return NativeResult::Failed("initNotification: the record has no integer id");
        if (target == record.end() || !target->is_number_integer() || target->get<std::int64_t>() <= 0)
            return NativeResult::Failed("initNotification: the record has no target time");
        const std::int64_t key = id->get<std::int64_t>();
        // A record with the same id is replaced and moves to the end: with 1, 2, 3 held,
        // scheduling 1 again leaves 2, 3, 1.
        std::erase_if(scheduled_, [&](const nlohmann::json& r) { return r["id"].get<std::int64_t>() == key; });
        scheduled_.push_back(record);
        Record({{"action", "schedule"}, {"notification", record}});
        return NativeResult::Done();
    }};
    methods["cancelObsoleteNotifications"] = {true, [this](const NativeCall& call) {
        if (!call.args.empty()) return WrongArguments(call);
        // Only the request is logged; the scheduled list stays as it is.
        Record({{"action", "cancelObsolete"}});
        return NativeResult::Done();
    }};
    methods["getAllSavedNotificationsString"] = {true, [this](const NativeCall& call) {
        if (!call.args.empty()) return WrongArguments(call);
        // With nothing scheduled the answer is the text "[]", not a missing value.
        return NativeResult::Done(nlohmann::json(scheduled_).dump());
    }};
    methods["cancelNotificationById"] = {true, [this](const NativeCall& call) {
        const auto id = NativeInt(call, 0);
        if (!id || call.args.size() != 1) return WrongArguments(call);
        // An id that is not scheduled removes nothing, yet the request is logged and succeeds.
        std::erase_if(scheduled_, [&](const nlohmann::json& r) { return r["id"].get<std::int64_t>() == *id; });
        Record({{"action", "cancel"}, {"id", *id}});
        return NativeResult::Done();
    }};
    methods["cancelAllNotification"] = {true, [this](const NativeCall& call) {
        if (!call.args.empty()) return WrongArguments(call);
        scheduled_.clear();
        Record({{"action", "cancelAll"}});
        return NativeResult::Done();
    }};
    methods["restoreNotifications"] = {true, [](const NativeCall& call) {
        // Accepted without effect, and no line is logged.
        return call.args.empty() ? NativeResult::Done() : WrongArguments(call);
    }};
    methods["getLastIntentContent"] = {true, [this](const NativeCall& call) {
        return call.args.empty() ? NativeResult::Done(lastIntent) : WrongArguments(call);
    }};
    bridge.DefineClass(kClassName, std::move(methods));
}

// Registers methods without the activity, so a call that passes it is refused by the bridge.
// Requests are kept in call order: Vibrate with 200 is stored as a list holding just 200, a
// pattern is stored whole, and a stop has an empty list.
void VibrationStandIn::Register(NativeBridge& bridge) {
    std::map<std::string, Def, std::less<>> methods;
    methods["Vibrate"] = {false, [this](const NativeCall& call) {
        const auto ms = NativeInt(call, 0);
        if (!ms || call.args.size() != 1) return WrongArguments(call);
        buzzes_.push_back({Buzz::Kind::Vibrate, {*ms}});
        return NativeResult::Done();
    }};
    methods["VibratePattern"] = {false, [this](const NativeCall& call) {
        const auto pattern = NativeIntArray(call, 0);
        if (!pattern || call.args.size() != 1) return WrongArguments(call);
        buzzes_.push_back({Buzz::Kind::Pattern, *pattern});
        return NativeResult::Done();
    }};
    methods["Stop"] = {false, [this](const NativeCall& call) {
        if (!call.args.empty()) return WrongArguments(call);
        buzzes_.push_back({Buzz::Kind::Stop, {}});
        return NativeResult::Done();
    }};
    bridge.DefineClass(kClassName, std::move(methods));
}

}  // namespace eng
