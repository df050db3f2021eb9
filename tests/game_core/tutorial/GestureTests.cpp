/*
 * Plays the single gestures through a FingerTutorial and checks the animation they choose, where
 * the finger is at a given time and which callbacks run. A gesture gets its loops and callbacks
 * through chained setters and its finger from the tutorial built on it, so calls that need the
 * finger come after that. Expected times come from the lengths in FingerUtils, and several tests
 * step to just before and just after a boundary to pin it down.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game_core/tutorial/DoubleTap.h"
#include "game_core/tutorial/Drag.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTestSupport.h"
#include "game_core/tutorial/Point.h"
#include "game_core/tutorial/Swipe.h"
#include "game_core/tutorial/Tap.h"
#include "game_core/tutorial/TapNHold.h"
#include "game_core/tutorial/Twist.h"
#include "game_core/tutorial/Zoom.h"

using namespace Quillo_Tutorials;

// 4 units in 2 s is 2 units a second: x is 2 after 1 s, 4 after 2 s, and 2 again after 3 s on the
// way back. The tolerance of 0.1 is the distance covered in about three frames.
TEST_F(FingerTest, LinearDragMovesAtConstantSpeedAndYoyoComesBack) {
    auto drag = std::make_shared<Drag>(eng::Vector3{0, 0, 0}, eng::Vector3{4, 0, 0}, 2.0f,
                                       eng::PathType::Linear, eng::PathMode::Full3D);
    drag->SetLoops(2, eng::LoopType::Yoyo);
    FingerTutorial tutorial(drag);
    tutorial.Play();
    EXPECT_EQ(Animation(tutorial), "Tap_Down_Idle");
    h.StepSeconds(1.0f);
    EXPECT_NEAR(FingerOf(tutorial)->transform().Position().x, 2.0f, 0.1f);
    h.StepSeconds(1.0f);
    EXPECT_NEAR(FingerOf(tutorial)->transform().Position().x, 4.0f, 0.1f);
    h.StepSeconds(1.0f);
    EXPECT_NEAR(FingerOf(tutorial)->transform().Position().x, 2.0f, 0.1f);
}

// A drag's way-point callbacks run as the finger reaches each point of its path (0 at the start,
// then each given point).
TEST_F(FingerTest, DragRunsItsWayPointCallbacksAtEachPoint) {
    auto drag = std::make_shared<Drag>(std::vector<eng::Vector3>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 2.0f,
                                       eng::PathType::Linear, eng::PathMode::Full3D);
    int reached = 0;
    drag->OnWayPointChange([&] { ++reached; });
    FingerTutorial tutorial(drag);
    tutorial.Play();
    // The path takes 2 s, so 2.5 s goes past its last point.
    h.StepSeconds(2.5f);
    EXPECT_GE(reached, 3);
}

TEST_F(FingerTest, DragNDropLoopIsPressMoveReleaseFromTheFirstPoint) {
    auto dnd = std::make_shared<DragNDrop>(std::vector<eng::Vector3>{{0, 0, 0}, {3, 0, 0}}, 1.0f,
                                           eng::PathType::Linear, eng::PathMode::Full3D);
    int steps = 0;
    dnd->SetLoops(-1, eng::LoopType::Restart).OnStepComplete([&] { ++steps; });
    dnd->SetDelay(5.0f);  // not used by a drag-and-drop
    FingerTutorial tutorial(dnd);
    tutorial.Play();
    EXPECT_EQ(Animation(tutorial), "Tap_Down");
    // One loop is 0.3 s of press, 1.0 s of movement and 0.3 s of release, 1.6 s in all.
    const float loop = FingerUtils::TAP_DOWN_ANIM_LENGTH + 1.0f + FingerUtils::TAP_UP_ANIM_LENGTH;
    // Half a second after the press the finger is halfway along the 3 units, at 1.5.
    h.StepSeconds(FingerUtils::TAP_DOWN_ANIM_LENGTH + 0.5f);
    EXPECT_NEAR(FingerOf(tutorial)->transform().Position().x, 1.5f, 0.1f);
    // Steps the rest of the loop and 0.05 s more. That lies inside the next press, so the finger
    // must be back at the first point and not moving yet.
    h.StepSeconds(loop - FingerUtils::TAP_DOWN_ANIM_LENGTH - 0.5f + 0.05f);
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(FingerOf(tutorial)->transform().Position().x, 0.0f, 0.1f);
    EXPECT_EQ(Animation(tutorial), "Tap_Down");
    EXPECT_TRUE(tutorial.IsPlaying());
}

TEST_F(FingerTest, FiniteDragNDropCompletesOnHideAndOnceOnNextStep) {
    {
        auto dnd = std::make_shared<DragNDrop>(eng::Vector3{}, eng::Vector3{1, 0, 0}, 1.0f);
        FingerTutorial tutorial(dnd);
        tutorial.Play();
        // Hide kills the gesture, and a finite drag-and-drop completes when killed. For a hint of
        // this one gesture that is the end, so the finger is freed and no hidden ticker is left,
        // unlike with an endless tap.
        tutorial.Hide();
        EXPECT_TRUE(FingerOf(tutorial)->isAvaliable());  // completed, so stopped
        EXPECT_FALSE(tutorial.HiddenTicker().IsActive());
    }
    int completions = 0;
    auto dnd = std::make_shared<DragNDrop>(eng::Vector3{}, eng::Vector3{1, 0, 0}, 1.0f);
    dnd->OnComplete([&] { ++completions; });
    FingerTutorial tutorial(dnd);
    tutorial.Play();
    // NextStep ends the running gesture and finds no other after it. The count of 1 shows that
    // ending and stopping do not each report a completion.
    tutorial.NextStep();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tutorial.IsPlaying());
}

TEST_F(FingerTest, IntervalSwipeDirectionAndMove) {
    struct Case {
        eng::Vector3 start, end;
        FingerAnimations expected;
    };
    // The longer of the two distances decides: (3, 1) is a swipe to the right, and from (0, 3) to
    // (1, 0) is one down. On a tie such as (2, 2) the horizontal one wins.
    for (const Case& c : {Case{{0, 0, 0}, {3, 1, 0}, FingerAnimations::Swipe_Right_Stationary},
                          Case{{0, 3, 0}, {1, 0, 0}, FingerAnimations::Swipe_Down_Stationary},
                          Case{{0, 0, 0}, {2, 2, 0}, FingerAnimations::Swipe_Right_Stationary},
                          Case{{3, 0, 0}, {0, 1, 0}, FingerAnimations::Swipe_Left_Stationary},
                          Case{{0, 0, 0}, {1, 3, 0}, FingerAnimations::Swipe_Up_Stationary}})
        EXPECT_EQ(Swipe::IntervalAnimation(c.start, c.end), c.expected) << MemberName(c.expected);

    auto swipe = std::make_shared<Swipe>(eng::Vector3{0, 0, 0}, eng::Vector3{2, 0, 0});
    swipe->SetLoops(-1);
    FingerTutorial tutorial(swipe);
    tutorial.Play();
    EXPECT_EQ(Animation(tutorial), "Swipe_Right_Stationary");
    // Just before the end of the swipe the finger is nearly at x = 2; 0.1 s later the next loop is
    // 0.05 s old and the finger is near 0 again.
    h.StepSeconds(FingerUtils::SWIPE_ANIM_LEENGTH - 0.05f);
    EXPECT_GT(FingerOf(tutorial)->transform().Position().x, 1.8f);
    h.StepSeconds(0.1f);
    EXPECT_LT(FingerOf(tutorial)->transform().Position().x, 0.5f);  // back to the start for the next loop
}

TEST_F(FingerTest, FurtherGesturesPlayTheirNamedAnimations) {
    auto* target = eng::GameObject::Create("Target");
    struct Case {
        FingerTutorial::Primitive gesture;
        std::string_view animation;
    };
    const Case cases[] = {
        {std::make_shared<Swipe>(eng::Vector3{}, Directions::Left), "Swipe_Left"},
        {std::make_shared<Point>(&target->transform(), Directions::Down), "Point_Down"},
        {std::make_shared<DoubleTap>(eng::Vector3{}, true), "Double_Tap"},
        {std::make_shared<Zoom>(eng::Vector3{}, ZoomType::Out), "Zoom_Out"},
        {std::make_shared<Twist>(eng::Vector3{}, RotationType::CounterClockWise), "Twist_AntiClockWise"},
        {std::make_shared<TapNHold>(eng::Vector3{}, 2.0f), "Tap_Down"},
    };
    for (const Case& c : cases) {
        // The tutorial lives for one turn of the loop, so its finger is free again for the next
        // case.
        FingerTutorial tutorial(c.gesture);
        tutorial.Play();
        EXPECT_EQ(Animation(tutorial), c.animation);
    }
}

// The counter-clockwise animation is 2.3 s long in this fixture. The hint must still end at
// TWIST_ANIM_LENGTH, within 0.05 s on either side.
TEST_F(FingerOddLengthsTest, CounterClockwiseTwistLoopsByTheClockwiseLength) {
    auto twist = std::make_shared<Twist>(eng::Vector3{}, RotationType::CounterClockWise);
    FingerTutorial tutorial(twist);
    tutorial.Play();
    h.StepSeconds(FingerUtils::TWIST_ANIM_LENGTH - 0.05f);
    EXPECT_TRUE(tutorial.IsPlaying());
    h.StepSeconds(0.1f);
    EXPECT_FALSE(tutorial.IsPlaying());
}

TEST_F(FingerTest, EndlessHoldIsStoredAndLogged) {
    auto hold = std::make_shared<TapNHold>(eng::Vector3{}, -1.0f);
    FingerTutorial tutorial(hold);
    tutorial.Play();
    // A negative duration is replaced in the gesture itself, so -1 reads back as 1000 after Play.
    // The second Play logs the number again although it is already stored.
    EXPECT_FLOAT_EQ(hold->duration, 1000.0f);
    EXPECT_TRUE(h.log().ContainsExact("1000"));
    tutorial.Play();
    EXPECT_EQ(h.log().Count("1000"), 2u);
}

TEST_F(FingerTest, ZoomAddsAStepLoggerAtEachBuild) {
    auto zoom = std::make_shared<Zoom>(eng::Vector3{}, ZoomType::In);
    zoom->SetLoops(-1);
    FingerTutorial tutorial(zoom);
    tutorial.Play();
    tutorial.Play();
    tutorial.Play();
    h.StepSeconds(FingerUtils::ZOOM_ANIM_LENGTH + 0.05f);
    // Three calls of Play leave three loggers on the gesture, so the end of a single loop writes
    // the line three times.
    EXPECT_EQ(h.log().Count("Step Complete"), 3u);
}

TEST_F(FingerTest, ReparentingGesturesNeedTheFinger) {
    auto* target = eng::GameObject::Create("Target");
    target->transform().SetPosition({1, 1, 0});
    h.ExpectError("Zoom::SetParent: the gesture has no finger yet");
    // This zoom belongs to no tutorial and so has no finger to attach, which gives the error
    // expected above.
    Zoom loose(eng::Vector3{}, ZoomType::In);
    loose.SetParent(&target->transform());
    auto twist = std::make_shared<Twist>(eng::Vector3{}, RotationType::ClockWise);
    // Building the tutorial gives the twist its finger, so it comes before SetParent, which
    // attaches that finger to the target at once, even before Play.
    FingerTutorial tutorial(twist);
    twist->SetLoops(-1).SetParent(&target->transform());
    EXPECT_EQ(FingerOf(tutorial)->gameObject().Parent(), target);
    tutorial.Play();
    target->transform().SetPosition({4, 0, 0});
    h.Step();
    EXPECT_EQ(FingerOf(tutorial)->transform().Position(), (eng::Vector3{4, 0, 0}));
}

TEST_F(FingerTest, DelayHoldsBackATap) {
    auto tap = std::make_shared<Tap>(eng::Vector3{}, false);
    int starts = 0;
    tap->SetDelay(0.5f).OnStart([&] { ++starts; });
    FingerTutorial tutorial(tap);
    tutorial.Play();
    // With a delay of 0.5 s, nothing has started at 0.4 s, and the tap has started once by 0.6 s.
    h.StepSeconds(0.4f);
    EXPECT_EQ(starts, 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(starts, 1);
}
