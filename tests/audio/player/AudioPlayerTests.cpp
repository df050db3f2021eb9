// The game's audio player: effects, the voice line and cross-faded music, what they follow of the stored
// sound settings, and what a scene load stops.
#include <gmock/gmock.h>

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "audio/player/GameSettings.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "framework/localization/LocalizationManager.h"
#include "support/HeapCount.h"
#include "tests/audio/AudioTest.h"

using Quillo::LocalizationManager;

namespace {

class AudioPlayerTest : public AudioTest {
protected:
    AudioPlayer& player() { return *AudioPlayer::Instance(); }
    int EffectCount() { return static_cast<int>(player().EffectSources().size()); }
    int EffectsNamed(std::string_view name) {
        int n = 0;
        for (eng::AudioSource* s : player().EffectSources())
            if (s->Clip() && s->Clip()->Name() == name) ++n;
        return n;
    }
};

TEST_F(AudioPlayerTest, EffectsPlayAtOnceOnFreshSourcesAndGoWhenFinished) {
    EXPECT_FLOAT_EQ(player().Play("knopka"), 0.3f);
    EXPECT_FLOAT_EQ(player().Play("knopka"), 0.3f);
    EXPECT_EQ(EffectsNamed("knopka"), 2);
    EXPECT_TRUE(player().IsSoundPlaying("knopka"));
    EXPECT_FALSE(player().IsSoundPlaying("Knopka"));  // names compare byte for byte
    ASSERT_NE(h.Find("AudioPlayer_Sounds"), nullptr);
    EXPECT_EQ(h.Find("AudioPlayer_Sounds")->GetScene()->Name(), "A");

    h.StepSeconds(0.3f + 2 * h.delta());
    EXPECT_FALSE(player().IsSoundPlaying());
    EXPECT_EQ(EffectCount(), 0);
}

// A finished or stopped effect's source takes a later effect: nothing of the earlier one may stay with
// it (its loop, mute, position, a fade still under way), and a source stopped while sounding says so in
// the call log as a destroyed one did.
TEST_F(AudioPlayerTest, AnEffectOnAnEarlierEffectsSourceStartsAsOnAFreshOne) {
    const auto playUntilItTakes = [&](eng::AudioSource* earlier, float volume) {
        for (int i = 0; i < 16; ++i) {
            player().Play("knopka", 0, volume);
            if (player().EffectSources().back() == earlier) return true;
        }
        return false;
    };
    player().Play("Tolpa v menu", 0, 0.05f, true);
    eng::AudioSource* crowd = player().EffectSources().front();
    crowd->SetTime(1);
    GameSettings::EnableSounds(false);
    h.Step();
    ASSERT_TRUE(crowd->Mute());
    EXPECT_TRUE(player().Stop("Tolpa v menu"));
    h.Step();
    EXPECT_EQ(EffectCount(), 0);
    GameSettings::EnableSounds(true);
    EXPECT_EQ(Headless().Count(eng::AudioCallKind::Disable, "Tolpa v menu"), 1u);
    ASSERT_TRUE(playUntilItTakes(crowd, 0.6f));
    EXPECT_FALSE(crowd->Loop());
    EXPECT_FALSE(crowd->Mute());
    EXPECT_FLOAT_EQ(crowd->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(crowd->Time(), 0);
    EXPECT_EQ(crowd->Clip()->Name(), "knopka");
    h.StepSeconds(0.5f);
    EXPECT_EQ(EffectCount(), 0);  // ended by themselves: nothing loops

    // A click ends by itself while its 2 s fade-in still rises: the fade ends with it.
    player().Play("knopka", 2, 1);
    eng::AudioSource* click = player().EffectSources().back();
    h.StepSeconds(0.5f);
    ASSERT_EQ(EffectCount(), 0);
    ASSERT_TRUE(playUntilItTakes(click, 0.6f));
    h.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(click->Volume(), 0.6f);
}

TEST_F(AudioPlayerTest, AMissingClipGivesZeroAndIsReportedByTheLookupTwice) {
    h.ExpectError("no such clip");
    h.ExpectError("no such clip");
    EXPECT_EQ(player().Play("no such clip"), 0);
    EXPECT_EQ(h.log().Count("no such clip"), 2);
    h.Step(2);
    EXPECT_EQ(EffectCount(), 0);  // the silent source is removed by the next pass
}

TEST_F(AudioPlayerTest, StopByNameStopsOnlyTheOldestAndOnlyAtTheNextTweenUpdate) {
    player().Play("Timer", 0, 1, true);
    eng::AudioSource* newer = nullptr;
    player().Play("Timer", 0, 1, true);
    newer = player().EffectSources().back();
    eng::AudioSource* oldest = player().EffectSources().front();

    EXPECT_TRUE(player().Stop("Timer"));
    EXPECT_EQ(oldest->Volume(), 0);       // silent at once
    EXPECT_EQ(EffectsNamed("Timer"), 2);  // still listed within the frame
    EXPECT_TRUE(player().Stop("Timer"));  // the same frame finds the oldest again
    EXPECT_EQ(newer->Volume(), 1);
    h.Step();
    EXPECT_EQ(EffectsNamed("Timer"), 1);
    EXPECT_EQ(player().EffectSources().front(), newer);
    EXPECT_TRUE(newer->IsPlaying());
    EXPECT_FALSE(player().Stop("Nothing"));

    h.StepSeconds(10);  // a looping effect plays until stopped
    EXPECT_TRUE(player().IsSoundPlaying("Timer"));
}

TEST_F(AudioPlayerTest, AFadeInRisesFromSilenceAndAFadeOutEndsTheEffect) {
    player().Play("Tolpa v menu", 1, 0.05f);
    eng::AudioSource* crowd = player().EffectSources().front();
    EXPECT_EQ(crowd->Volume(), 0);
    h.StepSeconds(0.5f);
    EXPECT_GT(crowd->Volume(), 0);
    EXPECT_LT(crowd->Volume(), 0.05f);
    h.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(crowd->Volume(), 0.05f);

    player().Play("Zvyk morya", 0, 0.5f);
    EXPECT_FLOAT_EQ(player().EffectSources().back()->Volume(), 0.5f);  // a 0 s fade sets it at once

    player().Stop(0.2f);
    h.StepSeconds(0.1f);
    EXPECT_EQ(EffectCount(), 2);
    h.StepSeconds(0.15f);
    EXPECT_EQ(EffectCount(), 0);
}

TEST_F(AudioPlayerTest, ANewVoiceLineCutsThePreviousOneAndTheSameLineIsLeftAlone) {
    EXPECT_FLOAT_EQ(player().PlaySpeech("qv-31"), 2.25f);
    eng::AudioSource* first = player().SpeechSource();
    EXPECT_TRUE(player().IsSpeechPlaying("qv-31"));
    h.Step();
    EXPECT_EQ(player().PlaySpeechIfNotPlaying("qv-31"), 0);
    EXPECT_EQ(player().SpeechSource(), first);

    eng::Ref<eng::AudioSource> replaced = first;
    EXPECT_FLOAT_EQ(player().PlaySpeech("qv-32"), 2.5f);
    EXPECT_NE(player().SpeechSource(), first);
    EXPECT_EQ(first->Volume(), 0);
    h.Step();
    EXPECT_FALSE(replaced);  // a replaced line's source goes at the next tween update
    EXPECT_TRUE(player().IsSpeechPlaying("qv-32"));

    // With a fade the replaced source fades out and is destroyed once the fade is over.
    replaced = player().SpeechSource();
    player().PlaySpeech("qv-31", 0.5f);
    h.StepSeconds(0.3f);
    ASSERT_TRUE(replaced);
    EXPECT_GT(replaced->Volume(), 0);
    EXPECT_LT(replaced->Volume(), 1);
    EXPECT_EQ(replaced->gameObject().Name(), "AudioPlayer_Music");
    h.StepSeconds(0.3f);
    EXPECT_FALSE(replaced);
    EXPECT_TRUE(player().IsSpeechPlaying("qv-31"));

    // A missing line still silences the one before it.
    h.ExpectError("qv-nothing");
    h.ExpectError("qv-nothing");
    EXPECT_EQ(player().PlaySpeech("qv-nothing"), 0);
    h.Step();
    EXPECT_FALSE(player().IsSpeechPlaying());
}

TEST_F(AudioPlayerTest, ANewVoiceLineOnceWarmAllocatesNothing) {
    if (!heapcount::kPoolsReuse) GTEST_SKIP() << "the address-sanitizer build reuses no pool blocks";
    // The narrator's lines, one replacing the other, as an idle game speaks them.
    const auto speak = [&](const char* line) {
        player().PlaySpeech(line);
        h.Step();
    };
    for (int i = 0; i < 4; ++i) speak(i % 2 ? "qv-31" : "qv-32");
    Headless().ClearCalls();  // the call log keeps its room
    EXPECT_EQ(heapcount::During([&] {
                  for (int i = 0; i < 4; ++i) speak(i % 2 ? "qv-31" : "qv-32");
              }),
              0u);
    EXPECT_TRUE(player().IsSpeechPlaying("qv-31"));
}

TEST_F(AudioPlayerTest, ASceneLoadStopsTheVoiceAndTheEffectsButNotTheMusic) {
    player().PlayMusic(eng::LoadClip("Sounds/NonLanguage/Loop 1 song"), 0);
    player().Play("Timer", 0, 1, true);
    player().PlaySpeech("qv-31");
    h.Step();
    h.LoadScene("B");
    h.Step(2);
    EXPECT_FALSE(player().IsSpeechPlaying());
    EXPECT_FALSE(player().IsSoundPlaying());
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_TRUE(player().IsMusicPlaying());
    EXPECT_NE(h.Find("AudioPlayer_Music"), nullptr);

    player().Play("knopka");  // a new holder in the new scene
    EXPECT_EQ(h.Find("AudioPlayer_Sounds")->GetScene()->Name(), "B");
}

// Starts the new scene's sounds as it wakes, as the games do (the beach bar's sea, a countdown's tick).
struct OpeningSounds : eng::Component {
    void Awake() override {
        AudioPlayer::Instance()->Play("Timer", 0, 1, true);
        AudioPlayer::Instance()->PlaySpeech("qv-31");
    }
};

TEST_F(AudioPlayerTest, ASceneLoadKeepsTheSoundsItsNewObjectsStartedAsTheyWoke) {
    h.engine().Types().Add<OpeningSounds>("OpeningSounds");
    h.DefineScene("C", {{"objects", {{{"name", "Bar"}, {"components", {{{"type", "OpeningSounds"}}}}}}}});
    player().Play("Timer", 0, 1, true);
    player().PlaySpeech("qv-30");
    h.Step();
    h.LoadScene("C");
    h.Step(2);
    EXPECT_TRUE(player().IsSpeechPlaying("qv-31"));
    EXPECT_EQ(EffectsNamed("Timer"), 1);
    EXPECT_TRUE(player().IsSoundPlaying("Timer"));
    const auto& calls = eng::AudioSystem::Find()->Headless().Calls();
    const auto stops = std::count_if(calls.begin(), calls.end(), [](const eng::AudioCall& c) {
        return c.clip == "qv-31" && (c.kind == eng::AudioCallKind::Stop || c.kind == eng::AudioCallKind::Disable);
    });
    EXPECT_EQ(stops, 0);
}

TEST_F(AudioPlayerTest, MusicCrossFadesAndTheOldPieceIsDestroyedAfterTheFade) {
    player().PlayMusic(eng::LoadClip("Sounds/NonLanguage/Loop 1 song"), 0);
    h.Step();
    eng::Ref<eng::AudioSource> first = player().MusicSource();
    EXPECT_FLOAT_EQ(first->Volume(), 0.15f);  // music group volume 1 × 0.15

    player().PlayMusic(eng::LoadClip("Sounds/NonLanguage/Loop 2 song"), 1);
    eng::AudioSource* second = player().MusicSource();
    EXPECT_TRUE(second->Loop());
    h.StepSeconds(0.5f);
    EXPECT_GT(first->Volume(), 0);
    EXPECT_LT(first->Volume(), 0.15f);
    EXPECT_GT(second->Volume(), 0);
    EXPECT_LT(second->Volume(), 0.15f);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(first);
    EXPECT_FLOAT_EQ(second->Volume(), 0.15f);
    EXPECT_EQ(second->Clip()->Name(), "Loop 2 song");
}

TEST_F(AudioPlayerTest, EffectsAndSpeechFollowTheTimeScaleAndMusicKeepsItsPitch) {
    player().PlayMusic(eng::LoadClip("Sounds/NonLanguage/Loop 1 song"), 0);
    player().Play("Timer", 0, 1, true);
    player().PlaySpeech("qv-31", 0, true);
    h.engine().Time().SetTimeScale(0);
    h.Step(2);
    EXPECT_EQ(player().EffectSources().front()->Pitch(), 0);
    EXPECT_EQ(player().SpeechSource()->Pitch(), 0);
    EXPECT_EQ(player().MusicSource()->Pitch(), 1);
    h.engine().Time().SetTimeScale(1);
    h.Step(2);
    EXPECT_EQ(player().EffectSources().front()->Pitch(), 1);
    EXPECT_EQ(player().SpeechSource()->Pitch(), 1);
}

// Both switches of the settings panel act on every group, and the flags survive a restart.
TEST_F(AudioPlayerTest, EitherSwitchMutesAndStoresEveryGroup) {
    using Switch = void (*)(bool);
    const std::pair<const char*, Switch> switches[] = {{"EnableSounds", &GameSettings::EnableSounds},
                                                       {"EnableMusic", &GameSettings::EnableMusic}};
    const Quillo::StreamGroup groups[] = {Quillo::StreamGroup::FX, Quillo::StreamGroup::VOICE,
                                          Quillo::StreamGroup::MUSIC};
    for (const auto& [name, enable] : switches) {
        SCOPED_TRACE(name);
        for (const bool on : {false, true}) {
            enable(on);
            h.Step();
            EXPECT_EQ(GameSettings::IsSoundsEnabled(), on);
            EXPECT_EQ(GameSettings::IsMusicEnabled(), on);
            for (const Quillo::StreamGroup g : groups) {
                SCOPED_TRACE(Group(g).stream_type_name());
                EXPECT_EQ(Group(g).IsMuted(), !on);
                EXPECT_EQ(std::get<int>(h.storedPrefs().stored.at("quillogroupmuted" + Group(g).stream_type_name())),
                          on ? 0 : 1)
                    << "saved";
            }
        }
    }
}

TEST_F(AudioPlayerTest, TheStoredSwitchesReachWhatTheChildHears) {
    player().PlayMusic(eng::LoadClip("Sounds/NonLanguage/Loop 1 song"), 0);
    player().Play("Timer", 0, 0.7f, true);
    player().PlaySpeech("qv-31", 0, true);
    h.Step();

    // Effects off: effects and music muted, the narrator still speaks at the effects volume.
    GameSettings::SetSoundsVol(0.4f);
    GameSettings::EnableSounds(false);
    h.Step();
    EXPECT_TRUE(player().EffectSources().front()->Mute());
    EXPECT_TRUE(player().MusicSource()->Mute());
    EXPECT_FALSE(player().SpeechSource()->Mute());
    EXPECT_FLOAT_EQ(player().SpeechSource()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(player().EffectSources().front()->Volume(), 0.7f);  // the caller's volume stays

    GameSettings::EnableSounds(true);
    h.Step();
    EXPECT_FALSE(player().MusicSource()->Mute());
    EXPECT_FALSE(player().EffectSources().front()->Mute());

    // A parent's Music switch mutes the music group, and the music falls silent.
    Group(Quillo::StreamGroup::MUSIC).Mute(true, true);
    h.Step();
    EXPECT_TRUE(player().MusicSource()->Mute());
    EXPECT_FALSE(player().EffectSources().front()->Mute());
    Group(Quillo::StreamGroup::MUSIC).Mute(false, true);
    h.Step();
    EXPECT_FALSE(player().MusicSource()->Mute());

    // A new music volume is heard from the next piece on, × 0.15.
    GameSettings::SetMusicVol(0.5f);
    h.Step();
    EXPECT_FLOAT_EQ(player().MusicSource()->Volume(), 0.15f);
    player().PlayMusic(eng::LoadClip("Sounds/NonLanguage/Loop 2 song"), 0);
    EXPECT_FLOAT_EQ(player().MusicSource()->Volume(), 0.075f);
}

TEST_F(AudioPlayerTest, TheMusicLevelIsTheRootMeanSquareOfItsLatestOutput) {
    EXPECT_EQ(player().GetCurrentMusicLinear(), 0);
    std::vector<float> square(44100);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 0.5f : -0.5f;
    eng::AudioClip* tone = eng::AudioSystem::Find()->Clips().Create({.name = "tone", .samples = square});
    player().PlayMusic(tone, 0);
    h.Step(3);
    // The source plays at 0.15, so the level is 0.5 × 0.15.
    EXPECT_NEAR(player().GetCurrentMusicLinear(), 0.075f, 0.002f);
}

}  // namespace
