// The scene-controller base: what its subclasses see of a touch in SUpdate, the collider under the
// finger, and the delayed finger hint.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "game_core/scenes/BaseSceneController.h"
#include "tests/game_core/scenes/TouchSceneTest.h"

namespace {

// What one SUpdate saw.
struct Seen {
    // With a press and release in one frame, down and up are both true and drag is false, so the
    // three flags don't exclude one another.
    bool down, drag, up;
    std::optional<eng::Vector2> curr, prev;
    // The vectors are net movement since the press, while the paths below add up the length of
    // each move. A drag out and back therefore ends with a zero vector and a non-zero path.
    eng::Vector2 vectorScreen, vectorWorld;
    float pathScreen, pathWorld;
    // touchingNothing is the answer for a null collider: true when no collider is under the
    // finger, which includes frames without a touch.
    bool touchingPlate, touchingNothing;
};

class RecordingController : public BaseSceneController {
public:
    std::vector<Seen> frames;
    // Stays null until the fixture sets it; until then touchingPlate asks the same question as
    // touchingNothing.
    eng::Collider2D* plate = nullptr;

protected:
    void SUpdate() override {
        // Filled by position, so this order must match the members of Seen. Many neighbours share
        // a type, and a swap would still compile.
        frames.push_back({mouseDown(), mouseDrag(), mouseUp(), currMouseScreenPos(), prevMouseScreenPos(),
                          dragDeltaVectorScreen(), dragDeltaVectorWorld(), dragDeltaScreen(),
                          dragDeltaWorld(), IsTouchingColliderWorld(plate),
                          IsTouchingColliderWorld(nullptr)});
    }
};

// Declares its own frame step: the base's tracking and SUpdate do not run.
class OwnStepController : public RecordingController {
public:
    void Update() override {}
};

class BaseSceneControllerTest : public TouchSceneTest {
protected:
    void SetUp() override {
        StartTouchScene();
        c = &AddController<RecordingController>();
        c->plate = h.Find("plate")->GetComponent<eng::Collider2D>();
        h.Step();
        // Drops what the set-up step recorded, so frames[0] is the first frame a test steps
        // itself.
        c->frames.clear();
    }
    RecordingController* c = nullptr;
};

TEST_F(BaseSceneControllerTest, APressAndReleaseInOneFrameIsSeenWholeByThatFramesUpdateThenForgotten) {
    const eng::Vector2 p = Screen(2, 0);
    Down(p);
    Up(p);
    // Both events are queued before this step, so one update sees them together; the second step
    // shows the state after the reset.
    h.Step();
    h.Step();
    ASSERT_EQ(c->frames.size(), 2u);
    const Seen& f = c->frames[0];
    EXPECT_TRUE(f.down);
    EXPECT_FALSE(f.drag);
    EXPECT_TRUE(f.up);
    ASSERT_TRUE(f.curr.has_value());
    EXPECT_EQ(*f.curr, p);
    EXPECT_TRUE(f.touchingPlate);  // the tap's collider is asked for during that frame

    const Seen& after = c->frames[1];
    EXPECT_FALSE(after.down || after.drag || after.up);
    EXPECT_FALSE(after.curr.has_value());
    EXPECT_FALSE(after.prev.has_value());
    EXPECT_TRUE(after.touchingNothing);
    EXPECT_FALSE(after.touchingPlate);
}

TEST_F(BaseSceneControllerTest, ADragRightAndBackSumsItsPathButNotItsMovement) {
    const eng::Vector2 start = Screen(-1, 1);
    Down(start);
    h.Step();
    // Frame 0 is the press, 1 to 4 go out, 5 and 6 hold still, 7 to 10 come back, 11 is the
    // release and 12 is idle: 13 in all.
    for (int i = 1; i <= 4; ++i) {  // 100 px right in four moves
        Move({start.x + 25.0f * i, start.y});
        h.Step();
    }
    h.Step(2);  // held still
    for (int i = 3; i >= 0; --i) {
        Move({start.x + 25.0f * i, start.y});
        h.Step();
    }
    Up(start);
    h.Step();
    h.Step();

    const auto& f = c->frames;
    ASSERT_EQ(f.size(), 13u);
    // The down frame already tracks: no movement yet, both positions at the press.
    EXPECT_TRUE(f[0].down && f[0].drag);
    EXPECT_EQ(*f[0].prev, start);
    EXPECT_EQ(f[0].pathScreen, 0);
    // Out: 100 px; held still: unchanged.
    EXPECT_NEAR(f[4].pathScreen, 100, 1e-3);
    EXPECT_NEAR(f[4].vectorScreen.x, 100, 1e-3);
    EXPECT_NEAR(f[4].pathWorld, 100 / kPixelsPerUnit, 1e-4);
    // Exact equality works here because a still finger adds nothing to the sum, so no rounding can
    // creep in.
    EXPECT_EQ(f[6].pathScreen, f[4].pathScreen);
    EXPECT_EQ(*f[6].curr, *f[6].prev);
    EXPECT_TRUE(f[6].drag);
    // Back: the movement returns to zero, the path reaches 200.
    EXPECT_NEAR(f[10].vectorScreen.x, 0, 1e-3);
    EXPECT_NEAR(f[10].vectorWorld.x, 0, 1e-4);
    // 100 px out plus 100 px back gives 200, while the vector is 100 - 100 = 0.
    EXPECT_NEAR(f[10].pathScreen, 200, 1e-3);
    EXPECT_NEAR(f[10].pathWorld, 200 / kPixelsPerUnit, 1e-4);
    // The release frame's update still sees the touch and its totals.
    EXPECT_TRUE(f[11].up);
    EXPECT_FALSE(f[11].drag);
    EXPECT_NEAR(f[11].pathScreen, 200, 1e-3);
    ASSERT_TRUE(f[11].curr.has_value());
    // Then a new touch starts from nothing.
    EXPECT_EQ(f[12].pathScreen, 0);
    EXPECT_FALSE(f[12].curr.has_value());
}

TEST_F(BaseSceneControllerTest, TheColliderUnderTheFingerFollowsTheTouch) {
    Down(Screen(-3, -3));  // on nothing
    h.Step();
    Move(Screen(2.5f, 0.5f));  // onto the plate
    h.Step();
    Up(Screen(2.5f, 0.5f));
    h.Step();
    ASSERT_EQ(c->frames.size(), 3u);
    EXPECT_TRUE(c->frames[0].touchingNothing);
    EXPECT_FALSE(c->frames[0].touchingPlate);
    // The move and the new collider are seen in the same frame, without a frame of lag.
    EXPECT_TRUE(c->frames[1].touchingPlate);
    EXPECT_TRUE(c->frames[2].touchingPlate);
}

TEST_F(BaseSceneControllerTest, AControllerWithItsOwnStepGetsNoTracking) {
    auto& own = AddController<OwnStepController>();
    h.Step();
    Down(Screen(2, 0));
    h.Step();
    // SUpdate is reached only through the base's Update, which the empty override replaces, so
    // nothing is recorded.
    EXPECT_TRUE(own.frames.empty());
    EXPECT_FALSE(own.mouseDown());
    EXPECT_FALSE(own.currMouseScreenPos().has_value());
    EXPECT_TRUE(c->frames.back().down);  // the plain one still tracks
}

// The finger hint, with a stand-in for the tutorial layer's finger.
struct StandInHint : IFingerHint {
    std::string name;
    // Not owned: it points at the fixture's journal, shared by all the hints so that the order of
    // calls across them shows. It must be set before the first call.
    std::vector<std::string>* journal;
    bool playing = false;
    void Play() override {
        playing = true;
        journal->push_back("play " + name);
    }
    void Hide() override {
        playing = false;
        journal->push_back("hide " + name);
    }
    // Leaves the same state as Hide; only the journal entry tells the two apart.
    void Stop() override {
        playing = false;
        journal->push_back("stop " + name);
    }
    bool IsPlaying() const override { return playing; }
};

class FingerHintTest : public BaseSceneControllerTest {
protected:
    void SetUp() override {
        BaseSceneControllerTest::SetUp();
        // The factory is static and captures this fixture, so it outlives the test unless TearDown
        // clears it.
        BaseSceneController::fingerHintFactory = [this](const std::shared_ptr<TutorialPrimitiveBase>& p) {
            ++made;
            auto hint = std::make_shared<StandInHint>();
            // Valid only for pointers made by Gesture below, which really point at a std::string.
            hint->name = *reinterpret_cast<const std::string*>(p.get());
            hint->journal = &journal;
            return hint;
        };
    }
    void TearDown() override {
        BaseSceneController::fingerHintFactory = nullptr;
        BaseSceneControllerTest::TearDown();
    }
    // Gestures are the tutorial layer's and the base only passes them on: a stand-in gesture is a
    // name behind the gesture pointer, read back only by the stand-in finger above.
    static std::shared_ptr<TutorialPrimitiveBase> Gesture(const char* name) {
        auto text = std::make_shared<std::string>(name);
        // The aliasing constructor shares ownership with text, so the string lives as long as the
        // gesture and is deleted as a string. Each call gives a new pointer, so two gestures of
        // one name are still different gestures.
        return {text, reinterpret_cast<TutorialPrimitiveBase*>(text.get())};
    }
    std::vector<std::string> journal;
    int made = 0;  // hints the factory made
};

TEST_F(FingerHintTest, AHintComesAfterFourSecondsOfGameTimeAndNotWhilePaused) {
    int shown = 0;
    c->ShowFingerTutorial(Gesture("tap"), [&] { ++shown; });
    h.StepSeconds(3.9f);
    EXPECT_TRUE(journal.empty());
    h.engine().Time().SetTimeScale(0);
    // Two seconds at time scale 0 add nothing to the delay: 3.9 s have counted before the pause,
    // and the 0.2 s after it bring the total to 4.1, past the default 4.
    h.StepSeconds(2);
    EXPECT_TRUE(journal.empty());
    h.engine().Time().SetTimeScale(1);
    h.StepSeconds(0.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"play tap"}));
    EXPECT_EQ(shown, 1);
    ASSERT_NE(c->fingerTutorial(), nullptr);
    EXPECT_TRUE(c->fingerTutorial()->IsPlaying());
}

