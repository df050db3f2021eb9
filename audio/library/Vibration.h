#pragma once
// The vibration switch (stored as "vibroEnabled") and the bridge to the native vibration plug-in.
// Only Android vibrates; a plug-in that cannot be reached turns vibration off until the next start.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"

namespace Quillo {

class Vibration {
public:
    static constexpr const char* native_android_class_name = "com.dezurododadiz.nativevibration.Vibration";
    static constexpr const char* settings_enabled = "vibroEnabled";
    static constexpr int code_invalid = -5;
    static constexpr int code_disabled = 0;
    static constexpr int code_enabled = 1;

    static bool IsEnabled();
    // Saving stores the switch and requests a save; the state changes unless the plug-in failed
    // earlier in the run. OnVibroEnabled hears every call.
    static void SetEnabled(bool enabled, bool save_settings);
    // Milliseconds.
    static void Vibrate(std::int64_t milliseconds);
    static void VibratePattern(const std::vector<std::int64_t>& pattern);
    static void Cancel();
    static bool IsAllowPlatform(eng::RuntimePlatform platform) {
        return platform == eng::RuntimePlatform::Android;
    }
    static int valid_state();

    static inline eng::Event<bool> OnVibroEnabled;

    // The stored switch read again (after "Clear data"); a failed plug-in stays failed.
    static void ReloadStored();
    static void ResetForNewRun();

private:
    static void EnsureLoaded();
    static void CallNative(std::string_view method, std::vector<eng::NativeArg> args);

    static inline bool loaded_ = false;
    static inline int state_ = code_enabled;
};

}  // namespace Quillo
