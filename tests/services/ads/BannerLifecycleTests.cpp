// The banner rules: the scene list and positions, the fade, the overlay stack, the API overrides, the
// set-up's refresh, and the banner-area components.
#include <gtest/gtest.h>

#include "engine/platform/AdBannerComponent.h"
#include "engine/scene/GameObject.h"
#include "framework/screen/OrderedViewsManager.h"
#include "services/ServicesPlatform.h"
#include "services/ServicesTest.h"
#include "services/ads/BannerPannelCollider.h"
#include "services/ads/SmallBannerLifecycle.h"
#include "support/HeapCount.h"

using Quillo::AdsManager;
using Quillo::OrderedViewsManager;
using Quillo::ADS::SmallBannerLifecycle;
using Quillo::ADS::Core::AdsInterop;
using Quillo::ADS::Core::BannerListener;
using Quillo::ADS::Core::BannerPannelCollider;

namespace {

// The least that can stand in the ordered view stack: only its presence and order matter to the
// banner, so it does nothing when its visibility changes.
class Overlay : public eng::Component, public Quillo::IOrderedView {
public:
    void OnVisibilityChanged(bool) override {}
};

class BannerTest : public ServicesTest {
protected:
    // Undefined when the set-up has made no view, so a missing banner fails a comparison instead
    // of crashing the test.
    eng::BannerPosition Position() {
        return Banner() ? Banner()->Position() : eng::BannerPosition::Undefined;
    }
};

// No time is stepped after the start, so the lifecycle must be in place well before the ads are
// set up.
TEST_F(BannerTest, TheGamesLifecycleTakesOverAtLaunch) {
    h.Start("ForestFeeding");
    // Null when some other lifecycle is installed, so the assertion below also checks the type.
    auto* lifecycle = dynamic_cast<SmallBannerLifecycle*>(AdsManager::smallBannerLifecycle());
    ASSERT_NE(lifecycle, nullptr);
    EXPECT_EQ(lifecycle->not_allowed_scenes.size(), 19u);
    EXPECT_TRUE(h.log().ContainsExact("Ads ► SmallBannerLifecycle with system linked"));
    // The default one made before it is gone from the fade's receivers.
    EXPECT_EQ(Quillo::ServiceFade::FindReceiver<Quillo::ADS::Core::BaseBannerLifecycle>(), lifecycle);
}

TEST_F(BannerTest, SceneRulesDecideAfterTheScreenClears) {
    StartAndSetUp("ForestFeeding");
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Position(), eng::BannerPosition::BottomCenter);
    EXPECT_TRUE(h.log().ContainsExact(
        "Ads ► SmallBannerLifecycle Visible on Scene ForestFeeding with position BottomCenter"));

    Quillo::SceneManagement::SceneLoaderBase::SwitchToScene("CafeFeeding", -1);
    // Stops at the first frame with any darkness, while the old scene may still be showing, to
    // catch the moment of hiding and not its end result.
    h.StepUntil([] { return Quillo::ServiceFade::CurrentAlpha() > 0; });
    EXPECT_FALSE(BannerShown());  // hidden as soon as the screen begins to darken
    EXPECT_TRUE(h.log().ContainsExact("Ads ► SmallBannerLifecycle Hidden on creen began to get dark"));
    StepUntilClear();
    EXPECT_EQ(h.ActiveSceneName(), "CafeFeeding");
    EXPECT_FALSE(BannerShown());
    // Two lines are expected, the particular reason and then the general outcome. They are
    // compared as whole texts, so a change to the wording in the lifecycle must be made here as
    // well.
    EXPECT_TRUE(
        h.log().ContainsExact("Ads ► SmallBannerLifecycle Hidden because Scene CafeFeeding in black list!"));
    EXPECT_TRUE(h.log().ContainsExact("Ads ► SmallBannerLifecycle Hidden by Scene rulles"));
}

TEST_F(BannerTest, ShowingWhileASceneLoadsHoldsForThatSceneAtItsPosition) {
    StartAndSetUp("ForestFeeding");
    Quillo::SceneManagement::SceneLoaderBase::SwitchToScene("CafeFind", -1);
    // The new scene becomes active before the fade clears, and this gap is where its start-up code
    // runs.
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "CafeFind"; }));
    AdsManager::ShowSmallBanner();  // scene code while the screen is still dark
    EXPECT_TRUE(BannerShown());
    // Shown at once, but still at the place the previous scene used. The new scene's own position
    // is applied only when the screen clears, which moves the banner from BottomCenter to
    // BottomRight.
    EXPECT_EQ(Position(), eng::BannerPosition::BottomCenter);
    StepUntilClear();
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Position(), eng::BannerPosition::BottomRight);

    // The override ends with the next darkening: LevelSelection has no banner.
    ASSERT_TRUE(SwitchTo("LevelSelection"));
    EXPECT_FALSE(BannerShown());
}