TEST_F(FingerHintTest, ASecondHintReplacesAPendingOneAndWaitsItsOwnDelay) {
    c->ShowFingerTutorial(Gesture("first"), {}, 1.0f);
    h.StepSeconds(0.5f);
    c->ShowFingerTutorial(Gesture("second"), {}, 1.0f);
    // 1.4 s since the first call, when the first hint would have been due at 1.0, but only 0.9 s
    // into the second's own delay. The next 0.2 s pass it.
    h.StepSeconds(0.9f);
    EXPECT_TRUE(journal.empty());
    h.StepSeconds(0.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"play second"}));
}

TEST_F(FingerHintTest, HidingCancelsOrHidesAndAReplacedHintGivesItsFingerBack) {
    c->HideFingerTutorial();  // nothing pending or shown
    c->ShowFingerTutorial(Gesture("a"), {}, 0.5f);
    c->HideFingerTutorial();
    h.StepSeconds(1);
    EXPECT_TRUE(journal.empty());

    c->ShowFingerTutorial(Gesture("a"), {}, 0.5f);
    h.StepSeconds(0.6f);
    // Only the hide happens during this call. The stop of the old hint comes later, before the new
    // one plays, as the full journal below shows.
    c->ShowFingerTutorial(Gesture("b"), {}, 0.5f);  // hides the shown one at once
    EXPECT_EQ(journal.back(), "hide a");
    h.StepSeconds(0.6f);
    EXPECT_EQ(journal, (std::vector<std::string>{"play a", "hide a", "stop a", "play b"}));
}

