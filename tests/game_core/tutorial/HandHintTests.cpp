// The cafe hand hint with its pulse, and the persistent hint pointer.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game_core/GameCoreTest.h"
#include "game_core/tutorial/HelperController.h"
#include "game_core/tutorial/TutorialController.h"

namespace {

using nlohmann::json;
using Pastelle::Tutorials::TutorialController;

// Steps small scenes and checks the state two hints leave behind. The first hint is a
// TutorialController that pulses a target's scale and moves a hand along a path; the second is a
// HelperController pointer reached through static Show and Hide. SetUp starts a scene and steps it
// once before anything is looked up. From there a test triggers a hint, lets time pass with
// StepSeconds and reads transforms, colours and active flags. The pulses of one controller share
// the isScalingAvalible flag, which has to be set before a pulse starts.
class HandHintTest : public GameCoreTest {
protected:
    void SetUp() override {
        h.DefineScene(
            "Cafe",
            {{"objects", json::array({{{"name", "Tutorial"},
                                       {"components", json::array({{{"type", "TutorialController"}}})}},
                                      {{"name", "Cup"}}})}});
        h.Start("Cafe");
        h.Step();
        controller = TutorialController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        cup = h.Find("Cup");
    }
    // The arguments are the first leg's goal, the second leg's goal and the seconds per leg: from
    // 1 down to 0.52, then back and forth between 0.47 and 0.52, each leg taking 0.6 s.
    void Pulse() { controller->StartRoutine(controller->ScaleTargetObject(cup, 0.52f, 0.47f, 0.6f)); }
    float Scale() const { return cup->transform().LocalScale().x; }
    TutorialController* controller = nullptr;
    eng::GameObject* cup = nullptr;
};

TEST_F(HandHintTest, TheHandIsMadeHiddenFromItsTemplate) {
    eng::GameObject* hand = controller->tutorialHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->ActiveSelf());
    ASSERT_GE(hand->ChildCount(), 1);
    EXPECT_NE(hand->Child(0)->GetComponent<eng::Animator>(), nullptr);
}

TEST_F(HandHintTest, ThePulseSwingsBetweenTheScalesUntilItIsNoLongerAllowed) {
    controller->isScalingAvalible = true;
    Pulse();
    // Half of the 0.6 s leg has passed, so the scale is 1 - 0.48 / 2 = 0.76.
    h.StepSeconds(0.3f);
    EXPECT_NEAR(Scale(), 0.76f, 0.01f) << "a linear leg from 1 towards 0.52";
    // The extra 0.02 s carries the pulse just past the end of its leg. The following leg covers
    // 0.05 in 0.6 s, so the overshoot moves the scale by less than 0.002, inside the tolerance of
    // 0.003.
    h.StepSeconds(0.32f);
    EXPECT_NEAR(Scale(), 0.52f, 0.003f);
    h.StepSeconds(0.6f);
    EXPECT_NEAR(Scale(), 0.47f, 0.003f);
    h.StepSeconds(0.6f);
    EXPECT_NEAR(Scale(), 0.52f, 0.003f);
    h.StepSeconds(0.3f);
    // Cleared and set again within one frame: the pulse goes on.
    controller->isScalingAvalible = false;
    controller->isScalingAvalible = true;
    const float before = Scale();
    h.Step();
    EXPECT_NE(Scale(), before);
    controller->isScalingAvalible = false;
    h.Step();
    // Stopping does not freeze the scale where it was, about halfway between the two goals. It
    // jumps to exactly 0.47, and z becomes 0 as well, which is why the whole vector is compared.
    EXPECT_EQ(cup->transform().LocalScale(), (eng::Vector3{0.47f, 0.47f, 0}));
    h.StepSeconds(0.7f);
    EXPECT_EQ(cup->transform().LocalScale(), (eng::Vector3{0.47f, 0.47f, 0}))
        << "the stopped leg stays stopped";
}

TEST_F(HandHintTest, APulseStartedWhileNotAllowedEndsAtTheStartScaleAtOnce) {
    Pulse();
    // No frame has been stepped since the start: the routine runs up to its first check inside
    // StartRoutine and ends there. Setting the flag afterwards therefore has no pulse left to
    // revive.
    EXPECT_EQ(cup->transform().LocalScale(), (eng::Vector3{0.47f, 0.47f, 0}));
    controller->isScalingAvalible = true;
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 0.47f);
}

