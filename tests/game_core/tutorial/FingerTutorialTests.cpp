/*
 * Checks how a hint claims a finger from a shared pool, plays one gesture or a chain on it and
 * gives it back. A FingerTutorial claims its finger when it is built and keeps it hidden until
 * Play; stopping, running out or being destroyed frees it, while Hide normally keeps it claimed
 * and runs a ticker until Show. FingerManager holds the fingers for all tutorials, prepares one as
 * a scene loads and drops those that died with their scene. Time advances through the fixture's
 * step calls, so each expectation belongs to the seconds stepped before it.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTestSupport.h"
#include "game_core/tutorial/Tap.h"

using namespace Quillo_Tutorials;

TEST_F(FingerTest, LengthsAreReadFromTheFingersSkeletonData) {
    FingerManager::Init();
    EXPECT_FLOAT_EQ(FingerUtils::TAP_ANIM_LENGTH, 1.0f);
    EXPECT_FLOAT_EQ(FingerUtils::TAP_DOWN_ANIM_LENGTH, 0.3f);
    EXPECT_FLOAT_EQ(FingerUtils::TAP_UP_ANIM_LENGTH, 0.3f);
    // Every member but None is an animation of the finger.
    auto* finger = FingerManager::GetAvaliableFinger();
    ASSERT_NE(finger, nullptr);
    const auto data = finger->skeleton->Data();
    // The loop relies on None being the last member and on the values before it running from 0
    // without gaps. A new animation has to be added before None to be checked here.
    for (int i = 0; i < static_cast<int>(FingerAnimations::None); ++i)
        EXPECT_NE(data->Find(MemberName(static_cast<FingerAnimations>(i))), nullptr) << i;
}

TEST_F(FingerTest, OneTapPlaysOnceThenStopsAndFreesTheFinger) {
    // The flag chooses the animation: false plays Tap, true plays Tap_Scaling.
    auto tap = std::make_shared<Tap>(eng::Vector3{1, 2, 0}, false);
    FingerTutorial tutorial(tap);
    int completed = 0;
    tutorial.OnComplete([&] { ++completed; });
    Finger* finger = FingerOf(tutorial);
    ASSERT_NE(finger, nullptr);
    EXPECT_FALSE(finger->gameObject().ActiveSelf());  // built: held, hidden
    EXPECT_FALSE(finger->isAvaliable());
    tutorial.Play();
    EXPECT_TRUE(tutorial.IsPlaying());
    EXPECT_TRUE(finger->gameObject().ActiveSelf());
    EXPECT_EQ(finger->transform().Position(), (eng::Vector3{1, 2, 0}));
    EXPECT_EQ(Animation(tutorial), "Tap");
    // The tap lasts 1.0 s: at 0.9 s it must still play, and at 1.1 s it must have ended.
    h.StepSeconds(0.9f);
    EXPECT_TRUE(tutorial.IsPlaying());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(tutorial.IsPlaying());
    EXPECT_TRUE(finger->isAvaliable());
    EXPECT_FALSE(finger->gameObject().ActiveSelf());
    EXPECT_EQ(completed, 0);  // a one-gesture tutorial stops, it does not complete
}

// The fixture stretches Tap_Scaling to 1.7 s and leaves Tap at 1.0 s. In 5 s a count by Tap gives
// 5 steps, while a count by Tap_Scaling would give 2, so the expected 5 tells them apart.
TEST_F(FingerOddLengthsTest, EndlessTapGoesOnUntilHiddenAndScalingTapCountsByTapLength) {
    auto tap = std::make_shared<Tap>(eng::Vector3{}, true);
    int steps = 0;
    tap->SetLoops(-1).OnStepComplete([&] { ++steps; });
    FingerTutorial tutorial(tap);
    tutorial.Play();
    EXPECT_EQ(Animation(tutorial), "Tap_Scaling");
    // Near adds half a frame, so the fifth step is not missed through rounding right at the 5 s
    // mark.
    h.StepSeconds(Near(5.0f));
    EXPECT_TRUE(tutorial.IsPlaying());
    EXPECT_EQ(steps, 5);
    tutorial.Hide();
    EXPECT_FALSE(tutorial.IsPlaying());
    EXPECT_FALSE(FingerOf(tutorial)->gameObject().ActiveSelf());
    // A hidden hint still owns its finger, so no other tutorial can take it before Show.
    EXPECT_FALSE(FingerOf(tutorial)->isAvaliable());
    EXPECT_TRUE(tutorial.HiddenTicker().IsActive());
    h.StepSeconds(3.0f);
    EXPECT_EQ(steps, 5);  // the gesture's tween died with Hide
    tutorial.Show();
    EXPECT_TRUE(tutorial.IsPlaying());
    EXPECT_FALSE(tutorial.HiddenTicker().IsActive());
    EXPECT_TRUE(FingerOf(tutorial)->gameObject().ActiveSelf());
}

TEST_F(FingerTest, TapAfterSetParentFollowsTheMovingParent) {
    auto* parent = eng::GameObject::Create("Target");
    parent->transform().SetPosition({2, 0, 0});
    auto tap = std::make_shared<Tap>(eng::Vector3{5, 5, 0}, false);
    // The parent is set before any tutorial has given the tap a finger, which a Tap accepts. The
    // parent's position then replaces the tap's own (5, 5, 0).
    tap->SetLoops(-1).SetParent(&parent->transform());
    FingerTutorial tutorial(tap);
    tutorial.Play();
    h.Step();
    EXPECT_EQ(FingerOf(tutorial)->transform().Position(), (eng::Vector3{2, 0, 0}));
    parent->transform().SetPosition({-1, 3, 0});
    h.Step();
    EXPECT_EQ(FingerOf(tutorial)->transform().Position(), (eng::Vector3{-1, 3, 0}));
}

TEST_F(FingerTest, ChainPlaysInOrderForEachPassThenCompletes) {
    std::vector<int> played;
    std::vector<FingerTutorial::Primitive> chain;
    for (int i = 0; i < 3; ++i) {
        auto tap = std::make_shared<Tap>(eng::Vector3{static_cast<float>(i), 0, 0}, false);
        // The index is captured by value because each callback runs long after its loop turn has
        // ended; the list is shared by reference.
        tap->OnStart([&played, i] { played.push_back(i); });
        chain.push_back(tap);
    }
    FingerTutorial tutorial(chain);
    std::vector<int> completions;
    // A second OnComplete adds to the first and does not replace it. Both run once, after the last
    // pass, in the order they were added.
    tutorial.SetLoops(3).OnComplete([&] { completions.push_back(1); }).OnComplete([&] {
        completions.push_back(2);
    });
    tutorial.Play();
    // Three passes of three 1 s taps take about 9 s, or 540 frames at 60 a second, which fits
    // within the limit of 700.
    h.StepUntil([&] { return !tutorial.IsPlaying(); }, 700);
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(completions, (std::vector<int>{1, 2}));
    EXPECT_TRUE(FingerOf(tutorial)->isAvaliable());
    EXPECT_FALSE(FingerOf(tutorial)->gameObject().ActiveSelf());
}

// On a chain a negative count does not mean endless, unlike SetLoops(-1) on a single gesture. One
// pass of two taps takes about 2 s, so a second pass would have raised starts to 2 well within the
// 5 s stepped.
TEST_F(FingerTest, ChainLoopsBelowTwoGiveOnePass) {
    for (int loops : {0, -5, 1}) {
        int starts = 0;
        auto a = std::make_shared<Tap>(eng::Vector3{}, false);
        auto b = std::make_shared<Tap>(eng::Vector3{}, false);
        a->OnStart([&] { ++starts; });
        FingerTutorial tutorial({a, b});
        tutorial.SetLoops(loops).Play();
        h.StepSeconds(5);
        EXPECT_EQ(starts, 1) << loops;
        EXPECT_FALSE(tutorial.IsPlaying()) << loops;
    }
}

// A finite drag-and-drop completes when killed; hiding a chain on one once moved the chain on to the
// next gesture behind the hidden finger, so Show played the wrong one. (A hint of that gesture alone
// ends at Hide: see the gesture tests.)
TEST_F(FingerTest, HideAndShowOfAChainOnAFiniteDragAndDropStayOnThatGesture) {
    int drags = 0, taps = 0;
    auto drag = std::make_shared<DragNDrop>(eng::Vector3{0, 0, 0}, eng::Vector3{4, 0, 0}, 1.0f);
    auto tap = std::make_shared<Tap>(eng::Vector3{-3, 2, 0}, false);
    tap->OnStart([&] { ++taps; });
    FingerTutorial tutorial(std::vector<FingerTutorial::Primitive>{drag, tap});
    tutorial.Play();
    h.StepSeconds(0.5f);
    // The counter is attached after the first play has started, so it sees a start only if the
    // drag is begun again.
    drag->OnStart([&] { ++drags; });  // from here on
    tutorial.Hide();
    // The whole drag, with press and release, takes about 1.6 s, so 3 s is enough for the tap to
    // start if the chain were still moving.
    h.StepSeconds(3);
    EXPECT_EQ(taps + drags, 0) << "nothing plays behind the hidden finger";
    EXPECT_FALSE(tutorial.IsPlaying());
    EXPECT_FALSE(FingerOf(tutorial)->isAvaliable()) << "the finger stays held";
    EXPECT_TRUE(tutorial.HiddenTicker().IsActive());
    tutorial.Show();
    EXPECT_TRUE(tutorial.IsPlaying());
    h.Step();
    EXPECT_GE(drags, 1) << "the drag again";
    EXPECT_EQ(taps, 0);
    EXPECT_LT(FingerOf(tutorial)->transform().Position().x, 1) << "from its start";
    EXPECT_TRUE(h.StepUntil([&] { return taps == 1; }, 300)) << "and the chain goes on after it";
}

TEST_F(FingerTest, HiddenTutorialKeepsItsFingerAndAStoppedOneGivesItBack) {
    auto first = std::make_unique<FingerTutorial>(std::make_shared<Tap>(eng::Vector3{}, false));
    first->Play();
    first->Hide();
    FingerTutorial second(std::make_shared<Tap>(eng::Vector3{}, false));
    // The first hint is hidden but still holds its finger, so the second has to get another one.
    EXPECT_NE(FingerOf(*first), FingerOf(second));
    Finger* firstFinger = FingerOf(*first);
    first->Stop();
    EXPECT_FALSE(first->HiddenTicker().IsActive());
    FingerTutorial third(std::make_shared<Tap>(eng::Vector3{}, false));
    EXPECT_EQ(FingerOf(third), firstFinger);
    // Played again, the stopped tutorial does not share the finger that `third` now holds.
    first->Play();
    // Stop gave up the claim, so Play has to claim again. The old finger is held by third, and the
    // hint must end up with a different one.
    EXPECT_NE(FingerOf(*first), firstFinger);
    EXPECT_FALSE(FingerOf(*first)->isAvaliable());
}

TEST_F(FingerTest, DestroyedTutorialEndsItsTickerAndFreesItsFinger) {
    int updates = 0;
    Finger* finger = nullptr;
    eng::Tween ticker;
    {
        FingerTutorial tutorial(std::make_shared<Tap>(eng::Vector3{}, false));
        tutorial.OnUpdate([&] { ++updates; });
        tutorial.Play();
        tutorial.Hide();
        h.Step(3);
        EXPECT_GT(updates, 0);  // the hidden ticker runs the update callback
        finger = FingerOf(tutorial);
        // A copy of the tween handle is kept because the tutorial is destroyed at the end of this
        // block, and the handle must still be able to report that the tween ended.
        ticker = tutorial.HiddenTicker();
    }
    const int before = updates;
    h.Step(3);
    // An unchanged count shows that the callback is no longer called once the tutorial is gone.
    EXPECT_EQ(updates, before);
    EXPECT_FALSE(ticker.IsActive());
    EXPECT_TRUE(finger->isAvaliable());
}

TEST_F(FingerTest, SceneChangeDropsDeadFingersAndReusesSurvivors) {
    FingerTutorial a(std::make_shared<Tap>(eng::Vector3{}, false));
    FingerTutorial b(std::make_shared<Tap>(eng::Vector3{}, false));
    // This finger outlives the scene change, while the one held by a does not. Stopping b before
    // the load makes the survivor free for c to take.
    FingerOf(b)->gameObject().MarkPersistent();
    Finger* survivor = FingerOf(b);
    b.Stop();
    h.LoadScene("B");
    h.Step();
    // The tutorial does not keep a dangling pointer: once its finger has died, it reports null.
    EXPECT_EQ(FingerOf(a), nullptr);
    // Tolerated on a finger that died with its scene.
    a.Hide();
    a.Stop();
    FingerTutorial c(std::make_shared<Tap>(eng::Vector3{}, false));
    EXPECT_EQ(FingerOf(c), survivor);
    // The size is still 1: the dead finger was dropped, and no extra one was made while a free one
    // survived. The pool grows to 2 when d asks while c holds the only finger.
    EXPECT_EQ(FingerManager::Fingers().size(), 1u);
    FingerTutorial d(std::make_shared<Tap>(eng::Vector3{}, false));
    EXPECT_NE(FingerOf(d), nullptr);
    EXPECT_EQ(FingerManager::Fingers().size(), 2u);
}

// KillAll reaches the tutorials handed to FingerManager::Add. A tutorial that is merely built and
// played uses a pooled finger but is left running.
TEST_F(FingerTest, KillAllStopsOnlyRegisteredTutorials) {
    auto registered = std::make_shared<FingerTutorial>(std::make_shared<Tap>(eng::Vector3{}, false));
    FingerTutorial unregistered(std::make_shared<Tap>(eng::Vector3{}, false));
    FingerManager::Add(registered);
    registered->Play();
    unregistered.Play();
    FingerManager::KillAll();
    EXPECT_FALSE(registered->IsPlaying());
    EXPECT_TRUE(unregistered.IsPlaying());
}

// With no gesture the tutorial claims no finger, so each of the calls below has to cope with a
// null one. The error comes from the empty list itself.
TEST_F(FingerTest, EmptyChainIsLoggedAndDoesNothing) {
    h.ExpectError("a tutorial needs at least one gesture");
    FingerTutorial tutorial(std::vector<FingerTutorial::Primitive>{});
    tutorial.Play();
    tutorial.NextStep();
    tutorial.Show();
    tutorial.Stop();
    EXPECT_FALSE(tutorial.IsPlaying());
    EXPECT_EQ(FingerOf(tutorial), nullptr);
}

TEST_F(FingerTest, MissingSkeletonIsLoggedNotFatal) {
    FingerUtils::SetSkeletonAnimation(nullptr, "Tap", "", true);
    EXPECT_TRUE(h.log().ContainsExact("SetAnimation: Anim is null"));
    h.ExpectError(
        "Finger Manager Is Not Initialised. Call  \"FingerManager.Init()\" in the main thread once");
    // The fallback of 1.0 s equals the real length of Tap, so the number alone would not show that
    // the skeleton was missing; the expected error does.
    EXPECT_FLOAT_EQ(FingerUtils::GetAnimLength(nullptr, "Tap"), 1.0f);
}

TEST_F(FingerTest, SecondAnimationIsQueuedAndTheLoopFlagGoesToIt) {
    FingerTutorial tutorial(std::make_shared<Tap>(eng::Vector3{}, false));
    Finger* f = FingerOf(tutorial);
    f->SetAnimation(FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, true);
    EXPECT_EQ(f->skeleton->CurrentAnimation(), "Tap_Down");
    EXPECT_FALSE(f->skeleton->CurrentLoops());
    EXPECT_EQ(f->skeleton->QueuedCount(), 1u);
    // The finger stays inactive until it is shown. After that, 0.4 s goes past the end of the 0.3
    // s Tap_Down, and the queued idle animation becomes the current, looping one.
    f->Show();
    h.StepSeconds(0.4f);
    EXPECT_EQ(f->skeleton->CurrentAnimation(), "Tap_Down_Idle");
    EXPECT_TRUE(f->skeleton->CurrentLoops());
}

TEST_F(FingerTest, EachSceneGetsAFreeFingerAsItLoadsAndItsFirstHintTakesThatOne) {
    // The fixture's scene A has loaded: its finger was made then, hidden and free.
    ASSERT_EQ(FingerManager::Fingers().size(), 1u);
    // Held as a Ref and not as a raw pointer, because it is asked for IsAlive after scene A has
    // been unloaded.
    const eng::Ref<Finger> prepared = FingerManager::Fingers().front();
    ASSERT_TRUE(prepared.IsAlive());
    EXPECT_TRUE(prepared->isAvaliable());
    EXPECT_FALSE(prepared->gameObject().ActiveSelf());
    EXPECT_NE(prepared->skeleton->Data(), nullptr);
    EXPECT_FLOAT_EQ(FingerUtils::TAP_ANIM_LENGTH, 1.0f);
    {
        // The block ends this hint before the scene changes; inside it, the prepared finger is
        // taken and the pool does not grow.
        FingerTutorial first(std::make_shared<Tap>(eng::Vector3{}, false));
        EXPECT_EQ(FingerOf(first), prepared.Get());
        EXPECT_EQ(FingerManager::Fingers().size(), 1u);
    }
    // The next scene drops the finger that died with scene A and makes its own.
    h.LoadScene("B");
    h.Step();
    EXPECT_FALSE(prepared.IsAlive());
    ASSERT_EQ(FingerManager::Fingers().size(), 1u);
    Finger* next = FingerManager::Fingers().front().Get();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isAvaliable());
    FingerTutorial second(std::make_shared<Tap>(eng::Vector3{}, false));
    EXPECT_EQ(FingerOf(second), next);
}

TEST_F(FingerTest, ABrokenFingerTemplateIsReportedWhenTheSceneLoadsNotAtTheFirstHint) {
    struct Case {
        const char* what;
        std::string file;
        const char* error;
    };
    const Case cases[] = {
        {"a template without a finger", R"({"objects": [{"name": "FingerPrefab"}]})",
         "Finger template 'FingerTutorial/Prefabs/FingerPrefab' with a Finger is missing"},
        {"a file that is not JSON", "{\"objects\": [", "FingerPrefab is not valid JSON"},
    };
    const std::string path = "templates/" + std::string(FingerManager::kFingerTemplate);
    h.ExpectError("with a Finger is missing");
    h.ExpectError("Finger Manager Is Not Initialised");
    h.ExpectError("FingerPrefab is not valid JSON");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the broken file is put in place, then the loaded templates and the
        // manager's state are cleared, so that the next scene load has to read the template again.
        h.engine().Assets().Override(path, c.file);
        h.engine().Templates().Clear();
        FingerManager::ResetForNewRun();
        // Cleared for each case, so that an error logged by the previous case cannot satisfy the
        // check below.
        h.log().Clear();
        h.LoadScene("B");
        EXPECT_TRUE(h.log().Contains(c.error));
        EXPECT_TRUE(FingerManager::Fingers().empty());
    }
}

// A piece keeps its gestures and shows them in turn, the tap's completion showing the drag (so the
// tap's hint is let go inside its own gesture's callbacks). Only the hint shown acts on a gesture's
// completion; a gesture handed from one hint to the next keeps one step of theirs on its list.
TEST_F(FingerTest, KeptGesturesShownInTurnActOnlyForTheHintShown) {
    auto tap = std::make_shared<Tap>(eng::Vector3{1, 0, 0}, false);
    auto drag = std::make_shared<DragNDrop>(eng::Vector3{0, 0, 0}, eng::Vector3{4, 0, 0}, 1.0f);
    int taps = 0, drags = 0;
    FingerHints hints;
    tap->OnStart([&] { ++taps; });
    // The callback refers to hints, so the holder must stay alive for as long as the tap can
    // complete.
    tap->OnComplete([&] { hints.Show(drag); });
    drag->OnStart([&] { ++drags; });
    for (int round = 1; round <= 3; ++round) {
        hints.Show(tap);
        ASSERT_TRUE(hints);
        EXPECT_EQ(hints->FirstPrimitive(), tap) << round;
        // Waits for the 1 s tap to complete and hand over to the drag; the limit of 300 frames is
        // about 5 s.
        h.StepUntil([&] { return hints->FirstPrimitive() == drag; }, 300);
        h.Step(2);
        EXPECT_EQ(taps, round);
        EXPECT_GE(drags, round);
        EXPECT_TRUE(hints->IsPlaying()) << round;
        EXPECT_FALSE(FingerOf(*hints.get())->isAvaliable()) << round;
        // The game's own step and one of the hints'.
        EXPECT_EQ(tap->onCompleteCallbacks.size(), 2u) << round;
        EXPECT_LE(drag->onCompleteCallbacks.size(), 1u) << round;
    }
    // The drag's hint is the one shown: the old tap hints are gone, and nothing of theirs stops it.
    Finger* finger = FingerOf(*hints.get());
    tap->Complete();
    EXPECT_EQ(hints->FirstPrimitive(), drag);
    EXPECT_EQ(FingerOf(*hints.get()), finger);
    // Letting go of the holder ends the hint shown, which returns its finger to the pool.
    hints.reset();
    EXPECT_FALSE(hints);
    EXPECT_TRUE(finger->isAvaliable());
}
