// The bases of tap targets, buttons and toggles, the pivot fix, the camera view and the smooth move.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/testing/Touch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/widgets/ButtonClickHandler.h"
#include "framework/widgets/DoSmoothInstruction.h"
#include "framework/widgets/GetScreen.h"
#include "framework/widgets/PointerClickHandler.h"
#include "framework/widgets/RectTransformUtils.h"
#include "framework/widgets/ToggleButton.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using ::testing::ElementsAre;

namespace {

// Counts runs of the hook that ButtonClickHandler calls for a click, so a click bound twice would
// show as a doubled count.
class CountingButton : public ButtonClickHandler {
public:
    int clicks = 0;
    void OnButtonClick() override { ++clicks; }
};

// Keeps the values in order, so a missing, repeated or wrong notice can be told apart, which a
// mere count could not do.
class RecordingToggle : public ToggleButton {
public:
    std::vector<bool> changes;
    void OnValueChanged(bool isOn) override { changes.push_back(isOn); }
};

// `delta` is the length of a frame in seconds. The setup registers the two local classes after the
// framework's own types and names their bases, since scenes create them by name and set a field
// they do not declare themselves, `center_pivot`.
eng::testing::HarnessOptions WidgetOptions(float delta = 1.0f / 60.0f) {
    return eng::testing::HarnessOptions(
        {.delta = delta, .facts = {.screenWidth = 800, .screenHeight = 600}, .setup = [](eng::Engine& e) {
             Quillo::SetupFramework(e);
             e.Types().Add<CountingButton>("CountingButton").Base<ButtonClickHandler>();
             e.Types().Add<RecordingToggle>("RecordingToggle").Base<ToggleButton>();
         }});
}

// An overlay canvas of 800x600 pixels with one 100x100 element "Canvas/Target" at the centre.
nlohmann::json CanvasScene(nlohmann::json targetComponents, nlohmann::json rectFields) {
    // Overwrites any size the caller passes: the tap position used by the tests relies on 100x100.
    rectFields["sizeDelta"] = {100, 100};
    nlohmann::json components =
        nlohmann::json::array({{{"type", "RectTransform"}, {"fields", rectFields}}, {{"type", "Image"}}});
    for (auto& c : targetComponents) components.push_back(c);
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children", {{{"name", "Target"}, {"components", components}}}}}}}};
}

class WidgetBaseTest : public EngineTest {
protected:
    explicit WidgetBaseTest(float delta = 1.0f / 60.0f) : EngineTest(WidgetOptions(delta)) {}

    // Leaves `target` ready after one frame. It must return void, because ASSERT_NE leaves the
    // function with a plain return.
    void Start(nlohmann::json targetComponents, nlohmann::json rectFields = nlohmann::json::object()) {
        h.DefineScene("S", CanvasScene(std::move(targetComponents), std::move(rectFields)));
        h.Start("S");
        h.Step();
        target = h.Find("Canvas/Target");
        ASSERT_NE(target, nullptr);
    }
    // Inside the element with a centred pivot (350..450) and with a lower-left one (400..500).
    void TapTarget() { eng::testing::Tap(h, {430, 330}); }

    eng::GameObject* target = nullptr;
};

}  // namespace

TEST_F(WidgetBaseTest, ATapReachesTheTapTargetAndTheButtonBesideIt) {
    Start(nlohmann::json::array({{{"type", "Button"}}, {{"type", "PointerClickHandler"}}}));
    auto* handler = target->GetComponent<PointerClickHandler>();
    ASSERT_NE(handler, nullptr);
    // The scene sets no `selectable`, so the handler has found the control on its own object by
    // itself.
    EXPECT_EQ(handler->selectable.Get(), target->GetComponent<eng::Selectable>());
    std::vector<std::string> heard;
    handler
        ->OnClick([&heard](eng::PointerEventData& d) {
            heard.push_back("tap@" + std::to_string(int(d.position.x)));
        })
        .OnClick([&heard](eng::PointerEventData&) { heard.push_back("second"); });
    target->GetComponent<eng::Button>()->onClick.AddListener([&heard] { heard.push_back("button"); });

    TapTarget();
    // One tap reaches the button's listener first and then the handlers in the order they were
    // added.
    EXPECT_THAT(heard, ElementsAre("button", "tap@430", "second"));

    // A control switched off vetoes the tap silently.
    heard.clear();
    target->GetComponent<eng::Button>()->interactable = false;
    TapTarget();
    EXPECT_TRUE(heard.empty());
}

