// Play requests: clip-name lists with pause markers, the start decision, the game-side shortcuts,
// spoken phrases, and the handles the starts give back.
#include <clocale>

#include "audio/library/AudioControllerBase.h"
#include "engine/routine/Routine.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/core/AdsInterop.h"
#include "tests/audio/AudioTest.h"

using namespace Quillo;
using Quillo::Audio::AudioControllerBase;
using Quillo::Audio::AudioHandler;
using Quillo::Audio::PlayingSound;

namespace {

// Holds a transition at its dark moment with a full-screen ad until the test closes it.
class AdOffer : public SceneManagement::ISceneOffer {
public:
    // Not empty and valid, so that the loader takes the offer up during the transition.
    bool IsEmpty() override { return false; }
    bool IsValid() override { return true; }
    int priority() const override { return 0; }
    // Sets the ad flag and reports an ad as shown. Nothing in this class clears the flag, so the
    // transition stays dark until the test sets it back to false.
    SceneManagement::OfferReply TryShow(const std::string&, const std::string&) override {
        ADS::Core::AdsInterop::isFullscreenAdVisible(true);
        return SceneManagement::OfferReply::ShowWithAds;
    }
    // Names no scene, and the offer is still taken on the way to "B".
    std::set<std::string> ScenesList() override { return {}; }
    std::string OfferScene() override { return {}; }
};

// Adds two clips of 0.5 s to the started scene. The times expected in the tests are sums of these
// lengths, the pauses and a few frames.
class RequestsTest : public AudioTest {
protected:
    // The base goes first: Clip reaches through the audio system, which has to be set up by then.
    void SetUp() override {
        AudioTest::SetUp();
        Clip("A", 0.5f);
        Clip("B", 0.5f);
    }
    // Reads the clips of a request in order. A null clip becomes "null", so it shows up as a
    // difference in the list and is not dereferenced.
    static std::vector<std::string> Names(const AudioHandler& r) {
        std::vector<std::string> out;
        for (const eng::AudioClip* c : r.audio_clips) out.push_back(c ? c->Name() : "null");
        return out;
    }
};

TEST_F(RequestsTest, NameListsTurnPauseMarkersIntoThePausesBeforeTheNextFoundClip) {
    // pauses[i] is the wait before clips[i]. One entry more than there are clips is a pause after
    // the last clip, as in {0, 0, 2} for a trailing "||2".
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> clips;
        std::vector<float> pauses;
    };
    h.ExpectError("Sound [missing] not found!");
    const Case cases[] = {
        {{"A", "||0.5", "B"}, {"A", "B"}, {0, 0.5f}},
        {{"||1", "A", "B"}, {"A", "B"}, {1, 0}},
        {{"A", "B", "||2"}, {"A", "B"}, {0, 0, 2}},
        {{"A", "missing", "B"}, {"A", "B"}, {0, 0}},
        {{"A", "||0.3", "missing", "B"}, {"A", "B"}, {0, 0.3f}},
        {{"||0.25", "||0.25", "a"}, {"A"}, {0.5f}},  // the lookup ignores case; a lone clip is a sequence
        // Not pauses: text, a decimal comma, negative and non-finite values, a sign.
        {{"A", "||abc", "||0,5", "||-1", "||inf", "||nan", "||+1", "B"}, {"A", "B"}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.names));
        // Only builds the request. Nothing is started, so the cases do not disturb each other.
        const AudioHandler r = AudioControllerBase::Play(c.names);
        EXPECT_EQ(Names(r), c.clips);
        ASSERT_TRUE(r.intervals.has_value());
        EXPECT_EQ(*r.intervals, c.pauses);
    }
    // The markers read the same under a locale that writes a decimal comma.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "ru_RU.UTF-8")) {
        const AudioHandler r = AudioControllerBase::Play(std::vector<std::string>{"A", "||0.5", "B"});
        EXPECT_EQ(*r.intervals, (std::vector<float>{0, 0.5f}));
        // The locale belongs to the whole process, so it is set back for the tests that follow.
        std::setlocale(LC_NUMERIC, "C");
    }
    // One name is a plain lookup; none found gives a request without clips.
    EXPECT_FALSE(AudioControllerBase::Play(std::vector<std::string>{"A"}).intervals.has_value());
    h.ExpectError("No sound was found for a queue! Sound Names: missing, missing");
    EXPECT_TRUE(
        AudioControllerBase::Play(std::vector<std::string>{"missing", "missing"}).audio_clips.empty());
    h.ExpectError("ArgumentNull - Audio clip names can not be empty!");
    EXPECT_TRUE(AudioControllerBase::PlayRandom(std::vector<std::string>{}).audio_clips.empty());
    h.ExpectError("ArgumentNull - AudioClips can not be empty!");
    EXPECT_TRUE(AudioControllerBase::Play(std::vector<eng::AudioClip*>{}).audio_clips.empty());
}