TEST_F(FingerHintTest, AGestureShownAgainReplaysItsHintAndAnotherGestureGetsANewOne) {
    // Kept in a variable because the same pointer has to be passed twice for the hint to be
    // reused.
    const auto kept = Gesture("kept");
    c->ShowFingerTutorial(kept, {}, 0.5f);
    h.StepSeconds(0.6f);
    // Holding a reference keeps this hint alive, so a later one can't get the same address and
    // pass for it.
    const std::shared_ptr<IFingerHint> first = c->fingerTutorial();
    int shown = 0;
    c->ShowFingerTutorial(kept, [&] { ++shown; }, 0.5f);
    h.StepSeconds(0.6f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(c->fingerTutorial(), first);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"play kept", "hide kept", "stop kept", "play kept"}));
    c->ShowFingerTutorial(Gesture("other"), {}, 0.5f);
    h.StepSeconds(0.6f);
    EXPECT_EQ(made, 2);
    EXPECT_NE(c->fingerTutorial(), first);
}

TEST_F(FingerHintTest, AHintWithoutAGestureOrWithoutFingersIsLoggedAndNotShown) {
    // Registered before the call, so the error is expected whether it is logged at once or after
    // the delay.
    h.ExpectError("a finger hint without a gesture");
    c->ShowFingerTutorial(nullptr, {}, 0.1f);
    h.StepSeconds(0.3f);
    EXPECT_TRUE(journal.empty());

    BaseSceneController::fingerHintFactory = nullptr;
    h.ExpectError("no finger hints are set up");
    int shown = 0;
    c->ShowFingerTutorial(
        Gesture("a"), [&] { ++shown; }, 0.1f);
    h.StepSeconds(0.3f);
    EXPECT_EQ(shown, 0);
}

TEST_F(FingerHintTest, APendingHintDiesWithItsController) {
    c->ShowFingerTutorial(Gesture("a"), {}, 0.5f);
    // The controller must not be used through c after this. The journal belongs to the fixture, so
    // it can still be read once the 0.5 s delay has passed.
    eng::Destroy(&c->gameObject());
    h.StepSeconds(1);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
