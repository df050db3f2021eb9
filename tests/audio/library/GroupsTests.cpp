// Audio groups: their making from the settings record with the stored volume and mute, the main
// volume, group fades and mutes, and the rule that silences effects and voice during a change of scene.
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "audio/library/AudioControllerBase.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"
#include "framework/devmenu/CanvasConstructor.h"
#include "framework/devmenu/HiddenMenuExtension.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/core/AdsInterop.h"
#include "tests/audio/AudioTest.h"

using namespace Quillo;
using Quillo::Audio::AudioControllerBase;
using Quillo::Audio::AudioStreamContainer;
using Quillo::Audio::PlayingSound;
using Quillo::SceneManagement::SceneLoaderBase;

namespace {

// Tests audio groups on a headless engine, from their making out of the settings record and the
// stored preferences to their part in a change of scene. The fixture leaves out the usual start: a
// test first puts its preferences or its ProjectSettings record in place, then calls
// StartInSceneA, and only then looks at the groups. A change made with the save flag reaches the
// stored preferences at the next frame, so tests step once before they read it back. Twelve steps
// make 0.2 s, which gives the frame counts used here their length in seconds.
class GroupsTest : public AudioTest {
protected:
    void SetUp() override {}  // each test starts after setting up its stored values or record
    // Writes to the backing store and then reloads the settings from it. It has to run before
    // StartInSceneA, since the groups take their volume and mute when they are made.
    void Store(const std::string& key, eng::PrefValue value) {
        h.storedPrefs().stored[key] = value;
        h.engine().Settings().Reload();
    }
};

// The stored values are one in range, one too high, one not a number and one below zero, so each
// way of reading a bad value shows up in a different group or in the main volume.
TEST_F(GroupsTest, GroupsComeFromTheRecordWithTheirStoredVolumesAndMutesReadSafely) {
    Store("quillogroupvolumeFX", 0.4f);
    Store("quillogroupvolumeVOICE", 7.0f);
    Store("quillogroupvolumeMUSIC", std::numeric_limits<float>::quiet_NaN());
    Store("quillogroupmutedVOICE", 1);
    Store("quillogroupmutedMUSIC", 2);  // only 1 means muted
    Store("QuilloMainVolume", -3.0f);
    StartInSceneA();
    const auto groups = AudioControllerBase::GetGroups();
    ASSERT_EQ(groups.size(), 3u);
    struct Expected {
        const char* name;
        float volume;
        bool muted;
        bool musicLike;
        bool solo;
        float multiplier;
    };
    // The volumes are those after clamping: 0.4 stays, 7 becomes 1 and NaN becomes 1. MUSIC is not
    // muted although 2 was stored. Flags and multipliers come from the record, not from the
    // preferences.
    const Expected expected[] = {{"FX", 0.4f, false, false, false, 0.8f},
                                 {"VOICE", 1.0f, true, false, false, 1.0f},
                                 {"MUSIC", 1.0f, false, true, true, 0.3f}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(groups[i]->stream_type_name(), expected[i].name);
        EXPECT_FLOAT_EQ(groups[i]->Volume(), expected[i].volume) << "clamped to 0..1, NaN read as 1";
        EXPECT_EQ(groups[i]->IsMuted(), expected[i].muted);
        EXPECT_EQ(groups[i]->IsMusicLike(), expected[i].musicLike);
        EXPECT_EQ(groups[i]->Solo(), expected[i].solo);
        EXPECT_FLOAT_EQ(groups[i]->group_settings().volume_multiplier, expected[i].multiplier);
        // An assertion that ends the test, because the next check dereferences the holder.
        ASSERT_NE(groups[i]->src_parent(), nullptr);
        EXPECT_EQ(groups[i]->src_parent()->Name(),
                  std::string("[").append(expected[i].name).append("] AudioSources"));
    }
    EXPECT_EQ(AudioControllerBase::GetVolume(), 0.0f) << "a stored main volume below 0 reads as 0";
    // A silent main volume read at the start also sets the mute state for ads, without a call to
    // SetVolume.
    EXPECT_TRUE(ADS::Core::AdsInterop::muteSoundsValue());
    // The holders are kept across scene loads.
    h.LoadScene("B");
    EXPECT_NE(h.Find("[FX] AudioSources"), nullptr);
    // Same object, not just the same name: the group's pointer to its holder must stay valid after
    // the load, as its pooled sources sit on it.
    EXPECT_EQ(AudioControllerBase::GetGroup(0)->src_parent(), h.Find("[FX] AudioSources"));
}

TEST_F(GroupsTest, AFourthGroupIsNamedByItsIndexAndAMissingOneIsLoggedAndSafe) {
    // Replaces the whole record, so the first three groups are repeated to keep their indices. The
    // fourth has no name of its own and goes by "Id 3", which is then also the ending of its
    // preference keys and part of its holder's name.
    h.engine().Assets().Override("ProjectSettings", R"({"audio_groups": [
        {"isMusicLike": false, "isSoloGroup": false, "volume_multiplier": 0.8},
        {"isMusicLike": false, "isSoloGroup": false, "volume_multiplier": 1},
        {"isMusicLike": true, "isSoloGroup": true, "volume_multiplier": 0.3},
        {"isMusicLike": false, "isSoloGroup": true, "volume_multiplier": 0.5}]})");
    Store("quillogroupvolumeId 3", 0.25f);
    StartInSceneA();
    AudioStreamContainer* fourth = AudioControllerBase::GetGroup(3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->stream_type_name(), "Id 3");
    EXPECT_FLOAT_EQ(fourth->Volume(), 0.25f);
    EXPECT_NE(h.Find("[Id 3] AudioSources"), nullptr);
    fourth->Mute(true, true);
    // The mute is asked to be saved, but the store shows it only after a frame has passed.
    h.Step();
    EXPECT_EQ(std::get<int>(h.storedPrefs().stored.at("quillogroupmutedId 3")), 1);

    h.ExpectError("Audio Groups are not initialized!");
    EXPECT_EQ(AudioControllerBase::GetGroup(4), nullptr);
    EXPECT_EQ(AudioControllerBase::GetGroup(-1), nullptr);
    // One line for each of the two lookups. Counted here, before the request to group 9 below.
    EXPECT_EQ(h.log().Count("Audio Groups are not initialized!"), 2u);
    // A request to a group that is not there gives the empty handle and calls nothing back.
    Clip("ping", 1);
    bool called = false;
    auto handle = AudioControllerBase::Play(std::vector<std::string>{"ping"})
                      .Group(9)
                      .OnStop(eng::Delegate<>([&] { called = true; }))
                      .Start();
    EXPECT_EQ(handle, PlayingSound::Empty());
    // 90 steps are 1.5 s, longer than the 1 s clip and than the 1 s after which a start refused
    // during a change of scene calls its stop callbacks, so a late call would be seen.
    h.Step(90);
    EXPECT_FALSE(called);
}

