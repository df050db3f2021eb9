// The ad manager on the SDK stand-in: the set-up 5 s after launch, the enabled-kinds rule, the show
// rule, and the SDK events with the full-screen flag.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/AwakeStatic.h"
#include "framework/core/QuilloSettings.h"
#include "services/ServicesTest.h"

using Quillo::AdsManager;
using Quillo::ADS::AdTypeFlags;
using Quillo::ADS::Core::AdsInterop;

namespace {

class AdsManagerTest : public ServicesTest {
protected:
    bool Called(const std::string& call) {
        const auto& log = sdk().CallLog();
        return std::find(log.begin(), log.end(), call) != log.end();
    }
};

// Brackets the delay from both sides: 4.8 s of stepping stays under the 5 s mark, and 0.4 s more
// makes 5.2 s and passes it. An empty call log at the first stop shows that the SDK was not
// touched at all, not merely that the manager was still missing.
TEST_F(AdsManagerTest, SetsUpFiveSecondsAfterLaunchAsAChildrensApp) {
    h.Start("ForestFeeding");
    h.StepSeconds(4.8f);
    EXPECT_FALSE(AdsManager::current());
    EXPECT_TRUE(sdk().CallLog().empty());
    h.StepSeconds(0.4f);
    ASSERT_TRUE(AdsManager::current());
    const auto& log = sdk().CallLog();
    // An ASSERT, because the next two lines index the log and would read past its end if the
    // set-up had made fewer calls.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "RestartInterstitialInterval");
    EXPECT_EQ(log[1], "Initialize kinds=7 manager=0");
    const eng::AdGlobalSettings& g = sdk().Settings();
    EXPECT_TRUE(g.eventsOnMainThread);
    EXPECT_TRUE(g.analyticsCollection);
    EXPECT_TRUE(g.interstitialsWhenVideoCostsLower);
    EXPECT_EQ(g.consent, eng::AdConsent::Denied);
    EXPECT_EQ(g.ccpa, eng::AdCcpa::OptOutSale);
    auto manager = sdk().Managers().front();
    const auto& extras = manager->Builder().mediationExtras;
    // at() throws on a missing key, so an extra that was never set fails here instead of comparing
    // as an empty string.
    EXPECT_EQ(extras.at(AdsManager::kLimitedDataUseKey), "LDU_1_1000");
    EXPECT_EQ(extras.at(AdsManager::kAdvertiserTrackingKey), "0");
    EXPECT_TRUE(manager->AdsOnReturnToApp());
    EXPECT_EQ(AdsManager::bannerSize(), eng::BannerSize::Banner);
    ASSERT_TRUE(AdsManager::bannerView());
    // Only one manager: the promotional one is made only when ads are off.
    EXPECT_FALSE(AdsManager::promo());
}

TEST_F(AdsManagerTest, AShutStartGateLeavesTheAdsUnset) {
    (void)Quillo::QuilloSettings::settings();  // the record is read first, then the switch shuts the gate
    // The switch is static and outlives the test. It is put back before the checks, so a failing
    // check cannot leave the gate shut for the tests that follow.
    Quillo::AwakeStatic::enabled = false;
    h.ExpectError("SkipAwakeStatic");
    h.Start("ForestFeeding");
    // 6 s is well past the 5 s delay, so the missing manager means that the set-up was skipped,
    // not that it is still to come.
    h.StepSeconds(6);
    Quillo::AwakeStatic::enabled = true;
    EXPECT_FALSE(AdsManager::current());
    EXPECT_TRUE(sdk().CallLog().empty());
}

// One row of the enabled-kinds table: first what the build settings, the stored key and test mode
// hold before launch, then what the set-up must leave behind. In both stored columns -1 means that
// the key is absent, which differs from a stored 0, a real value meaning no kinds.
struct KindsCase {
    const char* name;
    int allowed;
    int stored;  // -1: no stored key
    // How many manager ids the build settings hold; the promotional manager needs a second one.
    int managerIds;
    bool testMode;
    int expectEnabled;
    int expectStored;  // -1: still no key
    bool expectHouseAd;
    bool expectPromo;
};

class EnabledKindsTest : public AdsManagerTest, public ::testing::WithParamInterface<KindsCase> {};

// The inputs are written before the app starts, so that they are in place when the set-up reads
// them 5 s later.
TEST_P(EnabledKindsTest, FollowsTheSdkSettingsAndTheStoredKinds) {
    const KindsCase& c = GetParam();
    sdk().buildSettings.allowedKinds = c.allowed;
    // Only the number of ids matters to the rule, so the list is brought to that length and any
    // added entry gets the same filler text.
    sdk().buildSettings.managerIds.resize(static_cast<std::size_t>(c.managerIds), "id");
    sdk().testAdMode = c.testMode;
    if (c.stored >= 0) h.engine().Settings().SetInt("typesadsavailable", c.stored);
    // Static so that the lambda can count without capturing anything. The value survives from one
    // case to the next, hence the reset on the following line.
    static int houseAdCalls;
    houseAdCalls = 0;
    h.Start("ForestFeeding");
    // Hooked in after the start but ahead of the 5 s mark, so the set-up finds it when it decides
    // on the house ad.
    AdsManager::lastPageAdInit = [] { ++houseAdCalls; };
    h.StepSeconds(5.2f);
    EXPECT_EQ(static_cast<int>(AdsInterop::enabledAds()), c.expectEnabled);
    // Absence has to be asked for with HasKey: GetInt would answer with its default and could not
    // tell a missing key from a stored value equal to it.
    if (c.expectStored < 0)
        EXPECT_FALSE(h.engine().Settings().HasKey("typesadsavailable"));
    else
        EXPECT_EQ(h.engine().Settings().GetInt("typesadsavailable", -1), c.expectStored);
    EXPECT_EQ(houseAdCalls, c.expectHouseAd ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(AdsManager::promo()), c.expectPromo);
}

// Allowed 15 with no key enables 15 and writes nothing, while allowed 3 enables 3 and stores it.
// Allowed 7 with 2 stored leaves 2, the part both hold. With no kinds left there is no house ad,
// and the promotional manager appears with two ids but not with one. Test mode drops the house ad
// and leaves the kinds alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnabledKindsTest,
    ::testing::Values(KindsCase{"AllKindsNoKey", 15, -1, 1, false, 15, -1, true, false},
                      KindsCase{"NarrowerKindsStored", 3, -1, 1, false, 3, 3, true, false},
                      KindsCase{"NoKindsGivePromo", 0, -1, 2, false, 0, 0, false, true},
                      KindsCase{"NoKindsOneIdNoPromo", 0, -1, 1, false, 0, 0, false, false},
                      KindsCase{"StoredNarrowsAllowed", 7, 2, 1, false, 2, 2, true, false},
                      KindsCase{"TestModeNoHouseAd", 7, -1, 1, true, 7, 7, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An unsupported platform is an ordinary outcome: it is logged, but not as an error. Code that
// waits for an interstitial to close must still get its event, or it would wait for good.
TEST_F(AdsManagerTest, SetUpFailuresLeaveTheAppWithoutAdsAndShowsStillReportAClose) {
    sdk().initializeOutcome = eng::AdInitResult::Status::NotSupported;
    StartAndSetUp();
    EXPECT_FALSE(AdsManager::current());
    EXPECT_TRUE(h.log().Contains("Ads ► The ad SDK is not supported on this platform"));
    EXPECT_EQ(h.log().CountOfType(eng::LogType::Error), 0u);

    int closed = 0;
    std::vector<bool> flags;
    AdsManager::OnInterstitialClosed() += eng::Delegate<>([&] { ++closed; });
    AdsInterop::OnFullscreenAdVisibilityChanged() += eng::Delegate<bool>([&](bool v) { flags.push_back(v); });
    AdsManager::ShowInterstitial();
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Show Interstitial failed: Ads Manager bridge not created"));
    // The close is not raised inside ShowInterstitial but on the next step, so the caller has
    // returned before its handler runs.
    EXPECT_EQ(closed, 0);
    h.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(flags, std::vector<bool>{false});
}

TEST_F(AdsManagerTest, AFailedInitialisationIsAnErrorLine) {
    sdk().initializeOutcome = eng::AdInitResult::Status::Failed;
    // Announced before the set-up runs, since the error is written during it. This is what sets a
    // failed initialisation apart from an unsupported platform, which logs no error.
    h.ExpectError("Ads ► The ad SDK failed to initialise");
    StartAndSetUp();
    EXPECT_FALSE(AdsManager::current());
    EXPECT_TRUE(h.log().ContainsExact("Ads ► The ad SDK failed to initialise"));
}

// Walks one manager through the refusals and the one success, in the order the state allows: wrong
// kind, not ready, no manager, shown, already visible. Each refusal returns false, and those with
// a line name their own reason.
TEST_F(AdsManagerTest, ShowRuleRefusesWithItsLinesAndShowsWhenReady) {
    StartAndSetUp();
    // Other kinds are never shown.
    EXPECT_FALSE(AdsManager::ShowInternal(eng::AdFormat::Banner, AdsManager::current()));
    // Nothing ready until 2 s after the set-up.
    EXPECT_FALSE(AdsManager::ShowInternal(eng::AdFormat::Interstitial, AdsManager::current()));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Show Interstitial failed. Ad not ready."));
    // The rule goes by the manager it is handed, so passing null reaches this refusal although the
    // app has a manager.
    EXPECT_FALSE(AdsManager::ShowInternal(eng::AdFormat::Rewarded, nullptr));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Show Rewarded failed: Ads Manager bridge not created"));
    h.StepSeconds(2.1f);

    int shown = 0;
    bool flagWhenShown = false;
    AdsManager::OnInterstitialShown() += eng::Delegate<>([&] {
        ++shown;
        // Sampled inside the handler, because a check after the call could not tell whether the
        // flag went up before or after the event.
        flagWhenShown = AdsInterop::isFullscreenAdVisible();
    });
    EXPECT_TRUE(AdsManager::ShowInternal(eng::AdFormat::Interstitial, AdsManager::current()));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(flagWhenShown);
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Call Show Interstitial"));
    EXPECT_TRUE(sdk().Overlay().visible);

    // With an ad on screen the refusal names the visible ad, not readiness, so the line tells the
    // two causes apart.
    EXPECT_FALSE(AdsManager::ShowInternal(eng::AdFormat::Interstitial, AdsManager::current()));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Show Interstitial failed: Fullscreen Ad already visible"));
    EXPECT_FALSE(AdsManager::ShowInterstitial(true));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Show error: Fullscreen Ad already visible"));
    // A refused interstitial otherwise gets a close on the next frame, which also writes the flag
    // false. Doing so here would report the screen as free while the first ad still covers it.
    h.Step();
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());  // no close queued by the refused show
}

TEST_F(AdsManagerTest, AClosedAdWritesTheFlagLastAFailedOneFirst) {
    StartAndSetUp();
    h.StepSeconds(2.1f);
    // Both handlers write to one list, so it keeps how the close event and the flag changes
    // interleave, which separate counters would lose.
    std::vector<std::string> order;
    AdsManager::OnInterstitialClosed() += eng::Delegate<>([&] {
        order.push_back(AdsInterop::isFullscreenAdVisible() ? "closed(flag on)" : "closed(flag off)");
    });
    AdsInterop::OnFullscreenAdVisibilityChanged() +=
        eng::Delegate<bool>([&](bool v) { order.push_back(v ? "flag on" : "flag off"); });

    AdsManager::ShowInterstitial();
    sdk().TapOverlay();  // the child closes the test ad
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"flag on", "closed(flag on)", "flag off"}));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Call Interstitial Ad Closed"));

    order.clear();
    // Enough time for the next interstitial to load after the close; without it the show would be
    // refused as not ready and never reach the failure path.
    h.StepSeconds(2.1f);
    sdk().failNextShow = "no fill";
    AdsManager::ShowInterstitial();
    h.Step();
    // The flag goes up before the SDK reports the failure, so it has to come down again. Here the
    // close handler already sees it off, whereas after a normal close it still sees it on:
    // handlers must not rely on either.
    EXPECT_EQ(order, (std::vector<std::string>{"flag on", "flag off", "closed(flag off)"}));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Interstitial Ad Failed to Show: no fill"));
}

