/*
 * Schedules, lists and cancels notifications through an Android plug-in. A builder gathers the
 * settings through chained setters, and its Build method sends them as one JSON text. Calls to the
 * plug-in pass through CallNative, which checks the platform and a shared flag that a missing
 * class or a failed call clears. Once cleared, the flag turns later calls into no-ops, so callers
 * must cope with an absent result. A saved preference also records that the old notifications were
 * cancelled.
 */
#include "services/notifications/NativeNotifications.h"

#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WallClock.h"
#include "framework/core/NextFrameCall.h"
#include "framework/devmenu/CanvasConstructor.h"
#include "services/ServicesPlatform.h"

namespace Quillo {

namespace {

// Rounds to the nearest millisecond: 1.0006 s gives 1001, where a plain cast would give 1000.
std::int64_t Millis(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

}  // namespace

NativeNotifications::Builder::Builder(std::string t, std::string m)
    : id(RandomId()), title(std::move(t)), message(std::move(m)) {}

NativeNotifications::Builder::Builder(int i, std::string t, std::string m)
    : id(i), title(std::move(t)), message(std::move(m)) {}

// The delay counts from this call, not from Build: at clock time 1,000,000 a delay of 5,000 stores
// 1,005,000. TargetTime writes the same field, so the later of the two calls wins.
NativeNotifications::Builder& NativeNotifications::Builder::DelayMillis(std::int64_t ms) {
    targetTime = eng::WallClock::UtcMillis(eng::WallClock::Now()) + ms;
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::DelaySeconds(double seconds) {
    return DelayMillis(Millis(seconds));
}
NativeNotifications::Builder& NativeNotifications::Builder::TargetTime(
    std::chrono::system_clock::time_point t) {
    targetTime = eng::WallClock::UtcMillis(t);
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::RepeatMillis(std::int64_t ms) {
    repeatRate = ms;
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::RepeatSeconds(double seconds) {
    return RepeatMillis(Millis(seconds));
}
NativeNotifications::Builder& NativeNotifications::Builder::OpenIntent(std::string info) {
    intentInfo = std::move(info);
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::OpenUrl(std::string address) {
    url = std::move(address);
    return *this;
}
// Kept as 1 or 0, and so written to the JSON as a number, not as true or false.
NativeNotifications::Builder& NativeNotifications::Builder::Sound(bool on) {
    sound = on ? 1 : 0;
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::VisibleIcon(bool on) {
    visibleIcon = on ? 1 : 0;
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::Background(std::string name) {
    backgroundName = std::move(name);
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::SmallIcon(std::string name) {
    smallIconName = std::move(name);
    return *this;
}
NativeNotifications::Builder& NativeNotifications::Builder::StyleType(std::string name) {
    styleName = std::move(name);
    return *this;
}

// Writes every key, including settings that were not touched, in this fixed order.
nlohmann::ordered_json NativeNotifications::Builder::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = id;
    j["title"] = title;
    j["message"] = message;
    j["targetTime"] = targetTime;
    j["repeatRate"] = repeatRate;
    j["intentInfo"] = intentInfo;
    j["sound"] = sound;
    j["visibleIcon"] = visibleIcon;
    j["url"] = url;
    j["backgroundName"] = backgroundName;
    j["smallIconName"] = smallIconName;
    j["styleName"] = styleName;
    return j;
}

// Returns true only if the plug-in accepted the notification. The one-time clean-up comes first
// and runs even when the missing target time then stops the build.
bool NativeNotifications::Builder::Build() {
    eng::Prefs& prefs = eng::Engine::Current().Settings();
    // Once per install, before the first notification. Marked only once the plug-in did it, so that a
    // failed call is tried again at a later start.
    if (prefs.GetInt(kObsoletePref, 0) != 1 && CancelObsoleteNotifications()) {
        prefs.SetInt(kObsoletePref, 1);
        NextFrameCall::SavePrefs();
    }
    // Zero stands for "not set", so a delay or a target time has to be given before building.
    if (targetTime == 0) {
        eng::Log::Error("NativeNotifications: Unable to build a notification without target time.");
        return false;
    }
    // An id of -1 asks for a random one. It is drawn before the JSON is made, so the plug-in and
    // the log line get the same id, and the builder keeps it.
    if (id == -1) id = RandomId();
    const std::optional<eng::NativeResult> result = CallNative("initNotification", {ToJsonText()});
    if (eng::Engine::Current().App().facts.isDevelopment)
        eng::Log::Info("Build NativeNotification Id: " + std::to_string(id) + "\nMsg: " + title + " | " +
                       message + "\nTime: " + std::to_string(targetTime) +
                       " Repeat: " + std::to_string(repeatRate) + "\nStyle: " + styleName +
                       "\nBackground: " + backgroundName + "\nSmall Icon: " + smallIconName +
                       "\nIcon: " + std::to_string(visibleIcon) + "\nTarget URL: " + url);
    return result && result->Ok();
}

bool NativeNotifications::IsAndroidRun() {
    const eng::Application& app = eng::Engine::Current().App();
    if (app.facts.platform == eng::RuntimePlatform::Android) return true;
    return !app.IsMobile() && ServicesPlatform::standInsActAsDevice;
}

int NativeNotifications::RandomId() {
    return eng::Rng().RangeInclusive(kRandomIdMin, kRandomIdMax);
}

// An empty result means that no call was made; a failed call still returns its result, so callers
// check both. Either kind of failure clears valid_class, and while it is false the plug-in isn't
// called again, which also keeps the same error from filling the log.
std::optional<eng::NativeResult> NativeNotifications::CallNative(std::string_view method,
                                                                 std::vector<eng::NativeArg> args) {
    if (!IsAndroidRun() || !valid_class) return std::nullopt;
    // Counted before the move below, which leaves args without a dependable size. For
    // initNotification with its one JSON text the error message reports 2.
    const std::size_t count = args.size();
    eng::NativeResult result =
        eng::Native().CallStaticWithActivity(native_android_class_name, method, std::move(args));
    if (result.status == eng::NativeResult::Status::ClassMissing) {
        eng::Log::Error(std::string("NativeNotifications: ") + native_android_class_name +
                        " class not found");
        valid_class = false;
    } else if (result.status == eng::NativeResult::Status::CallFailed) {
        // The count includes the activity, as the plug-in's signature does.
        eng::Log::Error("NativeNotifications: Exeption in method " + std::string(method) + " with " +
                        std::to_string(count + 1) + " args\n" + result.error);
        valid_class = false;
    }
    return result;
}

// A call that was not made and one that failed both become an empty optional. The callers turn
// that into an empty text, so they can't tell it from a plug-in with nothing to report.
std::optional<std::string> NativeNotifications::CallNativeText(std::string_view method) {
    const std::optional<eng::NativeResult> result = CallNative(method);
    if (!result || !result->Ok()) return std::nullopt;
    return result->value;
}

std::string NativeNotifications::GetAllNotifications() {
    return CallNativeText("getAllSavedNotificationsString").value_or(std::string());
}

void NativeNotifications::CancelById(int id) {
    CallNative("cancelNotificationById", {std::int64_t{id}});
}

void NativeNotifications::CancelAllNotifications() {
    CallNative("cancelAllNotification");
}

void NativeNotifications::RestorePausedNotifications() {
    CallNative("restoreNotifications");
}

// Build sets its once-per-install mark on a true result, so a skipped call must count as false
// here; off Android the mark stays unset.
bool NativeNotifications::CancelObsoleteNotifications() {
    const std::optional<eng::NativeResult> result = CallNative("cancelObsoleteNotifications");
    return result && result->Ok();
}

std::string NativeNotifications::GetLaunchIntent() {
    return CallNativeText("getLastIntentContent").value_or(std::string());
}

void NativeNotifications::AddTestButtonToHiddenMenu(eng::RectTransform& row) {
    CanvasConstructor::AddButton(&row, "Test Push", eng::Delegate<>(&CreateTestNotificationAndQuit));
}

void NativeNotifications::AddActiveNotificationInfoToHiddenMenu(std::string& text) {
    text += GetAllNotifications();
    text += "\n";
}

// The notification is handed over before the quit is requested. Build's result is not looked at,
// so the app quits even if scheduling failed.
void NativeNotifications::CreateTestNotificationAndQuit() {
    Builder(kTestId, "Test Title", "Test message").DelayMillis(kTestDelayMillis).Build();
    eng::Engine::Current().App().RequestQuit();
}

}  // namespace Quillo
