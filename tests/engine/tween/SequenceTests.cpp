// Sequences: layout, when children read their start values, callback order, leftovers, loops, locking.
#include "TweenTestSupport.h"

namespace {

using ::testing::ElementsAre;
using eng::Ease;
using eng::LoopType;
using eng::TimeMode;
using eng::Vector3;
namespace tween = eng::tween;

TEST_F(TweenTest, ChildReadsItsStartValueWhenTheSequenceReachesIt) {
    // Scale to 74, then to 67: the second step starts from 74, not from the value at creation.
    ta().SetLocalScale({0, 0, 0});
    auto seq = tween::NewSequence();
    seq.Append(tween::Scale(ta(), 74, 0.2f).SetEase(Ease::Linear))
        .Append(tween::Scale(ta(), 67, 0.1f).SetEase(Ease::Linear));
    // 0.25 s uses up the 0.2 s step and leaves 0.05 s, half of the second one: 74 - 3.5 = 70.5. A
    // start value read at creation would be 0 and give 33.5 instead.
    h.Step(1, 0.25f);
    EXPECT_NEAR(ta().LocalScale().x, 74 - 7 * 0.5f, 1e-3f);
    h.Step(1, 0.25f);
    EXPECT_NEAR(ta().LocalScale().x, 67, 1e-4f);
    EXPECT_FALSE(seq.IsActive());
}

// The frame length is chosen so that the first step ends A and runs 0.15 s into B. A must be
// finished, with its OnComplete run, before B starts, so that B can build on what A's callbacks
// did.
TEST_F(TweenTest, CallbackOrderAgainstTheNextChildInTheSameFrame) {
    auto seq = tween::NewSequence();
    seq.Append(tween::Timer(0.1f).OnStart(Note("A start")).OnUpdate(Note("A update")).OnComplete(Note("A complete")))
        .Append(tween::Timer(0.2f).OnStart(Note("B start")).OnUpdate(Note("B update")).OnComplete(Note("B complete")))
        .OnStart(Note("seq start"))
        .OnUpdate(Note("seq update"))
        .OnStepComplete(Note("seq step"))
        .OnComplete(Note("seq complete"));
    StepQuarter();
    // The sequence reports its own update once per frame and after its children, however many of
    // them ran in that frame.
    EXPECT_THAT(events, ElementsAre("seq start", "A start", "A update", "A complete", "B start", "B update",
                                    "seq update"));
    events.clear();
    // B has 0.05 s left here. Both B and the sequence end in this frame, and each sends its last
    // update before its completion callbacks, the child ahead of the sequence.
    StepQuarter();
    EXPECT_THAT(events, ElementsAre("B update", "B complete", "seq update", "seq step", "seq complete"));
}

TEST_F(TweenTest, ZeroLengthChildrenAfterALongFrameAllRunInOrder) {
    auto seq = tween::NewSequence();
    seq.AppendCallback(Note("first"))
        .Append(tween::Move(ta(), {1, 0, 0}, 0.1f).OnComplete(Note("move")))
        .Append(tween::Move(ta(), {1, 2, 0}, 0).OnStart(Note("jump start")).OnComplete(Note("jump")))
        .AppendCallback(Note("after jump"))
        .Append(tween::DelayedCall(0, Note("zero call"), TimeMode::Scaled))
        .AppendInterval(0.05f)
        .AppendCallback(Note("after interval"))
        .Append(tween::Timer(0).OnComplete(Note("last")))
        .OnComplete(Note("done"));
    // Only the move (0.1 s) and the interval (0.05 s) take time; callbacks, the jump, the zero
    // call and the last timer add nothing. One frame of 0.25 s therefore passes over the whole
    // sequence.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.15f);
    StepQuarter();
    // Children without length share a start time with their neighbours, so time alone cannot sort
    // them; they have to run in the order they were added.
    EXPECT_THAT(events, ElementsAre("first", "move", "jump start", "jump", "after jump", "zero call",
                                    "after interval", "last", "done"));
    EXPECT_THAT(ta().Position(), Near({1, 2, 0}));
}

TEST_F(TweenTest, LeftoverOfAFrameCarriesIntoTheNextChild) {
    auto seq = tween::NewSequence();
    seq.Append(tween::Move(ta(), {1, 0, 0}, 0.1f).SetEase(Ease::Linear))
        .Append(tween::Move(ta(), {1, 2, 0}, 0.2f).SetEase(Ease::Linear));
    StepQuarter();
    // 0.25 s less the first 0.1 s leaves 0.15 s of 0.2 s, or three quarters of the way to y = 2.
    EXPECT_THAT(ta().Position(), Near({1, 1.5f, 0}));
}

TEST_F(TweenTest, JoinInsertAndNestedDelayedCalls) {
    // Four things side by side in a 4 s sequence, among them delayed calls ending at 0.5 s and 4 s.
    auto seq = tween::NewSequence();
    // Join places a child at the start time of the appended move, here 0, while Insert takes an
    // absolute time. The sequence is as long as its latest end: the move and the second delayed
    // call both end at 4 s and the inserted timer at 3 s.
    seq.Append(tween::Move(ta(), {4, 0, 0}, 4).SetEase(Ease::Linear))
        .Join(tween::Scale(tb(), 2, 1).SetEase(Ease::Linear))
        .Join(tween::DelayedCall(0.5f, Note("half second"), TimeMode::Unscaled))
        .Join(tween::DelayedCall(4, Note("four seconds"), TimeMode::Scaled))
        .Insert(2, tween::Timer(1).OnStart(Note("inserted")))
        .InsertCallback(3, Note("at three"))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 4.0f);
    StepQuarter(2);
    EXPECT_THAT(events, ElementsAre("half second"));
    EXPECT_NEAR(tb().LocalScale().x, 1.5f, 1e-4f);
    // Brings the total to 4 s, where a child and the sequence end together; the child's callback
    // comes before the sequence's OnComplete.
    StepQuarter(14);
    EXPECT_THAT(events, ElementsAre("half second", "inserted", "at three", "four seconds", "done"));
    EXPECT_THAT(ta().Position(), Near({4, 0, 0}));
}