// With an empty list of groups the calls must return neutral answers and not reach through a null
// group: nothing stopped, nothing playing, volume 1.
TEST_F(GroupsTest, WithoutGroupsTheQueriesAreEmptyAndTheGameSideForwardsDoNothing) {
    h.engine().Assets().Override("ProjectSettings", R"({"audio_groups": []})");
    StartInSceneA();
    EXPECT_TRUE(AudioControllerBase::GetGroups(true).empty());
    EXPECT_TRUE(AudioControllerBase::GetGroups(false).empty());
    AudioControllerBase::SetSoundsVolume(0.5f, true);
    AudioControllerBase::ReleaseLeaveMusic();
    EXPECT_EQ(AudioController::GetGroup(StreamGroup::MUSIC), nullptr);
    AudioController::MuteStreams(StreamGroup::FX, true, true);
    AudioController::SetStreamsVolume(StreamGroup::VOICE, 0.2f);
    AudioController::Release(StreamGroup::FX);
    EXPECT_EQ(AudioController::StopSound("x", StreamGroup::FX), 0);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::MUSIC), 1.0f);
    EXPECT_FALSE(AudioController::IsSoundPlaying("x", StreamGroup::FX));
    // False because no group exists that could be unmuted, whatever the main volume is.
    EXPECT_FALSE(AudioControllerBase::IsEnabledSounds());
    // A change of scene with no groups to stop.
    SceneLoaderBase::ScreenObscured();
}

