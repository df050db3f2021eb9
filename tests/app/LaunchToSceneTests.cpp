// The game as the app sets it up, end to end on the harness: the launch passes from the launch scene to
// the main menu through a fade with its progress, a change of scene waits for a test interstitial to
// close, and a scene that does not exist falls back to the main menu.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/Harness.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/scenes/TransitionHandler.h"
#include "framework/screen/ServiceFade.h"
#include "framework/core/AdsInterop.h"

namespace {

using Quillo::ADS::Core::AdsInterop;
using Quillo::SceneManagement::ISceneOffer;
using Quillo::SceneManagement::OfferReply;
using Quillo::SceneManagement::SceneLoaderBase;

std::vector<std::string> g_journal;

// An interstitial offer as the ad layer makes one: after any scene but the launch and service scenes,
// it shows a full-screen ad when the ad SDK has one ready; the ad's close is reported afterwards.
class TestInterstitialOffer : public ISceneOffer {
public:
    bool IsEmpty() override { return false; }
    bool IsValid() override { return true; }
    int priority() const override { return -300; }
    std::set<std::string> ScenesList() override {
        return {"None", "InitScene", "Quillo_Splash", "Push", "RateMeScene"};
    }
    std::string OfferScene() override { return {}; }
    OfferReply TryShow(const std::string& current, const std::string& /*target*/) override {
        if (ScenesList().count(current) || !manager || AdsInterop::isFullscreenAdVisible() ||
            !manager->IsReady(eng::AdFormat::Interstitial))
            return OfferReply::Skipped;
        manager->Show(eng::AdFormat::Interstitial);
        if (!eng::Platform().AdsStandIn().Overlay().visible) return OfferReply::Skipped;
        g_journal.push_back("ad shown");
        AdsInterop::isFullscreenAdVisible(true);
        return OfferReply::ShowWithAds;
    }

    static inline std::shared_ptr<eng::IAdManager> manager;
};

struct FadeNotices : Quillo::IFadeCallbackReceiver {
    void OnScreenBeganToGetDark() override { g_journal.push_back("dark"); }
    void OnScreenBecameFullyVisible() override { g_journal.push_back("visible"); }
};

class LaunchToSceneTest : public ::testing::Test {
protected:
    LaunchToSceneTest()
        : h({.setup = [](eng::Engine& e) {
              quillo::SetupGame(e);
              // The ad layer marks its offer classes at its set-up; this test does the same with its own.
              SceneLoaderBase::MarkOfferClass<TestInterstitialOffer>("Tests.TestInterstitialOffer");
          }}) {}

    void SetUp() override {
        g_journal.clear();
        h.DefineScene(
            "Playground",
            {{"objects", nlohmann::json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}}})}});
        eng::AdSdkStandIn& sdk = eng::Platform().AdsStandIn();
        sdk.loadSeconds = 0.5f;
        eng::AdManagerBuilder builder;
        builder.enabledKinds = eng::AdKind::Interstitial;
        TestInterstitialOffer::manager = sdk.Initialize(builder).manager;
        ASSERT_TRUE(TestInterstitialOffer::manager);
        TestInterstitialOffer::manager->interstitialClosed += eng::Delegate<>([] {
            g_journal.push_back("ad closed");
            AdsInterop::isFullscreenAdVisible(false);
        });
        SceneLoaderBase::OnLoadProgressChange += eng::Delegate<float>(
            [](float p) { g_journal.push_back("progress " + std::to_string(p).substr(0, 4)); });
        SceneLoaderBase::OnScreenObscured() += eng::Delegate<>([] { g_journal.push_back("obscured"); });
        Quillo::ServiceFade::AddReceiver(&fade);
    }
    void TearDown() override {
        Quillo::ServiceFade::RemoveReceiver(&fade);
        TestInterstitialOffer::manager.reset();
        EXPECT_EQ(h.UnexpectedErrorsText(), "");
    }
    bool StepUntilIdle(int frames = 600) {
        return h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, frames);
    }
    void TakeJournal(std::vector<std::string>& out) {
        out = std::move(g_journal);
        g_journal.clear();
    }

    eng::testing::Harness h;
    FadeNotices fade;
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(LaunchToSceneTest, FromTheLaunchSceneToTheMenuThenToASceneAfterAnAdAndPastAMissingScene) {
    h.Start("InitScene");
    EXPECT_EQ(h.ActiveSceneName(), "InitScene");
    ASSERT_TRUE(h.StepUntil([] { return SceneLoaderBase::IsLoadingLevel(); }, 2));
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    h.StepSeconds(0.6f);
    V launch;
    TakeJournal(launch);
    // The language's text table, queued in the launch scene, loads in the resource phase while the
    // screen is dark (its own progress report), before the menu does.
    EXPECT_EQ(launch, (V{"dark", "obscured", "progress 0.01", "progress 0.01", "progress 0.05",
                         "progress 1.00", "visible"}));
    EXPECT_EQ(Quillo::LocalizationManager::GetString("play_btn"), "Play");

    // To a second scene: the interstitial shows while the screen is covered, and nothing loads until
    // it has closed (the stand-in closes it after its few seconds on screen).
    h.StepSeconds(0.5f);  // the stand-in's ad is ready by now
    SceneLoaderBase::SwitchToScene("Playground", -1);
    ASSERT_TRUE(h.StepUntil([] { return eng::Platform().AdsStandIn().Overlay().visible; }, 60));
    h.StepSeconds(2);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "Playground");
    V second;
    TakeJournal(second);
    EXPECT_EQ(second, (V{"dark", "obscured", "ad shown", "ad closed", "progress 0.01", "progress 0.05",
                         "progress 1.00"}));

    // A scene that does not exist: the first scene instead (the ad closed by a tap this time).
    h.StepSeconds(1);
    auto handler = SceneLoaderBase::SwitchToScene("NoSuchScene", -1);
    ASSERT_TRUE(h.StepUntil([] { return eng::Platform().AdsStandIn().Overlay().visible; }, 60));
    eng::Platform().AdsStandIn().TapOverlay();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(h.ActiveSceneName(), "MainMenu");
    EXPECT_EQ(handler->target_scene, "MainMenu");
    EXPECT_TRUE(
        h.log().Contains("Scene NoSuchScene is not in the application; loading the first scene MainMenu"));
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Playground");
}
