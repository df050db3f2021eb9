// Playback semantics of audio sources and the listener, on the headless clock.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

using eng::AudioCallKind;
using eng::AudioClip;
using eng::AudioSource;

class AudioSourceTest : public EngineTest {
protected:
    AudioSourceTest() {
        h.DefineScene("Audio", {{"objects", nlohmann::json::array()}});
        h.LoadScene("Audio");
    }
    eng::AudioSystem& audio() { return *eng::AudioSystem::Find(); }
    AudioClip* Placeholder(float seconds, std::string name = "clip", std::string path = {}) {
        eng::AudioClipDef def;
        def.name = std::move(name);
        def.length = seconds;
        def.path = std::move(path);
        return audio().Clips().Create(std::move(def));
    }
    // A clip whose every sample is `level`, at the headless output rate (one sample per output frame).
    AudioClip* Constant(float level, float seconds) {
        eng::AudioClipDef def;
        def.name = "tone";
        def.frequency = eng::NullAudioBackend::kDefaultRate;
        def.samples.assign(static_cast<std::size_t>(seconds * def.frequency), level);
        return audio().Clips().Create(std::move(def));
    }
    AudioSource* Source(AudioClip* clip, std::string name = "speaker") {
        auto* s = eng::GameObject::Create(std::move(name))->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
    eng::AudioListener* Listener() { return eng::GameObject::Create("ears")->AddComponent<eng::AudioListener>(); }
    std::vector<float> Output(const AudioSource& s, int channel = 0) {
        std::vector<float> out(1024, -1.0f);
        s.GetOutputData(out, channel);
        return out;
    }
    static bool All(const std::vector<float>& v, float value) {
        return std::all_of(v.begin(), v.end(), [&](float x) { return std::abs(x - value) < 1e-4f; });
    }
    void SetTimeScale(float scale) { h.engine().Time().SetTimeScale(scale); }
};

TEST_F(AudioSourceTest, PlayingFromTheCallAndAdvancingInUnscaledTime) {
    for (float scale : {1.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        SetTimeScale(scale);
        AudioSource* s = Source(Placeholder(3.0f));
        s->Play();
        EXPECT_TRUE(s->IsPlaying());  // before any frame has passed
        EXPECT_EQ(s->Time(), 0.0f);
        h.Step(30);
        EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
        EXPECT_EQ(s->TimeSamples(), 22050);
        EXPECT_TRUE(s->IsPlaying());
    }
}

TEST_F(AudioSourceTest, ClipThatEndsByItselfStopsAndRewinds) {
    struct Case {
        float delta;
        int framesToEnd;
    };
    // 1.01 s: at 1/60 s the 61st frame passes the end; at 0.25 s the 5th frame jumps well past it.
    for (const Case c : {Case{1.0f / 60.0f, 61}, Case{0.25f, 5}}) {
        SCOPED_TRACE(c.delta);
        AudioSource* s = Source(Placeholder(1.01f, "ends"));
        s->Play();
        h.Step(c.framesToEnd - 1, c.delta);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_LE(s->Time(), 1.01f);
        h.Step(1, c.delta);
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->Time(), 0.0f);
        EXPECT_EQ(s->TimeSamples(), 0);
        EXPECT_EQ(s->Clip()->Name(), "ends");  // the clip stays
        h.Step(3, c.delta);
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->Time(), 0.0f);
    }
    EXPECT_EQ(audio().Headless().Count(AudioCallKind::End, "ends"), 2u);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndPlaysOn) {
    AudioSource* s = Source(Placeholder(0.3f));
    s->SetLoop(true);
    s->Play();
    h.Step(1, 0.25f);
    EXPECT_NEAR(s->Time(), 0.25f, 1e-4f);
    h.Step(1, 0.25f);  // 0.5 s into a 0.3 s loop
    EXPECT_NEAR(s->Time(), 0.2f, 1e-4f);
    h.Step(40, 0.25f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_LT(s->Time(), 0.3f);
    EXPECT_EQ(audio().Headless().Count(AudioCallKind::End), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* s = Source(Placeholder(2.0f));
    s->Pause();  // not playing: nothing to pause
    EXPECT_FALSE(s->IsPaused());
    s->Play();
    h.Step(30);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
    h.Step(60);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);  // a paused source keeps its position, so waits go on
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    h.Step(15);
    EXPECT_NEAR(s->Time(), 0.75f, 1e-4f);
    // Play on a paused source restarts (no position was set since the last stop).
    s->Pause();
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesTheAdvanceAndZeroOrLessStalls) {
    struct Case {
        float pitch;
        float timeAfterHalfSecond;
    };
    for (const Case c : {Case{2.0f, 1.0f}, Case{0.5f, 0.25f}, Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = Source(Placeholder(3.0f));
        s->SetPitch(c.pitch);
        s->Play();
        h.Step(30);
        EXPECT_NEAR(s->Time(), c.timeAfterHalfSecond, 1e-4f);
        EXPECT_TRUE(s->IsPlaying());  // a stalled source still plays
    }
    // A stalled clip ends once the pitch comes back.
    AudioSource* s = Source(Placeholder(0.5f));
    s->SetPitch(0.0f);
    s->Play();
    h.Step(120);
    EXPECT_TRUE(s->IsPlaying());
    s->SetPitch(1.0f);
    h.Step(31);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedWaitsInRealTimeAndReportsPlaying) {
    AudioSource* s = Source(Placeholder(2.0f));
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->IsPlaying());
    h.Step(30);
    EXPECT_NEAR(s->Time(), 0.0f, 1e-4f);
    h.Step(15);
    EXPECT_NEAR(s->Time(), 0.25f, 1e-3f);
    // A delay that ends inside a coarse frame plays the rest of that frame.
    AudioSource* coarse = Source(Placeholder(2.0f));
    SetTimeScale(0.0f);
    coarse->PlayDelayed(0.1f);
    h.Step(1, 0.25f);
    EXPECT_NEAR(coarse->Time(), 0.15f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayStartsFromThePositionSetSinceTheLastStop) {
    AudioSource* s = Source(Placeholder(2.0f));
    s->SetTime(0.4f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.4f, 1e-5f);
    s->Play();
    EXPECT_NEAR(s->Time(), 0.4f, 1e-5f);
    h.Step(30);
    EXPECT_NEAR(s->Time(), 0.9f, 1e-4f);
    s->Play();  // again while playing: back to the set position
    EXPECT_NEAR(s->Time(), 0.4f, 1e-5f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    s->Play();  // the stop forgot it
    EXPECT_EQ(s->Time(), 0.0f);
    // Out-of-range positions are clamped to the clip.
    s->SetTime(-3.0f);
    EXPECT_EQ(s->Time(), 0.0f);
    s->SetTime(99.0f);
    EXPECT_NEAR(s->Time(), 2.0f, 1e-5f);
}

TEST_F(AudioSourceTest, NullClipIsAcceptedAndNeverPlays) {
    AudioSource* s = Source(nullptr);
    s->SetTime(0.5f);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    EXPECT_EQ(s->TimeSamples(), 0);
    h.Step(5);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(All(Output(*s), 0.0f));
    // Clearing or changing the clip of a playing source stops and rewinds it.
    s->SetClip(Placeholder(2.0f));
    s->Play();
    h.Step(10);
    s->SetClip(nullptr);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    s->SetClip(Placeholder(2.0f));
    s->Play();
    h.Step(10);
    s->SetClip(Placeholder(1.0f));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSourceTest, OutputDataFollowsSourceVolumeAndMuteButNotTheListener) {
    Listener();
    struct Case {
        float volume;
        bool mute;
        float listenerVolume;
        float expected;
    };
    for (const Case c : {Case{1.0f, false, 1.0f, 0.5f}, Case{0.5f, false, 1.0f, 0.25f}, Case{0.5f, false, 0.1f, 0.25f},
                         Case{1.5f, false, 1.0f, 0.5f}, Case{-1.0f, false, 1.0f, 0.0f}, Case{1.0f, true, 1.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.volume << " mute " << c.mute << " listener " << c.listenerVolume);
        eng::AudioListener::SetVolume(c.listenerVolume);
        AudioSource* s = Source(Constant(0.5f, 2.0f));
        s->SetVolume(c.volume);
        s->SetMute(c.mute);
        s->Play();
        h.Step(3);
        EXPECT_TRUE(All(Output(*s), c.expected));
        EXPECT_NEAR(s->Time(), 0.05f, 1e-4f);  // muted sources keep advancing
    }
    // A paused source gives silence, and so does one that has stopped.
    AudioSource* s = Source(Constant(0.5f, 2.0f));
    s->Play();
    h.Step(2);
    EXPECT_TRUE(All(Output(*s), 0.5f));
    s->Pause();
    h.Step(2);
    EXPECT_TRUE(All(Output(*s), 0.0f));
    // Unknown channels read as silence; a mono clip sounds on both output channels.
    s->UnPause();
    h.Step(2);
    EXPECT_TRUE(All(Output(*s, 1), 0.5f));
    EXPECT_TRUE(All(Output(*s, 5), 0.0f));
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
    Listener();
    AudioSource* music = Source(Constant(0.5f, 3.0f), "music");
    AudioSource* click = Source(Constant(0.5f, 3.0f), "click");
    click->SetIgnoreListenerPause(true);
    music->Play();
    click->Play();
    h.Step(30);
    eng::AudioListener::SetPaused(true);
    EXPECT_TRUE(eng::AudioListener::Paused());
    h.Step(30);
    EXPECT_TRUE(music->IsPlaying());  // held, not paused: the player's pass keeps it
    EXPECT_NEAR(music->Time(), 0.5f, 1e-4f);
    EXPECT_TRUE(All(Output(*music), 0.0f));
    EXPECT_NEAR(click->Time(), 1.0f, 1e-4f);
    EXPECT_TRUE(All(Output(*click), 0.5f));
    // A source started during the pause reports playing at once and waits for the resume.
    AudioSource* late = Source(Placeholder(1.0f), "late");
    late->Play();
    h.Step(10);
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_EQ(late->Time(), 0.0f);
    eng::AudioListener::SetPaused(false);
    h.Step(15);
    EXPECT_NEAR(music->Time(), 0.75f, 1e-4f);
    EXPECT_NEAR(late->Time(), 0.25f, 1e-4f);
    EXPECT_EQ(audio().Headless().Count(AudioCallKind::ListenerPause), 1u);
    EXPECT_EQ(audio().Headless().Count(AudioCallKind::ListenerResume), 1u);
}

TEST_F(AudioSourceTest, FirstEnabledListenerIsTheActiveOne) {
    EXPECT_EQ(audio().ActiveListener(), nullptr);
    eng::AudioListener* first = Listener();
    eng::AudioListener* second = Listener();
    EXPECT_EQ(audio().ActiveListener(), first);
    first->SetEnabled(false);
    EXPECT_EQ(audio().ActiveListener(), second);
    first->SetEnabled(true);
    EXPECT_EQ(audio().ActiveListener(), second);
    eng::Destroy(&second->gameObject());
    EXPECT_EQ(audio().ActiveListener(), first);
    // The main volume is clamped to 0..1.
    eng::AudioListener::SetVolume(4.0f);
    EXPECT_EQ(eng::AudioListener::Volume(), 1.0f);
    eng::AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(eng::AudioListener::Volume(), 0.0f);
}

TEST_F(AudioSourceTest, SourceDestroyedWhilePlayingIsDroppedSafely) {
    AudioSource* s = Source(Constant(0.5f, 2.0f));
    s->Play();
    h.Step(2);
    eng::Ref<AudioSource> ref(s);
    eng::Destroy(s);
    EXPECT_FALSE(ref);
    h.Step(3);  // mixes after the destroy and after the free
    AudioSource* other = Source(Constant(0.5f, 2.0f), "other");
    other->Play();
    eng::Destroy(&other->gameObject());
    h.Step(3);
    AudioSource* survivor = Source(Placeholder(2.0f), "survivor");
    survivor->Play();
    h.Step(30);
    EXPECT_NEAR(survivor->Time(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, InactiveOrDisabledSourcesFallSilentAndRefuseToPlay) {
    AudioSource* s = Source(Placeholder(2.0f));
    s->Play();
    h.Step(30);
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(h.log().Contains("can not play a disabled audio source on 'speaker'"));
    s->gameObject().SetActive(true);
    EXPECT_FALSE(s->IsPlaying());  // not resumed by itself
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->SetEnabled(true);
    s->Play();
    h.Step(30);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
    // A source that plays on awake starts each time it is enabled.
    s->SetPlayOnAwake(true);
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSourceTest, CallLogKeepsCallsWithClipNamesAndTimes) {
    AudioSource* s = Source(Placeholder(2.0f, "knopka"));
    h.Step(6);
    s->Play();
    h.Step(30);
    s->Pause();
    s->UnPause();
    s->Stop();
    const auto& calls = audio().Headless().Calls();
    ASSERT_EQ(calls.size(), 4u);
    const AudioCallKind kinds[] = {AudioCallKind::Play, AudioCallKind::Pause, AudioCallKind::UnPause, AudioCallKind::Stop};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].kind, kinds[i]);
        EXPECT_EQ(calls[i].clip, "knopka");
        EXPECT_EQ(calls[i].Object(), "speaker");
    }
    EXPECT_NEAR(calls[0].time, 6.0 / 60.0, 1e-5);
    EXPECT_NEAR(calls[1].time, 36.0 / 60.0, 1e-5);
    EXPECT_NEAR(calls[1].position, 0.5f, 1e-4f);
    EXPECT_STREQ(eng::AudioCallKindName(calls[3].kind), "Stop");
    // Long names are cut, never inside a character (each "Ж" is two bytes).
    AudioSource* named = Source(Placeholder(1.0f), "a" + std::string(29, 'x') + std::string("ЖЖЖЖЖЖЖЖЖЖ"));
    named->Play();
    EXPECT_EQ(audio().Headless().Calls().back().Object(), "a" + std::string(29, 'x') + "ЖЖЖЖЖЖЖЖ");
}

TEST_F(AudioSourceTest, SourcesAndListenersComeFromSceneData) {
    Placeholder(2.0f, "Zvyk morya", "Sounds/NonLanguage/Zvyk morya");
    h.DefineScene("Beach", {{"objects",
                             {{{"name", "Main Camera"}, {"components", {{{"type", "AudioListener"}}}}},
                              {{"name", "sea"},
                               {"components",
                                {{{"type", "AudioSource"},
                                  {"fields",
                                   {{"clip", "Sounds/NonLanguage/Zvyk morya"},
                                    {"loop", true},
                                    {"volume", 0.3},
                                    {"pitch", 1.5},
                                    {"playOnAwake", true},
                                    {"ignoreListenerPause", true}}}}}}}}}});
    h.LoadScene("Beach");
    auto* s = h.Find("sea")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Clip(), nullptr);
    EXPECT_EQ(s->Clip()->Name(), "Zvyk morya");
    EXPECT_TRUE(s->Loop());
    EXPECT_FLOAT_EQ(s->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(s->Pitch(), 1.5f);
    EXPECT_TRUE(s->IgnoreListenerPause());
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NE(audio().ActiveListener(), nullptr);
    // A copy of the object gets the clip too.
    eng::GameObject* copy = eng::Instantiate(&s->gameObject());
    ASSERT_NE(copy->GetComponent<AudioSource>()->Clip(), nullptr);
    // Game code adds sources by type name at run time as well.
    eng::GameObject* holder = eng::GameObject::Create("AudioPlayer_Sounds");
    auto* added = dynamic_cast<AudioSource*>(h.engine().Types().AddComponent(*holder, "AudioSource"));
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(added->Pitch(), 1.0f);
    EXPECT_FALSE(added->Loop());
    EXPECT_FALSE(added->PlayOnAwake());
}

TEST_F(AudioSourceTest, OutputDataIsTheLastKSamplesOldestFirst) {
    // A ramp: sample i holds i / 1e5, one sample per output frame, so each value says where it came from.
    eng::AudioClipDef def;
    def.name = "ramp";
    def.frequency = eng::NullAudioBackend::kDefaultRate;
    for (int i = 0; i < 4000; ++i) def.samples.push_back(static_cast<float>(i) / 1e5f);
    AudioSource* s = Source(audio().Clips().Create(std::move(def)));
    s->Play();
    h.Step(2);  // 1600 frames rendered
    const std::vector<float> out = Output(*s);
    for (int j = 0; j < 1024; ++j) {
        const float expected = static_cast<float>(1600 - 1024 + j) / 1e5f;
        ASSERT_NEAR(out[static_cast<std::size_t>(j)], expected, 2e-5f) << j;
    }
    // A shorter read gives the newest samples.
    std::vector<float> last(4);
    s->GetOutputData(last, 0);
    EXPECT_NEAR(last.back(), 1599 / 1e5f, 2e-5f);
}

}  // namespace

// The sound device: it plays, on its own thread, the stretches the frames hand it. A device without a
// thread stands in, and the test plays it in chunks that do not line up with the frames.
class DeviceOutputTest : public AudioSourceTest {
protected:
    static constexpr int kTarget = 4000;
    eng::DeviceBackend* OpenTestDevice(int target = kTarget) {
        auto device = std::make_unique<eng::DeviceBackend>(eng::NullAudioBackend::kDefaultRate, target, 2 * target);
        eng::DeviceBackend* raw = device.get();
        audio().UseDevice(std::move(device));
        return raw;
    }
    // Plays `frames` from the device, appending them to `played` (stereo, interleaved).
    static int Play(eng::DeviceBackend& device, int frames, std::vector<float>& played) {
        std::vector<float> chunk(static_cast<std::size_t>(frames) * 2, -7.0f);
        const int got = device.Pull(chunk.data(), frames);
        played.insert(played.end(), chunk.begin(), chunk.begin() + 2 * got);
        return got;
    }
    AudioClip* Wave(std::string name, int channels, int frequency, float seconds, float (*at)(int frame, int channel)) {
        eng::AudioClipDef def;
        def.name = std::move(name);
        def.channels = channels;
        def.frequency = frequency;
        const int frames = static_cast<int>(seconds * static_cast<float>(frequency));
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c) def.samples.push_back(at(i, c));
        return audio().Clips().Create(std::move(def));
    }
};

TEST_F(DeviceOutputTest, TheDevicePlaysTheSumOfEveryHeardSourcesOutputDataTimesTheListenersVolume) {
    Listener();
    eng::AudioListener::SetVolume(0.9f);
    // Compared over the last 1024 frames: stereo music at another rate that loops many times in them; an
    // effect resampled by its pitch that ends in them; a delayed start in them; a muted source; one held
    // by the listener pause; and a loud pair whose sum is clamped half the time.
    AudioSource* music = Source(Wave("music", 2, 44100, 0.03f, [](int i, int c) {
        return c == 0 ? 0.4f * std::sin(static_cast<float>(i) * 0.07f) : 0.3f * std::cos(static_cast<float>(i) * 0.11f);
    }), "music");
    music->SetLoop(true);
    AudioSource* effect = Source(Wave("ramp", 1, 48000, 0.312f, [](int i, int) { return static_cast<float>(i % 997) / 2000.0f; }), "effect");
    effect->SetPitch(1.5f);
    AudioSource* late = Source(Constant(0.2f, 1.0f), "late");
    AudioSource* muted = Source(Constant(0.5f, 1.0f), "muted");
    muted->SetMute(true);
    AudioSource* held = Source(Constant(0.25f, 1.0f), "held");
    AudioSource* loudA = Source(Constant(0.7f, 1.0f), "loudA");
    AudioSource* loudB = Source(Wave("burst", 1, 48000, 1.0f, [](int i, int) { return i % 2400 < 1200 ? 0.6f : -0.1f; }), "loudB");
    for (AudioSource* s : {music, effect, late, muted, loudA, loudB}) s->SetIgnoreListenerPause(true);
    eng::AudioListener::SetPaused(true);

    eng::DeviceBackend& device = *OpenTestDevice();
    for (AudioSource* s : {music, effect, muted, held, loudA, loudB}) s->Play();
    late->PlayDelayed(0.21875f);  // starts in the last frame's block
    std::vector<float> played;
    for (int frame = 0; frame < 8; ++frame) {
        h.Step();
        for (int k = 0; k < 3; ++k) Play(device, 333, played);
    }
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_FALSE(effect->IsPlaying()) << "the effect ends within the measured frames";
    // Everything handed over is played; its last 1024 frames are what the output data says.
    while (Play(device, 500, played) > 0) {
    }
    ASSERT_GE(played.size(), 2048u);
    const std::size_t start = played.size() - 2048;
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<float> expected(1024, 0.0f);
        for (AudioSource* s : {music, effect, late, muted, held, loudA, loudB}) {
            const std::vector<float> out = Output(*s, channel);
            for (int i = 0; i < 1024; ++i) expected[i] += out[i];
        }
        for (int i = 0; i < 1024; ++i) {
            const float want = std::clamp(expected[i] * 0.9f, -1.0f, 1.0f);
            ASSERT_NEAR(played[start + 2 * i + channel], want, 1e-6f) << "channel " << channel << " frame " << i;
        }
    }
    EXPECT_EQ(audio().DeviceOutputSoFar().frames, played.size() / 2);
    EXPECT_FLOAT_EQ(audio().DeviceOutputSoFar().peak, 1.0f) << "the loud pair is clamped";
}

