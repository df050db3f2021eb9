// Scene offers: the registry (marked classes, add, find, remove), the walk from the highest priority
// down, redirects to an offer's own scene and the way back, the full-screen ad wait, and the sleepless
// offer.
#include <stdexcept>

#include "framework/core/AdsInterop.h"
#include "tests/framework/SceneLoaderTest.h"

using namespace loader_test;
using Quillo::ADS::Core::AdsInterop;
using Quillo::SceneManagement::SceneOfferExtension;
using Quillo::SceneManagement::SleeplessSceneOffer;

namespace {

// Each test starts in scene A, as the first journal entries A->B show. The helpers return the same
// shared object that the registry holds, so a test can change reply, valid or onShow after
// registering and the next walk sees it.
class SceneOfferTest : public LoaderTest {
protected:
    std::shared_ptr<ScriptedOffer> Add(std::string name, int priority, OfferReply reply) {
        auto offer = std::make_shared<ScriptedOffer>(std::move(name), priority, reply);
        SceneLoaderBase::AddOffer(offer);
        return offer;
    }
    std::shared_ptr<RedirectOffer> AddRedirect() {
        auto offer = std::make_shared<RedirectOffer>();
        SceneLoaderBase::AddOffer(offer);
        return offer;
    }
    // Requests the switch and steps until the loader is idle.
    void SwitchAndWait(const std::string& target) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a call still run on whatever state the loader is in.
        ASSERT_TRUE(SceneLoaderBase::SwitchToScene(target, -1));
        ASSERT_TRUE(StepUntilIdle());
    }
};

// Marked classes for the registry build.
struct MarkedOffer : ScriptedOffer {
    // The count goes up per construction, which lets a test tell marking a class from building an
    // offer of it. It is static and outlives a test, so a test that reads it resets it first.
    MarkedOffer() : ScriptedOffer("marked", 10, OfferReply::Skipped) { ++made; }
    static inline int made = 0;
};
struct EmptyMarkedOffer : ScriptedOffer {
    // The flag is set while constructing, so the offer is already empty when the registry first
    // looks at it.
    EmptyMarkedOffer() : ScriptedOffer("empty", 20, OfferReply::Skipped) { empty = true; }
};
struct BrokenOffer : ScriptedOffer {
    BrokenOffer() : ScriptedOffer("broken", 0, OfferReply::Skipped) {
        // Throws from the constructor, so the failure happens while the registry creates the
        // offer, before there is an object to add.
        throw std::runtime_error("no offer today");
    }
};

}  // namespace

TEST_F(SceneOfferTest, TheWalkAsksFromTheHighestPriorityDownAndEndsAtTheFirstThatShows) {
    // Registered in ascending order, yet asked as 50, 40, -300, so the order of the walk comes
    // from the priorities and not from the order of adding.
    auto low = Add("interstitial", -300, OfferReply::ShowWithAds);
    auto mid = Add("quiet", 40, OfferReply::Skipped);
    auto high = Add("rate", 50, OfferReply::Skipped);
    SwitchAndWait("B");
    // Ads: nothing visible, so the transition goes on at once.
    EXPECT_EQ(Entries("offer"), (V{"offer rate A->B", "offer quiet A->B", "offer interstitial A->B"}));

    // Without this the three entries of the first walk would still be in the list compared below.
    Journal().clear();
    high->reply = OfferReply::ShownNoAds;  // a redirect that leaves the target alone ends the walk too
    SwitchAndWait("A");
    // Only the offer with priority 50 is asked, because its answer ends the walk before 40 and
    // -300. The suspended scene is then A, the target of this switch, and the previous one is B,
    // the scene left.
    EXPECT_EQ(Entries("offer"), V{"offer rate B->A"});
    EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "A");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "B");
}

