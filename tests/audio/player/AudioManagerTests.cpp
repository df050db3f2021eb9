// The music playlist: which song plays, when it moves on, and what the jukebox's switches change.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "audio/player/PrototypeHelpers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "tests/audio/AudioTest.h"

namespace {

class AudioManagerTest : public AudioTest {
protected:
    AudioManagerTest() = default;
    explicit AudioManagerTest(eng::testing::HarnessOptions o) : AudioTest(std::move(o)) {}
    void SetUp() override {
        h.DefineScene("MainMenu", {{"objects", nlohmann::json::array()}});
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array()}});
        h.DefineScene("HiddenMenu", {{"objects", nlohmann::json::array()}});
        h.Start("MainMenu");
        h.Step(2);
        manager().OnMusicChangedEvent += [this](const std::string& name) { events.push_back(name); };
    }
    AudioManager& manager() { return *AudioManager::Instance(); }
    std::string Playing() {
        eng::AudioSource* music = AudioPlayer::Instance()->MusicSource();
        return music && music->IsPlaying() && music->Clip() ? music->Clip()->Name() : "";
    }
    eng::AudioClip* Song(int number) { return manager().GetMusicList()[number - 1]; }

    std::vector<std::string> events;
};

TEST_F(AudioManagerTest, TheFirstMenuStartsSongOneAndEveryMinuteMovesOnThroughSongsOneToSeven) {
    EXPECT_EQ(Playing(), "");  // nothing plays until asked
    manager().PlayAvailableMusic();
    EXPECT_EQ(Playing(), "Loop 1 song");
    EXPECT_EQ(events, std::vector<std::string>{"Loop 1 song"});
    h.Step();
    manager().PlayAvailableMusic();  // a later visit changes nothing while music plays
    EXPECT_EQ(events.size(), 1u);

    std::vector<std::string> heard;
    for (int minute = 1; minute <= 8; ++minute) {
        h.StepSeconds(60.05f);
        heard.push_back(Playing());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Loop 2 song", "Loop 3 song", "Loop 4 song", "Loop 5 song",
                                               "Loop 6 song", "Loop 7 song", "Loop 1 song", "Loop 2 song"}));
    // Each advance reports the song twice: once when it is made current, once for the advance.
    EXPECT_EQ(events[1], "Loop 2 song");
    EXPECT_EQ(events[2], "Loop 2 song");
}

TEST_F(AudioManagerTest, TheAdvanceCountsRealTimeNotGameTime) {
    manager().PlayAvailableMusic();
    h.engine().Time().SetTimeScale(0);
    h.StepSeconds(60.05f);
    EXPECT_EQ(Playing(), "Loop 2 song");
}

TEST_F(AudioManagerTest, AJukeboxSongPlaysUntilTheNextAdvanceMovesOnFromIt) {
    manager().PlayAvailableMusic();
    h.StepSeconds(30);
    EXPECT_TRUE(manager().PlayChosenSong(8));  // song 9
    h.Step(70);                                // the cross-fade ends
    EXPECT_EQ(Playing(), "Loop 9 song");
    EXPECT_EQ(manager().currentPlayingIndex(), 8);

    // Choosing the playing song again neither restarts it nor the minute.
    h.StepSeconds(20);
    EXPECT_FALSE(manager().PlayChosenSong(8));
    h.StepSeconds(37);  // 88 s since the first song, 58 s since the choice
    EXPECT_EQ(Playing(), "Loop 9 song");
    h.StepSeconds(3.1f);
    EXPECT_EQ(Playing(), "Loop 1 song");

    EXPECT_FALSE(manager().PlayChosenSong(-1));
    EXPECT_FALSE(manager().PlayChosenSong(10));
}