TEST_F(WidgetBaseTest, ATapTargetWithoutAControlAlwaysClicksAndHandlersCanLeave) {
    Start(nlohmann::json::array({{{"type", "PointerClickHandler"}}}));
    auto* handler = target->GetComponent<PointerClickHandler>();
    EXPECT_EQ(handler->selectable.Get(), nullptr);
    int taps = 0;
    // Held in a variable because adding it twice and removing it with -= must refer to the same
    // handler. As it is listed once, one removal is enough to silence it.
    PointerClickHandler::Handler count([&taps](eng::PointerEventData&) { ++taps; });
    handler->OnClick(count).OnClick(count);  // listed once
    TapTarget();
    EXPECT_EQ(taps, 1);
    handler->click -= count;
    TapTarget();
    EXPECT_EQ(taps, 1);
}

TEST_F(WidgetBaseTest, AButtonBaseBindsItsClickRunsItsAnimatorUnscaledAndCentresItsPivot) {
    // The button is added for the base when the scene does not list one; the rect starts with its
    // pivot at the lower left, so centring moves the anchored position by half its (scaled) size.
    Start(nlohmann::json::array({{{"type", "Animator"}}, {{"type", "CountingButton"}}}), {{"pivot", {0, 0}}});
    auto* button = target->GetComponent<CountingButton>();
    ASSERT_NE(target->GetComponent<eng::Button>(), nullptr);
    EXPECT_EQ(button->button.Get(), target->GetComponent<eng::Button>());
    EXPECT_EQ(target->GetComponent<eng::Animator>()->updateMode, eng::AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(target->GetComponent<eng::RectTransform>()->pivot, eng::Vector2(0.5f, 0.5f));
    // Moving the pivot from 0 to 0.5 on a 100x100 rect of scale 1 shifts the position by 0.5 * 100
    // = 50 on each axis. The rect itself stays at 400..500, so the taps below still hit it.
    EXPECT_EQ(target->GetComponent<eng::RectTransform>()->anchoredPosition, eng::Vector2(50, 50));
    TapTarget();
    TapTarget();
    EXPECT_EQ(button->clicks, 2);
}

TEST_F(WidgetBaseTest, AToggleBaseHearsEveryChangeOfItsToggleOnly) {
    Start(nlohmann::json::array({{{"type", "Toggle"}, {"fields", {{"isOn", false}}}},
                                 {{"type", "RecordingToggle"}, {"fields", {{"center_pivot", false}}}}}));
    auto* toggle = target->GetComponent<RecordingToggle>();
    // From off, the four actions give on, on, off, on. The second changes nothing, which leaves
    // the three notices true, false, true, whether the change came from code or from a tap.
    toggle->SetToggle(true);
    toggle->SetToggle(true);  // no change, no notice
    TapTarget();              // the tap switches it off
    toggle->SetToggle(true);
    EXPECT_THAT(toggle->changes, ElementsAre(true, false, true));
}

TEST_F(WidgetBaseTest, CentringThePivotKeepsAnUnstretchedRectInPlace) {
    Start(nlohmann::json::array());
    auto* rect = target->GetComponent<eng::RectTransform>();
    // To stay in place, the position must move by (0.5 - pivot) * size * scale. First row: 0.5 *
    // 100 * 2 = 100 and 0.5 * 50 * 1 = 25, so (7, -3) becomes (107, 22). Last row, mirrored in x:
    // 0.25 * 60 * -1 = -15 and -0.4 * 30 * 3 = -36, giving (-8, -39). The third row is already
    // centred.
    const struct {
        eng::Vector2 pivot, size;
        eng::Vector3 scale;
    } cases[] = {
        {{0, 0}, {100, 50}, {2, 1, 1}},
        {{1, 1}, {40, 80}, {1, 0.5f, 1}},
        {{0.5f, 0.5f}, {10, 10}, {1, 1, 1}},
        {{0.25f, 0.9f}, {60, 30}, {-1, 3, 1}},
    };
    for (const auto& c : cases) {
        rect->transform().SetLocalScale(c.scale);
        rect->sizeDelta = c.size;
        // The rect is reused, so every row resets what the row before it moved. The corners are
        // read only after SetPivot, which limits the comparison to CenterPivot.
        rect->anchoredPosition = {7, -3};
        rect->SetPivot(c.pivot);
        eng::Vector3 before[4], after[4];
        rect->GetWorldCorners(before);
        RectTransformUtils::CenterPivot(*rect);
        rect->GetWorldCorners(after);
        EXPECT_EQ(rect->pivot, eng::Vector2(0.5f, 0.5f));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(before[i], after[i]) << "pivot " << c.pivot.x << "," << c.pivot.y;
    }
    // An empty list gives the neutral (1, 1). The second product is 2 * -1 * 4 = -8 and 3 * 0.5 *
    // 2 = 3.
    EXPECT_EQ(RectTransformUtils::MultiplyV2({}), eng::Vector2(1, 1));
    EXPECT_EQ(RectTransformUtils::MultiplyV2({{2, 3}, {-1, 0.5f}, {4, 2}}), eng::Vector2(-8, 3));
}

namespace {

class ScreenTest : public FrameworkTest {
protected:
    ScreenTest() : FrameworkTest({.facts = {.screenWidth = 1920, .screenHeight = 1080}}) {}
    eng::Camera* AddCamera(const char* name, bool mainTag = false, eng::Vector3 at = {}) {
        eng::GameObject* o = eng::GameObject::Create(name);
        if (mainTag) o->SetTag("MainCamera");
        o->transform().SetPosition(at);
        return o->AddComponent<eng::Camera>();
    }
};

}  // namespace

// Cameras are added from the weakest match to the strongest, so each new one must take over from
// the last. Without any camera the result is null, and a disabled camera is passed over even if it
// has the tag.
TEST_F(ScreenTest, TheCameraLookupPrefersTheMainTagThenTheNameThenTheFirst) {
    StartInSceneA();
    EXPECT_EQ(GetScreen::FindCamera(), nullptr);
    eng::Camera* first = AddCamera("Cam A");
    AddCamera("Cam B");
    EXPECT_EQ(GetScreen::FindCamera(), first);
    eng::Camera* named = AddCamera("Main Camera");
    EXPECT_EQ(GetScreen::FindCamera(), named);
    eng::Camera* tagged = AddCamera("Tagged", true);
    EXPECT_EQ(GetScreen::FindCamera(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(GetScreen::FindCamera(), named);
}

TEST_F(ScreenTest, TheViewBoundsFollowTheCameraAndReadZeroWithoutOne) {
    StartInSceneA();
    EXPECT_EQ(GetScreen::width(), 0.0f);
    EXPECT_TRUE(h.log().Contains("GetScreen: no camera"));
    // Without a camera the point comes back unchanged.
    EXPECT_EQ(GetScreen::ScreenToWorldPoint({3, 4, 5}), eng::Vector3(3, 4, 5));

    eng::Camera* cam = AddCamera("Main Camera", true, {1, 2, -10});
    cam->orthographicSize = 4.5f;  // 16:9 screen: half width 8
    // The edges are the camera's place plus or minus the half extents: 1 - 8 = -7 and 1 + 8 = 9
    // across, 2 - 4.5 = -2.5 and 2 + 4.5 = 6.5 upwards. The world corners below keep the camera's
    // own z of -10.
    EXPECT_FLOAT_EQ(GetScreen::left(), -7);
    EXPECT_FLOAT_EQ(GetScreen::right(), 9);
    EXPECT_FLOAT_EQ(GetScreen::bottom(), -2.5f);
    EXPECT_FLOAT_EQ(GetScreen::top(), 6.5f);
    EXPECT_FLOAT_EQ(GetScreen::width(), 16);
    EXPECT_FLOAT_EQ(GetScreen::height(), 9);
    EXPECT_EQ(GetScreen::MinWorld(*cam), eng::Vector3(-7, -2.5f, -10));
    EXPECT_EQ(GetScreen::MaxWorld(*cam), eng::Vector3(9, 6.5f, -10));
    // Pixel (1920, 0) is the lower right corner, and z is the distance in front of the camera: -10
    // + 10 = 0.
    EXPECT_EQ(GetScreen::ScreenToWorldPoint({1920, 0, 10}), eng::Vector3(9, -2.5f, 0));
    EXPECT_EQ(GetScreen::WorldToScreenPoint({1, 2, 0}), eng::Vector2(960, 540));
}

namespace {

// Steps of a quarter second make the smooth moves land on round numbers.
class SmoothTest : public WidgetBaseTest {
protected:
    SmoothTest() : WidgetBaseTest(0.25f) {}
    // The frame run by Start matters although no test here uses the element: the first MoveNext
    // takes its step from the delta of the frame before it.
    void SetUp() override { Start(nlohmann::json::array()); }

    // Every instruction made here reports into the same `seen` list, so two of them running side
    // by side leave their values interleaved.
    std::shared_ptr<DoSmoothInstruction> Number(float from, float to, float duration) {
        return std::make_shared<DoSmoothInstruction>(
            from, to, duration, eng::Delegate<float>([this](float v) { seen.push_back(v); }));
    }
    // Runs the instruction as a routine (its first step inside the call), then `frames` more frames.
    eng::RoutineHandle Run(const std::shared_ptr<DoSmoothInstruction>& s, int frames) {
        const eng::RoutineHandle handle = CoroutineHandler::Start(s, false);
        h.Step(frames);
        return handle;
    }
    bool Running(eng::RoutineHandle handle) { return h.engine().Routines().IsRunning(handle); }

    std::vector<float> seen;
    int completed = 0;
    eng::Delegate<> CountCompletion() {
        return eng::Delegate<>([this] { ++completed; });
    }
};

}  // namespace

TEST_F(SmoothTest, ANumberMovesAtConstantSpeedAndCompletesOnceAtTheTarget) {
    auto s = Number(0, 1, 1);
    s->OnComplete(CountCompletion());
    // A speed of 1 per second gives 0.25 a step, so four steps arrive. Run offers up to seven, and
    // the extra frames show that nothing is reported or completed after the arrival.
    const auto handle = Run(s, 6);
    // The first step is inside the start call with the delta of the frame before it.
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Running(handle));
}

TEST_F(SmoothTest, AZeroDurationReportsTheTargetAtTheFirstStepAndEnds) {
    auto s = Number(3, -2, 0);
    s->OnComplete(CountCompletion());
    // The single step jumps to the target without reporting the start value 3. `multiplier` reads
    // 0, since there is no duration to divide the distance of 5 by.
    EXPECT_FALSE(s->MoveNext());
    EXPECT_THAT(seen, ElementsAre(-2.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(s->multiplier, 0.0f);
}

TEST_F(SmoothTest, LoopsRunThereAndBackOrRestartFromTheStart) {
    // Two passes back and forth: there, back, and the end at the start.
    auto yoyo = Number(0, 0.5f, 0.5f);
    yoyo->SetLoop(2, true).OnComplete(CountCompletion());
    while (yoyo->MoveNext()) h.Step();
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(completed, 1);

    // Endless restarts: the value jumps back to the start after each arrival and never completes.
    seen.clear();
    // Each pass reports 0.25 and 0.5; the jump back to 0 is not reported. Nine steps are four and
    // a half passes. The completion count below is still the 1 from the first instruction.
    auto endless = Number(0, 0.5f, 0.5f);
    endless->SetLoop(-1, false).OnComplete(CountCompletion());
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(endless->MoveNext());
        h.Step();
    }
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.25f));
    EXPECT_EQ(endless->loopCount, -1);
    EXPECT_EQ(completed, 1);

    // Counts: n passes store n - 1 further ones; 0 and 1 both mean a single pass.
    for (auto [n, stored] : {std::pair{0, 0}, {1, 0}, {2, 1}, {5, 4}, {-1, -1}})
        EXPECT_EQ(Number(0, 1, 1)->SetLoop(n, false).loopCount, stored) << n;
}

TEST_F(SmoothTest, AVectorMovesAlongTheLineLandsExactlyAndFromSwapsTheEnds) {
    std::vector<eng::Vector3> points;
    auto s = std::make_shared<DoSmoothInstruction>(
        eng::Vector3{0, 0, 0}, eng::Vector3{3, 4, 0}, 0.6f,
        eng::Delegate<eng::Vector3>([&points](eng::Vector3 v) { points.push_back(v); }));
    EXPECT_TRUE(s->likeVector);
    while (s->MoveNext()) h.Step();
    // 5 units in 0.6 s: 2.08 per quarter second, so the third step would pass the end and lands on it.
    ASSERT_EQ(points.size(), 3u);
    // The speed is 5 / 0.6 = 8.333 and a step covers 2.083 units along (0.6, 0.8), which gives
    // (1.25, 1.667). After two steps 4.167 units are done and 0.833 remain.
    EXPECT_EQ(points[0], eng::Vector3(1.25f, 5.0f / 3.0f, 0));
    EXPECT_EQ(points.back().x, 3.0f);
    EXPECT_EQ(points.back().y, 4.0f);

    auto back = Number(0, 1, 1);
    // The swap happens before any step. A plain number travels in the x of `current` and `target`.
    back->From();
    EXPECT_EQ(back->current.x, 1.0f);
    EXPECT_EQ(back->target.x, 0.0f);
}

TEST_F(SmoothTest, UnscaledTimeKeepsMovingWhileTheGameIsPaused) {
    h.engine().Time().SetTimeScale(0);
    // One frame at scale 0 has to pass first, or the first step would still use the delta of a
    // running frame.
    h.Step();
    // The ranges 0..1 and 10..11 do not overlap, so the shared list shows which instruction
    // reported. The paused one still reports its 0 at each step without advancing, while the other
    // gains 0.25.
    auto scaled = Number(0, 1, 1);
    auto unscaled = Number(10, 11, 1);
    unscaled->SetUnscaleTime(true);
    for (int i = 0; i < 3; ++i) {
        scaled->MoveNext();
        unscaled->MoveNext();
        h.Step();
    }
    EXPECT_THAT(seen, ElementsAre(0.0f, 10.25f, 0.0f, 10.5f, 0.0f, 10.75f));
}