TEST_F(SceneOfferTest, InvalidOffersAreRemovedAndAThrowingOfferIsSkipped) {
    auto invalid = Add("invalid", 30, OfferReply::ShownNoAds);
    // Made invalid only after it was added, so it is in the list when the walk reaches it. The
    // journal has no entry for it: validity is checked before an offer is asked.
    invalid->valid = false;
    auto thrower = Add("thrower", 20, OfferReply::ShownNoAds);
    // The scripted reply would end the walk, but the exception comes first. So the walk goes on to
    // the offer with priority 10, and no suspended scene is recorded.
    thrower->onShow = [] { throw std::runtime_error("offer broke"); };
    auto last = Add("last", 10, OfferReply::Skipped);
    h.ExpectError("SceneLoader ► offer");
    SwitchAndWait("B");
    EXPECT_EQ(Entries("offer"), (V{"offer thrower A->B", "offer last A->B"}));
    EXPECT_TRUE(h.log().Contains("offer broke"));
    // Three were added and two are left: the invalid offer is gone, while the one that threw keeps
    // its place and would be asked again.
    EXPECT_EQ(SceneLoaderBase::offers_list().size(), 2u);
    EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "");
    EXPECT_EQ(h.ActiveSceneName(), "B");
}

TEST_F(SceneOfferTest, TheRegistryIsBuiltFromMarkedClassesOnFirstNeed) {
    MarkedOffer::made = 0;
    // Marking only records how to build the offer. Nothing is constructed until FindOffer below
    // needs the list, which the zero count before it confirms.
    SceneLoaderBase::MarkOfferClass<MarkedOffer>("Tests.MarkedOffer");
    SceneLoaderBase::MarkOfferClass<EmptyMarkedOffer>("Tests.EmptyMarkedOffer");
    SceneLoaderBase::MarkOfferClass<BrokenOffer>("Tests.BrokenOffer");
    // A factory that returns null stands for a class that is no offer. It has to be reported by
    // name and passed over without stopping the build of the others.
    SceneLoaderBase::MarkOfferClass("Tests.NotAnOffer", [] { return SceneLoaderBase::OfferPtr(); });
    h.ExpectError("Offer Tests.NotAnOffer are not ISceneOffer");
    h.ExpectError("create offer");
    EXPECT_EQ(MarkedOffer::made, 0);

    // This lookup triggers the build. Of the four marked classes one is added; the empty one, the
    // one that throws and the null one each drop out.
    auto found = SceneLoaderBase::FindOffer<MarkedOffer>();
    ASSERT_TRUE(found);
    EXPECT_EQ(MarkedOffer::made, 1);
    // Only the non-empty one; the framework's own sleepless offer has no scenes and stays out.
    EXPECT_EQ(SceneLoaderBase::offers_list().size(), 1u);
    EXPECT_EQ(SceneLoaderBase::FindOffer<SleeplessSceneOffer>(), nullptr);
    EXPECT_TRUE(h.log().Contains("SceneLoader ► create offer"));
    EXPECT_TRUE(h.log().Contains("no offer today"));

    // Adding: an empty offer and the same object twice are ignored; the list stays in priority order.
    SceneLoaderBase::AddOffer(found);
    // Its priority of 99 would put it at the end of the list, so the size and front checks below
    // would show a wrong order or an extra entry if it were not ignored.
    auto empty = std::make_shared<ScriptedOffer>("e", 99, OfferReply::Skipped);
    empty->empty = true;
    SceneLoaderBase::AddOffer(empty);
    // The list is ascending, so -5 goes in front of the marked offer's 10, although it was added
    // later. The walk reads the same list from the other end.
    auto first = Add("first", -5, OfferReply::Skipped);
    ASSERT_EQ(SceneLoaderBase::offers_list().size(), 2u);
    EXPECT_EQ(SceneLoaderBase::offers_list().front(), first);
    // MarkedOffer derives from ScriptedOffer, so both entries match this lookup, and the lower
    // priority decides.
    EXPECT_EQ(SceneLoaderBase::FindOffer<ScriptedOffer>(), first)
        << "the first of the class in ascending order";

    // Removes by class: the plain ScriptedOffer is not a MarkedOffer and stays, so the size goes
    // from 2 to 1.
    SceneLoaderBase::RemoveOffers<MarkedOffer>();
    EXPECT_EQ(SceneLoaderBase::offers_list().size(), 1u);
    SceneLoaderBase::RemoveOffer(first);
    EXPECT_TRUE(SceneLoaderBase::offers_list().empty());
    SwitchAndWait("B");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "A")
        << "an empty registry still records the scene left";
    // The list was emptied and a walk ran after that. An empty list must not be taken for one that
    // was never built, or the removed offers would come back.
    EXPECT_EQ(MarkedOffer::made, 1) << "the registry is built once";
}

