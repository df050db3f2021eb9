// Streams and sequences: the pool on the group's holder, single clips with their completion watch,
// sequences with pauses and repeats, stops and fades, the solo rule and stopping by name.
#include "audio/library/AudioControllerBase.h"
#include "engine/scene/GameObject.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "support/HeapCount.h"
#include "tests/audio/AudioTest.h"

using namespace Quillo;
using Quillo::Audio::AudioControllerBase;
using Quillo::Audio::PlayingSound;

namespace {

using StreamsTest = AudioTest;

// Makes a callback that writes a word into the journal. The journal is held by reference and must
// outlive the sound; the word is copied into the callback.
eng::Delegate<> Note(std::vector<std::string>& journal, std::string what) {
    return eng::Delegate<>([&journal, what] { journal.push_back(what); });
}

TEST_F(StreamsTest, OverlappingEffectsTakeTwoPooledSourcesAndALaterOneReusesTheFirst) {
    Clip("a", 0.5f);
    auto first = AudioController::PlaySound("a", StreamGroup::FX, 1, false);
    auto second = AudioController::PlaySound("a", StreamGroup::FX, 1, false);
    eng::GameObject* holder = h.Find("[FX] AudioSources");
    ASSERT_NE(holder, nullptr);
    // The same clip twice in a group without the solo rule plays on two sources, both components
    // of the one holder object.
    ASSERT_NE(SourceOf(first), SourceOf(second));
    EXPECT_EQ(&SourceOf(first)->gameObject(), holder);
    EXPECT_EQ(&SourceOf(second)->gameObject(), holder);
    // Kept as a pointer because the handle empties when the sound ends, and SourceOf would then
    // give null.
    eng::AudioSource* firstSource = SourceOf(first);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(first->Bound()) << "the handle empties when its stream stops";
    EXPECT_FALSE(second->Bound());
    auto third = AudioController::PlaySound("a", StreamGroup::FX, 1, false);
    // Both sources are free by now, and the search takes the first one again, so the pool stays at
    // two.
    EXPECT_EQ(SourceOf(third), firstSource);
    EXPECT_EQ(Group(StreamGroup::FX).elements().size(), 2u) << "the pool never shrinks nor grows needlessly";
    // The old handle no longer reaches the reused stream.
    first->Stop();
    EXPECT_TRUE(third->IsPlaying());
}

// Pauses of 0.5 s before A, 1 s before B and 2 s after it. The test follows the start of each
// clip, the length reported and the order of the closing callbacks.
TEST_F(StreamsTest, ASequenceWaitsItsPausesPlaysEachClipToItsEndAndStopsBeforeItCompletes) {
    Clip("A", 0.5f);
    Clip("B", 0.25f);
    std::vector<std::string> journal;
    const double start = Now();
    auto handle = AudioControllerBase::Play(std::vector<std::string>{"||0.5", "A", "||1", "B", "||2"})
                      .OnStop(Note(journal, "stop"))
                      .OnComplete(Note(journal, "complete"))
                      .Start();
    ASSERT_TRUE(handle->IsSequence());
    const float full = handle->TimeLeft();
    // The pause behind the last clip is waited (below) but is no part of the length.
    EXPECT_NEAR(full, 0.1f + 0.5f + 0.5f + 1.0f + 0.25f + 2 * h.delta(), 1e-4f);
    // 4 s lies between the end of B at about 2.25 s and the end of the last pause at about 4.25 s,
    // so both clips have played and the sequence still runs.
    h.StepSeconds(4.0f);
    EXPECT_EQ(handle->TimeLeft(), full) << "a sequence reports its full length throughout";
    const auto a = PlayTimes("A"), b = PlayTimes("B");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Pauses and ends are seen at frame steps: each lands within a frame or two of the exact time.
    EXPECT_NEAR(a[0] - start, 0.5, 2.5 * h.delta());
    EXPECT_NEAR(b[0] - a[0], 0.5 + 1.0, 2.5 * h.delta());
    EXPECT_TRUE(journal.empty()) << "the pause behind the last clip is still running";
    ASSERT_TRUE(h.StepUntil([&] { return !journal.empty(); }));
    EXPECT_EQ(journal, (std::vector<std::string>{"stop", "complete"}));
    // Measured from the start of B: its 0.25 s and the 2 s pause behind it. Several frame-wide
    // delays add up here, hence the wider tolerance.
    EXPECT_NEAR(Now() - b[0], 0.25 + 2.0, 3.5 * h.delta());
    EXPECT_FALSE(handle->Bound());
}

TEST_F(StreamsTest, RepeatsPlayTheListAgainAndEndlessLoopsNeverComplete) {
    Clip("A", 0.2f);
    Clip("B", 0.2f);
    int completed = 0;
    // Loops(3) is three passes in all, not three on top of the first. They take 6 * 0.2 = 1.2 s,
    // well within the 3 s stepped.
    auto thrice = AudioControllerBase::Play(std::vector<std::string>{"A", "B"})
                      .Loops(3)
                      .OnComplete(eng::Delegate<>([&] { ++completed; }))
                      .Start();
    EXPECT_EQ(thrice->Loops(), 3);
    h.StepSeconds(3.0f);
    EXPECT_EQ(PlayTimes("A").size(), 3u);
    EXPECT_EQ(PlayTimes("B").size(), 3u);
    // Completion is reported once for the whole request, not after each pass.
    EXPECT_EQ(completed, 1);
    auto endless = AudioControllerBase::Play(std::vector<std::string>{"A", "B"})
                       .Loops(-1)
                       .OnComplete(eng::Delegate<>([&] { ++completed; }))
                       .Start();
    EXPECT_TRUE(endless->Loop());
    h.StepSeconds(4.0f);
    // The log still holds the three passes from above, so at least seven must be new. In 4 s there
    // is room for nearly ten passes of 0.4 s, which leaves slack for the frames lost between
    // clips.
    EXPECT_GE(PlayTimes("A").size(), 10u);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(endless->IsPlaying());
}

TEST_F(StreamsTest, ASequenceGoingFromClipToClipAllocatesNothing) {
    if (!heapcount::kPoolsReuse) GTEST_SKIP() << "the address-sanitizer build reuses no pool blocks";
    Clip("A", 0.2f);
    Clip("B", 0.2f);
    auto endless = AudioControllerBase::Play(std::vector<std::string>{"A", "||0.1", "B"}).Loops(-1).Start();
    // A pass takes about 0.5 s, so this second fills the pools and lists that a first pass needs.
    // Only the steady running after it is counted.
    h.StepSeconds(1.0f);
    Headless().ClearCalls();  // the call log keeps its room for the next second's calls
    // Covers the whole frame step and not just the audio code: anything allocating in a frame
    // would fail here.
    EXPECT_EQ(heapcount::During([&] { h.StepSeconds(1.0f); }), 0u);
    EXPECT_GE(PlayTimes("A").size(), 2u);  // two passes in that second
    EXPECT_TRUE(endless->IsPlaying());
}

// Follows a fade-out on a single clip, on a looping one, and on one cut short, whose source is
// then taken by another sound.
TEST_F(StreamsTest, AFadingStopLastsNoLongerThanTheClipAndAChangeOfSceneCutsItForGood) {
    Clip("short", 1.0f);
    Clip("loop", 1.0f);
    auto single = AudioController::PlaySound("short", StreamGroup::FX, 1, false);
    auto looping = AudioController::PlaySound("loop", StreamGroup::FX, 1, true);
    h.StepSeconds(0.5f);
    const double start = Now();
    // The clip has 0.5 s left, so the 2 s asked for are cut to that. A looping sound has no end to
    // respect and keeps the full 2 s.
    single->Stop(2);
    looping->Stop(2);
    h.StepSeconds(0.25f);
    // After 0.25 s the short fade is at 1 - 0.25 / 0.5 = 0.5 and the long one at 1 - 0.25 / 2 =
    // 0.875.
    EXPECT_NEAR(single->Volume(), 0.5f, 0.05f) << "over the 0.5 s left";
    EXPECT_NEAR(looping->Volume(), 0.875f, 0.05f) << "over the full 2 s";
    ASSERT_TRUE(h.StepUntil([&] { return !single->Bound(); }));
    EXPECT_NEAR(Now() - start, 0.5, 3 * h.delta());
    // The fade needs 120 frames from its start, so the limit is given as 200.
    ASSERT_TRUE(h.StepUntil([&] { return !looping->Bound(); }, 200));
    EXPECT_NEAR(Now() - start, 2.0, 3 * h.delta());

    // During a fade-out a change of scene stops the sound at once; the fade never touches the stream again.
    auto fading = AudioController::PlaySound("loop", StreamGroup::FX, 1, true);
    // Taken while the handle is still bound, to show later that the same source is used again.
    eng::AudioSource* source = SourceOf(fading);
    fading->Stop(2);
    h.Step(10);
    SceneManagement::SceneLoaderBase::ScreenObscured();
    EXPECT_FALSE(fading->Bound());
    auto reused = AudioController::PlaySound("loop", StreamGroup::FX, 0.7f, true);
    EXPECT_EQ(SourceOf(reused), source);
    // 40 of the fade's 120 frames have passed by then. A fade still running would have pulled the
    // new sound's volume below 0.7.
    h.Step(30);
    EXPECT_FLOAT_EQ(reused->Volume(), 0.7f);
    EXPECT_TRUE(reused->IsPlaying());
}

// MUSIC is the solo group here: a new clip stops what plays in it, with two exceptions, the same
// clip again and a sound with an OnComplete callback.
TEST_F(StreamsTest, ASoloGroupStopsItsOtherSoundsButNotOnesWithCompletionCallbacks) {
    Clip("song 1", 30);
    Clip("song 2", 30);
    Clip("jingle", 30);
    auto first = AudioControllerBase::PlayMusic("song 1", 0.5f, true);
    eng::AudioSource* source = SourceOf(first);
    // The same clip again takes the playing sound over: no restart, the new volume and looping.
    h.Step(30);
    auto again = AudioControllerBase::PlayMusic("song 1", 0.9f, false);
    EXPECT_TRUE(PlayingSound::Same(again, first));
    EXPECT_TRUE(again->Equals(first.get()));
    // 30 frames are 0.5 s, and the position has kept them, so the clip was not started over.
    EXPECT_NEAR(again->Time(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(again->Volume(), 0.9f);
    EXPECT_FALSE(again->Loop());
    // Another clip stops it and plays on the same pooled source.
    auto second = AudioControllerBase::PlayMusic("song 2", 1, true);
    EXPECT_FALSE(first->Bound());
    // The old sound is stopped before a source is looked for, so the new one finds the same source
    // free.
    EXPECT_EQ(SourceOf(second), source);
    // A sound someone waits for survives the rule and is reported.
    auto awaited = AudioControllerBase::Play(std::vector<std::string>{"jingle"})
                       .LikeMusic()
                       .OnComplete(eng::Delegate<>([] {}))
                       .Start();
    EXPECT_FALSE(second->Bound());
    h.ExpectError(
        "[MUSIC] Sound jingle cannot be stopped due to SOLO playback, as it has listeners for OnComplete.");
    auto third = AudioControllerBase::PlayMusic("song 1", 1, true);
    // Both now play in the solo group: the waiting sound is kept and the new one is not refused.
    EXPECT_TRUE(awaited->IsPlaying());
    EXPECT_TRUE(third->IsPlaying());
    EXPECT_EQ(h.log().Count("cannot be stopped due to SOLO playback"), 1u);
}

TEST_F(StreamsTest, StopByNameIgnoresCaseSearchesWholeSequencesAndCounts) {
    Clip("A", 5);
    Clip("B", 5);
    Clip("Gong", 5);
    // Each clip is 5 s and no frame is stepped, so A is the current clip throughout and B is still
    // to come in the list.
    auto sequence = AudioControllerBase::Play(std::vector<std::string>{"A", "A", "B"}).Start();
    auto single = AudioController::PlaySound("Gong", StreamGroup::FX, 1, false);
    int told = -1;
    // The second argument is the count, passed by reference. The handler runs after the group has
    // stopped its own sounds, so it reads 1 for "b".
    Group(StreamGroup::FX).OnStopSound +=
        eng::Delegate<const std::string&, int&>([&](const std::string& name, int& n) {
            if (name == "b") told = n;
        });
    // With true the search covers the whole sequence and finds B ahead of its turn.
    EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("b", true));
    EXPECT_FALSE(AudioController::IsSoundPlaying("B", StreamGroup::FX)) << "only the clip each plays now";
    EXPECT_EQ(AudioController::StopSound("gONG", StreamGroup::FX), 1);
    // Stops the entire sequence although B has not begun, and counts it as one sound.
    EXPECT_EQ(AudioControllerBase::StopSound("b"), 1);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(sequence->Bound());
    EXPECT_FALSE(single->Bound());
    EXPECT_EQ(AudioControllerBase::StopSound(""), 0);
    // A handler may report sounds of its own.
    Group(StreamGroup::VOICE).OnSoundPlayingRequest += eng::Delegate<const std::string&, int&>(
        [](const std::string& name, int& n) { n += name == "elsewhere" ? 1 : 0; });
    EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("elsewhere", false));
    EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("nowhere", false));
}