TEST_F(BannerTest, HidingHoldsForTheSceneAndTheNextSceneHasItsOwnRules) {
    StartAndSetUp("ForestFeeding");
    // A hide is an override that beats the scene's rules, although those allow a banner in
    // ForestFeeding.
    AdsManager::HideSmallBanner();  // the end-of-game pop-up
    EXPECT_FALSE(BannerShown());
    AdsManager::RefreshSmallBannerForCurrentScene();  // the overrides are cleared by a refresh only
    EXPECT_TRUE(BannerShown());
    AdsManager::HideSmallBanner();
    // Switching to the same scene is enough: the darkening ends the override, and the rules then
    // show the banner again without a refresh from the test.
    Quillo::SceneManagement::SceneLoaderBase::SwitchToScene("ForestFeeding", -1);
    h.Step();
    StepUntilClear();
    EXPECT_TRUE(BannerShown());
}

TEST_F(BannerTest, OverlaysAndFullScreenAdsHideTheBannerUntilTheyGo) {
    StartAndSetUp("ForestFeeding");
    ASSERT_TRUE(BannerShown());
    auto* overlay = eng::GameObject::Create("Dialog")->AddComponent<Overlay>();
    // Adding the view is enough to hide the banner, and removing it to bring the banner back; the
    // test asks for no refresh in between.
    OrderedViewsManager::AddView(overlay, 5);
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(
        h.log().ContainsExact("Ads ► SmallBannerLifecycle Hidden because found view with higher order!"));
    OrderedViewsManager::RemoveView(overlay);
    EXPECT_TRUE(BannerShown());

    // Only the flag is written and no ad is shown, which proves that the banner follows the flag
    // itself.
    AdsInterop::isFullscreenAdVisible(true);
    EXPECT_FALSE(BannerShown());
    AdsInterop::isFullscreenAdVisible(false);
    EXPECT_TRUE(BannerShown());
}

TEST_F(BannerTest, RulesBeforeTheSetUpShowNothingAndTheSetUpsRefreshApplysThem) {
    h.Start("ForestFeeding");
    h.StepSeconds(1);
    AdsManager::RefreshSmallBannerForCurrentScene();  // as a cleared screen would, with no view yet
    EXPECT_TRUE(h.log().ContainsExact(
        "Ads ► SmallBannerLifecycle Show banner failed: Internal manager not initialzied"));
    EXPECT_FALSE(AdsManager::GetBannerVisible());
    // 1 s and 4.2 s make 5.2 s, just past the set-up. The test asks for nothing more, so the
    // banner that appears comes from the refresh the set-up makes.
    h.StepSeconds(4.2f);
    EXPECT_TRUE(BannerShown());
    EXPECT_TRUE(AdsManager::GetBannerVisible());
}

TEST_F(BannerTest, NoBannerWithoutTheSmallKindOrOffADevice) {
    // Stored before the start so that the set-up narrows the enabled kinds to a set without the
    // small banner. Even an explicit show is then refused.
    h.engine().Settings().SetInt("typesadsavailable", 2);
    StartAndSetUp("ForestFeeding");
    AdsManager::ShowSmallBanner();
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(
        h.log().ContainsExact("Ads ► SmallBannerLifecycle Show banner failed: Banner manager is disabled"));

    // The second half needs an app that has not launched yet, so it builds a harness of its own
    // with the same services.
    eng::testing::Harness desk(ServicesOptions());
    desk.DefineScene("ForestFeeding", {{"objects", nlohmann::json::array()}});
    // The reason checked at the end is an information line, written only in debug mode.
    eng::Platform().AdsStandIn().Settings().debugMode = true;
    Quillo::ServicesPlatform::standInsActAsDevice = false;
    desk.Start("ForestFeeding");
    desk.StepSeconds(5.2f);
    auto managers = eng::Platform().AdsStandIn().Managers();
    ASSERT_FALSE(managers.empty());
    // The manager and its view are made even off a device; it is the lifecycle's rule that keeps
    // the view inactive.
    EXPECT_FALSE(managers.front()->Banner()->IsActive());
    EXPECT_TRUE(desk.log().ContainsExact(
        "Ads ► SmallBannerLifecycle Hidden because current runtime platform not supported!"));
}

// What the scene contains decides here: one AdBannerComponent makes the lifecycle stand back. The
// log line tells this apart from a scene hidden by the list.
TEST_F(BannerTest, ASceneWithTheSdksOwnBannerIsLeftAlone) {
    h.DefineScene(
        "NewAdsDemo",
        {{"objects", nlohmann::json::array(
                         {{{"name", "SdkBanner"},
                           {"components", nlohmann::json::array({{{"type", "AdBannerComponent"}}})}}})}});
    StartAndSetUp("NewAdsDemo");
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(h.log().ContainsExact(
        "Ads ► SmallBannerLifecycle Rules skipped: the scene shows a banner of its own"));
}

