#pragma once
// The shared ad state that the framework and the audio library read and write without knowing the ad
// SDK: the enabled ad kinds, whether ad sounds are muted, and whether a full-screen ad is on screen.
#include "framework/core/SafeEvent.h"

namespace Quillo::ADS {

// Ad kinds as flags; the ad SDK uses the same bits.
enum class AdTypeFlags : int {
    None = 0,
    Small = 1,
    Interstitial = 2,
    Rewarded = 4,
    Native = 8,
    Everything = 15
};

constexpr AdTypeFlags operator|(AdTypeFlags a, AdTypeFlags b) {
    return static_cast<AdTypeFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr AdTypeFlags operator&(AdTypeFlags a, AdTypeFlags b) {
    return static_cast<AdTypeFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(AdTypeFlags set, AdTypeFlags flag) {
    return (set & flag) == flag;
}

}  // namespace Quillo::ADS

namespace Quillo::ADS::Core {

class AdsInterop {
public:
    // Stored setting of the enabled kinds as last computed.
    static constexpr const char* kStoredKindsKey = "typesadsavailable";

    // Safe events (a handler at most once; a throwing handler is logged and dropped).
    static SafeEvent<AdTypeFlags>& OnEnabledAdsChanged();
    static SafeEvent<bool>& OnMuteSoundsChanged();
    // Raised by every write of isFullscreenAdVisible, changed or not.
    static SafeEvent<bool>& OnFullscreenAdVisibilityChanged();

    // Keeps supported and minimum, computes the enabled kinds from the stored ones and returns them.
    static AdTypeFlags InitAndGetAd(AdTypeFlags supported, AdTypeFlags minimum);

    static AdTypeFlags enabledAds();
    // minimum OR (value AND supported); on a change: stored, one save requested, then the event.
    static void enabledAds(AdTypeFlags value);
    static AdTypeFlags supportedAds() { return State().supported; }
    static void supportedAds(AdTypeFlags v) { State().supported = v; }
    static AdTypeFlags minimumAds() { return State().minimum; }
    static void minimumAds(AdTypeFlags v) { State().minimum = v; }

    static bool isFullscreenAdVisible() { return State().fullscreenVisible; }
    static void isFullscreenAdVisible(bool visible);

    // Raises OnMuteSoundsChanged only when the value differs.
    static void muteSounds(bool mute);
    static bool muteSoundsValue() { return State().mute; }

    // Computes the enabled kinds again from the stored ones, as at start (after the stored settings were
    // deleted); raises OnEnabledAdsChanged when they changed. Writes nothing.
    static void ReloadStored();

    // Interstitials are enabled and the app runs on a mobile platform.
    static bool AllowAdditionalAd();

    // The framework forgets the state when a run ends.
    static void ResetForNewRun();

private:
    struct Data {
        bool initialised = false;
        AdTypeFlags enabled = AdTypeFlags::None;
        AdTypeFlags supported = AdTypeFlags::None;
        AdTypeFlags minimum = AdTypeFlags::None;
        bool mute = false;
        bool fullscreenVisible = false;
        SafeEvent<AdTypeFlags> enabledChanged;
        SafeEvent<bool> muteChanged;
        SafeEvent<bool> fullscreenChanged;
    };
    static Data& State();
    static inline Data* data_ = nullptr;
};

}  // namespace Quillo::ADS::Core
