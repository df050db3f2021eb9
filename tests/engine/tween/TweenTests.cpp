// The manager and the life of one tween: first update, timing, loops, callbacks, kills, pause, safe mode.
#include "TweenTestSupport.h"

#include <stdexcept>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using eng::Ease;
using eng::LoopType;
using eng::TimeMode;
using eng::Vector3;
namespace tween = eng::tween;

TEST_F(TweenTest, MoveUsesTheDefaultEaseAndEndsExactlyOnItsTarget) {
    auto t = tween::Move(ta(), {6, 0, 0}, 0.5f);
    StepQuarter();
    EXPECT_NEAR(ta().Position().x, 6 * 0.75f, 1e-4f);  // OutQuad at half time
    EXPECT_TRUE(t.IsPlaying());
    StepQuarter();
    // An exact comparison: the last update has to write the target value itself and not an
    // interpolated one.
    EXPECT_EQ(ta().Position().x, 6.0f);
    EXPECT_FALSE(t.IsActive());
    // Completion stays readable through the handle after the tween has gone inactive.
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, FirstUpdateIsTheSameFrameWhenMadeBeforeTheTweensPhaseAndTheNextWhenMadeDuringIt) {
    // Declared outside so that the callback can fill it and the test can ask about the tween
    // afterwards.
    eng::Tween second;
    tween::Move(ta(), {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
        // Made inside the walk: waits for the next frame.
        second = tween::Move(tb(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    });
    StepQuarter(4);
    // Reaching 1 in four quarter frames shows that the very first frame already counted; otherwise
    // the tween would stand at 0.75.
    EXPECT_EQ(ta().Position().x, 1.0f);
    EXPECT_EQ(tb().Position().x, 0.0f);
    EXPECT_TRUE(second.IsActive());
    StepQuarter();
    // One frame after its creation frame it has moved by one frame's worth and has nothing to
    // catch up.
    EXPECT_NEAR(tb().Position().x, 0.25f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationsCompleteAtTheNextUpdateNeverInsideTheCreatingCall) {
    // Completing inside the call would be too early for the OnComplete attached below, so even a
    // zero duration waits for an update.
    auto move = tween::Move(ta(), {3, 0, 0}, 0);
    auto call = tween::DelayedCall(0, {}, TimeMode::Scaled);
    // Callbacks attached after creation still run.
    move.OnComplete(Note("move"));
    call.OnComplete(Note("call"));
    EXPECT_EQ(ta().Position().x, 0.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(call.IsActive());
    Step();
    EXPECT_EQ(ta().Position().x, 3.0f);
    EXPECT_THAT(events, ElementsAre("move", "call"));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
    auto t = tween::Move(ta(), {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Note("start"));
    Step();
    ta().SetPosition({4, 0, 0});  // moved during the delay
    StepQuarter();                // 0.25 + 1/60: still waiting
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ta().Position().x, 4.0f);
    StepQuarter();  // passes the delay by 1/60 s
    EXPECT_THAT(events, ElementsAre("start"));
    // The frames add up to 0.25 + 0.25 + 1/60 s, which is 1/60 s past the delay. From the moved
    // start at 4 the remaining way is 6 units, so x is 4.1.
    EXPECT_NEAR(ta().Position().x, 4 + 6 / 60.0f, 1e-4f);
    // Elapsed time counts from the end of the delay.
    EXPECT_NEAR(t.Elapsed(), 1 / 60.0f, 1e-5f);
}

TEST_F(TweenTest, CallbackOrderWithinOneTweenAndStepCompleteOnTheLastLoop) {
    // Each frame lasts exactly one loop, so every frame ends a loop and the order inside a frame
    // can be read off the list.
    auto t = tween::Timer(0.25f)
                 .SetLoops(3)
                 .OnPlay(Note("play"))
                 .OnStart(Note("start"))
                 .OnUpdate(Note("update"))
                 .OnStepComplete(Note("step"))
                 .OnComplete(Note("complete"))
                 .OnKill(Note("kill"));
    StepQuarter(3);
    // For the first two loops the step comes before the frame's update. In the last frame the
    // update comes first, and step, complete and kill close the tween.
    EXPECT_THAT(events, ElementsAre("play", "start", "step", "update", "step", "update", "update", "step",
                                    "complete", "kill"));
    // The tween did three loops, but a dead handle answers with the neutral value.
    EXPECT_EQ(t.CompletedLoops(), 0);  // dead handle
}

// More callbacks than a tween holds in itself, and than one of its chunks holds: every one runs in the
// order added, and one added by a running callback waits for the next time its kind fires.
TEST_F(TweenTest, ManyCallbacksRunInTheOrderAddedAndOneAddedWhileRunningWaits) {
    auto t = tween::Timer(0.25f).SetLoops(2);
    for (int i = 0; i < 9; ++i) t.OnStepComplete(Note("s" + std::to_string(i)));
    // The handle is captured by value and the lambda is mutable, because OnStepComplete is called
    // on that copy.
    t.OnStepComplete([this, t]() mutable {
        // At both firings the list holds nine entries, since it is cleared in between, so a late
        // callback is added each time. The first of them runs with the second loop; the second
        // would wait for a third loop that does not come.
        if (events.size() < 12) t.OnStepComplete(Note("late"));
        events.push_back("adder");
    });
    std::vector<int> waypoints;
    auto path = tween::Path(ta(), {{1, 0, 0}, {2, 0, 0}}, 0.25f).SetEase(Ease::Linear);
    // The value holds both waypoint and callback: 13 is waypoint 1 in the callback added as number
    // 3. A sorted list therefore means that all six ran for one waypoint before the next was
    // reported.
    for (int i = 0; i < 6; ++i) path.OnWaypointChange([&waypoints, i](int w) { waypoints.push_back(10 * w + i); });
    StepQuarter();
    EXPECT_THAT(events, ElementsAre("s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "adder"));
    EXPECT_THAT(waypoints, ElementsAre(0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25));
    events.clear();
    StepQuarter();
    EXPECT_THAT(events, ElementsAre("s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "adder", "late"));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LeftoverTimeCarriesIntoTheNextLoop) {
    // The frame of 0.25 s holds two loops of 0.1 s and half of a third. Dropping the leftover at a
    // loop's end would lose time on each pass.
    tween::Move(ta(), {1, 0, 0}, 0.1f).SetLoops(3).SetEase(Ease::Linear).OnStepComplete(Note("step"));
    StepQuarter();
    EXPECT_EQ(events.size(), 2u);                         // two loops ended within the frame
    EXPECT_NEAR(ta().Position().x, 0.5f, 1e-4f);          // halfway through the third
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        // Positions after 1.5 s and after 2 s. Incremental starts its second loop where the first
        // ended, so it passes 1.5 on its way to 2, while Yoyo is back at 0.
        float afterOneAndAHalf, atEnd;
    } cases[] = {{LoopType::Restart, 0.5f, 1}, {LoopType::Yoyo, 0.5f, 0}, {LoopType::Incremental, 1.5f, 2}};
    for (const Case& c : cases) {
        // Each case leaves the transform at its own end value, and the tween reads its start from
        // there.
        a->transform().SetPosition({});
        auto t = tween::Move(ta(), {1, 0, 0}, 1).SetLoops(2, c.type).SetEase(Ease::Linear);
        StepQuarter(6);
        EXPECT_NEAR(ta().Position().x, c.afterOneAndAHalf, 1e-4f) << int(c.type);
        StepQuarter(2);
        EXPECT_NEAR(ta().Position().x, c.atEnd, 1e-4f) << int(c.type);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, RelativeAndFromAreResolvedAtStart) {
    ta().SetPosition({1, 1, 0});
    // Resolved at creation, the offset would lead to x = 3. Taken when the delay is over it starts
    // from 5 and ends at 7; delay and duration together fill the three quarter frames.
    tween::Move(ta(), {2, 0, 0}, 0.5f).SetRelative().SetDelay(0.25f);
    ta().SetPosition({5, 1, 0});  // before the start: the offset is taken from here
    StepQuarter(3);
    EXPECT_THAT(ta().Position(), Near({7, 1, 0}));

    tb().SetPosition({3, 0, 0});
    // From swaps the ends: the given value becomes the start, and the position at the start, 3,
    // becomes the target.
    tween::Move(tb(), {0, 0, 0}, 0.5f).From().SetEase(Ease::Linear);
    StepQuarter();
    EXPECT_THAT(tb().Position(), Near({1.5f, 0, 0}));  // from 0 towards where it was
    StepQuarter();
    EXPECT_THAT(tb().Position(), Near({3, 0, 0}));
}

TEST_F(TweenTest, KillFromItsOwnCallbackStopsTheRestOfThatUpdate) {
    eng::Tween t;
    // Assigned after the declaration so that the callback can refer to the handle; by the time it
    // runs, t is set.
    t = tween::Move(ta(), {1, 0, 0}, 0.5f)
            .OnUpdate([&] {
                events.push_back("update");
                t.Kill();
            })
            .OnUpdate(Note("second update"))
            .OnComplete(Note("complete"))
            .OnKill(Note("kill"));
    // Long enough for the 0.5 s tween to finish, so the missing completion comes from the kill and
    // not from a lack of time.
    StepQuarter(3);
    // The kill also cuts off the second OnUpdate of the same firing, while OnKill still runs.
    EXPECT_THAT(events, ElementsAre("update", "kill"));
    EXPECT_FALSE(t.IsActive());
    // Every call on the dead handle is harmless.
    t.Kill(true);
    t.Pause();
    t.Play();
    t.Restart();
    // Setters on a dead handle can still be chained; the callback is not kept and does not show up
    // after the next Step.
    t.SetLoops(3).OnComplete(Note("late"));
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Duration(), 0.0f);
    Step();
    EXPECT_THAT(events, ElementsAre("update", "kill"));
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndRunsOnCompleteOnce) {
    auto t = tween::Move(ta(), {4, 0, 0}, 1).SetLoops(2).OnStepComplete(Note("step")).OnComplete(Note("complete"));
    Step();
    t.Kill(true);
    EXPECT_THAT(ta().Position(), Near({4, 0, 0}));
    // The kill comes in the first loop, yet both loops report their step: completion runs the
    // callbacks that are still due and then OnComplete once.
    EXPECT_THAT(events, ElementsAre("step", "step", "complete"));
    EXPECT_TRUE(t.IsComplete());
    t.Complete();  // already gone
    EXPECT_EQ(events.size(), 3u);
}

// A hint's tween that completes itself from its own callbacks (a finger lifting while it is already
// ending) once walked itself to its end again and again until the stack ran out.
TEST_F(TweenTest, AKillFromItsOwnCallbacksWhileCompletingOrKilledIsIgnored) {
    // Selects the callback from which the tween is killed again. Together with the flag below that
    // makes eight combinations.
    enum class From { Update, StepComplete, Complete, Kill };
    for (const From from : {From::Update, From::StepComplete, From::Complete, From::Kill}) {
        for (const bool complete : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "from " << int(from) << ", complete " << complete);
            events.clear();
            ta().SetPosition({0, 0, 0});
            eng::Tween t;
            int calls = 0;
            // The Step before the tested kill also fires OnUpdate. Unarmed, the callback lets that
            // one pass, so the kill under test is the first.
            bool armed = false;
            auto again = [&] {
                // The counter ends a runaway recursion after 50 calls, so that a failure shows up
                // as a failed check and not as a stack overflow.
                if (!armed || ++calls > 50) return;  // 50: the re-entrance the kill must not start
                t.Kill(complete);
            };
            // The two notes are added before the re-entrant callback, so they are in the list by
            // the time it calls Kill.
            t = tween::Move(ta(), {2, 0, 0}, 1).SetLoops(2).OnComplete(Note("complete")).OnKill(Note("kill"));
            if (from == From::Update) t.OnUpdate(again);
            if (from == From::StepComplete) t.OnStepComplete(again);
            if (from == From::Complete) t.OnComplete(again);
            if (from == From::Kill) t.OnKill(again);
            Step();
            armed = true;
            t.Kill(true);
            // A few calls are normal, since a callback may fire more than once on the way to the
            // end: OnStepComplete does so for each of the two loops.
            EXPECT_LE(calls, 4);
            EXPECT_THAT(ta().Position(), Near({2, 0, 0}));
            // The same in all combinations: a plain Kill from inside a completion does not cancel
            // it, and neither form runs a callback twice.
            EXPECT_THAT(events, ElementsAre("complete", "kill"));
            EXPECT_FALSE(t.IsActive());
        }
    }
}

TEST_F(TweenTest, EndlessTweensKilledWithCompletionRunNoOnCompleteAndPunchesComeToRest) {
    ta().SetLocalScale({1, 1, 1});
    auto punch = tween::PunchScale(ta(), {0.2f, 0.2f, 0.2f}, 1, {.vibrato = 0}).SetLoops(-1).OnComplete(Note("punch"));
    auto move = tween::Move(tb(), {10, 0, 0}, 1).SetLoops(-1).SetEase(Ease::Linear).OnComplete(Note("move"))
                    .OnKill(Note("move killed"));
    // 1.25 s is a quarter into the second loop, where the punch is away from rest and the move is
    // at 10 * 0.25 = 2.5.
    StepQuarter(5);
    EXPECT_GT(ta().LocalScale().x, 1.05f);
    // An endless tween has no last loop to jump to. A punch goes back to its rest value, a move
    // stays where it is, and neither counts as complete; OnKill still fires.
    punch.Kill(true);
    move.Kill(true);
    EXPECT_THAT(ta().LocalScale(), Near({1, 1, 1}));  // back at rest
    EXPECT_THAT(tb().Position(), Near({2.5f, 0, 0}));  // stays where it was
    EXPECT_THAT(events, ElementsAre("move killed"));
    EXPECT_FALSE(punch.IsComplete());
}

TEST_F(TweenTest, StartingATweenFromACompletionCallbackAndFromKillWithCompletion) {
    // From the walk: the new tween first advances next frame (above). From game code outside the walk:
    // in this frame's Tweens phase.
    eng::Tween next;
    auto first = tween::Move(ta(), {1, 0, 0}, 1).OnComplete([&] {
        next = tween::Move(ta(), {0, 5, 0}, 0.5f).SetEase(Ease::Linear);
    });
    Step();
    // Runs the callback right here, outside the tween update, so the tween it creates takes part
    // in the next frame from the start.
    first.Kill(true);
    EXPECT_THAT(ta().Position(), Near({1, 0, 0}));
    StepQuarter();
    // Half of 0.5 s, from {1, 0, 0} where the first tween was put, towards {0, 5, 0}.
    EXPECT_THAT(ta().Position(), Near({0.5f, 2.5f, 0}));
    StepQuarter();
    EXPECT_FALSE(next.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    h.ExpectError("Tween OnUpdate: ");
    int updates = 0;
    tween::Move(ta(), {1, 0, 0}, 0.5f)
                 .OnUpdate([&] {
                     // Counted before the throw, so the 2 below shows that a failing callback is
                     // called again in the next frame and is not removed.
                     ++updates;
                     throw std::runtime_error("boom");
                 })
                 .OnUpdate(Note("after"))
                 .OnComplete(Note("complete"));
    StepQuarter(2);
    EXPECT_EQ(updates, 2);
    EXPECT_THAT(events, ElementsAre("after", "after", "complete"));
    // The message names the callback, the kind of exception, its text and the object, which is
    // what is needed to find the source.
    EXPECT_TRUE(h.log().Contains("Tween OnUpdate: RuntimeError - boom (object 'a'"))
        << h.log().Dump();
    EXPECT_EQ(ta().Position().x, 1.0f);
}

TEST_F(TweenTest, SafeModeKillsATweenWhoseTargetWasDestroyedWithoutCallbacks) {
    // Verbose is needed for the log line that is checked below.
    tweens().Configure({.safeMode = true, .verbose = true});
    auto t = tween::Move(ta(), {1, 0, 0}, 1).OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
    // A delayed call has no target of its own; the link is what ties its life to the object.
    auto linked = tween::DelayedCall(1, Note("linked call"), TimeMode::Scaled).SetLink(a);
    tween::DelayedCall(0.5f, Note("free call"), TimeMode::Scaled);
    StepQuarter();
    eng::Destroy(a);
    // The first frame has recorded an update. Cleared, the list shows what still runs after the
    // destruction, which includes neither the completion nor the kill callback of the move.
    events.clear();
    StepQuarter(4);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_THAT(events, ElementsAre("free call"));  // a delayed call without target or link lives on
    EXPECT_TRUE(h.log().Contains("target gone, killed (safe mode)"));
    // Completing a dead-target tween is quiet too.
    auto u = tween::Move(tb(), {1, 0, 0}, 1).OnComplete(Note("b complete"));
    eng::Destroy(b);
    // Even an explicit completion runs no OnComplete when the target is gone, because there is
    // nothing left to bring to its end value.
    u.Kill(true);
    EXPECT_THAT(events, ElementsAre("free call"));
}

TEST_F(TweenTest, TweensAreNotKilledAtASceneLoadButTweensOfItsObjectsDie) {
    h.DefineScene("Other", {{"objects", nlohmann::json::array()}});
    // Lasts longer than the 1.1 s stepped below, so it can only be inactive because its object
    // went with the old scene.
    auto onObject = tween::Move(ta(), {1, 0, 0}, 2);
    // Bound to the scene itself, without an object in between; it ends with that scene.
    auto sceneBound = tween::DelayedCall(2, Note("scene call"), TimeMode::Scaled)
                          .SetLink(*h.engine().Scenes().ActiveScene());
    tween::DelayedCall(1, Note("persistent call"), TimeMode::Unscaled);
    h.LoadScene("Other");
    h.StepSeconds(1.1f);
    EXPECT_FALSE(onObject.IsActive());
    EXPECT_FALSE(sceneBound.IsActive());
    EXPECT_THAT(events, ElementsAre("persistent call"));
}

TEST_F(TweenTest, PauseAllAtTimeScaleZeroThenPlayExactlyThoseItPaused) {
    auto scaled = tween::Move(ta(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    auto unscaled = tween::Move(tb(), {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(TimeMode::Unscaled);
    auto pausedBefore = tween::Timer(1).OnPause(Note("pause before"));
    // Paused before PauseAll, to show that a later Play of the returned list does not wake it.
    pausedBefore.Pause();
    h.engine().Time().SetTimeScale(0);
    StepQuarter();
    // Scale 0: only the unscaled tween moves.
    EXPECT_EQ(ta().Position().x, 0.0f);
    EXPECT_NEAR(tb().Position().x, 0.25f, 1e-5f);

    std::vector<eng::Tween> paused = tweens().PauseAll();
    // The result lists the tweens that this call has paused, in the order they were made. The
    // caller has to keep it to be able to undo exactly this pause.
    EXPECT_THAT(paused, ElementsAre(scaled, unscaled));
    EXPECT_EQ(tweens().PausedTweens().size(), 3u);  // the one paused before included
    StepQuarter(2);
    EXPECT_NEAR(tb().Position().x, 0.25f, 1e-5f);  // unscaled, but paused
    EXPECT_FALSE(unscaled.IsPlaying());

    h.engine().Time().SetTimeScale(1);
    tweens().Play(paused);
    StepQuarter();
    // The scaled tween stood still at time scale 0, so this is its first quarter, while the
    // unscaled one is in its second.
    EXPECT_NEAR(ta().Position().x, 0.25f, 1e-5f);
    EXPECT_NEAR(tb().Position().x, 0.5f, 1e-5f);
    EXPECT_TRUE(pausedBefore.IsPaused());
    // A single entry: PauseAll does not fire OnPause again for a tween that was already paused.
    EXPECT_THAT(events, ElementsAre("pause before"));
}

TEST_F(TweenTest, DelayedCallsFollowTheClockTheCallerStates) {
    h.engine().Time().SetTimeScale(0.5f);
    tween::DelayedCall(0.5f, Note("scaled"), TimeMode::Scaled);
    tween::DelayedCall(0.5f, Note("unscaled"), TimeMode::Unscaled);
    // Half a second of real time is just 0.25 s on the scaled clock, so the scaled call needs two
    // more frames.
    StepQuarter(2);
    EXPECT_THAT(events, ElementsAre("unscaled"));
    StepQuarter(2);
    EXPECT_THAT(events, ElementsAre("unscaled", "scaled"));
}

TEST_F(TweenTest, FilteredKillsMatchTargetObjectIdAndCount) {
    auto move = tween::Move(ta(), {1, 0, 0}, 1);
    auto scale = tween::Scale(ta(), 2, 1).OnComplete(Note("scale complete"));
    auto other = tween::Move(tb(), {1, 0, 0}, 1).SetId(7);
    auto named = tween::Timer(1).SetId("timer");
    // Its target is the object and not the transform, which makes it the case that tells
    // KillByTarget and KillByObject apart.
    auto valueOnA = tween::To(a, [] { return 0.0f; }, [](float) {}, 1.0f, 1);

    EXPECT_EQ(tweens().KillById("timer"), 1);
    EXPECT_FALSE(named.IsActive());
    // The flag completes the killed tweens, so the OnComplete of the scale runs. The move counts
    // as the second match.
    EXPECT_EQ(tweens().KillByTarget(&ta(), true), 2);  // the exact target: the transform
    EXPECT_THAT(events, ElementsAre("scale complete"));
    EXPECT_TRUE(valueOnA.IsActive());                  // targets the object itself
    EXPECT_EQ(tweens().KillByObject(a), 1);
    EXPECT_EQ(tweens().KillById(8), 0);
    EXPECT_EQ(tweens().KillById(7), 1);
    EXPECT_FALSE(other.IsActive() || move.IsActive() || scale.IsActive() || valueOnA.IsActive());
    tween::Timer(1);
    tween::Timer(1);
    // A count of 2 also confirms that nothing from above is still alive.
    EXPECT_EQ(tweens().KillAll(), 2);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, KillInSceneSparesThePersistentServicesTweens) {
    eng::Scene& scene = *h.engine().Scenes().ActiveScene();
    b->MarkPersistent();
    auto onSceneObject = tween::Move(ta(), {1, 0, 0}, 1);
    auto onPersistent = tween::Move(tb(), {1, 0, 0}, 1);
    // The three calls differ only in their link: to the scene, to an object in it, and to nothing.
    auto sceneBound = tween::DelayedCall(1, {}, TimeMode::Scaled).SetLink(scene);
    auto linkedToObject = tween::DelayedCall(1, {}, TimeMode::Scaled).SetLink(a);
    auto unbound = tween::DelayedCall(1, {}, TimeMode::Unscaled);
    // The move on a, the call linked to the scene and the call linked to a. The persistent object
    // is no longer part of the scene, and a call without target or link belongs to none.
    EXPECT_EQ(tweens().KillInScene(scene), 3);
    EXPECT_FALSE(onSceneObject.IsActive() || sceneBound.IsActive() || linkedToObject.IsActive());
    EXPECT_TRUE(onPersistent.IsActive() && unbound.IsActive());
}

TEST_F(TweenTest, PauseAndPlayByIdAndTarget) {
    auto byInt = tween::Timer(1).SetId(3);
    auto byText = tween::Timer(1).SetId("ui");
    auto byTarget = tween::Move(ta(), {1, 0, 0}, 1).OnPause(Note("paused")).OnPlay(Note("played"));
    EXPECT_EQ(tweens().PauseById(3), 1);
    EXPECT_EQ(tweens().PauseById("ui"), 1);
    EXPECT_EQ(tweens().PauseByTarget(&ta()), 1);
    // The counts are of tweens whose state changed, not of tweens that match.
    EXPECT_EQ(tweens().PauseByTarget(&ta()), 0);  // already paused
    EXPECT_TRUE(byInt.IsPaused() && byText.IsPaused() && byTarget.IsPaused());
    EXPECT_EQ(tweens().PlayById("ui"), 1);
    EXPECT_EQ(tweens().PlayByTarget(&ta()), 1);
    // Just the timer with id 3 is still paused at this point, the other two having been resumed
    // one by one.
    EXPECT_EQ(tweens().PlayAll(), 1);
    EXPECT_TRUE(byInt.IsPlaying() && byText.IsPlaying() && byTarget.IsPlaying());
    // OnPlay fires on a resume only after the first update (the first update fires it itself).
    EXPECT_THAT(events, ElementsAre("paused"));
    Step();
    EXPECT_THAT(events, ElementsAre("paused", "played"));
}

TEST_F(TweenTest, KillByObjectFindsTweensOnAChildsComponentsOnlyForThatObject) {
    // The second argument is the parent. Killing by object does not go down the hierarchy, so the
    // child's tween has to be killed through the child.
    auto child = eng::GameObject::Create("child", a);
    auto onChild = tween::Move(child->transform(), {1, 0, 0}, 1);
    EXPECT_EQ(tweens().KillByObject(a), 0);
    EXPECT_TRUE(onChild.IsActive());
    EXPECT_EQ(tweens().KillByObject(child), 1);
}

TEST_F(TweenTest, RestartGoesBackToTheStartValuesAndPlays) {
    auto t = tween::Move(ta(), {2, 0, 0}, 1).SetEase(Ease::Linear).OnStart(Note("start"));
    StepQuarter(2);
    t.Pause();
    t.Restart();
    // Checked before any further frame: Restart writes the start value at once and does not wait
    // for the next update. It also lifts the pause.
    EXPECT_THAT(ta().Position(), Near({0, 0, 0}));
    EXPECT_TRUE(t.IsPlaying());
    StepQuarter();
    EXPECT_THAT(ta().Position(), Near({0.5f, 0, 0}));
    // OnStart is not repeated by a restart.
    EXPECT_THAT(events, ElementsAre("start"));
}

TEST_F(TweenTest, EndlessLoopOfZeroLengthIsStoppedWithAnError) {
    h.ExpectError("an endless loop of zero length is stopped");
    // Such a loop uses up no time, so carrying the rest of a frame into the next loop would go on
    // forever. It is ended before a single step is reported.
    auto t = tween::Timer(0).SetLoops(-1).OnStepComplete(Note("step"));
    Step();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeedFromWhereTheTargetIsAtStart) {
    ta().SetPosition({1, 0, 0});
    // The 2 is a speed here. The distance is measured at the start, 5 - 1 = 4 units, and replaces
    // the duration with 2 s.
    auto t = tween::Move(ta(), {5, 0, 0}, 2).SetSpeedBased().SetEase(Ease::Linear);
    Step();
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);  // 4 units at 2 units a second
    EXPECT_NEAR(ta().Position().x, 1 + 2 / 60.0f, 1e-4f);
}

TEST_F(TweenTest, HandlesOfCompletedTweensStayReadableWhileManyOthersComeAndGo) {
    auto done = tween::Timer(0);
    Step();
    // Made after the first timer has ended, so they could take over whatever it left behind; its
    // handle must not report their state as its own.
    for (int i = 0; i < 50; ++i) tween::Timer(0);
    Step();
    EXPECT_TRUE(done.IsComplete());
    EXPECT_FALSE(done.IsActive());
}

TEST_F(TweenTest, CallbacksWithADestroyedTargetAreSkipped) {
    struct Listener : eng::Component {
        std::vector<std::string>* out = nullptr;
        void Done() { out->push_back("listener"); }
    };
    auto* l = b->AddComponent<Listener>();
    // The component lives outside the fixture, so it gets a pointer to the list of events.
    l->out = &events;
    // Bind ties the callback to the component, so it can be skipped once that is destroyed. The
    // timer has no target itself and completes normally, which the plain callback shows.
    tween::Timer(0.5f).OnComplete(eng::Bind(l, &Listener::Done)).OnComplete(Note("plain"));
    eng::Destroy(l);
    StepQuarter(2);
    EXPECT_THAT(events, ElementsAre("plain"));
}

}  // namespace
