/*
 * Gates calls to the native Android vibration class behind an on/off switch kept in static state.
 * The switch is read from the settings on first need and held in memory from then on. A native
 * call goes out only while the state is enabled and the platform is Android. A failed call moves
 * the state to invalid, and only ResetForNewRun leads out of that.
 */
#include "audio/library/Vibration.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/Utils.h"

namespace Quillo {

namespace {
constexpr const char* kClassMissingTag =
    "Vibration: com.dezurododadiz.nativevibration.Vibration class not found!\n";
}

void Vibration::EnsureLoaded() {
    // An absent setting reads as enabled, since that is the default passed; a stored value other
    // than 1 reads as disabled.
    if (loaded_) return;
    loaded_ = true;
    state_ = eng::Engine::Current().Settings().GetInt(settings_enabled, code_enabled) == code_enabled
                 ? code_enabled
                 : code_disabled;
}

int Vibration::valid_state() {
    EnsureLoaded();
    return state_;
}

bool Vibration::IsEnabled() {
    return valid_state() == code_enabled;
}

void Vibration::SetEnabled(bool enabled, bool save_settings) {
    EnsureLoaded();
    // Stored even when the state is invalid, so the choice still counts once the setting is next
    // loaded.
    if (save_settings) {
        eng::Engine::Current().Settings().SetInt(settings_enabled, enabled ? code_enabled : code_disabled);
        NextFrameCall::SavePrefs();
    }
    if (state_ != code_invalid) state_ = enabled ? code_enabled : code_disabled;
    // The state has already changed here, so a throwing listener is logged and cannot undo the
    // switch or reach the caller.
    try {
        OnVibroEnabled.Raise(enabled);
    } catch (const std::exception& e) {
        Utils::LogException(e, "Vibration");
    } catch (...) {
        Utils::LogCurrentException("Vibration");
    }
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    CallNative("Vibrate", {milliseconds});
}

void Vibration::VibratePattern(const std::vector<std::int64_t>& pattern) {
    CallNative("VibratePattern", {pattern});
}

void Vibration::Cancel() {
    CallNative("Stop", {});
}

void Vibration::CallNative(std::string_view method, std::vector<eng::NativeArg> args) {
    // Must precede the test: state_ starts as enabled, so a stored "off" would otherwise be missed
    // by the first call.
    EnsureLoaded();
    if (state_ != code_enabled || !IsAllowPlatform(Utils::GetTargetPlatform())) return;
    const eng::NativeResult result =
        eng::Native().CallStatic(native_android_class_name, method, std::move(args));
    if (result.Ok()) return;
    // A missing class or a failing method: vibration stays off for the rest of the run.
    state_ = code_invalid;
    Utils::LogException(
        std::runtime_error(result.error.empty() ? std::string("the native call failed") : result.error),
        kClassMissingTag);
}

void Vibration::ReloadStored() {
    if (!loaded_ || state_ == code_invalid) return;
    state_ = eng::Engine::Current().Settings().GetInt(settings_enabled, code_enabled) == code_enabled
                 ? code_enabled
                 : code_disabled;
}

void Vibration::ResetForNewRun() {
    loaded_ = false;
    state_ = code_enabled;
    OnVibroEnabled.Clear();
}

}  // namespace Quillo
