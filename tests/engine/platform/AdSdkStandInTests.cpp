#include <algorithm>

#include <gtest/gtest.h>

#include "engine/platform/AdBannerComponent.h"
#include "engine/platform/PlatformServices.h"
#include "support/EngineTest.h"
#include "support/HeapCount.h"

namespace {

using eng::AdFormat;
using eng::BannerPosition;
namespace AdKind = eng::AdKind;

// Counts what a manager reports, frame by frame.
struct AdEvents {
    int closed = 0, failed = 0, rewardedCompleted = 0, rewardedClosed = 0, rewardedFailed = 0;
    std::vector<std::string> failures;
    std::vector<std::uint64_t> frames;  // the frame of every event
    // The handlers keep the address of this object and of the engine, so both must stay in place
    // while the manager can still raise events. Each handler has its own copy of the small
    // frame-recording lambda, which is why that local may go out of scope here.
    void Watch(eng::IAdManager& m, eng::Engine& e) {
        auto at = [this, &e] { frames.push_back(e.Time().FrameCount()); };
        m.interstitialClosed += [this, at] { ++closed, at(); };
        m.interstitialFailedToShow += [this, at](const std::string& why) { ++failed, failures.push_back(why), at(); };
        m.rewardedCompleted += [this, at] { ++rewardedCompleted, at(); };
        m.rewardedClosed += [this, at] { ++rewardedClosed, at(); };
        m.rewardedFailedToShow += [this, at](const std::string& why) { ++rewardedFailed, failures.push_back(why), at(); };
    }
};

// Shared start for the ad tests: an engine, one manager with all three kinds enabled, and its
// event counts. A load takes 1 s and an overlay 2 s, so a 1.1 s step is past a load and a 1 s step
// is halfway through an overlay.
class AdSdkTest : public EngineTest {
protected:
    AdSdkTest() {
        sdk.loadSeconds = 1;
        sdk.overlaySeconds = 2;
        manager = sdk.Initialize({.enabledKinds = AdKind::Banner | AdKind::Interstitial | AdKind::Rewarded}).manager;
        events.Watch(*manager, h.engine());
    }
    eng::AdSdkStandIn& sdk = eng::Platform().AdsStandIn();
    std::shared_ptr<eng::IAdManager> manager;
    AdEvents events;
};

TEST_F(AdSdkTest, InterstitialIsReadyAfterUnscaledLoadTimeAndClosesByItselfAtALaterFrame) {
    h.engine().Time().SetTimeScale(0);  // readiness and the overlay follow unscaled time
    EXPECT_FALSE(manager->IsReady(AdFormat::Interstitial));
    h.StepSeconds(1.0f);
    // One frame more than the 1 s load, so the check does not depend on whether the summed steps
    // land exactly on the boundary.
    h.Step();
    ASSERT_TRUE(manager->IsReady(AdFormat::Interstitial));

    manager->Show(AdFormat::Interstitial);
    EXPECT_TRUE(sdk.Overlay().visible);
    EXPECT_EQ(sdk.Overlay().format, AdFormat::Interstitial);
    EXPECT_FALSE(manager->IsReady(AdFormat::Interstitial));
    // Half of the 2 s overlay has run, so it must still be up with time left and no event raised.
    h.StepSeconds(1.0f);
    EXPECT_TRUE(sdk.Overlay().visible);
    EXPECT_GT(sdk.Overlay().secondsLeft, 0.0f);
    EXPECT_EQ(events.closed, 0);

    // The overlay goes when its time is up; the closed event follows at the next frame's start.
    ASSERT_TRUE(h.StepUntil([&] { return !sdk.Overlay().visible; }, 200));
    // Remembers the frame in which the overlay went, to prove below that the closed event belongs
    // to a later one.
    const std::uint64_t closedInFrame = h.engine().Time().FrameCount();
    EXPECT_EQ(events.closed, 0);
    h.Step();
    EXPECT_EQ(events.closed, 1);
    EXPECT_GT(events.frames.back(), closedInFrame);
    // Ten idle frames would expose a close that is reported twice.
    h.Step(10);
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(events.failed, 0);

    // The next one loads after the close.
    EXPECT_FALSE(manager->IsReady(AdFormat::Interstitial));
    h.StepSeconds(1.1f);
    EXPECT_TRUE(manager->IsReady(AdFormat::Interstitial));
    manager->Show(AdFormat::Interstitial);
    sdk.TapOverlay();  // a tap closes it early
    EXPECT_FALSE(sdk.Overlay().visible);
    // The tap hid the overlay at once, but its closed event still waits for this frame.
    h.Step();
    EXPECT_EQ(events.closed, 2);
}

TEST_F(AdSdkTest, EveryShowGetsExactlyOneClosedOrFailedEvent) {
    // Not ready yet.
    manager->Show(AdFormat::Interstitial);
    EXPECT_EQ(events.failed, 0);  // never inside the call
    h.Step();
    EXPECT_EQ(events.failed, 1);
    EXPECT_EQ(events.failures.back(), "Ad not ready");

    h.StepSeconds(1.1f);
    // A forced failure while ready.
    sdk.failNextShow = "No fill";
    // The forced failure is spent on this one call and leaves the loaded ad in place: the next
    // Show opens with no step in between.
    manager->Show(AdFormat::Interstitial);
    EXPECT_FALSE(sdk.Overlay().visible);
    // A show, then a second show over it.
    manager->Show(AdFormat::Interstitial);
    manager->Show(AdFormat::Interstitial);
    // One frame delivers both queued failures in the order of the calls, which is why failures[1]
    // and failures[2] can be checked by index. The first of the two overlapping shows stays on
    // screen and gets its closed event after the tap.
    h.Step();
    EXPECT_EQ(events.failed, 3);
    EXPECT_EQ(events.failures[1], "No fill");
    EXPECT_EQ(events.failures[2], "Another ad is on screen");
    sdk.TapOverlay();
    h.Step();
    EXPECT_EQ(events.closed, 1);

    // A disabled kind.
    manager->SetEnabled(AdFormat::Interstitial, false);
    EXPECT_FALSE(manager->IsEnabled(AdFormat::Interstitial));
    // Long enough for a load, so it is the disabled kind that keeps the ad from being ready.
    h.StepSeconds(1.1f);
    EXPECT_FALSE(manager->IsReady(AdFormat::Interstitial));
    manager->Show(AdFormat::Interstitial);
    h.Step();
    EXPECT_EQ(events.failed, 4);
    // Not ready, forced failure, overlap and disabled kind give 4 failures; the one show that
    // opened gives 1 close.
    EXPECT_EQ(events.closed + events.failed, 5);  // five shows in all
}

TEST_F(AdSdkTest, RewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    h.StepSeconds(1.1f);
    manager->Show(AdFormat::Rewarded);
    // Waiting for the close and then checking the reward shows that the completed event comes no
    // later than the closed one.
    ASSERT_TRUE(h.StepUntil([&] { return events.rewardedClosed == 1; }, 300));
    EXPECT_EQ(events.rewardedCompleted, 1);
    h.StepSeconds(1.1f);
    manager->Show(AdFormat::Rewarded);
    // Closing early still raises the closed event, so that count goes to 2 while the completed
    // count stays at 1.
    sdk.TapOverlay();
    h.Step();
    EXPECT_EQ(events.rewardedClosed, 2);
    EXPECT_EQ(events.rewardedCompleted, 1);
    EXPECT_EQ(events.closed + events.failed, 0);
}

TEST_F(AdSdkTest, BannerViewEventsCarryTheViewAndItsRectFollowsThePosition) {
    auto banner = manager->BannerView(eng::BannerSize::Banner);
    EXPECT_EQ(manager->BannerView(eng::BannerSize::Leaderboard), banner);  // one view per manager
    std::vector<std::string> seen;
    // Compares addresses, so a handler given some other view would record "other" and fail the
    // list check below.
    banner->presented += [&](eng::IAdBannerView& v) { seen.push_back(&v == banner.get() ? "presented" : "other"); };
    banner->hidden += [&](eng::IAdBannerView&) { seen.push_back("hidden"); };
    banner->failed += [&](eng::IAdBannerView&, int code) { seen.push_back("failed " + std::to_string(code)); };

    banner->SetActive(true);
    EXPECT_TRUE(seen.empty());
    h.Step();
    banner->SetActive(false);
    h.Step();
    sdk.bannerErrorCode = 3;
    banner->SetActive(true);
    // With an error code set, activation is refused within the call; the failed event with the
    // code follows in the next frame.
    EXPECT_FALSE(banner->IsActive());
    h.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"presented", "hidden", "failed 3"}));

    // 1920 x 1080 at 160 dpi: a 320 x 50 banner, origin at the bottom left.
    struct Case {
        BannerPosition position;
        eng::Rect rect;
    };
    // At 160 dpi one unit is one pixel, so centred x is (1920 - 320) / 2 = 800, right x is 1920 -
    // 320 = 1600 and top y is 1080 - 50 = 1030. The banner is inactive here after the failure, yet
    // its rect still follows the position.
    for (const Case& c : {Case{BannerPosition::BottomCenter, {800, 0, 320, 50}},
                          Case{BannerPosition::TopRight, {1600, 1030, 320, 50}},
                          Case{BannerPosition::BottomLeft, {0, 0, 320, 50}},
                          Case{BannerPosition::TopCenter, {800, 1030, 320, 50}}}) {
        banner->SetPosition(c.position);
        EXPECT_EQ(banner->Position(), c.position);
        EXPECT_EQ(banner->PixelRect(), c.rect) << eng::BannerPositionName(c.position);
    }
}

