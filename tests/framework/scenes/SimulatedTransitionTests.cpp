// Simulated transitions: a fade to dark and back that leaves the scene in place, with an action at the
// dark moment, a full-screen ad, or the scene offers whose own scene shows on top of the current one.
#include "engine/audio/AudioListener.h"
#include "framework/core/AdsInterop.h"
#include "tests/framework/SceneLoaderTest.h"

using namespace loader_test;
using Quillo::SceneLoader;
using Quillo::ServiceFade;
using Quillo::ADS::Core::AdsInterop;

namespace {

// Replaces the loader's screen reporting with a recorder, so a test can check which simulations
// report a screen as well as when their action runs.
class SimulatedTransitionTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // The list is static and keeps its entries from one test to the next, so it is emptied
        // before the recorder is set.
        screens.clear();
        SceneLoaderBase::logScreenEvent = [](const std::string& screen) { screens.push_back(screen); };
    }
    // The action for the dark moment: notes the loader's state and the fade when it runs.
    static eng::Delegate<> Changed() {
        // The state is read when the delegate runs, not when Changed is called. The expected
        // "busy=0 dark=1" means that the loader was already free while the fade still covered the
        // screen.
        return eng::Delegate<>([] {
            Journal().push_back(std::string("changed busy=") +
                                (SceneLoaderBase::IsLoadingLevel() ? "1" : "0") +
                                " dark=" + (ServiceFade::CurrentAlpha() > 0.99f ? "1" : "0"));
        });
    }
    static inline std::vector<std::string> screens;
};

}  // namespace

TEST_F(SimulatedTransitionTest, TheScreenDarkensAndClearsWhileTheSceneStays) {
    // A duration of -1 selects the default, which the check below shows to be 0.5 s.
    auto handler = SceneLoaderBase::SimulateTransition(Changed(), {}, -1);
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->target_scene, "Simulation-Scene");
    EXPECT_FLOAT_EQ(handler->fade_in_duration, 0.5f);
    h.ExpectError("There is still a transition to the scene");
    // A request during a running transition logs an error and returns the handler of that
    // transition, so the caller does not get a null and B is not loaded.
    EXPECT_EQ(SceneLoaderBase::SwitchToScene("B", -1), handler);
    // 0.45 s is still inside the 0.5 s fade to dark, so the action must not have run yet.
    h.StepSeconds(0.45f);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(Entries("changed"), V{});
    ASSERT_TRUE(StepUntilIdle(10));
    // The action ran after the transition completed, while the screen was still dark.
    EXPECT_EQ(Journal(), (V{"obscured", "changed busy=0 dark=1"}));
    // The loader is idle before the fade back has finished. 0.6 s is longer than its 0.5 s, so the
    // alpha must be down to 0.
    h.StepSeconds(0.6f);
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_EQ(screens, V{}) << "only the simulation with offers reports a screen";
}

TEST_F(SimulatedTransitionTest, WithAnAdTheFadeBackWaitsForTheAdToClose) {
    // Stands in for the ad layer: it reports the ad as visible and leaves the closing to the test.
    SceneLoader::ads.showInterstitial = [] { AdsInterop::isFullscreenAdVisible(true); };
    SceneLoader::SimulateTransition(Changed(), true, 0.3f);
    ASSERT_TRUE(h.StepUntil([] { return AdsInterop::isFullscreenAdVisible(); }, 60));
    // 5 s is far longer than the 0.3 s fade, so only the open ad can keep the screen dark and the
    // action waiting.
    h.StepSeconds(5);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 1.0f);
    EXPECT_EQ(Entries("changed"), V{});
    AdsInterop::isFullscreenAdVisible(false);
    ASSERT_TRUE(StepUntilIdle(5));
    EXPECT_EQ(Entries("changed"), V{"changed busy=0 dark=1"});
    h.StepSeconds(0.35f);
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);

    // Without an ad layer there is no ad to wait for.
    SceneLoader::ads.showInterstitial = nullptr;
    SceneLoader::SimulateTransition(Changed(), true, 0.3f);
    ASSERT_TRUE(StepUntilIdle(60));
    // The journal was not cleared, so the two entries are one from each simulation.
    EXPECT_EQ(Entries("changed").size(), 2u);
}