// A clip that already loops cannot be given a number of repeats. The request is logged and
// refused, but looping is switched off, so the clip runs out and completes.
TEST_F(StreamsTest, RepetitionsOfAStartedClipAreRefusedButItStillEndsAndCompletes) {
    Clip("once", 0.3f);
    int completed = 0;
    auto handle = AudioController::PlaySound("once", StreamGroup::FX, 1, true);
    handle->OnComplete(eng::Delegate<>([&] { ++completed; }));
    EXPECT_EQ(handle->Loops(), -1);
    h.ExpectError("Set repetitions not supported for started single play.");
    handle->Loops(2);
    // Without this the sound would keep its -1, endless looping, and OnComplete would not come.
    EXPECT_FALSE(handle->Loop());
    h.StepSeconds(0.5f);
    EXPECT_FALSE(handle->Bound()) << "the stream is free again";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Group(StreamGroup::FX).elements().front()->playing, false);
}

// The group's sources take the time scale into their pitch. The test goes from 0.5 to 0 and back
// to 1 and checks that a held clip is not taken for a finished one.
TEST_F(StreamsTest, AGroupThatFollowsTheTimeScaleHoldsItsClipWhileTheScaleIsZero) {
    Clip("tick", 1.0f);
    Group(StreamGroup::FX).HandleTimeScale(true);
    auto handle = AudioController::PlaySound("tick", StreamGroup::FX, 1, false);
    h.engine().Time().SetTimeScale(0.5f);
    // The new scale reaches the source as frames run, not at the moment it is set.
    h.Step(2);
    EXPECT_FLOAT_EQ(SourceOf(handle)->Pitch(), 0.5f);
    h.engine().Time().SetTimeScale(0);
    h.Step(2);
    const float held = handle->Time();
    // Twice the clip's length in real time. At pitch 0 the position must not move, and the
    // completion watch must not end the sound.
    h.StepSeconds(2);
    EXPECT_FLOAT_EQ(SourceOf(handle)->Pitch(), 0.0f);
    EXPECT_FLOAT_EQ(handle->Time(), held);
    EXPECT_TRUE(handle->IsPlaying());
    // Reckoned with the sound's own pitch 1, not the source's 0, which would leave no finite time.
    EXPECT_NEAR(handle->TimeLeft(), 1.0f - held, 1e-5f) << "at the sound's own pitch";
    // The click ignores the pause and so the time scale too.
    auto click = AudioControllerBase::Play(std::vector<std::string>{"tick"}).IgnorePause(true).Start();
    h.Step(2);
    EXPECT_FLOAT_EQ(SourceOf(click)->Pitch(), 1.0f);
    // A sound of its own pitch 0 has no end: its length stands, not an infinite time.
    click->Pitch(0);
    EXPECT_FLOAT_EQ(click->TimeLeft(), 1.0f);
    EXPECT_FLOAT_EQ(click->Length(), 1.0f);
    h.engine().Time().SetTimeScale(1);
    // Less than the clip's full second is left, so 1.1 s at normal speed brings it to its end.
    h.StepSeconds(1.1f);
    EXPECT_FALSE(handle->Bound());
}

// A source handed to Start joins the group's elements only while its sound plays, whereas pooled
// sources stay. Later sounds therefore do not end up on the caller's object.
TEST_F(StreamsTest, ACallersOwnSourceLeavesTheGroupWhenItsSoundStops) {
    Clip("own", 0.2f);
    auto* source = eng::GameObject::Create("Speaker")->AddComponent<eng::AudioSource>();
    auto handle = AudioControllerBase::Play(std::vector<std::string>{"own"}).Start(source);
    EXPECT_EQ(SourceOf(handle), source);
    eng::AudioSource* out = nullptr;
    EXPECT_FALSE(handle->TryGetSource(out)) << "a caller's source is not handed out";
    // The caller's source is the one element; no pooled source was made beside it.
    EXPECT_EQ(Group(StreamGroup::FX).elements().size(), 1u);
    h.StepSeconds(0.3f);
    EXPECT_TRUE(Group(StreamGroup::FX).elements().empty());
    auto pooled = AudioController::PlaySound("own", StreamGroup::FX, 1, false);
    // A pooled source is handed out, and it is the one the handle's stream plays on.
    EXPECT_TRUE(pooled->TryGetSource(out));
    EXPECT_EQ(out, SourceOf(pooled));
}

}  // namespace