TEST_F(SceneOfferTest, ARedirectShowsTheOfferSceneThenGoesOnToTheSuspendedScene) {
    auto offer = AddRedirect();
    // Would leave an "offer" entry if it were asked, so the empty list below shows that the walk
    // stopped at the redirect.
    auto later = Add("later", -300, OfferReply::ShowWithAds);
    // The loader becomes idle in the offer's scene, not in B. The requested target survives only
    // as the suspended scene until the offer completes.
    SwitchAndWait("B");
    EXPECT_EQ(h.ActiveSceneName(), "Offer");
    EXPECT_EQ(Entries("redirect"), V{"redirect from A"});
    EXPECT_EQ(Entries("offer"), V{}) << "the walk ended at the redirect";
    EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "B");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "A");

    // Completing starts the second transition by itself, with the suspended B as its target. The
    // test requests no switch here.
    offer->OnComplete();
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "B");
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "A")
        << "the offer's own scene is never the previous one";
}

TEST_F(SceneOfferTest, ARedirectOfferShowsOncePerIntervalOfGameTimeAndOnlyOnline) {
    auto offer = AddRedirect();
    // The later switches go from A to A, so the offer has to accept a switch that stays in the
    // same scene.
    offer->allowOnSameScene = true;
    const float completedAt = static_cast<float>(h.engine().Time().Time());
    // Makes the offer look as if it had just been shown, so the interval starts at the current
    // game time.
    offer->last_show_time = completedAt;
    SwitchAndWait("B");
    EXPECT_EQ(h.ActiveSceneName(), "B") << "not before the interval has passed";

    h.LoadScene("A");
    // The interval is game time: a paused game does not bring the next show nearer.
    h.engine().Time().SetTimeScale(0);
    // 300 steps of 0.25 s are 75 s, more than the 65 s checked below, but at time scale 0 they add
    // nothing to the game time. The next switch must therefore still stay in A.
    h.Step(300, 0.25f);
    h.engine().Time().SetTimeScale(1);
    h.Step();
    SwitchAndWait("A");
    EXPECT_EQ(h.ActiveSceneName(), "A");
    // 270 steps of 0.25 s are 67.5 s of running game time, which does count towards the interval.
    h.Step(270, 0.25f);
    ASSERT_GT(h.engine().Time().Time(), completedAt + 65.0);

    // The interval has passed by now, so only the missing network can hold the offer back. The
    // refused attempt does not restart the interval, since the next switch shows the offer at
    // once.
    h.engine().App().facts.reachability = eng::NetworkReachability::NotReachable;
    SwitchAndWait("A");
    EXPECT_EQ(h.ActiveSceneName(), "A") << "offline";
    h.engine().App().facts.reachability = eng::NetworkReachability::ViaCarrierDataNetwork;
    SwitchAndWait("A");
    EXPECT_EQ(h.ActiveSceneName(), "Offer");
}

TEST_F(SceneOfferTest, ADirectRequestForTheOfferSceneDoesNotTriggerTheOffer) {
    AddRedirect();
    // The error is only a report: the switch still loads the offer's scene, but without asking the
    // redirect.
    h.ExpectError(
        "You can't call transition to Offer! You must configure offer handler in CustomSettings scripts.");
    SwitchAndWait("Offer");
    EXPECT_EQ(Entries("redirect"), V{});
    EXPECT_EQ(h.ActiveSceneName(), "Offer");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "A");
}

TEST_F(SceneOfferTest, AnOfferThatDoesNotShowLeavesTheTargetAlone) {
    struct Declining : RedirectOffer {
        // Replaces the redirect's own OnShow, so the walk gets an offer that is eligible for this
        // switch but declines when asked.
        OfferReply OnShow(const std::string&) override { return OfferReply::Skipped; }
    };
    SceneLoaderBase::AddOffer(std::make_shared<Declining>());
    SwitchAndWait("B");
    EXPECT_EQ(h.ActiveSceneName(), "B");
}