TEST_F(HandHintTest, TwoPulsesShareTheLegs) {
    controller->isScalingAvalible = true;
    Pulse();
    Pulse();
    h.StepSeconds(0.62f);
    EXPECT_NEAR(Scale(), 0.52f, 0.003f);
    // Now 1.22 s in, the second leg has just ended near 0.47. The bounds below leave 0.01 on
    // either side of the 0.47 to 0.52 swing, so a scale driven beyond either goal would show.
    h.StepSeconds(0.6f);
    // One leg at a time: never two tweens fighting over the scale.
    EXPECT_GT(Scale(), 0.46f);
    EXPECT_LT(Scale(), 0.53f);
}

// A cup served (destroyed) mid-leg once left the legs' shared flag set, so no later pulse of the
// scene moved again.
TEST_F(HandHintTest, APulseWhoseTargetIsDestroyedMidLegLeavesLaterPulsesFree) {
    controller->isScalingAvalible = true;
    Pulse();
    h.StepSeconds(0.3f);
    eng::Destroy(cup);
    h.StepSeconds(0.1f);
    // The new object starts at scale 1, so its first leg must repeat the numbers of a fresh pulse:
    // 0.76 after 0.3 s and 0.52 after 0.6 s.
    cup = eng::GameObject::Create("Next cup");
    Pulse();
    h.StepSeconds(0.3f);
    EXPECT_NEAR(Scale(), 0.76f, 0.02f) << "the new pulse's first leg runs";
    h.StepSeconds(0.3f);
    EXPECT_NEAR(Scale(), 0.52f, 0.003f);
}

TEST_F(HandHintTest, MoveHandShowsTheHandAlongThePathAndHidesIt) {
    eng::GameObject* hand = controller->tutorialHand();
    auto* animator = hand->Child(0)->GetComponent<eng::Animator>();
    // Half-transparent red is set beforehand so that finding white below proves MoveHand resets
    // the colour, rather than the sprite having been white all along.
    hand->Child(0)->GetComponent<eng::SpriteRenderer>()->SetColor({1, 0, 0, 0.5f});
    controller->MoveHand({0, 0}, {9, 0});
    EXPECT_TRUE(hand->ActiveSelf());
    // The animator is off while the hand travels and is enabled again once the hand hides.
    EXPECT_FALSE(animator->Enabled());
    EXPECT_EQ(hand->Child(0)->GetComponent<eng::SpriteRenderer>()->GetColor(), eng::Color::White());
    // Halfway along the 9 units after 0.45 s means a trip of about 0.9 s; the 0.5 s that follow
    // take it past its end.
    h.StepSeconds(0.45f);
    EXPECT_NEAR(hand->transform().Position().x, 4.5f, 0.2f);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(animator->Enabled());
}

TEST_F(HandHintTest, TheNewestCafeSceneOwnsTheInstance) {
    h.DefineScene(
        "Cafe2",
        {{"objects", json::array({{{"name", "Tutorial2"},
                                   {"components", json::array({{{"type", "TutorialController"}}})}}})}});
    h.LoadScene("Cafe2");
    // The fixture's controller member still points at the first scene's component, so the test
    // goes through Instance, which must have moved on to the new scene's.
    ASSERT_NE(TutorialController::Instance.Get(), nullptr);
    EXPECT_EQ(TutorialController::Instance->gameObject().Name(), "Tutorial2");
}

class HandHintWithoutContentTest : public GameCoreTest {
protected:
    HandHintWithoutContentTest() : GameCoreTest(Options()) {}
    // Static because it is called to build the base constructor's argument, before this class's
    // own part of the object exists.
    static eng::testing::HarnessOptions Options() {
        eng::testing::HarnessOptions o;
        o.assetsDir = EmptyAssetsDir();
        return o;
    }
};

TEST_F(HandHintWithoutContentTest, MissingTemplatesAreReportedAndNothingBreaks) {
    // Expected errors are registered ahead of the calls that log them; the hand's template is
    // already looked for while the scene starts.
    h.ExpectError("the hand template \"Game/Prefabs/handTutorial\" is missing");
    h.ExpectError("MoveHand needs the hand");
    h.ExpectError("the pointer template \"Game/Prefabs/HelperPrefab\" is missing");
    h.DefineScene(
        "Cafe",
        {{"objects", json::array({{{"name", "Tutorial"},
                                   {"components", json::array({{{"type", "TutorialController"}}})}}})}});
    h.Start("Cafe");
    h.Step();
    TutorialController::Instance->MoveHand({0, 0}, {1, 1});
    HelperController::Show(0, {}, 0, eng::Vector3::One(), {});
    h.StepSeconds(0.5f);
    EXPECT_EQ(HelperController::_instance()->helperInstance(), nullptr);
}