TEST_F(DeviceOutputTest, NothingIsMixedWithoutADeviceAndADevicesFrameIsMixedOnceWhenPlayed) {
    Listener();
    std::vector<AudioSource*> sources = {Source(Constant(0.5f, 3.0f)), Source(Constant(0.25f, 3.0f))};
    for (AudioSource* s : sources) s->Play();
    const std::uint64_t before = eng::detail::VoiceFramesMixed();
    h.Step(60);
    EXPECT_EQ(eng::detail::VoiceFramesMixed(), before) << "the headless output renders no sample";
    EXPECT_TRUE(All(Output(*sources[0]), 0.5f)) << "output data is still there when asked";

    eng::DeviceBackend& device = *OpenTestDevice();
    h.Step();  // hands over a whole target
    EXPECT_EQ(eng::detail::VoiceFramesMixed(), before) << "the frame itself mixes nothing";
    std::vector<float> played;
    EXPECT_EQ(Play(device, 3000, played), 3000);
    EXPECT_EQ(Play(device, 3000, played), kTarget - 3000);
    EXPECT_EQ(eng::detail::VoiceFramesMixed(), before + 2u * kTarget) << "each voice once";
    EXPECT_NEAR(played[0], 0.75f, 1e-6f);
}

TEST_F(DeviceOutputTest, ADeviceThatFallsBehindHoldsTheSourcesAndPlaysSilencePastWhatItWasHanded) {
    Listener();
    AudioSource* s = Source(Constant(0.5f, 3.0f));
    s->Play();
    eng::DeviceBackend& device = *OpenTestDevice(800);
    h.Step();
    const float handed = s->Time();
    EXPECT_NEAR(handed, 800.0f / 48000.0f, 1e-6f) << "a frame covers what the device is missing";
    h.Step(5);
    EXPECT_EQ(s->Time(), handed) << "a device that played nothing takes nothing more";
    std::vector<float> chunk(2 * 1000, -7.0f);
    EXPECT_EQ(device.Pull(chunk.data(), 1000), 800);
    EXPECT_NEAR(chunk[2 * 799], 0.5f, 1e-6f);
    EXPECT_EQ(chunk[2 * 800], 0.0f);
    EXPECT_EQ(chunk[2 * 999 + 1], 0.0f);
    h.Step();
    EXPECT_NEAR(s->Time(), 2 * handed, 1e-6f);
    // What it played is still known once it is closed.
    audio().CloseDevice();
    EXPECT_EQ(audio().DeviceOutputSoFar().frames, 800u);
    EXPECT_FLOAT_EQ(audio().DeviceOutputSoFar().peak, 0.5f);
}

TEST(DeviceMix, FullRingsHandOverNothingMoreAndDropOnlyWhatDoesNotFit) {
    eng::detail::DeviceMix mix(3, 2);
    eng::detail::VoiceSpan span{.frames = 10, .sounding = 0};
    for (int i = 0; i < 4; ++i) mix.Add(span, 1.0f);
    EXPECT_EQ(mix.Dropped(), 1u);
    mix.Commit(10);
    EXPECT_TRUE(mix.HasRoom());
    mix.Commit(10);
    EXPECT_FALSE(mix.HasRoom());
    EXPECT_EQ(mix.Pending(), 20);
    float out[2 * 15];
    EXPECT_EQ(mix.Pull(out, 15), 15);
    EXPECT_TRUE(mix.HasRoom()) << "the first block is played out";
    EXPECT_EQ(mix.Pending(), 5);
    for (int i = 0; i < 3; ++i) mix.Add(span, 1.0f);
    EXPECT_EQ(mix.Dropped(), 1u) << "the played block's spans are free again";
}