// Needs no fixture, as the anchor is worked out from the position alone. x runs from 0 at the left
// to 1 at the right, y from 0 at the bottom to 1 at the top, and an undefined position gives the
// same corner as BottomLeft.
TEST(BannerListenerAnchor, EveryPositionHasItsCorner) {
    using P = eng::BannerPosition;
    const std::pair<P, eng::Vector2> table[] = {{P::TopCenter, {0.5f, 1}}, {P::TopLeft, {0, 1}},
                                                {P::TopRight, {1, 1}},     {P::BottomCenter, {0.5f, 0}},
                                                {P::BottomLeft, {0, 0}},   {P::BottomRight, {1, 0}},
                                                {P::Undefined, {0, 0}}};
    for (const auto& [position, anchor] : table) {
        const eng::Vector2 a = BannerListener::GetAnchor(position);
        EXPECT_EQ(a.x, anchor.x) << eng::BannerPositionName(position);
        EXPECT_EQ(a.y, anchor.y) << eng::BannerPositionName(position);
    }
}

TEST_F(BannerTest, ThePanelColliderCoversTheBannerAndShrinksWhenItHides) {
    // A 1920 x 1080 screen seen by an orthographic camera of half height 5: 108 pixels a world unit.
    h.DefineScene(
        "ForestFind",
        {{"objects", nlohmann::json::array(
                         {{{"name", "Main Camera"},
                           {"tag", "MainCamera"},
                           {"position", {0, 0, -10}},
                           {"components", nlohmann::json::array({{{"type", "Camera"}}})}},
                          {{"name", "BannerArea"},
                           {"components", nlohmann::json::array(
                                              {{{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 1}}}}},
                                               {{"type", "BannerPannelCollider"}}})}}})}});
    StartAndSetUp("ForestFind");
    ASSERT_TRUE(BannerShown());
    // Set by hand so that the expected geometry does not hang on the position the scene's rules
    // would pick.
    AdsManager::SetBannerPosition(eng::BannerPosition::BottomRight);
    auto* panel = h.Find("BannerArea")->GetComponent<BannerPannelCollider>();
    auto* box = h.Find("BannerArea")->GetComponent<eng::BoxCollider2D>();
    panel->UpdateBannerPanel();
    // The banner is 320 x 50 pixels, which at 108 pixels a unit is about 2.963 x 0.463 world
    // units.
    const float unit = 108.0f, w = 320 / unit, hgt = 50 / unit;
    // The margin is a fifth of the banner's height on both axes, about 0.093, giving a box of
    // roughly 3.056 x 0.556.
    EXPECT_NEAR(box->size.x, w + hgt * 0.2f, 1e-4);
    EXPECT_NEAR(box->size.y, hgt + hgt * 0.2f, 1e-4);
    // The object sits on the screen corner, so the box is moved inwards by half the banner, left
    // and up: about -1.481 and 0.231.
    EXPECT_NEAR(box->offset.x, -w / 2, 1e-4);
    EXPECT_NEAR(box->offset.y, hgt / 2, 1e-4);
    const eng::Vector3 at = h.Find("BannerArea")->transform().Position();
    // Half the screen width, 960 pixels, is about 8.889 units right of the camera, and the lower
    // edge is the camera's half height, 5, below it.
    EXPECT_NEAR(at.x, 1920 / 2 / unit, 1e-3);  // the bottom right corner of the view
    EXPECT_NEAR(at.y, -5, 1e-3);

    AdsManager::HideSmallBanner();
    h.Step(2);  // the hidden event arrives from the SDK at a later frame
    EXPECT_EQ(box->size.x, 0);
    EXPECT_EQ(box->size.y, 0);
    // Once hidden, the empty box does not stay in the corner: its object returns to the middle of
    // the lower edge.
    EXPECT_NEAR(h.Find("BannerArea")->transform().Position().x, 0, 1e-4);
    EXPECT_NEAR(h.Find("BannerArea")->transform().Position().y, -5, 1e-4);
}

}  // namespace

TEST_F(BannerTest, TheRulesOfEverySceneSwitchAllocateNothingOnceWarm) {
    if (!heapcount::kPoolsReuse) GTEST_SKIP() << "the address-sanitizer build reuses no pool blocks";
    StartAndSetUp("ForestFeeding");
    ASSERT_TRUE(BannerShown());
    sdk().Settings().debugMode = false;  // as a release build: no debug lines to build
    // Raises the fade's two events directly, without the loader, so that loading a scene does not
    // enter the count. The SDK is updated after each one, because its banner events arrive later
    // than the call that causes them.
    const auto switchScene = [&] {
        Quillo::ServiceFade::CallEventBeganToGetDark();
        sdk().Update();
        Quillo::ServiceFade::CallEventBecameFullyVisible();
        sdk().Update();
    };
    // One uncounted round first, to let buffers and pools reach their working size; the ten
    // counted rounds must then manage with what is there.
    switchScene();
    EXPECT_EQ(heapcount::During([&] {
                  for (int i = 0; i < 10; ++i) switchScene();
              }),
              0u);
    // Every round hides the banner and shows it again, so after the eleventh it must be back in
    // its place.
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Position(), eng::BannerPosition::BottomCenter);
}
