// The jukebox with song buttons, played on the shipped scene: greeting, zoom, choosing songs, the
// playlist moving on by itself, and leaving the scene.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Touch.h"
#include "game_core/GameCoreTest.h"
#include "games/jukebox/Jukebox.h"
#include "games/jukebox/JukeboxButtonsController.h"

namespace {

using State = JukeboxState;

// Taps the button jukebox, steps time forward and checks what was shown, played and logged. The
// constructor sets up the game and starts collecting log lines before a scene is loaded. Open has
// to come first in a test, because it fills the jukebox pointer that the zoom and button helpers
// read. A test then taps, lets frames pass and compares the buttons, the music source and the
// recorded audio calls. A song tap chooses music once ZoomIn has finished; before that it just
// starts the zoom.
class JukeboxButtonsTest : public GameCoreTest {
protected:
    JukeboxButtonsTest() {
        Quillo::SetupJukebox(h.engine());
        logId_ = eng::Log::Subscribe([this](const eng::LogMessage& m) { logs.push_back(m.text); });
    }
    // The subscribed lambda holds this, so it must be removed with the fixture, or a later log
    // line would write into a destroyed vector.
    ~JukeboxButtonsTest() override { eng::Log::Unsubscribe(logId_); }

    void Open(const std::string& scene = "Jukebox") {
        // A bare scene without a jukebox, defined before the start so that the tests about leaving
        // have somewhere to go.
        h.DefineScene("Other", {{"objects", nlohmann::json::array({{{"name", "ObjOther"}}})}});
        h.Start(scene);
        h.Step();
        jukebox = h.Find("JukeboxMachine")->GetComponent<JukeboxButtonsController>();
        ASSERT_NE(jukebox, nullptr);
    }
    eng::GameObject* SongButton(int number) {
        return h.Find("JukeboxMachine/Buttons/ButtonsItself/Song" + std::to_string(number));
    }
    // Void because ASSERT_TRUE returns from the function it stands in; the other helpers that
    // assert are void for the same reason.
    void TapSong(int number) { ASSERT_TRUE(eng::testing::TapObject(h, SongButton(number))); }
    // Aims above the song buttons. In the small scene built further down, the machine's collider
    // is 1.8 high around y 2.4, so it spans 1.5 to 3.3, while the buttons end at 0.6.
    void TapJukebox() {
        eng::Vector2 p;
        ASSERT_TRUE(eng::testing::WorldToScreen({0, 2.4f, 0}, p));
        eng::testing::Tap(h, p);
    }
    void ZoomIn() {
        TapJukebox();
        h.StepSeconds(2.05f);
        ASSERT_EQ(jukebox->sceneState(), State::STATE_CHOOSING_MUSIC);
    }
    // The buttons switched on, by song number.
    std::vector<int> On() {
        std::vector<int> on;
        for (int i = 0; i < jukebox->ButtonCount(); ++i)
            if (jukebox->Button(i)->isActive) on.push_back(i + 1);
        return on;
    }
    // Counts the starts recorded so far, not the sounds still audible. Tests compare running
    // totals, such as 1 after a choice and 2 after the disc change.
    int Plays(std::string_view clip) {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
        return n;
    }
    // No source, a stopped source and a source without a clip all give the empty string, so no
    // null pointer is read.
    std::string Playing() {
        eng::AudioSource* music = AudioPlayer::Instance()->MusicSource();
        return music && music->IsPlaying() && music->Clip() ? music->Clip()->Name() : "";
    }
    std::string PictureOf(int number) {
        auto* r = SongButton(number)->FindChild("Status")->GetComponent<eng::SpriteRenderer>();
        return r->GetSprite() ? r->GetSprite()->Name() : "";
    }
    bool Logged(const std::string& part) {
        for (const std::string& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    JukeboxButtonsController* jukebox = nullptr;
    std::vector<std::string> logs;
    eng::Log::SubscriptionId logId_{};
};

TEST_F(JukeboxButtonsTest, OnArrivalTheNarratorGreetsTwiceAndTheCurrentSongsButtonIsOnSilently) {
    Open();
    EXPECT_TRUE(AudioPlayer::Instance()->IsSpeechPlaying("qv-11"));
    EXPECT_EQ(On(), std::vector<int>{1});
    EXPECT_EQ(PictureOf(1), "SongOn1");
    EXPECT_EQ(PictureOf(2), "SongOff2");
    EXPECT_EQ(Plays("knopka") + Plays("plastinka"), 0) << "no choice sound on arrival";
    ASSERT_TRUE(h.StepUntil([&] { return AudioPlayer::Instance()->IsSpeechPlaying("qv-12"); }, 400));
    EXPECT_FALSE(AudioPlayer::Instance()->IsSpeechPlaying("qv-11"));
}

TEST_F(JukeboxButtonsTest, AButtonTappedFromAfarOnlyZoomsIn) {
    Open();
    auto* camera = eng::Camera::Main();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.84f);
    TapSong(3);
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), 1);
    EXPECT_FALSE(SongButton(3)->GetComponent<eng::Collider2D>()->Enabled()) << "off during the zoom";
    // Song 1 is still the one on: the tap on song 3 was spent on the zoom.
    EXPECT_EQ(On(), std::vector<int>{1});
    h.StepSeconds(2.05f);
    EXPECT_EQ(jukebox->sceneState(), State::STATE_CHOOSING_MUSIC);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    EXPECT_NEAR(camera->transform().Position().y, 0.67f, 1e-4f);
    EXPECT_TRUE(SongButton(3)->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_EQ(Plays("knopka"), 0);
}

TEST_F(JukeboxButtonsTest, ChoosingASongPlaysItWithOneDiscChangeAndOneSetOfRecordSounds) {
    Open();
    ZoomIn();
    TapSong(3);
    EXPECT_EQ(Playing(), "Loop 3 song");
    EXPECT_EQ(On(), std::vector<int>{3});
    EXPECT_EQ(PictureOf(3), "SongOn3");
    EXPECT_EQ(PictureOf(1), "SongOff1");
    // One set, although the playlist's own notice of the change comes in the middle of the choice.
    EXPECT_EQ(Plays("knopka"), 1);
    EXPECT_EQ(Plays("plastinka"), 1);
    h.Step();
    EXPECT_EQ(
        h.Find("JukeboxMachine/Mechanism")->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().name,
        "disc_change");
    // Within the disc change's second another button and the one on are both ignored.
    TapSong(4);
    TapSong(3);
    EXPECT_EQ(Playing(), "Loop 3 song");
    EXPECT_EQ(Plays("knopka"), 1);
    h.StepSeconds(1.0f);
    // One start came with the choice, the second once the disc change's second was over.
    EXPECT_EQ(Plays("plastinka"), 2);
    EXPECT_EQ(Plays("Plastinka 2"), 1);
    TapSong(4);
    EXPECT_EQ(Playing(), "Loop 4 song");
    EXPECT_EQ(On(), std::vector<int>{4});
    EXPECT_TRUE(Logged("\"Loop 4 song\" is on"));
}

TEST_F(JukeboxButtonsTest, ThePlaylistMovingOnSwitchesItsButtonWithTheChoiceSoundsOnce) {
    // Started before the scene opens, so the jukebox arrives with the playlist already running and
    // the later change involves no tap.
    AudioManager::Instance()->PlayAvailableMusic();
    Open();
    h.StepSeconds(60.1f);
    EXPECT_EQ(Playing(), "Loop 2 song");
    EXPECT_EQ(On(), std::vector<int>{2});
    EXPECT_EQ(Plays("knopka"), 1);
    EXPECT_EQ(Plays("plastinka"), 1);
}

TEST_F(JukeboxButtonsTest, ZoomingOutIsAtOnceOutSoAButtonTapMidWayZoomsBackIn) {
    Open();
    ZoomIn();
    TapJukebox();
    EXPECT_EQ(jukebox->sceneState(), State::STATE_OUT);
    EXPECT_EQ(Plays("knopka"), 1) << "the zoom-out sound";
    h.StepSeconds(0.5f);
    TapSong(2);
    EXPECT_EQ(On(), std::vector<int>{1}) << "a tap while zoomed out does not choose";
    // The first of the two came from ZoomIn, the second from this tap on a button.
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), 2);
    h.StepSeconds(2.05f);
    EXPECT_EQ(jukebox->sceneState(), State::STATE_CHOOSING_MUSIC);
    EXPECT_TRUE(h.Find("JukeboxMachine")->GetComponent<eng::Collider2D>()->Enabled());
}