class HintPointerTest : public GameCoreTest {
protected:
    void SetUp() override {
        h.DefineScene("A", {{"objects", json::array({{{"name", "ObjA"}}})}});
        h.DefineScene("B", {{"objects", json::array({{{"name", "ObjB"}}})}});
        h.Start("A");
        h.Step();
    }
    // Looked up afresh on each call, because a scene load replaces the pointer object while the
    // helper stays.
    eng::GameObject* Pointer() { return HelperController::_instance()->helperInstance(); }
};

TEST_F(HintPointerTest, AShowWaitsItsDelayInUnscaledTimeThenPopsUpAndPulses) {
    bool shown = false;
    // With game time standing still, a delay counted in scaled time would not end, so the pointer
    // showing after 1.05 s proves that real time is used.
    h.engine().Time().SetTimeScale(0);
    HelperController::Show(1.0f, {2, 3, 0}, 42, {2, 2, 1}, eng::Quaternion::Euler({0, 0, 30}), std::nullopt,
                           [&] { shown = true; });
    EXPECT_EQ(HelperController::_instance()->gameObject().Name(), "HelperInstance");
    h.StepSeconds(0.9f);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(Pointer()->ActiveSelf());
    h.StepSeconds(0.15f);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Pointer()->ActiveSelf());
    auto* sprite = Pointer()->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(sprite->GetColor(), (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(sprite->SortingOrder(), 42);
    ASSERT_NE(sprite->GetSprite(), nullptr);
    EXPECT_EQ(sprite->GetSprite()->Name(), "HintPointer");
    EXPECT_EQ(Pointer()->transform().Position(), (eng::Vector3{2, 3, 0}));
    h.engine().Time().SetTimeScale(1);
    // At most about 0.05 s have passed since the pointer appeared, so it must still be under a
    // quarter of its final scale of 2.
    EXPECT_LT(Pointer()->transform().LocalScale().x, 0.5f) << "grows from zero";
    h.StepSeconds(0.32f);
    EXPECT_NEAR(Pointer()->transform().LocalScale().x, 2.0f, 0.05f);
    // Then it punches without end.
    float largest = 0;
    // The largest scale over 240 frames is kept because a single sample could fall between two
    // punches, when the pointer is back at its rest scale of 2.
    for (int i = 0; i < 240; ++i) {
        h.Step();
        largest = std::max(largest, Pointer()->transform().LocalScale().x);
    }
    EXPECT_GT(largest, 2.05f);
}

TEST_F(HintPointerTest, HideCancelsAPendingShowAndStopsThePulse) {
    HelperController::Show(0.5f, {}, 0, eng::Vector3::One(), {}, eng::Color{1, 0, 0, 1});
    HelperController::Hide();
    // Twice the 0.5 s delay, so a show that had survived Hide would have appeared by now.
    h.StepSeconds(1.0f);
    EXPECT_FALSE(Pointer()->ActiveSelf());
    HelperController::Show(0, {}, 0, eng::Vector3::One(), {});
    h.StepSeconds(1.5f);
    EXPECT_TRUE(Pointer()->ActiveSelf());
    HelperController::Hide();
    EXPECT_FALSE(Pointer()->ActiveSelf());
    // Taken right after Hide and compared exactly later, so even a small step of a tween still
    // running would be caught.
    const eng::Vector3 rest = Pointer()->transform().LocalScale();
    h.StepSeconds(0.5f);
    EXPECT_EQ(Pointer()->transform().LocalScale(), rest);
}

TEST_F(HintPointerTest, TheHelperOutlivesSceneLoadsWithAPointerPerSceneAndADuplicateGoes) {
    HelperController::Hide();
    HelperController* helper = HelperController::_instance();
    // Kept for its address alone: after the load it is compared with the new scene's pointer and
    // not read through.
    eng::GameObject* first = Pointer();
    h.DefineScene(
        "C",
        {{"objects",
          json::array({{{"name", "Dup"}, {"components", json::array({{{"type", "HelperController"}}})}}})}});
    h.LoadScene("C");
    EXPECT_EQ(HelperController::_instance(), helper);
    EXPECT_EQ(h.Find("Dup"), nullptr) << "a second helper destroys its object when created";
    ASSERT_NE(Pointer(), nullptr);
    EXPECT_NE(Pointer(), first);
    EXPECT_FALSE(Pointer()->ActiveSelf());
    EXPECT_EQ(Pointer()->GetScene(), h.engine().Scenes().ActiveScene());
}

}  // namespace
