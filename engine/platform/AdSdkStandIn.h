#pragma once
// The desktop stand-in of the ad-mediation SDK. It shows test ads: an interstitial (or rewarded ad)
// is ready a set time after start-up and after each show (unscaled seconds from the clock); a show
// puts up the test-ad overlay, which closes on a tap or by itself after a few seconds. The overlay
// and the shown banners become screen-space draw items over the game (CollectDrawItems), so any
// render backend shows them; a window sends its taps on the overlay to TapOverlay.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/platform/AdSdk.h"

namespace eng {

class Clock;
struct ApplicationFacts;
struct DrawList;
class AdSdkStandIn;

// What the window draws while a test ad is on screen.
struct TestAdOverlay {
    bool visible = false;
    AdFormat format = AdFormat::None;
    double shownAt = 0;     // unscaled seconds
    float secondsLeft = 0;  // until it closes by itself
};

class StandInBannerView : public IAdBannerView {
public:
    StandInBannerView(AdSdkStandIn& sdk, BannerSize size) : sdk_(sdk), size_(size) {}
    BannerPosition Position() const override { return position_; }
    void SetPosition(BannerPosition position) override;
    BannerSize Size() const override { return size_; }
    Rect PixelRect() const override;
    bool IsActive() const override { return active_; }
    void SetActive(bool active) override;

private:
    friend class StandInAdManager;
    AdSdkStandIn& sdk_;  // the owner of every stand-in object; outlives them
    BannerSize size_;
    BannerPosition position_ = BannerPosition::BottomCenter;
    bool active_ = false;
    std::weak_ptr<StandInBannerView> self_;
};

class StandInAdManager : public IAdManager, public std::enable_shared_from_this<StandInAdManager> {
public:
    StandInAdManager(AdSdkStandIn& sdk, AdManagerBuilder builder);

    std::shared_ptr<IAdBannerView> BannerView(BannerSize size) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format) override;
    void SetEnabled(AdFormat format, bool enabled) override;
    bool IsEnabled(AdFormat format) const override;
    bool IsTestAdMode() const override;
    void SetAdsOnReturnToApp(bool on) override { adsOnReturn_ = on; }
    void SetLastPageAdContent(const LastPageAdContent& content) override { lastPage_ = content; }

    const AdManagerBuilder& Builder() const { return builder_; }
    const LastPageAdContent& LastPageContent() const { return lastPage_; }
    bool AdsOnReturnToApp() const { return adsOnReturn_; }
    // The banner view once made; null before.
    const StandInBannerView* Banner() const { return banner_.get(); }
    // Called by the SDK when its overlay of this manager's ad closes.
    void OnOverlayClosed(AdFormat format, bool watchedToTheEnd);

private:
    AdSdkStandIn& sdk_;
    AdManagerBuilder builder_;
    AdKinds enabled_;
    double interstitialReadyAt_ = 0, rewardedReadyAt_ = 0;  // unscaled seconds
    bool adsOnReturn_ = false;
    LastPageAdContent lastPage_;
    std::shared_ptr<StandInBannerView> banner_;
};

class AdSdkStandIn : public IAdSdk {
public:
    // Reads the clock and the screen facts; both held, not owned.
    AdSdkStandIn(const Clock& clock, const ApplicationFacts& facts);

    AdGlobalSettings& Settings() override { return settings_; }
    void RestartInterstitialInterval() override;
    AdInitSettings BuildSettings() const override { return buildSettings; }
    AdInitResult Initialize(const AdManagerBuilder& builder) override;
    void Update() override;

    // Knobs for tests and the desktop run.
    AdInitSettings buildSettings;
    float loadSeconds = 2;                // until an ad is ready, after start-up and after each show
    float minimumInterstitialInterval = 0;  // seconds from an interstitial's end (or a restart) to the next
    float overlaySeconds = 3;             // a test ad closes by itself after this
    bool testAdMode = false;
    AdInitResult::Status initializeOutcome = AdInitResult::Status::Ok;  // NotSupported / Failed: refuse
    std::string failNextShow;             // non-empty: the next show fails with this text
    int bannerErrorCode = 0;              // non-zero: showing the banner fails with this code

    const TestAdOverlay& Overlay() const { return overlay_; }
    // True when a shown banner covers the screen point (pixels, origin bottom left).
    bool BannerCovers(Vector2 screen) const;
    // This frame's test ad and shown banners as screen-space items above the UI: a dark full-screen
    // panel with "Test Ad", the kind and a close hint; a light strip with "Test Ad" per banner.
    void CollectDrawItems(DrawList& list) const;
    // A tap on the test ad: it closes (a rewarded ad closed early gives no reward).
    void TapOverlay();
    // The SDK calls in order, as short texts ("Initialize kinds=3", "Show Interstitial"): the latest
    // kCallLogLimit of them, so that a long run keeps a bounded log.
    static constexpr std::size_t kCallLogLimit = 128;
    const std::vector<std::string>& CallLog() const { return callLog_; }
    // The managers made so far (the game normally keeps one).
    std::vector<std::shared_ptr<StandInAdManager>> Managers() const;

private:
    friend class StandInAdManager;
    friend class StandInBannerView;
    double Now() const;
    // Queued until the next Update (the Begin phase of a later frame).
    void Post(InlineFunction<void()> raise);
    // Logs the call `a` + `b` + `c`; in the room of an entry kept for it (or of the oldest entry, once
    // the log is full), so that a call in the middle of play allocates nothing.
    void Note(std::string_view a, std::string_view b = {}, std::string_view c = {});
    void OpenOverlay(StandInAdManager& owner, AdFormat format);

    const Clock& clock_;
    const ApplicationFacts& facts_;
    AdGlobalSettings settings_;
    double intervalStart_ = 0;
    TestAdOverlay overlay_;
    std::weak_ptr<StandInAdManager> overlayOwner_;
    std::vector<std::weak_ptr<StandInAdManager>> managers_;
    std::vector<InlineFunction<void()>> queue_, raising_;
    std::vector<std::string> callLog_;
    std::vector<std::string> noteRoom_;  // empty entries with room, for the log's next calls
};

}  // namespace eng