TEST_F(SimulatedTransitionTest, WithOffersThatSkipItIsAPlainSimulationThatReportsItsScreen) {
    auto quiet = std::make_shared<ScriptedOffer>("quiet", 0, OfferReply::Skipped);
    SceneLoaderBase::AddOffer(quiet);
    SceneLoaderBase::SimulateTransition("Break", Changed(), 0.2f);
    ASSERT_TRUE(StepUntilIdle());
    // The walk is given the screen name Break as the scene left, although the active scene is A,
    // and the placeholder name of the simulation as the target.
    EXPECT_EQ(Entries("offer"), V{"offer quiet Break->Simulation-Scene"});
    EXPECT_EQ(Entries("changed"), V{"changed busy=0 dark=1"});
    EXPECT_EQ(screens, V{"Break"});
    EXPECT_EQ(h.ActiveSceneName(), "A");
}

TEST_F(SimulatedTransitionTest, WithARedirectTheOfferSceneShowsOnTopUntilItCompletes) {
    // The offer scene gets an audio listener so the test can check that it is switched off while
    // the scene lies on top of the current one.
    h.DefineScene("Offer",
                  {{"objects", nlohmann::json::array({{{"name", "OfferCamera"},
                                                       {"components", {{{"type", "AudioListener"}}}}}})}});
    auto offer = std::make_shared<RedirectOffer>();
    // The simulation asks the offers with Break as the scene left, so the redirect has to list
    // that name instead of the real scene A.
    offer->scenes = {"Break"};
    SceneLoaderBase::AddOffer(offer);
    SceneLoaderBase::SimulateTransition("Break", Changed(), 0.2f);
    // Waits for the scene and not for an idle loader: unlike a redirect in a real switch, this
    // transition stays busy for as long as the offer's scene is shown.
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "Offer"; }));
    h.StepSeconds(0.3f);
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f) << "the offer scene is shown";
    EXPECT_EQ(h.engine().Scenes().LoadedSceneCount(), 2) << "on top of the current scene";
    EXPECT_FALSE(h.Find("OfferCamera")->GetComponent<eng::AudioListener>()->Enabled());
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    h.ExpectError("There is still a transition to the scene");
    SceneLoaderBase::SwitchToScene("B", -1);
    // Gives a wrongly accepted switch time to take effect; the offer's scene must still be the
    // active one afterwards.
    h.Step(30);
    EXPECT_EQ(h.ActiveSceneName(), "Offer");

    // Completing ends the simulation instead of starting a switch: the offer's scene is unloaded,
    // the scene count goes from 2 to 1 and A is active again. Only then does the action run, once.
    offer->OnComplete();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_EQ(h.engine().Scenes().LoadedSceneCount(), 1);
    EXPECT_EQ(Entries("changed"), V{"changed busy=0 dark=1"});
    EXPECT_EQ(screens, V{"Break"});
}

TEST_F(SimulatedTransitionTest, AFailingActionIsLoggedAfterTheTransitionCompleted) {
    h.ExpectError("SceneLoader ► On Screen Changed");
    // The action throws after the loader has finished its own work, so the exception is logged and
    // cannot leave the loader busy. The accepted switch at the end of the test depends on this.
    SceneLoaderBase::SimulateTransition(eng::Delegate<>([] { throw std::runtime_error("action broke"); }), {},
                                        0);
    ASSERT_TRUE(StepUntilIdle(5));
    EXPECT_TRUE(h.log().Contains("action broke"));
    EXPECT_TRUE(SceneLoaderBase::SwitchToScene("B", -1));
}