TEST_F(TweenTest, TheSequenceClockGovernsItsChildren) {
    // An unscaled child in a scaled sequence stops with the sequence at time scale 0.
    auto seq = tween::NewSequence();
    seq.Append(tween::Move(ta(), {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(TimeMode::Unscaled));
    h.engine().Time().SetTimeScale(0);
    StepQuarter(2);
    // On its own unscaled clock the child would be at 0.5 after these two frames.
    EXPECT_EQ(ta().Position().x, 0.0f);
    h.engine().Time().SetTimeScale(1);
    StepQuarter();
    EXPECT_NEAR(ta().Position().x, 0.25f, 1e-5f);
}

TEST_F(TweenTest, AStartedSequenceCannotChangeAndChildrenCannotBeControlledAlone) {
    h.ExpectError("Sequence: cannot change a sequence that has started");
    auto child = tween::Move(ta(), {1, 0, 0}, 1);
    auto seq = tween::NewSequence();
    seq.Append(child);
    EXPECT_TRUE(child.IsInSequence());
    // The first update is what locks the sequence; the Append above is still accepted.
    Step();
    auto late = tween::Move(tb(), {1, 0, 0}, 1);
    // Each of the three changes is dropped without touching what was there: the loop count stays
    // 1, the duration stays 1 s, and the rejected tween keeps running outside the sequence.
    seq.Append(late).AppendCallback(Note("late callback")).SetLoops(3);
    EXPECT_FALSE(late.IsInSequence());
    EXPECT_TRUE(late.IsActive());  // still a tween of its own
    EXPECT_EQ(seq.Loops(), 1);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    // Kill and Pause through a child's own handle do nothing while a sequence owns it; the handle
    // can still be asked for its state.
    child.Kill();
    child.Pause();
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    seq.Pause();
    // IsPlaying of a child follows its sequence, although Pause was called on the sequence alone.
    EXPECT_FALSE(child.IsPlaying());
    seq.Kill();
    EXPECT_FALSE(child.IsActive());  // dies with its sequence
}

TEST_F(TweenTest, RefusedAdditions) {
    h.ExpectError("Sequence: the tween to add has already started playing");
    h.ExpectError("Sequence: the tween to add is already inside a sequence");
    h.ExpectError("Sequence: an endless tween cannot play inside a sequence; it runs once");
    auto running = tween::Timer(1);
    Step();
    auto s1 = tween::NewSequence();
    // Refused because the Step above has already started the timer; its elapsed time would not fit
    // the layout of a sequence.
    s1.Append(running);
    auto t = tween::Timer(1);
    s1.Append(t);
    auto s2 = tween::NewSequence();
    // A tween belongs to one sequence at most, so t stays in s1.
    s2.Append(t);
    // Adding a sequence to itself must leave it unchanged; the 0.5 s checked below come from the
    // last Append alone.
    s2.Append(s2);
    auto endless = tween::Timer(0.5f).SetLoops(-1);
    // Reported as an error but still added, with its loop count cut to 1. That keeps the duration
    // finite: one run of 0.5 s.
    s2.Append(endless);
    EXPECT_FLOAT_EQ(s1.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(s2.Duration(), 0.5f);
    EXPECT_EQ(endless.Loops(), 1);
}

TEST_F(TweenTest, SequenceLoopsRestartRewindsChildrenAndYoyoPlaysThemBack) {
    auto restart = tween::NewSequence();
    restart.Append(tween::Move(ta(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a done")))
        .AppendCallback(Note("a callback"))
        .Append(tween::Move(ta(), {1, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart)
        .OnStepComplete(Note("a step"));
    auto yoyo = tween::NewSequence();
    yoyo.Append(tween::Move(tb(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(tween::Move(tb(), {1, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    StepQuarter(5);  // 1.25 s: a quarter into the second loop
    // y is back at 0, so the rewind has undone the second child as well as the first; x is halfway
    // through the first child again.
    EXPECT_THAT(ta().Position(), Near({0.5f, 0, 0}));
    // Played backwards, the sequence stands at 0.75 s of its 1 s, which is the middle of its
    // second child.
    EXPECT_THAT(tb().Position(), Near({1, 0.5f, 0}));
    EXPECT_THAT(events, ElementsAre("a done", "a callback", "a step"));
    StepQuarter(3);
    EXPECT_THAT(ta().Position(), Near({1, 1, 0}));
    EXPECT_THAT(tb().Position(), Near({0, 0, 0}));
    // Callbacks inside the sequence fire again in each Restart loop, in the same order and before
    // the loop's OnStepComplete.
    EXPECT_THAT(events, ElementsAre("a done", "a callback", "a step", "a done", "a callback", "a step"));
}

TEST_F(TweenTest, NestedSequencesAndKillWithCompletionOfASequence) {
    auto inner = tween::NewSequence();
    inner.Append(tween::Move(ta(), {1, 0, 0}, 1)).AppendCallback(Note("inner callback"));
    auto outer = tween::NewSequence();
    outer.Append(inner).Append(tween::Move(ta(), {1, 3, 0}, 1).OnComplete(Note("last move")))
        .OnComplete(Note("outer done"));
    // A nested sequence counts with its full length: 1 s from inner plus 1 s for the second move.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    Step();
    // Only one frame has been played. Completing must walk the remaining children in order and not
    // just jump to the end, since the callbacks of both levels are still due and the second move
    // starts where the first ends.
    outer.Kill(true);
    EXPECT_THAT(ta().Position(), Near({1, 3, 0}));
    EXPECT_THAT(events, ElementsAre("inner callback", "last move", "outer done"));
}

TEST_F(TweenTest, KillingASequenceFromAChildCallbackStopsIt) {
    eng::Sequence seq = tween::NewSequence();
    seq.Append(tween::Timer(0.1f).OnComplete([&] {
           events.push_back("first");
           // The kill happens while the sequence is being walked. The frame of 0.25 s would reach
           // the rest of the 0.2 s sequence too, so an empty remainder shows that the walk stops
           // at once.
           seq.Kill();
       }))
        .AppendCallback(Note("never"))
        .Append(tween::Timer(0.1f).OnStart(Note("never start")));
    StepQuarter();
    EXPECT_THAT(events, ElementsAre("first"));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ASequenceStepWhoseTargetDiedIsSkippedQuietly) {
    auto seq = tween::NewSequence();
    seq.Append(tween::Move(ta(), {1, 0, 0}, 0.2f))
        .Append(tween::Move(tb(), {1, 0, 0}, 0.2f).OnComplete(Note("b")))
        .OnComplete(Note("done"));
    // The target goes before the sequence starts. Its step is dropped together with its
    // OnComplete, while the other step and the sequence's own completion go on.
    eng::Destroy(b);
    StepQuarter(2);
    EXPECT_THAT(events, ElementsAre("done"));
    EXPECT_THAT(ta().Position(), Near({1, 0, 0}));
}

}  // namespace
