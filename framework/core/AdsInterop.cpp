/*
 * Computes which ad kinds are enabled from a supported mask, a minimum mask and a stored choice,
 * and tells subscribers when ad state changes. The state sits in one Data object that State()
 * creates and fills on first use. A changed set is written to the settings by the enabledAds
 * setter, while ReloadStored takes the opposite direction and only reads them.
 */
#include "framework/core/AdsInterop.h"

#include "engine/Engine.h"
#include "framework/core/NextFrameCall.h"

namespace Quillo::ADS::Core {

AdsInterop::Data& AdsInterop::State() {
    if (!data_) {
        // The pointer is assigned before the call below because InitAndGetAd dereferences it at
        // once.
        data_ = new Data();
        // The static initialisation of the shared state.
        InitAndGetAd(AdTypeFlags::Everything, AdTypeFlags::None);
    }
    return *data_;
}

SafeEvent<AdTypeFlags>& AdsInterop::OnEnabledAdsChanged() {
    return State().enabledChanged;
}
SafeEvent<bool>& AdsInterop::OnMuteSoundsChanged() {
    return State().muteChanged;
}
SafeEvent<bool>& AdsInterop::OnFullscreenAdVisibilityChanged() {
    return State().fullscreenChanged;
}

AdTypeFlags AdsInterop::InitAndGetAd(AdTypeFlags supported, AdTypeFlags minimum) {
    Data& d = *data_;  // State() made it (this is also called from there)
    d.supported = supported;
    d.minimum = minimum;
    eng::Prefs& prefs = eng::Engine::Current().Settings();
    AdTypeFlags stored;
    if (prefs.HasKey(kStoredKindsKey))
        stored = static_cast<AdTypeFlags>(prefs.GetInt(kStoredKindsKey, static_cast<int>(supported)));
    else
        stored = d.enabled != AdTypeFlags::None ? d.enabled : supported;
    // With supported 15, minimum 1 and stored 6 this gives 1 | (15 & 6) = 7. Minimum kinds stay on
    // whatever was stored.
    const AdTypeFlags result = minimum | (supported & stored);
    // While nothing is enabled yet, the result is set directly, with no write and no event;
    // otherwise the setter stores and announces a difference.
    if (d.enabled == AdTypeFlags::None)
        d.enabled = result;
    else
        enabledAds(result);
    return d.enabled;
}

AdTypeFlags AdsInterop::enabledAds() {
    return State().enabled;
}

void AdsInterop::enabledAds(AdTypeFlags value) {
    Data& d = State();
    const AdTypeFlags next = d.minimum | (value & d.supported);
    if (next == d.enabled) return;
    eng::Engine::Current().Settings().SetInt(kStoredKindsKey, static_cast<int>(next));
    NextFrameCall::SavePrefs();
    // Updated before the event, so a handler that reads enabledAds() sees the new set, and one
    // that writes the same set again stops at the comparison above.
    d.enabled = next;
    d.enabledChanged.Invoke(next);
}

void AdsInterop::ReloadStored() {
    Data& d = State();
    eng::Prefs& prefs = eng::Engine::Current().Settings();
    const AdTypeFlags stored =
        prefs.HasKey(kStoredKindsKey)
            ? static_cast<AdTypeFlags>(prefs.GetInt(kStoredKindsKey, static_cast<int>(d.supported)))
            : d.supported;
    const AdTypeFlags next = d.minimum | (d.supported & stored);
    if (next == d.enabled) return;
    d.enabled = next;
    d.enabledChanged.Invoke(next);
}

void AdsInterop::isFullscreenAdVisible(bool visible) {
    Data& d = State();
    d.fullscreenVisible = visible;
    d.fullscreenChanged.Invoke(visible);
}

void AdsInterop::muteSounds(bool mute) {
    Data& d = State();
    if (d.mute == mute) return;
    d.mute = mute;
    d.muteChanged.Invoke(mute);
}

bool AdsInterop::AllowAdditionalAd() {
    return HasFlag(enabledAds(), AdTypeFlags::Interstitial) && eng::Engine::Current().App().IsMobile();
}

void AdsInterop::ResetForNewRun() {
    delete data_;
    data_ = nullptr;
}

}  // namespace Quillo::ADS::Core
