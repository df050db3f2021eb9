// The load-progress displays of the fade overlay, and the tap target and back key that change scene.
#include <array>

#include "engine/input/Input.h"
#include "engine/testing/Touch.h"
#include "engine/ui/RectTransform.h"
#include "framework/scenes/GoToSceneButton.h"
#include "framework/scenes/LoadingIndicator.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SwitchBackToScene.h"
#include "framework/screen/KeyListener.h"
#include "framework/screen/ServiceFade.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using namespace Quillo::SceneManagement;

namespace {

// Both fixtures of these tests run on an 800 by 600 screen, which is why the button test taps at
// (400, 300), the exact middle.
eng::testing::HarnessOptions ScreenOptions() {
    return {.facts = {.screenWidth = 800, .screenHeight = 600}};
}

class LoadingDisplayTest : public FrameworkTest {
protected:
    LoadingDisplayTest() : FrameworkTest(ScreenOptions()) {}
    // The loading display of the fade overlay (made by the first fade).
    eng::GameObject* Loading() {
        // HasAgent is asked first because no overlay exists before the first fade. The callers
        // then get null instead of depending on an agent that has not been made.
        return ServiceFade::HasAgent() ? ServiceFade::Agent()->gameObject().FindChild("Loading") : nullptr;
    }
    // False both while there is no overlay and while its display is hidden, so a test can poll it
    // from the first frame of a transition without a null check of its own.
    bool Covered() {
        eng::GameObject* l = Loading();
        return l && l->ActiveSelf();
    }
};

}  // namespace

TEST_F(LoadingDisplayTest, TheOverlaysDisplaysFollowEachTransitionFromItsStart) {
    StartInSceneA();
    ASSERT_TRUE(SceneLoaderBase::SwitchToScene("B", 0.1f));
    ASSERT_TRUE(h.StepUntil([&] { return Covered(); }, 60));
    // The display and its parts are looked up after Covered() has held, because only then is the
    // object known to exist.
    eng::GameObject* loading = Loading();
    auto* indicator = loading->FindChild("Indicator")->GetComponent<eng::Image>();
    auto* percent = loading->FindChild("Percent")->GetComponent<eng::Text>();
    auto* fill = loading->FindChild("Bar/Fill")->GetComponent<eng::RectTransform>();
    auto* bar = loading->FindChild("Bar")->GetComponent<eng::RectTransform>();

    // The predicate below also samples: each poll stores the current fill before it asks whether
    // the load has ended. The size of this list is therefore the number of polls, and more than
    // two of them shows that the load spanned several frames with the display up.
    std::vector<float> fills;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            fills.push_back(indicator->fillAmount);
            return !SceneLoaderBase::IsLoadingLevel();
        },
        120));
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_GT(fills.size(), 2u);
    EXPECT_FLOAT_EQ(indicator->fillAmount, 1.0f);
    EXPECT_EQ(percent->text, "100.0 %");
    // At 1 the bar's right edge is the parent's right edge.
    eng::ApplyRectsRecursive(*loading);
    // Corner 0 is the bottom left and corner 2 the top right, so comparing the x of both checks
    // the left and the right edge of the fill against the bar.
    eng::Vector3 f[4], b[4];
    fill->GetWorldCorners(f);
    bar->GetWorldCorners(b);
    EXPECT_NEAR(f[2].x, b[2].x, 1e-3f);
    EXPECT_NEAR(f[0].x, b[0].x, 1e-3f);

    // The next transition starts again from the beginning.
    ASSERT_TRUE(h.StepUntil([&] { return !Covered(); }, 120));
    // The wait above for the display to disappear matters: without it the next Covered() could be
    // satisfied by the display left over from the first transition.
    ASSERT_TRUE(SceneLoaderBase::SwitchToScene("A", 0.1f));
    ASSERT_TRUE(h.StepUntil([&] { return Covered(); }, 60));
    // The pointers taken during the first transition are used again, so the test also relies on
    // the overlay's parts outliving the scene change. The bound of 0.05 leaves room for a first
    // small report, yet fails if the 1.0 of the last transition is still shown.
    EXPECT_LT(indicator->fillAmount, 0.05f);
    EXPECT_LT(fill->anchorMax.x, 0.05f);
}