TEST_F(GroupsTest, TheMainVolumeIsTheListenersAndIsSavedLikeTheGroupKeys) {
    StartInSceneA();
    // The number of saves so far. The start may have saved already, so the test compares with this
    // and not with zero.
    const int saves = h.storedPrefs().saves;
    AudioControllerBase::SetVolume(0.005f, false);
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.005f);
    EXPECT_FALSE(ADS::Core::AdsInterop::muteSoundsValue()) << "not saved: the ad state is left alone";
    AudioControllerBase::SetVolume(0.005f, true);
    // 0.005 is not silence for the listener, yet once saved it counts as muted for ads. The same
    // volume without the save flag left that state alone.
    EXPECT_TRUE(ADS::Core::AdsInterop::muteSoundsValue());
    h.Step();
    EXPECT_GT(h.storedPrefs().saves, saves) << "written to the disk at the next frame";
    EXPECT_FLOAT_EQ(std::get<float>(h.storedPrefs().stored.at("QuilloMainVolume")), 0.005f);
    // Unmuting sets the main volume to 1 and does not bring back the 0.005 from before.
    AudioControllerBase::Mute(false, true);
    EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), 1.0f);
    EXPECT_FALSE(ADS::Core::AdsInterop::muteSoundsValue());
    AudioControllerBase::SetVolume(std::numeric_limits<float>::infinity(), true);
    EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), 1.0f);
    // Sounds are enabled while the listener is heard and some group is not muted.
    struct Case {
        float main;
        bool muteAll;
        bool enabled;
    };
    // The three rows are heard, main volume 0, and every group muted. In the last one sounds are
    // disabled while IsMuted stays false, because IsMuted follows the main volume alone.
    for (const Case c : {Case{1, false, true}, Case{0, false, false}, Case{1, true, false}}) {
        AudioControllerBase::SetVolume(c.main, false);
        for (AudioStreamContainer* g : AudioControllerBase::GetGroups()) g->Mute(c.muteAll, false);
        EXPECT_EQ(AudioControllerBase::IsEnabledSounds(), c.enabled) << c.main << " " << c.muteAll;
        EXPECT_EQ(AudioControllerBase::IsMuted(), c.main == 0);
    }
}

TEST_F(GroupsTest, AGroupFadeStepsEveryFifthOfASecondOfRealTimeAndStoresItsTarget) {
    StartInSceneA();
    // With the time scale at 0 a fade that ran on game time would stand still, so its progress
    // below shows that it runs on real time.
    h.engine().Time().SetTimeScale(0);
    AudioStreamContainer& fx = Group(StreamGroup::FX);
    Clip("hum", 10);
    auto handle = AudioController::PlaySound("hum", StreamGroup::FX, 0.5f, true);
    std::vector<float> heard;
    // Subscribed before the fade starts, as the first step is taken inside SetVolume and would
    // otherwise be missed.
    fx.OnGroupVolumeChanged += eng::Delegate<float>([&](float v) { heard.push_back(v); });
    // From 1 to 0 in 1 s with a step every 0.2 s makes 0.2 a step: 0.8 at once, 0.6 after 0.2 s.
    fx.SetVolume(0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(fx.Volume(), 0.8f) << "the first step is taken at once";
    // The source gets group volume times the record's multiplier times the sound's own volume: 0.8
    // * 0.8 * 0.5 = 0.32.
    EXPECT_NEAR(SourceOf(handle)->Volume(), 0.8f * 0.8f * 0.5f, 1e-6f);
    h.Step();
    // The target 0 is stored while the group itself is still at 0.8, so steps on the way are not
    // what a later run would read.
    EXPECT_FLOAT_EQ(std::get<float>(h.storedPrefs().stored.at("quillogroupvolumeFX")), 0.0f);
    h.Step(11);  // 0.2 s after the start
    EXPECT_NEAR(fx.Volume(), 0.6f, 1e-5f);
    // An immediate change is overwritten by the next step, which goes on from it.
    fx.SetVolume(0.9f, false);
    EXPECT_FLOAT_EQ(fx.Volume(), 0.9f);
    // The next step takes 0.2 off the 0.9 just set, giving 0.7. It does not return to the 0.4 the
    // fade would have reached by itself.
    h.Step(12);
    EXPECT_NEAR(fx.Volume(), 0.7f, 1e-5f);
    h.StepSeconds(1.0f);
    // Compared exactly: the fade has to end on its target, not near it.
    EXPECT_EQ(fx.Volume(), 0.0f);
    EXPECT_EQ(SourceOf(handle)->Volume(), 0.0f);
    ASSERT_GE(heard.size(), 4u);
    // The event carries 0.8 * 0.8 = 0.64, group volume times multiplier, without the 0.5 of the
    // single sound.
    EXPECT_NEAR(heard[0], 0.8f * 0.8f, 1e-6f) << "the effective volume";
    // The immediate setter tells its handlers before it takes the value, as they are used to.
    float seen = -1;
    fx.OnGroupVolumeChanged += eng::Delegate<float>([&](float) { seen = fx.Volume(); });
    fx.SetVolume(0.5f, false);
    EXPECT_FLOAT_EQ(seen, 0.0f);
}

// A loading thread may subscribe while the main thread does: no subscription may be lost or doubled.
TEST_F(GroupsTest, ThePlainEventsTakeSubscriptionsFromAnyThread) {
    StartInSceneA();
    AudioStreamContainer& fx = Group(StreamGroup::FX);
    constexpr int kThreads = 4, kEach = 400;
    std::atomic<int> calls{0};
    // Made here: each a distinct subscription, added from a thread, half of them removed again.
    std::vector<std::vector<eng::Delegate<float>>> handlers(kThreads);
    std::vector<std::vector<AudioStreamContainer::CounterCallback>> counters(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) {
            // Kept in a table because removal needs the same delegate that was added. All are
            // built before the threads start, so each thread only reads its own row.
            handlers[t].push_back(eng::Delegate<float>([&calls](float) { ++calls; }));
            counters[t].push_back(AudioStreamContainer::CounterCallback([](const std::string&, int&) {}));
        }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                fx.OnGroupVolumeChanged += handlers[t][i];
                fx.OnStopSound += counters[t][i];
                // Odd entries are removed right after they are added, so additions and removals
                // from different threads interleave. Each thread leaves 200 of its 400.
                if (i % 2) {
                    fx.OnGroupVolumeChanged -= handlers[t][i];
                    fx.OnStopSound -= counters[t][i];
                }
            }
        });
    for (std::thread& t : threads) t.join();
    // 4 * 400 / 2 = 800 must remain. A lost addition would give fewer, a lost removal more.
    EXPECT_EQ(fx.OnGroupVolumeChanged.Count(), std::size_t(kThreads * kEach / 2));
    EXPECT_EQ(fx.OnStopSound.Count(), std::size_t(kThreads * kEach / 2));
    fx.SetVolume(0.5f, false);
    // One immediate volume change raises the event once, so 800 calls mean that each remaining
    // handler ran exactly once.
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