// Unlike the case of a failed set-up, a manager exists here and only the ad is missing. The caller
// still gets exactly one close, a frame later.
TEST_F(AdsManagerTest, AnInterstitialNothingShowedForIsClosedAtTheNextFrame) {
    StartAndSetUp();  // nothing ready yet
    int closed = 0;
    AdsManager::OnInterstitialClosed() += eng::Delegate<>([&] { ++closed; });
    std::vector<bool> flags;
    AdsInterop::OnFullscreenAdVisibilityChanged() += eng::Delegate<bool>([&](bool v) { flags.push_back(v); });
    EXPECT_FALSE(AdsManager::ShowInterstitial(true));
    EXPECT_EQ(closed, 0);
    h.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(flags, std::vector<bool>{false});  // written false although it was false
}

TEST_F(AdsManagerTest, RewardedCallbacksRunOnceAtTheEnd) {
    StartAndSetUp();
    int success = 0, failure = 0;
    // Nothing ready: only the failure callback, at the next frame.
    AdsManager::ShowRewardedAd(eng::Delegate<>([&] { ++success; }), eng::Delegate<>([&] { ++failure; }));
    h.Step();
    // One of the two callbacks runs for a request, and a refused request counts as a failure.
    EXPECT_EQ(failure, 1);
    EXPECT_EQ(success, 0);

    h.StepSeconds(2.1f);
    AdsManager::ShowRewardedAd(eng::Delegate<>([&] { ++success; }), eng::Delegate<>([&] { ++failure; }));
    ASSERT_TRUE(sdk().Overlay().visible);
    // Nobody taps: the overlay runs out by itself, with 0.1 s to spare, and that earns the reward.
    // The failure count stays at the 1 left by the first request.
    h.StepSeconds(sdk().overlaySeconds + 0.1f);  // watched to the end
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failure, 1);
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
    // Further frames must not run the success callback again, or the reward would be given twice.
    h.Step(3);
    EXPECT_EQ(success, 1);
}

