// The main menu on the shipped scene: the music, the angels' idles, the greetings now and then, the
// age buttons that store the choice and lock each other, the jukebox button, and the stored
// difficulty switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/hub/MainMenu.h"
#include "game_core/hub/MainMenuSceneController.h"
#include "game_core/progress/AgeController.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

using Quillo::SceneLoader;
using Quillo::SceneManagement::SceneLoaderBase;

class MainMenuTest : public GameCoreTest {
protected:
    void Open() {
        h.DefineScene("Other", {{"objects", nlohmann::json::array({{{"name", "ObjOther"}}})}});
        // Through the launch, as the game starts: the menu's texts need the language table loaded there.
        h.Start("InitScene");
        // Waits for the end of the loading as well as for the scene's name, because the menu can
        // be the active scene while the switch is still under way.
        ASSERT_TRUE(h.StepUntil(
            [&] { return h.ActiveSceneName() == "MainMenu" && !SceneLoader::IsLoadingLevel(); }, 600));
        h.StepSeconds(0.6f);  // the fade clears
        menu = h.Find("MainMenuSceneController")->GetComponent<MainMenuSceneController>();
        ASSERT_NE(menu, nullptr);
    }
    // The result is not checked for null, so the name must be that of a button directly under
    // MenuCanvas.
    eng::Button* ButtonAt(const std::string& name) {
        return h.Find("MenuCanvas/" + name)->GetComponent<eng::Button>();
    }
    void TapButton(const std::string& name) {
        ASSERT_TRUE(eng::testing::TapObject(h, h.Find("MenuCanvas/" + name)));
    }
    // The greetings spoken so far, with the unscaled time each began.
    std::vector<std::pair<std::string, double>> Greetings() {
        std::vector<std::pair<std::string, double>> out;
        // Reads the log of audio calls and keeps the starts of clips whose name begins with "qv-".
        // The wheel's intro clips begin with "cv_" and would not match.
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip.starts_with("qv-"))
                out.emplace_back(c.clip, c.time);
        return out;
    }

    MainMenuSceneController* menu = nullptr;
};

// Does not use Open: its 0.6 seconds for the fade would move a 3 second clip on by 0.2 and push
// the phases out of the ranges checked below.
TEST_F(MainMenuTest, TheMenuStartsTheMusicAndTheAngelsIdle) {
    h.Start("InitScene");
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "MainMenu"; }, 600));
    h.Step();
    EXPECT_TRUE(AudioPlayer::Instance()->IsMusicPlaying());
    const eng::AnimatorStateInfo mascot =
        h.Find("MascotAngel")->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo();
    const eng::AnimatorStateInfo friendAngel =
        h.Find("FriendAngel")->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(mascot.IsName("idel air"));
    EXPECT_TRUE(friendAngel.IsName("idel air01"));
    // Started part-way through (a frame or two of a 3 s clip since), so the two never move in step.
    EXPECT_GE(mascot.normalizedTime, 0.2f);
    EXPECT_LE(mascot.normalizedTime, 0.42f);
    // The two ranges lie half a cycle apart and do not overlap.
    EXPECT_GE(friendAngel.normalizedTime, 0.7f);
    EXPECT_LE(friendAngel.normalizedTime, 0.92f);
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}

TEST_F(MainMenuTest, TheNarratorGreetsEveryFifteenToTwentyFiveSecondsNeverTwiceTheSame) {
    Open();
    const double start = h.engine().Time().UnscaledTime();
    // Just short of the 15 second minimum, so no greeting may have been spoken yet.
    h.StepSeconds(14.9f);
    EXPECT_TRUE(Greetings().empty());
    // Brings the total to 144.9 seconds. Even at the longest gap of 25 seconds, five greetings fit
    // into 125, which is why at least five are required.
    h.StepSeconds(130);
    const auto spoken = Greetings();
    ASSERT_GE(spoken.size(), 5u);
    EXPECT_LE(spoken[0].second - start, 25.1);
    // Starts at 1 because each greeting is compared with the one before it. Only neighbours must
    // differ; a clip may come back later.
    for (std::size_t i = 1; i < spoken.size(); ++i) {
        const double gap = spoken[i].second - spoken[i - 1].second;
        EXPECT_GE(gap, 14.9) << i;
        EXPECT_LE(gap, 25.1) << i;
        EXPECT_NE(spoken[i].first, spoken[i - 1].first) << i;
    }
}