TEST_F(SceneOfferTest, CompletingWithoutASuspendedSceneGoesToTheFirstScene) {
    auto offer = AddRedirect();
    SwitchAndWait("Offer");
    // Going straight to the offer's scene records no suspended scene, which is the precondition
    // for the fallback tested next.
    ASSERT_EQ(SceneLoaderBase::GetSuspendedSceneName(), "");
    h.ExpectError("You can't call transition to Offer!");
    offer->OnComplete();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(h.log().Contains("Complete Offer without a suspended scene"));
}

TEST_F(SceneOfferTest, AFullScreenAdHoldsTheLoadUntilItCloses) {
    auto ad = Add("ad", -300, OfferReply::ShowWithAds);
    // The ad becomes visible inside OnShow, before the reply reaches the loader, so the loader
    // already finds it up when the walk ends.
    ad->onShow = [] { AdsInterop::isFullscreenAdVisible(true); };
    // The count is compared with this starting value and not with zero, so other subscribers do
    // not matter.
    const int listeners = AdsInterop::OnFullscreenAdVisibilityChanged().Count();
    // SwitchAndWait cannot be used here, because the loader does not become idle while the ad is
    // visible.
    SceneLoaderBase::SwitchToScene("B", -1);
    h.StepSeconds(3);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_EQ(Entries("progress"), V{}) << "nothing loads while the ad is up";
    AdsInterop::isFullscreenAdVisible(true);  // another report of the same state changes nothing
    h.Step();
    EXPECT_EQ(Entries("progress"), V{});
    AdsInterop::isFullscreenAdVisible(false);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_EQ(AdsInterop::OnFullscreenAdVisibilityChanged().Count(), listeners)
        << "the transition unsubscribed";
}

TEST_F(SceneOfferTest, AnAdThatClosesWhileTheOfferIsAskedDoesNotLeaveTheTransitionWaiting) {
    auto ad = Add("ad", -300, OfferReply::ShowWithAds);
    // Both changes are reported before the loader gets its answer, so no further change will
    // follow. A transition that waited for the next report, without looking at the current state,
    // would never finish.
    ad->onShow = [] {
        AdsInterop::isFullscreenAdVisible(true);
        AdsInterop::isFullscreenAdVisible(false);  // closed (or failed) before the walk answered
    };
    const int listeners = AdsInterop::OnFullscreenAdVisibilityChanged().Count();
    SwitchAndWait("B");
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_EQ(AdsInterop::OnFullscreenAdVisibilityChanged().Count(), listeners);
}

TEST_F(SceneOfferTest, TheSleeplessOfferKeepsTheScreenOnInItsScenes) {
    auto offer = std::make_shared<SleeplessSceneOffer>();
    // The scenes have to be set before adding, since an offer without scenes is ignored by
    // AddOffer.
    offer->slepless_scenes = {"B"};
    SceneLoaderBase::AddOffer(offer);
    // A reference to the live setting, so each check below reads the value left by the latest
    // switch.
    int& timeout = h.engine().App().sleepTimeout;
    SwitchAndWait("B");
    EXPECT_EQ(timeout, eng::Application::kSleepNever);
    SwitchAndWait("A");
    EXPECT_EQ(timeout, 60);
    // Emptied later: the next walk finds it invalid, drops it and restores the usual timeout.
    timeout = eng::Application::kSleepNever;
    offer->slepless_scenes.clear();
    SwitchAndWait("B");
    EXPECT_EQ(timeout, 60);
    EXPECT_TRUE(SceneLoaderBase::offers_list().empty());
}

TEST_F(SceneOfferTest, AnAdThatNeverClosesIsReportedAfterAMinute) {
    auto ad = Add("ad", -300, OfferReply::ShowWithAds);
    ad->onShow = [] { AdsInterop::isFullscreenAdVisible(true); };
    SceneLoaderBase::SwitchToScene("B", -1);
    // 59 s is just short of the limit of 60 s, and the 2 s added later bring the total to 61 s.
    // The count of 1 also shows that the report is not repeated on later frames.
    h.StepSeconds(59);
    EXPECT_FALSE(h.log().Contains("still waits for the full-screen ad"));
    h.StepSeconds(2);
    EXPECT_EQ(
        h.log().Count("SceneLoader ► The transition still waits for the full-screen ad to close after 60 s."),
        1u);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel()) << "it still waits: the ad layer decides when the ad ends";
    AdsInterop::isFullscreenAdVisible(false);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "B");
}