TEST_F(JukeboxButtonsTest, RecordSoundsPendingWhenTheSceneIsLeftNeverPlayInTheNextScene) {
    Open();
    ZoomIn();
    TapSong(5);
    EXPECT_EQ(Plays("plastinka"), 1);
    h.LoadScene("Other");
    // Longer than the one-second disc change, so a sound still waiting would have been counted by
    // now.
    h.StepSeconds(1.5f);
    EXPECT_EQ(Plays("plastinka"), 1);
    EXPECT_EQ(Plays("Plastinka 2"), 0);
    // And the playlist no longer reaches the gone jukebox.
    AudioManager::Instance()->PlayChosenSong(6);
    // PlayChosenSong takes an index from 0, so 6 is song 7.
    EXPECT_EQ(Playing(), "Loop 7 song");
}

TEST_F(JukeboxButtonsTest, TheSecondGreetingLinePendingWhenTheSceneIsLeftNeverPlays) {
    Open();
    h.Step(10);
    h.LoadScene("Other");
    h.StepSeconds(3);
    EXPECT_EQ(Plays("qv-12"), 0);
}

TEST_F(JukeboxButtonsTest, FewerButtonsAndPicturesThanSongsAreLoggedAndTheSongsWithoutAButtonIgnored) {
    // Three buttons, pictures for two, no disc-change animator.
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.98, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": 7.84}}]},
        {"name": "JukeboxMachine", "components": [
            {"type": "BoxCollider2D", "fields": {"offset": [0, 2.4], "size": [5.2, 1.8]}},
            {"type": "JukeboxButtonsController", "fields": {
                "_activeButtonImages": ["SongOn1", "SongOn2"], "_inactiveButtonImages": ["SongOff1", "SongOff2"]}}],
         "children": [{"name": "Mechanism"}, {"name": "Buttons", "children": [{"name": "ButtonsItself"}]}]}]})");
    // Walks down to ButtonsItself. Its children key does not exist yet; indexing creates it as
    // null and the first push_back turns it into an array.
    nlohmann::json& buttons = scene["objects"][1]["children"][1]["children"][0]["children"];
    for (int i = 1; i <= 3; ++i)
        buttons.push_back(nlohmann::json::parse(R"({"components": [{"type": "SpriteRenderer"},
            {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}],
            "children": [{"name": "Status", "components": [{"type": "SpriteRenderer"}]}]})"));
    for (int i = 1; i <= 3; ++i) {
        buttons[i - 1]["name"] = "Song" + std::to_string(i);
        // The centres lie at x -2.4, -1.2 and 0. With colliders 1 wide that leaves gaps of 0.2, so
        // a tap hits one button.
        buttons[i - 1]["position"] = {-2.4 + 1.2 * (i - 1), 0.1, 0};
    }
    h.DefineScene("Small", scene);
    // Both errors are announced before Open, so that they are already expected if they are logged
    // while the scene loads.
    h.ExpectError("no animator on the child \"Mechanism\"");
    h.ExpectError("has no picture for button 3");
    Open("Small");
    EXPECT_TRUE(Logged("3 buttons for 10 songs"));
    ZoomIn();
    TapSong(3);
    EXPECT_EQ(Playing(), "Loop 3 song");
    EXPECT_EQ(On(), std::vector<int>{3});
    h.StepSeconds(0.1f);  // no disc change to wait for
    // Indexes 8 and 9 are songs 9 and 10. It takes two songs without a button to show that the
    // message comes once and not per song.
    AudioManager::Instance()->PlayChosenSong(8);
    AudioManager::Instance()->PlayChosenSong(9);
    EXPECT_EQ(Playing(), "Loop 10 song");
    EXPECT_EQ(On(), std::vector<int>{3}) << "a song without a button leaves the buttons as they are";
    int lines = 0;
    for (const std::string& l : logs) lines += l.find("has no button") != std::string::npos;
    EXPECT_EQ(lines, 1) << "logged once";
}

}  // namespace