TEST_F(AdsManagerTest, EnabledKindsAndMuteReachTheSdk) {
    StartAndSetUp();
    std::vector<bool> allowed;
    AdsManager::OnAdsEnabled() += eng::Delegate<bool>([&](bool a) { allowed.push_back(a); });
    // Changing the enabled kinds at run time switches each format of the existing manager on or
    // off; no new set-up is needed.
    AdsInterop::enabledAds(AdTypeFlags::Interstitial);
    auto manager = sdk().Managers().front();
    EXPECT_FALSE(manager->IsEnabled(eng::AdFormat::Banner));
    EXPECT_TRUE(manager->IsEnabled(eng::AdFormat::Interstitial));
    EXPECT_FALSE(manager->IsEnabled(eng::AdFormat::Rewarded));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Call Enabled Ads Changed to Interstitial"));
    EXPECT_EQ(allowed, std::vector<bool>{false});  // interstitials count as allowed only on a phone
    AdsInterop::enabledAds(AdTypeFlags::Small | AdTypeFlags::Rewarded);
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Call Enabled Ads Changed to Small, Rewarded"));

    AdsInterop::muteSounds(true);
    EXPECT_TRUE(sdk().Settings().mutedAdSounds);
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Call Mute Sounds Changed to True"));
}

TEST_F(AdsManagerTest, BannerEventsCountOnlyForTheAppsOwnView) {
    StartAndSetUp();
    int shown = 0, hidden = 0;
    AdsManager::OnBannerShown() += eng::Delegate<>([&] { ++shown; });
    AdsManager::OnBannerHidden() += eng::Delegate<>([&] { ++hidden; });
    // A second initialisation gives a view that belongs to another manager, to serve as a foreign
    // sender.
    auto other =
        eng::Platform().Ads().Initialize({.enabledKinds = 1}).manager->BannerView(eng::BannerSize::Banner);
    // Raised on the app's own view but with the other one as sender, so it is the sender argument
    // that the filter must look at.
    AdsManager::bannerView()->presented.Raise(*other);
    AdsManager::bannerView()->hidden.Raise(*other);
    EXPECT_EQ(shown + hidden, 0);
    AdsManager::bannerView()->presented.Raise(*AdsManager::bannerView());
    // A failed banner counts as hidden: the hidden count of 1 comes from this event alone, since
    // the hidden event was raised only with the foreign sender.
    AdsManager::bannerView()->failed.Raise(*AdsManager::bannerView(), 3);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Call Banner Ad Failed to Show with error: NoFill"));
    // A code with a known name, such as 3, is logged by that name; one without falls back to its
    // number.
    AdsManager::bannerView()->failed.Raise(*AdsManager::bannerView(), 42);
    EXPECT_TRUE(h.log().ContainsExact("Ads ► Call Banner Ad Failed to Show with error: error code 42"));
}

TEST_F(AdsManagerTest, InformationLinesOnlyInTheSdksDebugMode) {
    // Switched off before the start, so that the lines of the set-up itself are covered too.
    sdk().Settings().debugMode = false;
    StartAndSetUp();
    AdsManager::ShowInterstitial();
    // The ad layer's information lines; warnings are written in every mode.
    std::size_t information = 0;
    // Each match adds 1. The type test leaves warnings out of the count, since they carry the same
    // prefix.
    for (const eng::LogMessage& m : h.log().Messages())
        information += m.type == eng::LogType::Log && m.text.find("Ads ► ") != std::string::npos;
    EXPECT_EQ(information, 0u);
    EXPECT_EQ(AdsManager::FlagsName(AdTypeFlags::None), "None");
    EXPECT_EQ(AdsManager::FlagsName(AdTypeFlags::Everything), "Everything");
}

}  // namespace