TEST_F(LoadingDisplayTest, TheOverlaysDisplayStandsCentredWithEveryPartInsideIt) {
    StartInSceneA();
    ASSERT_TRUE(SceneLoaderBase::SwitchToScene("B", 0.1f));
    ASSERT_TRUE(h.StepUntil([&] { return Covered(); }, 60));
    eng::GameObject* loading = Loading();
    // The layout is applied from the overlay's root, because the corners of the display and its
    // parts depend on the rects of their parents.
    eng::ApplyRectsRecursive(ServiceFade::Agent()->gameObject());
    // The corners are returned by value in an array, so the results for several objects can be
    // held side by side.
    const auto corners = [](eng::GameObject* o) {
        std::array<eng::Vector3, 4> c;
        o->GetComponent<eng::RectTransform>()->GetWorldCorners(c.data());
        return c;  // bottom left, top left, top right, bottom right
    };
    const auto screen = corners(&ServiceFade::Agent()->gameObject());
    const auto box = corners(loading);
    // The middle is the mean of the left and right edges. Only the horizontal centre is compared,
    // and the tolerance absorbs float rounding.
    EXPECT_NEAR((box[0].x + box[2].x) / 2, (screen[0].x + screen[2].x) / 2, 1e-3f);
    for (const char* part : {"Indicator", "Bar"}) {
        const auto c = corners(loading->FindChild(part));
        EXPECT_GE(c[0].x, box[0].x - 1e-3f) << part << " hangs out on the left";
        EXPECT_LE(c[2].x, box[2].x + 1e-3f) << part << " hangs out on the right";
    }
    const auto indicator = corners(loading->FindChild("Indicator")), bar = corners(loading->FindChild("Bar"));
    EXPECT_LE(indicator[2].x, bar[0].x) << "the indicator stands beside the bar";
    // The window draws horizontal and vertical fills; a radial one would show whole from the start.
    const auto method = loading->FindChild("Indicator")->GetComponent<eng::Image>()->fillMethod;
    EXPECT_TRUE(method == eng::Image::FillMethod::Horizontal || method == eng::Image::FillMethod::Vertical);
}

TEST_F(LoadingDisplayTest, EnabledDisplaysShowTheirStartThenEachReportAndDisabledOnesIgnoreReports) {
    // The starting values differ on purpose from what the displays should show at the start: text
    // "old", fill 0.7 and an anchorMax of (0.9, 0.8). A display that did not reset itself when
    // enabled would leave them in place.
    h.DefineScene("Shown", {{"objects", nlohmann::json::parse(R"([
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "old"}},
                                          {"type": "LoadingPercent"}]},
          {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"fillAmount": 0.7}},
                                          {"type": "LoadingIndicator"}]},
          {"name": "Bar", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0.2], "anchorMax": [0.9, 0.8]}},
                                         {"type": "LoadingProgressRect"}]}]}])")}});
    h.Start("Shown");
    h.Step();
    auto* text = h.Find("Canvas/Text")->GetComponent<eng::Text>();
    auto* image = h.Find("Canvas/Fill")->GetComponent<eng::Image>();
    auto* rect = h.Find("Canvas/Bar")->GetComponent<eng::RectTransform>();
    EXPECT_EQ(text->text, "");
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
    EXPECT_EQ(rect->anchorMax, (eng::Vector2{0, 1}));
    // The lower anchor keeps the 0.2 from the scene: the progress rect sets anchorMax and leaves
    // anchorMin alone.
    EXPECT_EQ(rect->anchorMin, (eng::Vector2{0, 0.2f}));

    // The percentage has one decimal: 0.1234 is 12.34 %, shown as "12.3 %".
    const std::pair<float, const char*> reports[] = {
        {0.01f, "1.0 %"}, {0.5f, "50.0 %"}, {0.1234f, "12.3 %"}, {1, "100.0 %"}};
    for (const auto& [p, shown] : reports) {
        // The report is made directly, with no transition running and no step before the checks,
        // so the displays have to follow the event itself and update within the call.
        SceneLoaderBase::ChangeLoadProgress(p);
        EXPECT_EQ(text->text, shown);
        EXPECT_FLOAT_EQ(image->fillAmount, p);
        EXPECT_EQ(rect->anchorMax, (eng::Vector2{p, 1}));
    }

    // Switching off the parent disables all three displays at once. They keep the last report of
    // 1, so 0.3 must not appear.
    h.Find("Canvas")->SetActive(false);
    SceneLoaderBase::ChangeLoadProgress(0.3f);
    EXPECT_EQ(text->text, "100.0 %");
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
    // A count of zero shows that the disabled displays have left the event, not merely that they
    // ignored the value.
    EXPECT_EQ(SceneLoaderBase::OnLoadProgressChange.Count(), 0u);
}

namespace {

struct ButtonCase {
    const char* safeTarget;
    const char* target;
    const char* arrivesIn;  // null: the loader refuses
};
// GoogleTest finds this function by its name and argument type and uses it to describe the
// parameter. Without it a failing case would be printed as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << "safeTarget '" << c.safeTarget << "', target " << c.target;
}