TEST_F(AdSdkTest, TheCallLogKeepsTheLatestCallsAndShowingTheBannerAllocatesNothing) {
    auto banner = manager->BannerView(eng::BannerSize::Banner);
    int presented = 0, hidden = 0;
    banner->presented += [&](eng::IAdBannerView&) { ++presented; };
    banner->hidden += [&](eng::IAdBannerView&) { ++hidden; };
    // Shown and hidden with every scene, for a whole run: the log stays bounded and, once the events
    // have been raised once, nothing of it asks the heap, also when the log is full.
    const std::size_t limit = eng::AdSdkStandIn::kCallLogLimit;
    // Calls Update directly instead of stepping the engine, so the heap count covers the banner
    // calls and their events without the work of a whole frame. Each round logs three calls.
    const auto showAndHide = [&] {
        banner->SetPosition(BannerPosition::TopCenter);
        banner->SetActive(true);
        sdk.Update();
        banner->SetActive(false);
        sdk.Update();
    };
    // A first round outside the count takes the allocations that happen once.
    showAndHide();
    // The rounds log 3 * limit calls, so the log is full after a third of them at the latest and
    // the rest run while old entries are being replaced.
    EXPECT_EQ(heapcount::During([&] {
                  for (std::size_t i = 0; i < limit; ++i) showAndHide();
              }),
              0u);
    EXPECT_EQ(presented, static_cast<int>(limit) + 1);
    EXPECT_EQ(hidden, static_cast<int>(limit) + 1);
    const std::vector<std::string>& log = sdk.CallLog();
    ASSERT_EQ(log.size(), limit);
    EXPECT_EQ(log[log.size() - 3], "Banner position TopCenter");
    EXPECT_EQ(log[log.size() - 2], "Banner active true");
    EXPECT_EQ(log.back(), "Banner active false");
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& call) {
        return call.starts_with("Initialize");  // the oldest calls went
    }));
}

