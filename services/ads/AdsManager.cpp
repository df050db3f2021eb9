/*
 * Carries ad requests to the mediation SDK and brings its answers back to the game, through static
 * state that all callers share. CreateManager makes the manager and the banner view and hooks the
 * handlers; until it succeeds, shows are refused and banner calls reach only the lifecycle. A
 * full-screen show raises a shared visible flag before it calls the SDK, and the close or failure
 * event lowers the flag, runs the waiting one-shot callbacks and raises the public event. When the
 * manager is missing or has no ad ready, the closing handler is run a frame later, so callers see
 * an ending either way.
 */
#include "services/ads/AdsManager.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/Utils.h"
#include "services/ads/BaseBannerLifecycle.h"
#include "services/ads/SmallBannerAdLifecycle.h"

namespace Quillo {

using ADS::AdTypeFlags;
using ADS::HasFlag;
using ADS::Core::AdsInterop;
using ADS::Core::BaseBannerLifecycle;

// The log.

bool AdsManager::IsDebug() {
    return eng::Platform().Ads().Settings().debugMode;
}

// Debug mode is read at each call, so switching it takes effect from the next line. Callers build
// their message text in both cases.
void AdsManager::LogDebug(std::string_view message) {
    if (IsDebug()) eng::Log::Info(std::string(kLogTag).append(message));
}

void AdsManager::LogWarning(std::string_view message) {
    eng::Log::Warning(std::string(kLogTag).append(message));
}

void AdsManager::LogError(std::string_view message) {
    eng::Log::Error(std::string(kLogTag).append(message));
}

std::string AdsManager::FlagsName(AdTypeFlags flags) {
    if (flags == AdTypeFlags::None) return "None";
    if (flags == AdTypeFlags::Everything) return "Everything";
    static constexpr std::pair<AdTypeFlags, const char*> kNames[] = {
        {AdTypeFlags::Small, "Small"},
        {AdTypeFlags::Interstitial, "Interstitial"},
        {AdTypeFlags::Rewarded, "Rewarded"},
        {AdTypeFlags::Native, "Native"}};
    std::string out;
    // Holds the bits not yet printed: each named flag is cleared from it as its name is added.
    // Small together with an unnamed bit worth 64 would leave 64 here and read "Small, 64".
    int rest = static_cast<int>(flags);
    for (const auto& [flag, name] : kNames) {
        if (!HasFlag(flags, flag)) continue;
        if (!out.empty()) out += ", ";
        out += name;
        rest &= ~static_cast<int>(flag);
    }
    // Bits without a name read as their number.
    if (rest != 0) out += (out.empty() ? "" : ", ") + std::to_string(rest);
    return out;
}

// Start-up and set-up.

void AdsManager::AwakeManager() {
    AwakeStatic::Done(typeid(AdsManager));
    // In the editor the manager is set up before the hook returns. Elsewhere it is missing for the
    // first 5 s, and shows asked for in that time fail for want of a manager.
    if (Utils::isEditor()) {
        CreateManager();
        return;
    }
    DelayedCallHandler::DelayedCallScaled(Action(&AdsManager::CreateManager), kSetupDelay, true);
}

// Meant to run once per run, as it adds its handlers afresh at each call. If the main manager
// cannot be made it returns early: no handlers are hooked, there is no banner view, and later
// shows take the not-shown path.
void AdsManager::CreateManager() {
    eng::IAdSdk& sdk = eng::Platform().Ads();
    // Global settings: a children's app asks for no consent and opts out of sale.
    sdk.RestartInterstitialInterval();
    // A reference, so the assignments below change the SDK's own settings and not a copy; they
    // come before Initialize so that the manager starts with them. Events on the main thread
    // matter to this class, as its callback lists have no lock.
    eng::AdGlobalSettings& global = sdk.Settings();
    global.eventsOnMainThread = true;
    global.analyticsCollection = true;
    global.interstitialsWhenVideoCostsLower = true;
    global.consent = eng::AdConsent::Denied;
    global.ccpa = eng::AdCcpa::OptOutSale;
    // The mute flag may have been set before the set-up; later changes arrive through its event.
    global.mutedAdSounds = AdsInterop::muteSoundsValue();

    eng::AdInitSettings init = sdk.BuildSettings();
    // A size already held wins, then the configured one, then the plain Banner. After a reset
    // bannerSize_ is None, so the configured size is the one normally taken.
    if (bannerSize_ == eng::BannerSize::None) bannerSize_ = init.bannerSize;
    init.bannerSize = eng::BannerSize::None;
    if (bannerSize_ == eng::BannerSize::None) bannerSize_ = eng::BannerSize::Banner;

    const AdTypeFlags enabled =
        AdsInterop::InitAndGetAd(static_cast<AdTypeFlags>(init.allowedKinds), AdTypeFlags::None);

    eng::AdManagerBuilder builder;
    // Masked with the allowed kinds once more, so the shared state cannot switch on a kind the
    // settings leave out. With allowed bits 0011 and enabled bits 0110, only 0010 reaches the
    // builder.
    builder.enabledKinds = static_cast<int>(enabled) & init.allowedKinds;
    builder.mediationExtras[kLimitedDataUseKey] = kLimitedDataUseValue;
    // Sent as one character of text. Consent was set to Denied above, so this gives '0', and it
    // follows should that setting change.
    builder.mediationExtras[kAdvertiserTrackingKey] = global.consent == eng::AdConsent::Accepted ? '1' : '0';
    builder.managerIdIndex = 0;
    eng::AdInitResult result;
    // An exception becomes the Failed status, so the checks below deal with both ways of failing.
    try {
        result = sdk.Initialize(builder);
    } catch (const std::exception& e) {
        result.status = eng::AdInitResult::Status::Failed;
        result.error = e.what();
    }
    // A platform without ads is an expected case and is told only in debug mode; the other
    // failures below are logged as errors.
    if (result.status == eng::AdInitResult::Status::NotSupported) {
        LogDebug(result.error);
        return;
    }
    // Ok without a manager counts as a failure too, and its error text may be empty, hence the
    // fallback message.
    if (result.status != eng::AdInitResult::Status::Ok || !result.manager) {
        LogError(result.error.empty() ? std::string("The ad SDK gave no manager") : result.error);
        return;
    }
    current_ = result.manager;

    // Changes made before this point do not reach the handlers; the builder took the kinds in
    // force from InitAndGetAd above.
    AdsInterop::OnEnabledAdsChanged() += eng::Delegate<AdTypeFlags>(&AdsManager::EnabledAdsChanged);
    AdsInterop::OnMuteSoundsChanged() += eng::Delegate<bool>(&AdsManager::MuteSoundsChanged);

    // The SDK may give no view. The banner's size then reads as zero and its position as
    // BottomCenter.
    bannerView_ = current_->BannerView(bannerSize_);
    if (bannerView_) {
        bannerView_->presented += eng::Delegate<eng::IAdBannerView&>(&AdsManager::BannerPresented);
        bannerView_->failed += eng::Delegate<eng::IAdBannerView&, int>(&AdsManager::BannerFailed);
        bannerView_->hidden += eng::Delegate<eng::IAdBannerView&>(&AdsManager::BannerHidden);
    }
    SubscribeFullscreenEvents(*current_);
    current_->rewardedFailedToShow += eng::Delegate<const std::string&>(&AdsManager::RewardedFailedToShow);
    current_->rewardedCompleted += eng::Delegate<>(&AdsManager::RewardedCompleted);
    current_->rewardedClosed += eng::Delegate<>(&AdsManager::RewardedClosed);
    current_->SetAdsOnReturnToApp(true);

    // An exception from the house ad is logged and swallowed here, so it cannot stop the banner
    // refresh and the rest of the set-up.
    if (enabled != AdTypeFlags::None && !current_->IsTestAdMode() && lastPageAdInit) {
        try {
            lastPageAdInit();
        } catch (...) {
            Utils::LogCurrentException(std::string(kLogTag) + "LastPageAd");
        }
    }
    // Outside the editor the first scene was loaded before the banner view existed, so the
    // lifecycle is told to look at the current scene again.
    if (BaseBannerLifecycle* lifecycle = smallBannerLifecycle()) lifecycle->RefreshForCurrentScene();

    // With every kind off, a second manager is made for promotional interstitials, provided a
    // second id is configured: index 1 needs at least two. It gets no banner or rewarded handlers,
    // and ShowInterstitial does not use it, as that passes current_. A failure here leaves
    // current_ as it is.
    if (enabled == AdTypeFlags::None && init.managerIds.size() >= 2) {
        eng::AdManagerBuilder promoBuilder;
        promoBuilder.enabledKinds = eng::AdKind::Interstitial;
        promoBuilder.managerIdIndex = 1;
        eng::AdInitResult promoResult;
        try {
            promoResult = sdk.Initialize(promoBuilder);
        } catch (const std::exception& e) {
            promoResult.status = eng::AdInitResult::Status::Failed;
            promoResult.error = e.what();
        }
        if (promoResult.status == eng::AdInitResult::Status::Ok && promoResult.manager) {
            promo_ = promoResult.manager;
            SubscribeFullscreenEvents(*promo_);
        } else if (promoResult.status == eng::AdInitResult::Status::NotSupported) {
            LogDebug(promoResult.error);
        } else {
            LogError(promoResult.error);
        }
    }
}

// Used for both managers, so an interstitial of the promotional one lowers the same flag and
// raises the same closed event.
void AdsManager::SubscribeFullscreenEvents(eng::IAdManager& manager) {
    manager.interstitialFailedToShow +=
        eng::Delegate<const std::string&>(&AdsManager::InterstitialFailedToShow);
    manager.interstitialClosed += eng::Delegate<>(&AdsManager::InterstitialClosed);
}

// Shows.

bool AdsManager::ShowInternal(eng::AdFormat kind, const std::shared_ptr<eng::IAdManager>& manager) {
    if (kind != eng::AdFormat::Interstitial && kind != eng::AdFormat::Rewarded) return false;
    const std::string name = eng::AdFormatName(kind);
    // The flag belongs to no single manager, so checking it first keeps full-screen ads to one at
    // a time across both of them.
    if (AdsInterop::isFullscreenAdVisible()) {
        LogWarning("Show " + name + " failed: Fullscreen Ad already visible");
        return false;
    }
    if (!manager) {
        LogWarning("Show " + name + " failed: Ads Manager bridge not created");
        return false;
    }
    // An ad that has not loaded yet is ordinary, so this refusal is a debug line while the two
    // above are warnings.
    if (!manager->IsReady(kind)) {
        LogDebug("Show " + name + " failed. Ad not ready.");
        return false;
    }
    // Raised before Show, in case the SDK reports a close or failure from inside that call. Raised
    // afterwards, the flag would stay up with no ad on screen and block later shows.
    AdsInterop::isFullscreenAdVisible(true);
    if (kind == eng::AdFormat::Interstitial)
        onInterstitialShown_.Invoke();
    else
        onRewardedShown_.Invoke();
    LogDebug("Call Show " + name);
    manager->Show(kind);
    return true;
}

void AdsManager::ShowInterstitial() {
    ShowInterstitial(true);
}

bool AdsManager::ShowInterstitial(bool) {
    // Returns without queueing the closed handling: the ad on screen brings its own close, and an
    // extra one would lower the flag while that ad is still showing.
    if (AdsInterop::isFullscreenAdVisible()) {
        LogWarning("Show error: Fullscreen Ad already visible");
        return false;
    }
    if (ShowInternal(eng::AdFormat::Interstitial, current_)) return true;
    // Put off to the next frame so that the caller has returned from this call before its closed
    // handlers run.
    NextFrameCall::Add(Action(&AdsManager::InterstitialClosed));
    return false;
}

void AdsManager::ShowRewardedAd(Action success, Action failure) {
    // A request made while an ad is up is not refused outright: its callbacks join the lists of
    // that ad and run when it ends.
    if (AdsInterop::isFullscreenAdVisible()) {
        LogError("Rewarded video ad already displayed, subscribed to current shown.");
        if (success) successCallbacks_.push_back(std::move(success));
        if (failure) failureCallbacks_.push_back(std::move(failure));
        return;
    }
    if (ShowInternal(eng::AdFormat::Rewarded, current_)) {
        if (success) successCallbacks_.push_back(std::move(success));
        if (failure) failureCallbacks_.push_back(std::move(failure));
        return;
    }
    // The success callback is let go, since nothing was shown. RewardedClosed then finds the
    // failure callback in the list and runs it, the same path as an ad closed before its end.
    if (failure) failureCallbacks_.push_back(std::move(failure));
    NextFrameCall::Add(Action(&AdsManager::RewardedClosed));
}

// The banner.

BaseBannerLifecycle* AdsManager::smallBannerLifecycle() {
    if (lifecycle_.IsNone()) {
        // The default lifecycle, made once per run on first use.
        lifecycle_ = ADS::Core::SmallBannerAdLifecycle::Create<ADS::Core::SmallBannerAdLifecycle>(nullptr);
    }
    return lifecycle_.Get();
}

// Swaps the handle only: the former lifecycle is neither hidden nor destroyed here.
void AdsManager::smallBannerLifecycle(BaseBannerLifecycle* lifecycle) {
    lifecycle_ = lifecycle;
}

void AdsManager::HideSmallBanner() {
    if (BaseBannerLifecycle* l = smallBannerLifecycle()) l->Hide();
}

void AdsManager::ShowSmallBanner() {
    if (BaseBannerLifecycle* l = smallBannerLifecycle()) l->Show();
}

void AdsManager::ShowSmallBanner(eng::BannerPosition position) {
    // Position first, so that the banner comes up in its place and does not jump after it is
    // shown.
    SetBannerPosition(position);
    ShowSmallBanner();
}

void AdsManager::SetBannerPosition(eng::BannerPosition position) {
    // The lifecycle gets the override even while there is no view, so a position chosen before the
    // set-up is passed on all the same.
    if (BaseBannerLifecycle* l = smallBannerLifecycle()) l->OverridePositionForCurrentScene(position);
    if (bannerView_) bannerView_->SetPosition(position);
}

void AdsManager::RefreshSmallBannerForCurrentScene() {
    if (BaseBannerLifecycle* l = smallBannerLifecycle()) l->RefreshForCurrentScene();
}

void AdsManager::ResetLastInterstitialTime() {
    LogDebug("Reset delay for next show Interstitial");
    eng::Platform().Ads().RestartInterstitialInterval();
}

bool AdsManager::GetBannerVisible() {
    // Reads the handle directly, because smallBannerLifecycle() would create a default lifecycle
    // just to answer no.
    const BaseBannerLifecycle* l = lifecycle_.Get();
    return l && l->IsVisible();
}

eng::Vector2 AdsManager::GetBannerSizeInPX() {
    if (!current_ || !bannerView_) return {0, 0};
    const eng::Rect r = bannerView_->PixelRect();
    return {r.width, r.height};
}

eng::BannerPosition AdsManager::GetAdPos() {
    return bannerView_ ? bannerView_->Position() : eng::BannerPosition::BottomCenter;
}

bool AdsManager::IsAdsEnabled(AdTypeFlags kinds) {
    return HasFlag(AdsInterop::enabledAds(), kinds);
}

// SDK events.

void AdsManager::RunOnce(std::vector<Action>& run, std::vector<Action>& drop) {
    std::vector<Action> calls;
    // Emptied before the first call, so a callback that asks for another ad adds to a fresh list:
    // its new entry is not run now, and the loop's own vector does not change under it. The other
    // list is cleared before the calls for the same reason; cleared later, it would lose what a
    // callback had just added.
    calls.swap(run);
    drop.clear();
    for (const Action& a : calls) {
        // Caught one by one, so a callback that throws does not keep the others from running.
        try {
            a.Invoke();
        } catch (...) {
            Utils::LogCurrentException(std::string(kLogTag) + "callback");
        }
    }
}

void AdsManager::BannerPresented(eng::IAdBannerView& view) {
    LogDebug("Call Banner Ad Shown");
    // Events of a view other than the one held here are logged but not passed on.
    if (&view == bannerView_.get()) onBannerShown_.Invoke();
}

std::string AdsManager::BannerErrorName(int error) {
    // The ad SDK's load error codes; a code it adds later is still told by number.
    switch (error) {
        case 0:
            return "Unknown";
        case 1:
            return "InternalError";
        case 2:
            return "NoConnection";
        case 3:
            return "NoFill";
        case 4:
            return "Timeout";
        case 5:
            return "NotInitialized";
        case 6:
            return "InvalidRequest";
        default:
            return "error code " + std::to_string(error);
    }
}

void AdsManager::BannerFailed(eng::IAdBannerView& view, int error) {
    LogDebug("Call Banner Ad Failed to Show with error: " + BannerErrorName(error));
    // A failed load is passed on as hidden, so listeners need one event for "no banner on screen".
    if (&view == bannerView_.get()) onBannerHidden_.Invoke();
}

void AdsManager::BannerHidden(eng::IAdBannerView& view) {
    LogDebug("Call Banner Ad Hidden");
    if (&view == bannerView_.get()) onBannerHidden_.Invoke();
}

// Serves both a real close and the next-frame call for an ad that was not shown. After a real ad
// the flag drops last, so callbacks and handlers still see it raised.
void AdsManager::InterstitialClosed() {
    LogDebug("Call Interstitial Ad Closed");
    RunOnce(successCallbacks_, failureCallbacks_);
    onInterstitialClosed_.Invoke();
    AdsInterop::isFullscreenAdVisible(false);
}

void AdsManager::InterstitialFailedToShow(const std::string& error) {
    LogWarning("Interstitial Ad Failed to Show: " + error);
    // Lowered first, unlike in the close handlers, so a failure callback can ask for another ad at
    // once.
    AdsInterop::isFullscreenAdVisible(false);
    RunOnce(failureCallbacks_, successCallbacks_);
    onInterstitialClosed_.Invoke();
}

void AdsManager::RewardedCompleted() {
    LogDebug("Call Rewarded Ad Completed");
    // Running the success list also empties the failure list, so the close that follows finds
    // nothing left to run. A close without a completion finds the failure list still filled and
    // runs it. With one callback of each queued, exactly one of them is called. The flag stays up
    // until the close.
    RunOnce(successCallbacks_, failureCallbacks_);
    onRewardedComplete_.Invoke();
}

void AdsManager::RewardedFailedToShow(const std::string& error) {
    LogWarning("Rewarded Ad Failed to Show: " + error);
    AdsInterop::isFullscreenAdVisible(false);
    RunOnce(failureCallbacks_, successCallbacks_);
    // Raised here as well, so that whoever waits for the end of the ad goes on after a failure
    // too.
    onRewardedClosed_.Invoke();
}

void AdsManager::RewardedClosed() {
    LogDebug("Call Rewarded Ad Closed");
    // Starts the minimum gap again, so an interstitial does not come straight after a rewarded ad.
    eng::Platform().Ads().RestartInterstitialInterval();
    RunOnce(failureCallbacks_, successCallbacks_);
    onRewardedClosed_.Invoke();
    AdsInterop::isFullscreenAdVisible(false);
}

void AdsManager::EnabledAdsChanged(AdTypeFlags flags) {
    LogDebug("Call Enabled Ads Changed to " + FlagsName(flags));
    // Without a manager there is nothing to switch, but the event below is still raised. The
    // promotional manager is left as it is.
    if (current_) {
        current_->SetEnabled(eng::AdFormat::Banner, HasFlag(flags, AdTypeFlags::Small));
        current_->SetEnabled(eng::AdFormat::Interstitial, HasFlag(flags, AdTypeFlags::Interstitial));
        current_->SetEnabled(eng::AdFormat::Rewarded, HasFlag(flags, AdTypeFlags::Rewarded));
    }
    onAdsEnabled_.Invoke(AdsInterop::AllowAdditionalAd());
}

void AdsManager::MuteSoundsChanged(bool mute) {
    LogDebug(std::string("Call Mute Sounds Changed to ") + (mute ? "True" : "False"));
    eng::Platform().Ads().Settings().mutedAdSounds = mute;
}

// Waiting callbacks are dropped without being called, since those who queued them belong to the
// run that is over. The full-screen flag is kept in AdsInterop and is not touched here.
void AdsManager::ResetForNewRun() {
    current_.reset();
    promo_.reset();
    bannerView_.reset();
    lifecycle_.Reset();
    bannerSize_ = eng::BannerSize::None;
    successCallbacks_.clear();
    failureCallbacks_.clear();
    onAdsEnabled_.Clear();
    for (SafeEvent<>* e : {&onBannerShown_, &onBannerHidden_, &onInterstitialShown_, &onInterstitialClosed_,
                           &onRewardedShown_, &onRewardedClosed_, &onRewardedComplete_})
        e->Clear();
    lastPageAdInit = nullptr;
}

}  // namespace Quillo