class GoToSceneButtonTest : public FrameworkTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    GoToSceneButtonTest() : FrameworkTest(ScreenOptions()) {}
};

}  // namespace

TEST_P(GoToSceneButtonTest, ATapSwitchesToTheSafeTargetElseToTheTargetsScene) {
    const ButtonCase c = GetParam();
    DefineStandInFirstScene(h);
    h.DefineScene("Menu",
                  {{"objects",
                    {{{"name", "Canvas"},
                      {"components", {{{"type", "Canvas"}}}},
                      {"children",
                       {{{"name", "Go"},
                         {"components",
                          {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, 100}}}}},
                           {{"type", "Image"}},
                           {{"type", "GoToSceneButton"},
                            {"fields", {{"safeTarget", c.safeTarget}, {"target", c.target}}}}}}}}}}}}});
    h.DefineScene("B", {{"objects", nlohmann::json::array()}});
    h.Start("Menu");
    h.Step();
    // The refusal is announced before the tap that causes it, so that the harness expects the
    // error when it arrives.
    if (!c.arrivesIn) h.ExpectError("Switch to Null scene is impossible!");
    eng::testing::Tap(h, {400, 300});
    // A refused tap must leave the loader idle. The case ends here because there is no scene to
    // wait for.
    if (!c.arrivesIn) {
        EXPECT_TRUE(h.log().Contains("Switch to Null scene is impossible!"));
        EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
        return;
    }
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    // The null case has returned above, so arrivesIn points to a name here and can be compared as
    // a string.
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == c.arrivesIn; }, 200));
}

// In the first case both names are set and safeTarget wins. In the second it is empty and target
// is used. In the third target is "None", which counts as no scene, so the loader refuses.
INSTANTIATE_TEST_SUITE_P(Targets, GoToSceneButtonTest,
                         ::testing::Values(ButtonCase{"B", "MainMenu", "B"},
                                           ButtonCase{"", "MainMenu", "MainMenu"},
                                           ButtonCase{"", "None", nullptr}));

TEST_F(LoadingDisplayTest, OneBackKeyInTwoSwitchersMakesTwoRequestsAndTheSecondIsRefused) {
    // The two switchers name their scenes through different fields, sceneName and target_scene,
    // and both fields have to work for this test to pass.
    h.DefineScene("Game", {{"objects", nlohmann::json::parse(R"([
        {"name": "Back1", "components": [{"type": "SwitchBackToScene", "fields": {"sceneName": "B"}}]},
        {"name": "Back2", "components": [{"type": "SwitchBackToScene", "fields": {"target_scene": "MainMenu"}}]}])")}});
    h.DefineScene("B", {{"objects", nlohmann::json::array()}});
    h.Start("Game");
    h.Step();
    h.ExpectError("There is still a transition to the scene, so the next transition is impossible!");
    eng::Input::InjectKeyPress(eng::KeyCode::Escape);
    h.Step();
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    // The target is that of Back1, so the first request stands and the second one does not replace
    // it.
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "B");
    // One refusal proves that the second switcher heard the same key press and asked as well.
    EXPECT_EQ(h.log().Count("There is still a transition to the scene"), 1u);

    // While the transition runs the key is not reported at all.
    eng::Input::InjectKeyPress(eng::KeyCode::Escape);
    h.Step();
    // Had the key been reported again, both switchers would have asked and been refused, and the
    // count would be 3 instead of 1.
    EXPECT_EQ(h.log().Count("There is still a transition to the scene"), 1u);
    ASSERT_TRUE(h.StepUntil([&] { return !SceneLoaderBase::IsLoadingLevel(); }, 200));
    EXPECT_EQ(h.ActiveSceneName(), "B");
}

TEST_F(LoadingDisplayTest, ADisabledSwitcherStopsListeningButTheKeyStaysWatched) {
    h.DefineScene("Game", {{"objects", nlohmann::json::parse(R"([
        {"name": "Back", "components": [{"type": "SwitchBackToScene", "fields": {"target_scene": "MainMenu"}}]}])")}});
    h.Start("Game");
    h.Step();
    eng::GameObject* back = h.Find("Back");
    back->SetActive(false);
    eng::Input::InjectKeyPress(eng::KeyCode::Escape);
    h.Step();
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    // The key is registered once and remains in the list after its listener has gone, so being
    // watched and being listened to are separate states.
    EXPECT_EQ(std::count(KeyListener::keys_to_check().begin(), KeyListener::keys_to_check().end(),
                         KeyListener::Escape),
              1);

    // Action() is also there for a button.
    back->SetActive(true);
    // Called directly, with no key press and no step: the target is set within the call.
    back->GetComponent<SwitchBackToScene>()->Action();
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "MainMenu");
}
