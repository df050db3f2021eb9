#pragma once
// The ad manager: sets up the ad-mediation SDK 5 s after launch, owns the one banner view and the
// current banner lifecycle, shows full-screen ads for the scene offers, and relays the SDK's events onto
// its own events and onto the shared ad state. Static members only; every SDK call and event runs on
// the main thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdSdk.h"
#include "framework/core/SafeEvent.h"
#include "framework/core/AdsInterop.h"

namespace Quillo::ADS::Core {
class BaseBannerLifecycle;
}

namespace Quillo {

class AdsManager {
public:
    using Action = eng::Delegate<>;
    using AdTypeFlags = ADS::AdTypeFlags;

    // Every line of the ad layer begins with it.
    static constexpr const char* kLogTag = "Ads ► ";
    // The mediation extras passed at set-up.
    static constexpr const char* kLimitedDataUseKey = "limited_data_use";
    static constexpr const char* kLimitedDataUseValue = "LDU_1_1000";
    static constexpr const char* kAdvertiserTrackingKey = "advertiser_tracking";
    // Seconds of scaled time from the start-up hook to the set-up.
    static constexpr float kSetupDelay = 5.0f;

    // Start-up hook (after the first scene loaded): the start gate, then the set-up 5 s later.
    static void AwakeManager();
    // The set-up of the SDK and of this app's managers.
    static void CreateManager();

    // The show rule: true when the SDK was asked to show `kind` (Interstitial or Rewarded) on `manager`;
    // the full-screen flag is then already true.
    static bool ShowInternal(eng::AdFormat kind, const std::shared_ptr<eng::IAdManager>& manager);
    // An interstitial of `current`. When none is shown the interstitial-closed handling runs at the next
    // frame, so that a caller waiting for the close goes on.
    static void ShowInterstitial();
    // The same; whether one was shown. The argument is not read.
    static bool ShowInterstitial(bool);
    // Rewarded show; the callbacks run once, at the end of the ad (or its failure).
    static void ShowRewardedAd(Action success, Action failure);

    // The banner for the rest of the current scene, through the current lifecycle.
    static void HideSmallBanner();
    static void ShowSmallBanner();
    static void ShowSmallBanner(eng::BannerPosition position);
    // The position override of the current scene; the view, when it exists, moves there.
    static void SetBannerPosition(eng::BannerPosition position);
    static void RefreshSmallBannerForCurrentScene();
    // Restarts the SDK's minimum interval between interstitials.
    static void ResetLastInterstitialTime();

    // A lifecycle exists and its banner is shown now.
    static bool GetBannerVisible();
    // Pixels; zero while there is no manager.
    static eng::Vector2 GetBannerSizeInPX();
    // BottomCenter while there is no view.
    static eng::BannerPosition GetAdPos();
    // None of `kinds` is missing from the enabled kinds.
    static bool IsAdsEnabled(AdTypeFlags kinds);

    // Events.
    static SafeEvent<bool>& OnAdsEnabled() { return onAdsEnabled_; }  // interstitials allowed
    static SafeEvent<>& OnBannerShown() { return onBannerShown_; }
    static SafeEvent<>& OnBannerHidden() { return onBannerHidden_; }
    static SafeEvent<>& OnInterstitialShown() { return onInterstitialShown_; }
    static SafeEvent<>& OnInterstitialClosed() { return onInterstitialClosed_; }
    static SafeEvent<>& OnRewardedShown() { return onRewardedShown_; }
    static SafeEvent<>& OnRewardedClosed() { return onRewardedClosed_; }
    static SafeEvent<>& OnRewardedComplete() { return onRewardedComplete_; }
    // Adds and removes handlers of the shared state's enabled-kinds event.
    static SafeEvent<AdTypeFlags>& OnEnabledAdsChanged() {
        return ADS::Core::AdsInterop::OnEnabledAdsChanged();
    }

    // The SDK manager of this app (none until the set-up succeeded) and the promotional one.
    static const std::shared_ptr<eng::IAdManager>& current() { return current_; }
    static const std::shared_ptr<eng::IAdManager>& promo() { return promo_; }
    // The one banner view; none before the set-up. Shared with the SDK.
    static const std::shared_ptr<eng::IAdBannerView>& bannerView() { return bannerView_; }
    static eng::BannerSize bannerSize() { return bannerSize_; }

    // The current banner lifecycle (a component kept on the service root); the default one is made on
    // first use. Held by handle: none once destroyed.
    static ADS::Core::BaseBannerLifecycle* smallBannerLifecycle();
    static void smallBannerLifecycle(ADS::Core::BaseBannerLifecycle* lifecycle);

    // The house ad's preparation, run by the set-up when ads are on and not in test-ad mode; unset until
    // the house-ad service installs it.
    static inline void (*lastPageAdInit)() = nullptr;

    // The log: warnings and errors always; information lines only in the SDK's debug mode.
    static bool IsDebug();
    static void LogDebug(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // "None", "Everything", or the member names joined by ", " ("Small, Interstitial").
    static std::string FlagsName(AdTypeFlags flags);

    static void ResetForNewRun();

private:
    // SDK events.
    static void BannerPresented(eng::IAdBannerView& view);
    static void BannerFailed(eng::IAdBannerView& view, int error);
    // The name of an ad SDK load error code, for the log.
    static std::string BannerErrorName(int error);
    static void BannerHidden(eng::IAdBannerView& view);
    static void InterstitialClosed();
    static void InterstitialFailedToShow(const std::string& error);
    static void RewardedCompleted();
    static void RewardedFailedToShow(const std::string& error);
    static void RewardedClosed();
    // Shared-state events.
    static void EnabledAdsChanged(AdTypeFlags flags);
    static void MuteSoundsChanged(bool mute);

    static void SubscribeFullscreenEvents(eng::IAdManager& manager);
    // Runs `run` once and drops `drop` (the one-shot lists of the ad on screen).
    static void RunOnce(std::vector<Action>& run, std::vector<Action>& drop);

    static inline std::shared_ptr<eng::IAdManager> current_;
    static inline std::shared_ptr<eng::IAdManager> promo_;
    static inline std::shared_ptr<eng::IAdBannerView> bannerView_;
    static inline eng::Ref<ADS::Core::BaseBannerLifecycle> lifecycle_;
    static inline eng::BannerSize bannerSize_ = eng::BannerSize::None;
    static inline std::vector<Action> successCallbacks_, failureCallbacks_;

    static inline SafeEvent<bool> onAdsEnabled_;
    static inline SafeEvent<> onBannerShown_, onBannerHidden_, onInterstitialShown_, onInterstitialClosed_,
        onRewardedShown_, onRewardedClosed_, onRewardedComplete_;
};

}  // namespace Quillo