TEST_F(GroupsTest, MutingAGroupLeavesAStreamMutedOnItsOwnMutedAndTellsItsHandlers) {
    StartInSceneA();
    Clip("a", 5);
    Clip("b", 5);
    auto own = AudioController::PlaySound("a", StreamGroup::FX, 1, false);
    auto other = AudioController::PlaySound("b", StreamGroup::FX, 1, false);
    // Muted on the sound itself, before the group is. The group's unmuting must not undo this, so
    // the two mutes are kept apart.
    own->Mute(true);
    AudioStreamContainer& fx = Group(StreamGroup::FX);
    std::vector<bool> told;
    fx.OnGroupMuted() += eng::Delegate<bool>([&](bool m) { told.push_back(m); });
    // Added after the recording handler. It throws at the first mute and is dropped, so the unmute
    // below logs nothing more, while the recorder hears both changes.
    fx.OnGroupMuted() += eng::Delegate<bool>([](bool) { throw std::runtime_error("slider gone"); });
    h.ExpectError("slider gone");
    fx.Mute(true, false);
    EXPECT_TRUE(SourceOf(own)->Mute());
    EXPECT_TRUE(SourceOf(other)->Mute());
    fx.Mute(false, false);
    EXPECT_TRUE(SourceOf(own)->Mute()) << "muted on its own";
    EXPECT_FALSE(SourceOf(other)->Mute());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.log().Count("slider gone"), 1u) << "a throwing handler is dropped after one line";
    EXPECT_EQ(h.storedPrefs().stored.count("quillogroupmutedFX"), 0u) << "not saved";
}