// With nothing to play, Start gives the empty handle and holds the callbacks back until the next
// frame, so a caller has its handle before they run.
TEST_F(RequestsTest, ARequestWithoutClipsCallsItsCallbacksBackAtTheNextFrame) {
    h.ExpectError("not found");
    std::vector<std::string> journal;
    AudioHandler r = AudioControllerBase::Play(std::vector<std::string>{"missing"});
    auto handle = r.OnStop(eng::Delegate<>([&] { journal.push_back("stop"); }))
                      .OnComplete(eng::Delegate<>([&] { journal.push_back("complete"); }))
                      .Start();
    EXPECT_EQ(handle, PlayingSound::Empty());
    EXPECT_TRUE(journal.empty());
    h.Step();
    // Complete comes before stop here; a sequence that has really played reports stop first.
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "stop"}));
    EXPECT_FLOAT_EQ(static_cast<float>(AudioControllerBase::Play(std::vector<eng::AudioClip*>{nullptr})),
                    0.1f);
}

// Before the start the request takes settings itself. Afterwards those that shape the start are
// refused with a log line, and those a running sound can change are passed on to it.
TEST_F(RequestsTest, SettingsOfAStartedRequestAreRefusedOrReachTheSound) {
    AudioHandler r = AudioControllerBase::Play(std::vector<std::string>{"A"});
    // A negative volume is ignored and the default 1 stays, while a negative repeat count means
    // looping.
    r.Volume(-1);
    EXPECT_FLOAT_EQ(r.volume, 1.0f);
    r.Loops(-1);
    EXPECT_TRUE(r.loop);
    auto handle = r.Start();
    ASSERT_TRUE(r.isSoundStarted());
    h.ExpectError("Can't be changed Group after start");
    h.ExpectError("Can't be changed Intervals after start");
    h.ExpectError("Can't be changed StartTime after start");
    // The setters return the request even when they refuse, so one chain produces all three lines.
    // The checks below find group 0 and no intervals, as before.
    r.Group(2).AddIntervals({1}).StartTime(0.2f);
    EXPECT_EQ(r.stream_group_id, 0);
    EXPECT_FALSE(r.intervals.has_value());
    // Loop(false) matters for the end of the test: at pitch 1.5 the 0.5 s clip is over after about
    // 0.33 s, within the half second stepped below.
    r.Volume(0.3f).Pitch(1.5f).Loop(false);
    EXPECT_FLOAT_EQ(handle->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(handle->Pitch(), 1.5f);
    EXPECT_FALSE(handle->Loop());
    EXPECT_FLOAT_EQ(r.volume, 1.0f) << "the request itself keeps its own values";
    // Once the sound is over the request counts as not started and can start again.
    h.StepSeconds(0.5f);
    EXPECT_FALSE(r.isSoundStarted());
    auto again = r.Start();
    EXPECT_TRUE(again->IsPlaying());
    EXPECT_FALSE(PlayingSound::Same(again, handle)) << "the old handle is empty";
}

TEST_F(RequestsTest, PlaySoundOfNamesPutsTheIntervalBeforeEveryClipAndConvertsToItsLength) {
    const double start = Now();
    auto handle =
        AudioController::PlaySound(std::vector<std::string>{"A", "B"}, StreamGroup::FX, 0.3f, 1, false);
    const float seconds = static_cast<float>(*handle);
    // 0.1 s on top, then a 0.3 s interval and a 0.5 s clip twice, plus two frames: about 1.73 s.
    // The additions leave room for ends that are only noticed at a frame.
    EXPECT_NEAR(seconds, 0.1f + 0.3f + 0.5f + 0.3f + 0.5f + 2 * h.delta(), 1e-4f);
    h.StepSeconds(2);
    ASSERT_EQ(PlayTimes("A").size(), 1u);
    ASSERT_EQ(PlayTimes("B").size(), 1u);
    // A starts after its interval of 0.3 s, and B a further 0.5 + 0.3 = 0.8 s later. The tolerance
    // is 2.5 frames because pauses and clip ends are seen at frame steps.
    EXPECT_NEAR(PlayTimes("A")[0] - start, 0.3, 2.5 * h.delta());
    EXPECT_NEAR(PlayTimes("B")[0] - PlayTimes("A")[0], 0.5 + 0.3, 2.5 * h.delta());
    // No interval: each clip follows within a frame or two.
    const double again = Now();
    AudioController::PlaySound(std::vector<std::string>{"A", "B"}, StreamGroup::FX, 0, 1, false);
    h.StepSeconds(2);
    // Index 1 is the second round; the log of play times still holds the first.
    EXPECT_NEAR(PlayTimes("A")[1] - again, 0, 1.5 * h.delta());
    EXPECT_NEAR(PlayTimes("B")[1] - PlayTimes("A")[1], 0.5, 2.5 * h.delta());
    // A request converts to its length once started.
    AudioHandler r = AudioControllerBase::Play(std::vector<std::string>{"A"}).Pitch(2);
    // 0.5 s at pitch 2 is 0.25 s. A single clip gets no 0.1 s on top, unlike a sequence.
    EXPECT_FLOAT_EQ(static_cast<float>(r), 0.25f);
    // Start was not called: converting the request to a number is what started it.
    EXPECT_TRUE(r.isSoundStarted());
}

TEST_F(RequestsTest, APhraseOnAMutedVoiceStartsNothingAndOtherwiseReportsTheTalking) {
    std::vector<bool> talking;
    // Not saved, so the mute applies to this test only.
    Group(StreamGroup::VOICE).Mute(true, false);
    auto none = AudioControllerBase::Play(std::vector<std::string>{"A"}).StartPhrase([&](bool t) {
        talking.push_back(t);
    });
    EXPECT_EQ(none, PlayingSound::Empty()) << "a usable handle, not none";
    // The talking callback is not called at all, not even with false, so an animation tied to it
    // does not begin.
    EXPECT_TRUE(talking.empty());
    Group(StreamGroup::VOICE).Mute(false, false);
    auto phrase = AudioControllerBase::Play(std::vector<std::string>{"A"}).StartPhrase([&](bool t) {
        talking.push_back(t);
    });
    // True is reported inside StartPhrase, before any frame has run.
    EXPECT_EQ(talking, std::vector<bool>{true});
    eng::AudioSource* voiceSource = SourceOf(phrase);
    // The request was not given a group; StartPhrase puts it on VOICE by itself, which is why that
    // group's mute decides.
    EXPECT_EQ(&voiceSource->gameObject(), h.Find("[VOICE] AudioSources"));
    // 0.6 s is just past the 0.5 s clip, enough for the end to be noticed and false to be reported
    // once.
    h.StepSeconds(0.6f);
    EXPECT_EQ(talking, (std::vector<bool>{true, false}));
}

TEST_F(RequestsTest, HandlesCompareByStreamAndCallbacksAddedAfterTheEndComeAtTheNextFrame) {
    auto a = AudioController::PlaySound("A", StreamGroup::FX, 1, false);
    auto b = AudioController::PlaySound("B", StreamGroup::FX, 1, false);
    auto found = Group(StreamGroup::FX).GetPlaying("a");
    ASSERT_NE(found, nullptr);
    struct Case {
        const PlayingSound* x;
        const PlayingSound* y;
        bool same;
        bool equals;
    };
    auto emptyOwn = PlayingSound::Create(nullptr);
    // Same treats handles without a stream, and a null pointer, as one and the same. Equals is
    // stricter and gives true only for handles on the same playing stream, so an empty handle
    // equals neither another empty one nor null.
    for (const Case c : {Case{a.get(), found.get(), true, true}, Case{a.get(), b.get(), false, false},
                         Case{PlayingSound::Empty().get(), emptyOwn.get(), true, false},
                         Case{PlayingSound::Empty().get(), nullptr, true, false}}) {
        EXPECT_EQ(PlayingSound::Same(c.x, c.y), c.same);
        EXPECT_EQ(c.x->Equals(c.y), c.equals);
    }
    EXPECT_EQ(a->GetHashCode(), found->GetHashCode());
    EXPECT_EQ(Group(StreamGroup::FX).GetPlaying("nothing"), nullptr) << "none, not the empty handle";
    EXPECT_EQ(Group(StreamGroup::FX).GetAllPlaying().size(), 2u);
    h.StepSeconds(0.6f);
    // The handle obtained by the lookup empties together with the stream, not just the one the
    // start returned.
    EXPECT_FALSE(found->Bound());
    EXPECT_EQ(a->Loops(), 0);
    int late = 0;
    // The sound is already over, so there is no event left to wait for. Both callbacks are still
    // delivered, but at the next frame and not inside these calls.
    a->OnComplete(eng::Delegate<>([&] { ++late; })).OnStop(eng::Delegate<>([&] { ++late; }));
    EXPECT_EQ(late, 0);
    h.Step();
    EXPECT_EQ(late, 2);
}

// Waiting on a handle has two forms: a refused one waits until new sounds are allowed, a bound one
// until its sound has stopped. The offer keeps the transition dark long enough to observe the
// first.
TEST_F(RequestsTest, ARoutineWaitingOnARefusedSoundGoesOnOnceSoundsAreAllowedAgain) {
    AudioControllerBase::GetGroups();  // the library watches scene changes from its first use on
    SceneManagement::SceneLoaderBase::AddOffer(std::make_shared<AdOffer>());
    SceneManagement::SceneLoaderBase::SwitchToScene("B", -1);
    ASSERT_TRUE(h.StepUntil([] { return ADS::Core::AdsInterop::isFullscreenAdVisible(); }));
    EXPECT_FALSE(AudioControllerBase::IsValidPlay());
    auto refused = AudioController::PlaySound("A", StreamGroup::FX, 1, false);
    bool resumed = false;
    CoroutineHandler::Start(eng::Wait::For(std::static_pointer_cast<eng::IRoutine>(refused)),
                            eng::Delegate<>([&] { resumed = true; }), false, false);
    // 30 frames are 0.5 s, well beyond the 0.1 s an empty handle converts to, so the routine is
    // held by the refusal and not by a timer.
    h.Step(30);
    EXPECT_FALSE(resumed) << "held while new sounds are refused";
    // Closes the ad, which lets the transition go on and sounds be allowed again.
    ADS::Core::AdsInterop::isFullscreenAdVisible(false);
    ASSERT_TRUE(h.StepUntil([&] { return resumed; }));
    EXPECT_TRUE(AudioControllerBase::IsValidPlay());
    // A bound handle holds its routine until its sound stops.
    ASSERT_TRUE(h.StepUntil([] { return !SceneManagement::SceneLoaderBase::IsLoadingLevel(); }));
    auto playing = AudioController::PlaySound("A", StreamGroup::FX, 1, false);
    bool ended = false;
    CoroutineHandler::Start(eng::Wait::For(std::static_pointer_cast<eng::IRoutine>(playing)),
                            eng::Delegate<>([&] { ended = true; }), false, false);
    // At 0.3 s the 0.5 s clip is still playing; at 0.7 s it is over.
    h.StepSeconds(0.3f);
    EXPECT_FALSE(ended);
    h.StepSeconds(0.4f);
    EXPECT_TRUE(ended);
}

TEST_F(RequestsTest, TheCafesOpeningLinesPlayOneAfterTheOtherForTheSecondsTheHandleGives) {
    // The voice lines of the current language.
    const float first = AudioControllerBase::GetSound("cv_qv-3")->Length();
    const float second = AudioControllerBase::GetSound("cv_qv-4")->Length();
    auto lines = AudioController::PlaySound(std::vector<std::string>{"cv_qv-3", "cv_qv-4"}, StreamGroup::FX,
                                            0, 1, false);
    const float wait = static_cast<float>(*lines);
    EXPECT_NEAR(wait, 0.1f + first + second + 2 * h.delta(), 1e-4f);
    // Steps for exactly the converted time. The 0.1 s and the two frames in it have to cover the
    // delay at each clip's end, or the handle would still be bound.
    h.StepSeconds(wait);
    EXPECT_EQ(PlayTimes("cv_qv-3").size(), 1u);
    EXPECT_EQ(PlayTimes("cv_qv-4").size(), 1u);
    EXPECT_FALSE(lines->Bound()) << "done by the time the handle said";
}

}  // namespace