TEST_F(AudioManagerTest, SwitchedOffSongsTakeEffectAtTheNextSceneChange) {
    manager().PlayAvailableMusic();
    h.Step();
    EXPECT_TRUE(manager().DeactivateClip(Song(1)));
    EXPECT_FALSE(manager().DeactivateClip(Song(1)));
    EXPECT_EQ(Playing(), "Loop 1 song");  // plays on until the scene changes
    h.LoadScene("LevelSelection");
    h.Step(2);
    EXPECT_EQ(manager().currentPlayingIndex(), 1);

    // A scene that is not one of the game's changes nothing.
    for (int song = 1; song <= 10; ++song) manager().DeactivateClip(Song(song));
    h.LoadScene("HiddenMenu");
    h.StepSeconds(2);
    EXPECT_EQ(Playing(), "Loop 2 song");

    // Nothing switched on: the music fades out over a second.
    h.LoadScene("MainMenu");
    h.StepSeconds(1.1f);
    EXPECT_EQ(Playing(), "");

    // One song back on: the next scene starts the current song, even though it is the one off.
    EXPECT_TRUE(manager().ActivateClip(Song(5)));
    h.LoadScene("LevelSelection");
    h.Step(2);
    EXPECT_EQ(Playing(), "Loop 2 song");
    h.StepSeconds(60.05f);
    EXPECT_EQ(Playing(), "Loop 5 song");
    // The only qualifying song cross-fades into itself at every advance.
    events.clear();
    h.StepSeconds(60);
    EXPECT_EQ(events, (std::vector<std::string>{"Loop 5 song", "Loop 5 song"}));
}

TEST_F(AudioManagerTest, OnlyTheTenSongsCanBeSwitchedOn) {
    eng::AudioClip* stranger = eng::LoadClip("Sounds/NonLanguage/knopka");
    EXPECT_FALSE(manager().ActivateClip(stranger));
    EXPECT_FALSE(manager().IsActiveClip(stranger));
    EXPECT_TRUE(manager().IsActiveClip(Song(10)));
    EXPECT_EQ(manager().GetMusicList().size(), 10u);
}

TEST_F(AudioManagerTest, TheCurrentSceneIsAGameSceneByItsExactNameOrNoneWithALogLine) {
    EXPECT_EQ(PrototypeHelpers::GetCurrentScene(), Quillo::Scenes::MainMenu);
    EXPECT_EQ(PrototypeHelpers::SceneFromName("mainmenu"), Quillo::Scenes::None);
    h.LoadScene("HiddenMenu");
    EXPECT_EQ(PrototypeHelpers::GetCurrentScene(), Quillo::Scenes::None);
    EXPECT_EQ(h.log().Count("\"HiddenMenu\" is no game scene"), 1);
}

// The game's content with the file of song 1 missing.
std::filesystem::path AssetsWithoutSongOne() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "audio-tests-without-song-one";
    std::filesystem::remove_all(dir);
    std::filesystem::copy(eng::testing::ProjectAssetsDir(), dir, std::filesystem::copy_options::recursive);
    const std::filesystem::path list = dir / "Sounds" / "NonLanguage" / "ClipList.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(list));
    doc["clips"].erase("Loop 1 song");
    std::ofstream(list) << doc.dump(2);
    return dir;
}

class MissingSongTest : public AudioManagerTest {
protected:
    MissingSongTest() : AudioManagerTest({.assetsDir = AssetsWithoutSongOne()}) {}
};

TEST_F(MissingSongTest, AnEmptyEntryIsNeverPickedAndIsNoSongSwitchedOn) {
    ASSERT_EQ(Song(1), nullptr);
    EXPECT_FALSE(manager().IsActiveClip(Song(1)));
    manager().PlayAvailableMusic();  // the current entry is empty: on to the next song
    EXPECT_EQ(Playing(), "Loop 2 song");
    EXPECT_EQ(events, (std::vector<std::string>{"Loop 2 song", "Loop 2 song"}));

    // Chosen, the empty entry silences the music, and the advance moves on from it.
    EXPECT_TRUE(manager().PlayChosenSong(0));
    EXPECT_EQ(events.back(), "");
    h.StepSeconds(1.1f);
    EXPECT_EQ(Playing(), "");
    for (int minute = 1; minute <= 7; ++minute) h.StepSeconds(60.05f);
    EXPECT_EQ(Playing(), "Loop 2 song");  // 2..7, then past the empty entry to 2 again

    // Every real song off: nothing is switched on, so the next scene fades the music out.
    for (int song = 2; song <= 10; ++song) manager().DeactivateClip(Song(song));
    h.LoadScene("LevelSelection");
    h.StepSeconds(1.1f);
    EXPECT_EQ(Playing(), "");
}

}  // namespace
