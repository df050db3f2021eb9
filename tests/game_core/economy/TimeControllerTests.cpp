// The countdown: the dial, the event raised once at the first step that finds no time left, the
// hand-over between a pair of scenes, and the time scale.
#include "audio/player/AudioPlayer.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/economy/TimeController.h"
#include "tests/game_core/economy/EconomyTest.h"

namespace {

// Where the tests park the panel. The shown position they use is (553, -12), so a slide between
// the two moves 232 units in y and leaves x alone.
constexpr eng::Vector3 kOut{553, 220, 0};

class Countdown : public EconomyTest {
protected:
    // The base fixture is set up before the instance is fetched. The handler notes the time left
    // as a listener sees it from inside the event, because a value read after the step could
    // differ from that one.
    void SetUp() override {
        EconomyTest::SetUp();
        timer = TimeController::Instance();
        timer->TimeIsOverEvent.Add([this] {
            ++raised;
            leftAtEvent = timer->LeftTime();
        });
    }
    TimeController* timer = nullptr;
    int raised = 0;
    // Starts far above zero, so the check that it is at most 0 fails if the handler never ran.
    float leftAtEvent = 1e9f;
};

TEST_F(Countdown, MadeFromItsTemplateAndKeptAcrossScenes) {
    EXPECT_EQ(timer->gameObject().Name(), "TimeController");
    ASSERT_NE(timer->dial.Get(), nullptr);
    EXPECT_EQ(timer->dial->type, eng::Image::Type::Filled);
    EXPECT_EQ(timer->dial->fillMethod, eng::Image::FillMethod::Radial360);
    h.LoadScene("Next");
    EXPECT_EQ(TimeController::Instance(), timer);
    EXPECT_NE(h.Find("TimeController"), nullptr);
}

TEST_F(Countdown, SixtySecondsRaiseOnceAFrameAfterTheTimeRanOut) {
    timer->ActivateTimer(kOut, false);
    EXPECT_FLOAT_EQ(timer->TimeToArrowAngle(), 1);
    timer->StartCount(60);
    // StartCount takes the first step's time off within the call, so one Dt is already gone before
    // the harness steps.
    EXPECT_NEAR(timer->LeftTime(), 60 - Dt(), 1e-4f);
    EXPECT_EQ(timer->OverallTime(), 60);
    EXPECT_NEAR(timer->EndTime() - timer->StartTime(), 60, 1e-4f);
    // One step fewer than 30 seconds' worth, because StartCount has already counted one. Together
    // they make 1800 steps, half of the 60 seconds, hence a dial at 0.5 and an arrow near 180
    // degrees.
    h.Step(30 * 60 - 1);
    EXPECT_NEAR(timer->TimeToArrowAngle(), 0.5f, 0.01f);
    EXPECT_NEAR(timer->arrow->transform().LocalEulerAngles().z, 180, 4);
    // About 30 seconds remain, and the limit of 31 gives rounding in the summed steps some room.
    EXPECT_TRUE(h.StepUntil([&] { return timer->LeftTime() <= 0; }, 31 * 60));
    EXPECT_EQ(raised, 0) << "the step that reaches 0 does not raise";
    h.Step();
    EXPECT_EQ(raised, 1);
    EXPECT_LE(leftAtEvent, 0);
    EXPECT_FLOAT_EQ(timer->TimeToArrowAngle(), 0);
    EXPECT_EQ(timer->OverallTime(), 60) << "a count keeps its times";
    h.Step(60);
    EXPECT_EQ(raised, 1);
}

TEST_F(Countdown, TheKeyThatEndsTheCountActsOnlyInADevelopmentRun) {
    timer->ActivateTimer(kOut, false);
    timer->StartCount(30);
    // The false pass has to come first: raised is not reset between passes, so after a development
    // run has ended the count, `raised > 0` would hold for the other case too.
    for (const bool development : {false, true}) {
        h.engine().App().facts.isDevelopment = development;
        eng::Input::InjectKeyPress(eng::KeyCode::E);
        h.Step(2);
        EXPECT_EQ(raised > 0, development) << (development ? "a development run" : "a child's run");
    }
}

TEST_F(Countdown, NoTimeLeftRaisesInsideTheCall) {
    timer->ActivateTimer(kOut, false);
    timer->StartCount(0);
    EXPECT_EQ(raised, 1);
    // The setter alone raises nothing. Continue finds no time left and raises within the call, as
    // StartCount(0) did, which makes two events, and the five later steps add none.
    timer->LeftTime(0);
    timer->Continue();
    EXPECT_EQ(raised, 2);
    h.Step(5);
    EXPECT_EQ(raised, 2);
}

TEST_F(Countdown, ContinuesInTheNextSceneAndEndsWithAllTimesZero) {
    timer->ActivateTimer(kOut, false);
    timer->StartCount(60);
    ASSERT_TRUE(h.StepUntil([&] { return timer->LeftTime() <= 20; }, 60 * 60));
    timer->StopCount();
    // The loop stops at the first step at or below 20, so the exact value is kept for the
    // comparisons that follow.
    const float left = timer->LeftTime();
    h.LoadScene("Next");
    h.Step(30);
    EXPECT_EQ(timer->LeftTime(), left) << "a stopped count stands";
    // With true the dial takes up the carried-over share, about 20 / 60 = 0.33, where activating
    // with false shows a full 1.
    timer->ActivateTimer(kOut, true);
    EXPECT_NEAR(timer->TimeToArrowAngle(), left / 60, 1e-4f);
    timer->Continue();
    EXPECT_NEAR(timer->LeftTime(), left - Dt(), 1e-4f);
    h.StepSeconds(left + 0.1f);
    EXPECT_EQ(raised, 1);
    // A count resumed after activation with true ends with its times cleared, unlike one activated
    // with false, whose overall time stays at 60.
    EXPECT_EQ(timer->LeftTime(), 0);
    EXPECT_EQ(timer->OverallTime(), 0);
    EXPECT_EQ(timer->StartTime(), 0);
    EXPECT_EQ(timer->EndTime(), 0);
}

TEST_F(Countdown, SettingNoTimeLeftRaisesAtTheNextStep) {
    timer->ActivateTimer(kOut, false);
    timer->StartCount(30);
    h.Step(10);
    timer->LeftTime(0);
    // On a running count the setter only stores the value; the event waits for the step that finds
    // it.
    EXPECT_EQ(raised, 0);
    h.Step();
    EXPECT_EQ(raised, 1);
}

TEST_F(Countdown, ARestartedOrDeactivatedCountEndsSilently) {
    timer->TimeIsOverEvent.Add([this] { ++raised; });  // a second handler: two calls per end
    timer->ActivateTimer(kOut, false);
    timer->StartCount(30);
    h.Step(10);
    timer->StartCount(1);
    // Long enough for the new one-second count and far too short for the old 30-second one, so the
    // two calls are one end seen by two handlers.
    h.StepSeconds(1.2f);
    EXPECT_EQ(raised, 2) << "only the new count ends, once per handler";

    timer->StartCount(30);
    h.Step(60);
    timer->DeactivateTimer();
    const float reached = timer->LeftTime();
    EXPECT_FLOAT_EQ(timer->TimeToArrowAngle(), 1) << "an empty dial";
    h.Step(120);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(timer->LeftTime(), reached);
    timer->Continue();
    EXPECT_TRUE(timer->gameObject().ActiveSelf());
    h.Step();
    // Two steps are gone: one taken inside Continue, which also reactivates the object, and one by
    // the harness.
    EXPECT_NEAR(timer->LeftTime(), reached - 2 * Dt(), 1e-4f);
}

TEST_F(Countdown, PausedTimeFreezesTheCount) {
    timer->ActivateTimer(kOut, false);
    timer->StartCount(10);
    h.Step(5);
    h.engine().Time().SetTimeScale(0);
    // A new time scale applies from the next frame, so one step passes before the frozen value is
    // sampled.
    h.Step();
    const float left = timer->LeftTime();
    h.Step(600);
    EXPECT_EQ(timer->LeftTime(), left);
    EXPECT_EQ(raised, 0);
    h.engine().Time().SetTimeScale(1);
    h.Step(2);
    EXPECT_LT(timer->LeftTime(), left);
}

TEST_F(Countdown, AnInactiveTimerStartsNoCountButTicks) {
    timer->DeactivateTimer();
    Headless().ClearCalls();
    // On an active timer this call would raise at once. Here it raises nothing, yet the ticking
    // sound still starts.
    timer->StartCount(0);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(PlayTimes("Timer").size(), 1u);
    timer->ActivateTimer(kOut, false);
    timer->ShowTimer({553, -12, 0}, 1);
    EXPECT_EQ(PlayTimes("Zvyk zaleta").size(), 1u);
    h.StepSeconds(1.1f);
    EXPECT_EQ(timer->_mainObject->anchoredPosition, (eng::Vector2{553, -12}));
}

TEST_F(Countdown, HidingStopsTheTickingPlaysTheSlideAndSlidesThePanelOut) {
    timer->ActivateTimer(kOut, false);
    timer->ShowTimer({553, -12, 0}, 0.5f);
    timer->StartCount(30);
    h.StepSeconds(0.6f);
    // Without this the later check for silence would also pass if the ticking had never begun.
    ASSERT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("Timer"));
    Headless().ClearCalls();
    timer->HideTimer(kOut, 0.5f);
    EXPECT_EQ(PlayTimes("Zvyk zaleta").size(), 1u);
    // Half of the 0.5 second slide. The strict bounds below rule out both a panel that has not
    // moved and one that jumped to its end.
    h.StepSeconds(0.25f);
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("Timer")) << "the ticking stopped";
    const eng::Vector2 midway = timer->_mainObject->anchoredPosition;
    EXPECT_GT(midway.y, -12.0f);
    EXPECT_LT(midway.y, 220.0f) << "it slides over the given time";
    h.StepSeconds(0.3f);
    EXPECT_EQ(timer->_mainObject->anchoredPosition, (eng::Vector2{553, 220}));
}

}  // namespace