TEST_F(AdSdkTest, InitialisationOutcomesAndSettings) {
    sdk.initializeOutcome = eng::AdInitResult::Status::NotSupported;
    auto r = sdk.Initialize({.enabledKinds = AdKind::Interstitial});
    EXPECT_EQ(r.status, eng::AdInitResult::Status::NotSupported);
    EXPECT_FALSE(r.manager);
    sdk.initializeOutcome = eng::AdInitResult::Status::Ok;
    // Index 1 is past the end of the configured ids, which gives Failed and an error naming the
    // index; adding "promo" below makes the same request valid.
    r = sdk.Initialize({.enabledKinds = AdKind::Interstitial, .managerIdIndex = 1});
    EXPECT_EQ(r.status, eng::AdInitResult::Status::Failed);
    EXPECT_NE(r.error.find("index 1"), std::string::npos);
    sdk.buildSettings.managerIds.push_back("promo");
    r = sdk.Initialize({.enabledKinds = AdKind::Interstitial, .managerIdIndex = 1});
    ASSERT_TRUE(r.manager);
    EXPECT_FALSE(r.manager->IsEnabled(AdFormat::Banner));

    manager->SetLastPageAdContent({"Quillo", "Games", "https://example.com/app", "https://example.com/i.png", ""});
    // The fixture's manager was created first, so it is the front one even after the later
    // Initialize calls.
    EXPECT_EQ(sdk.Managers().front()->LastPageContent().destinationURL, "https://example.com/app");

    // The minimum interval runs from a restart.
    sdk.minimumInterstitialInterval = 5;
    // Lets the ad load first, so that afterwards the interval alone holds it back: 4 s after the
    // restart is under 5, 5.1 s is over.
    h.StepSeconds(1.1f);
    sdk.RestartInterstitialInterval();
    h.StepSeconds(4.0f);
    EXPECT_FALSE(manager->IsReady(AdFormat::Interstitial));
    h.StepSeconds(1.1f);
    EXPECT_TRUE(manager->IsReady(AdFormat::Interstitial));

    // A handler that throws is contained; the others still hear the event.
    int heard = 0;
    manager->interstitialFailedToShow += [](const std::string&) { throw std::runtime_error("handler broke"); };
    manager->interstitialFailedToShow += [&](const std::string&) { ++heard; };
    // Announced before the step, because the handler throws when the event is delivered there and
    // not inside Show.
    h.ExpectError("handler broke");
    sdk.failNextShow = "x";
    manager->Show(AdFormat::Interstitial);
    h.Step();
    EXPECT_EQ(heard, 1);
}

}  // namespace

namespace {

TEST(AdBannerComponent, IsFoundInTheSceneThatHoldsIt) {
    eng::testing::Harness h;
    h.DefineScene("WithSdkBanner",
                  {{"objects",
                    {{{"name", "banner"},
                      {"components", {{{"type", "AdBannerComponent"}, {"fields", {{"position", 0}}}}}}}}}});
    h.Start("WithSdkBanner");
    h.Step();
    auto* banner = h.engine().Scenes().FindComponent<eng::AdBannerComponent>(eng::FindScope::ActiveScene);
    ASSERT_NE(banner, nullptr);
    // The scene gives the position as the plain number 0, which must match TopCenter in the enum;
    // reordering the enum would move banners in stored scenes.
    EXPECT_EQ(banner->position, static_cast<int>(eng::BannerPosition::TopCenter));
    EXPECT_TRUE(h.UnexpectedErrorsText().empty()) << h.UnexpectedErrorsText();
}

}  // namespace
