// The scene bases' delayed hint through the set-up the app runs: a real finger of the pool.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/Tap.h"
#include "tests/game_core/tutorial/FingerTestSupport.h"

namespace {

using namespace Quillo_Tutorials;

// Runs a Tap gesture through BaseSceneController's delayed hint and checks which finger it holds
// and where. ShowFingerTutorial takes the gesture and a delay; once that has passed,
// fingerTutorial() gives the running hint and FingerTransform() its finger. Showing another hint
// stops the one before and frees its finger, so consecutive hints end up with the same Finger
// object.
TEST_F(FingerTest, AControllersDelayedHintPlaysARealFingerAndAReplacedOneGivesItBack) {
    auto* controller = eng::GameObject::Create("Controller")->AddComponent<BaseSceneController>();
    h.Step();
    controller->ShowFingerTutorial(std::make_shared<Tap>(eng::Vector3{1, 2, 0}, false), {}, 1.0f);
    h.StepSeconds(1.1f);
    auto* hint = dynamic_cast<FingerTutorial*>(controller->fingerTutorial().get());
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsPlaying());
    Finger* finger = hint->FingerTransform();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->gameObject().ActiveInHierarchy());
    EXPECT_EQ(finger->transform().Position(), (eng::Vector3{1, 2, 0}));
    EXPECT_FALSE(Animation(*hint).empty());

    // The next hint stops this one, whose finger goes back to the pool and is taken again.
    controller->ShowFingerTutorial(std::make_shared<Tap>(eng::Vector3{-1, 0, 0}, false), {}, 0.5f);
    h.StepSeconds(0.6f);
    auto* next = dynamic_cast<FingerTutorial*>(controller->fingerTutorial().get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->FingerTransform(), finger) << "one finger, reused";
    EXPECT_EQ(finger->transform().Position(), (eng::Vector3{-1, 0, 0}));
}

TEST_F(FingerTest, AKeptGestureMovedAndShownAgainReplaysItsHintAtTheNewPlace) {
    auto* controller = eng::GameObject::Create("Controller")->AddComponent<BaseSceneController>();
    h.Step();
    const auto tap = std::make_shared<Tap>(eng::Vector3{1, 2, 0}, false);
    // Endless repeats keep the gesture from finishing by itself, so the check 3 s after the replay
    // still finds it playing.
    tap->SetLoops(-1);
    controller->ShowFingerTutorial(tap, {}, 0.5f);
    h.StepSeconds(0.6f);
    auto* hint = dynamic_cast<FingerTutorial*>(controller->fingerTutorial().get());
    ASSERT_NE(hint, nullptr);
    Finger* finger = hint->FingerTransform();
    ASSERT_NE(finger, nullptr);
    // Counted after the first show, which has already attached its callbacks; a second round of
    // wiring would raise the number and run them twice per completion.
    const std::size_t callbacks = tap->onCompleteCallbacks.size();

    // The position is changed on the gesture itself, and the finger must follow it when the same
    // object is shown again.
    tap->tapPosition = {-1, 0, 0};
    controller->ShowFingerTutorial(tap, {}, 0.5f);
    EXPECT_FALSE(finger->gameObject().ActiveSelf()) << "hidden while the next one waits";
    h.StepSeconds(0.6f);
    // The same hint object is expected, since the same gesture was passed in, not a new one.
    EXPECT_EQ(controller->fingerTutorial().get(), hint);
    EXPECT_TRUE(hint->IsPlaying());
    EXPECT_EQ(hint->FingerTransform(), finger);
    EXPECT_TRUE(finger->gameObject().ActiveInHierarchy());
    EXPECT_EQ(finger->transform().Position(), (eng::Vector3{-1, 0, 0}));
    EXPECT_EQ(tap->onCompleteCallbacks.size(), callbacks) << "the gesture is not wired twice";
    h.StepSeconds(3);
    EXPECT_TRUE(hint->IsPlaying());
}

}  // namespace