TEST_F(MainMenuTest, LeavingTheMenuCancelsThePendingGreeting) {
    Open();
    h.StepSeconds(5);
    h.LoadScene("Other");
    // With the five seconds before leaving this makes 35, past the longest wait of 25, so a
    // greeting that was still pending would have been heard.
    h.StepSeconds(30);
    EXPECT_TRUE(Greetings().empty());
}

// One case names the button to tap, the button that must be locked along with it, and the age that
// the tap has to store.
struct AgeCase {
    const char* button;
    const char* other;
    Age age;
};

class AgeButtonTest : public MainMenuTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgeButtonTest, AnAgeButtonStoresTheAgeLocksBothAndLeadsToTheLevelSelection) {
    const AgeCase c = GetParam();
    // Start from the other age, so the store is seen to change.
    AgeController::SetAge(c.age == Age::AGE_TWO_PLUS ? Age::AGE_FIVE_PLUS : Age::AGE_TWO_PLUS);
    Open();
    TapButton(c.button);
    EXPECT_EQ(h.engine().Settings().GetInt("age_rating"), static_cast<int>(c.age));
    // The tapped button is locked too, so a double tap cannot store or click twice during the
    // switch.
    EXPECT_FALSE(ButtonAt("TwoPlusButton")->interactable);
    EXPECT_FALSE(ButtonAt("FivePlusButton")->interactable);
    EXPECT_EQ(Plays("knopka"), 1);
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "LevelSelection");
    // The other button is locked: a tap on it changes nothing.
    TapButton(c.other);
    EXPECT_EQ(h.engine().Settings().GetInt("age_rating"), static_cast<int>(c.age));
    EXPECT_EQ(Plays("knopka"), 1);
    // Follows the load to its end, so the test shows that the level selection really opens and not
    // just that it was asked for.
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 600));
}

INSTANTIATE_TEST_SUITE_P(Ages, AgeButtonTest,
                         ::testing::Values(AgeCase{"TwoPlusButton", "FivePlusButton", Age::AGE_TWO_PLUS},
                                           AgeCase{"FivePlusButton", "TwoPlusButton", Age::AGE_FIVE_PLUS}));

TEST_F(MainMenuTest, TheJukeboxButtonLeadsToTheJukeboxWithoutAClickOrALock) {
    Open();
    TapButton("JukeboxButton");
    ASSERT_TRUE(SceneLoader::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "Jukebox");
    // The jukebox button neither clicks nor locks the age buttons, in contrast to the age buttons
    // themselves.
    EXPECT_EQ(Plays("knopka"), 0);
    EXPECT_TRUE(ButtonAt("TwoPlusButton")->interactable);
}

TEST_F(MainMenuTest, TheMenuTextsComeFromTheLanguageTable) {
    Open();
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.Find("MenuCanvas/Title")->GetComponent<eng::Text>()->text, "Who is playing?");
    EXPECT_EQ(h.Find("MenuCanvas/JukeboxButton/Label")->GetComponent<eng::Text>()->text, "Music");
}

TEST_F(MainMenuTest, ARussianDeviceGetsRussianTextsAndTheRussianNarrator) {
    // Has to be set before Open, because the language table is loaded during the launch that Open
    // runs.
    h.engine().App().facts.systemLanguage = "Russian";
    Open();
    EXPECT_EQ(h.Find("MenuCanvas/Title")->GetComponent<eng::Text>()->text, "Кто играет?");
    EXPECT_EQ(h.Find("MenuCanvas/JukeboxButton/Label")->GetComponent<eng::Text>()->text, "Музыка");
    // One second more than the longest wait for a greeting, counted in steps.
    ASSERT_TRUE(h.StepUntil([] { return AudioPlayer::Instance()->IsSpeechPlaying(); }, 26 * 60));
    const eng::AudioClip* greeting = AudioPlayer::Instance()->SpeechSource()->Clip();
    ASSERT_NE(greeting, nullptr);
    // The folder in the clip's path tells which language's recording was chosen.
    EXPECT_NE(greeting->Path().find("MultiLanguage/Russian/"), std::string::npos) << greeting->Path();
}

TEST_F(MainMenuTest, TheDifficultySwitchStoresTwoOrFive) {
    Open();
    // The switch works on an object made outside any scene. It writes "age_category", a different
    // key from the "age_rating" that the age buttons store.
    MainMenu difficulty;
    difficulty.SetHardDifficulty(true);
    EXPECT_EQ(h.engine().Settings().GetInt("age_category"), 5);
    // Switching back shows that the easy setting writes its own value, 2, and does not just leave
    // the 5 in place.
    difficulty.SetHardDifficulty(false);
    EXPECT_EQ(h.engine().Settings().GetInt("age_category"), 2);
}

}  // namespace