TEST_F(GroupsTest, AChangeOfSceneStopsEffectsAndVoiceAndRefusesSoundsUntilTheLoadIsHalfWay) {
    StartInSceneA();
    // 20 s is far longer than the transition, so a sound that is gone afterwards was stopped and
    // did not simply end.
    Clip("fx", 20);
    Clip("voice", 20);
    Clip("song", 20);
    auto fx = AudioController::PlaySound("fx", StreamGroup::FX, 1, true);
    auto voice = AudioController::PlaySound("voice", StreamGroup::VOICE, 1, true);
    auto song = AudioControllerBase::PlayMusic("song", 1, true);
    bool obscured = false;
    SceneLoaderBase::OnScreenObscured() += eng::Delegate<>([&] { obscured = true; });
    SceneLoaderBase::SwitchToScene("B", -1);
    // Stops at the moment the screen is dark, with the load still under way, which is when effects
    // and voice are cut and new sounds are refused.
    ASSERT_TRUE(h.StepUntil([&] { return obscured; }));
    EXPECT_FALSE(fx->Bound());
    EXPECT_FALSE(voice->Bound());
    EXPECT_TRUE(song->IsPlaying()) << "music plays on";
    EXPECT_FALSE(AudioControllerBase::IsValidPlay());
    // A refused start: the empty handle; its stop callbacks come 1 s later, in the new scene too.
    int stops = 0, completions = 0;
    auto refused = AudioControllerBase::Play(std::vector<std::string>{"fx"})
                       .OnStop(eng::Delegate<>([&] { ++stops; }))
                       .OnComplete(eng::Delegate<>([&] { ++completions; }))
                       .Start();
    EXPECT_EQ(refused, PlayingSound::Empty());
    // The empty handle converts to 0.1 s, so code that waits for the length of a refused sound
    // still gets a short positive time.
    EXPECT_FLOAT_EQ(static_cast<float>(*refused), 0.1f);
    SceneLoaderBase::ChangeLoadProgress(0.5f);
    EXPECT_FALSE(AudioControllerBase::IsValidPlay()) << "exactly half way still refuses";
    // The limit is strict: 0.5 refuses and 0.51 allows. Going back to 0.2 refuses again, so the
    // answer follows the current progress and is not latched.
    SceneLoaderBase::ChangeLoadProgress(0.51f);
    EXPECT_TRUE(AudioControllerBase::IsValidPlay());
    SceneLoaderBase::ChangeLoadProgress(0.2f);
    EXPECT_FALSE(AudioControllerBase::IsValidPlay());
    ASSERT_TRUE(h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_TRUE(AudioControllerBase::IsValidPlay()) << "allowed again once no transition runs";
    // Steps past the 1 s delay of the stop callbacks. Of the refused start's callbacks only OnStop
    // comes; OnComplete does not, as the sound was not played to its end.
    h.StepSeconds(1.1f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(completions, 0);
    // Switched off, a change of scene leaves the effects playing.
    AudioControllerBase::ReleaseOnChangeScene(false);
    auto kept = AudioController::PlaySound("fx", StreamGroup::FX, 1, true);
    // Raises the dark moment directly, without a scene load, so only the release setting decides
    // whether the effect goes on.
    SceneLoaderBase::ScreenObscured();
    EXPECT_TRUE(kept->IsPlaying());
    AudioControllerBase::ReleaseOnChangeScene(true);
    SceneLoaderBase::ScreenObscured();
    EXPECT_FALSE(kept->IsPlaying());
}

TEST_F(GroupsTest, TheDeveloperMenuMutesTheMusicForTheRun) {
    StartInSceneA();
    // Looks the entry up by its function name among the declared menu extensions, then calls its
    // method on a bare row as a stand for the menu.
    const auto& declared = HiddenMenuExtensions::Declared();
    const auto it = std::find_if(declared.begin(), declared.end(), [](const DeclaredExtension& d) {
        return d.functionName == "AddMuteMusicToHiddenMenu";
    });
    ASSERT_NE(it, declared.end());
    EXPECT_EQ(it->mark.type, HiddenMenuExtension::Utility);
    auto* row = eng::GameObject::Create("Row")->AddComponent<eng::RectTransform>();
    std::get<ControlsExtension>(it->method)(*row);
    auto* toggle = row->gameObject().GetComponentInChildren<eng::Toggle>(true);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn) << "on while the music is not muted";
    auto look = CanvasConstructor::ChangeToggleOf(toggle);
    ASSERT_NE(look, nullptr);
    // The toggle is the mute turned round: on means that music is heard, so switching it off mutes
    // the group.
    EXPECT_EQ(look->label->text, "Enable Music");
    toggle->SetIsOn(false);
    EXPECT_TRUE(Group(StreamGroup::MUSIC).IsMuted());
    toggle->SetIsOn(true);
    EXPECT_FALSE(Group(StreamGroup::MUSIC).IsMuted());
    // Gives a pending save its frame, so the missing key shows that the menu's mute is not stored.
    h.Step();
    EXPECT_EQ(h.storedPrefs().stored.count("quillogroupmutedMUSIC"), 0u);
}

}  // namespace
