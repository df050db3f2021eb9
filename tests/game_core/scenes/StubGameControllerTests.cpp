// The stand-in games of the packed scenes: each shows the timer and the wallet, counts down, and ends
// through the pop-up, which pays, records the chain and goes back to the level selection.
#include <gtest/gtest.h>

#include <string>

#include "framework/scenes/SceneLoader.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/progress/DataController.h"
#include "game_core/scenes/StubGameController.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

const char* const kGameScenes[] = {
    "CafeFeeding",  "BeachSorter", "FairFind",      "CircusSorter", "ForestFeeding", "CafeSorter",
    "BeachFeeding", "FairSorter",  "CircusFeeding", "ForestFind",   "CafeFind",      "BeachFind",
    "FairFeeding",  "CircusFind",  "ForestSorter",  "CafeCooking",  "CircusCooking", "FairCooking"};

class StubGameTest : public GameCoreTest {
protected:
    StubGameController* Controller() {
        eng::GameObject* o = h.Find("StubGameController");
        return o ? o->GetComponent<StubGameController>() : nullptr;
    }
};

TEST_F(StubGameTest, EveryGameSceneCountsDownAndEndsInThePopUpThenTheLevelSelection) {
    AgeController::SetAge(Age::AGE_TWO_PLUS);  // the reward flies straight into the wallet
    DefineBuiltGameStandIns(h);
    // Through the launch, as the game starts: the menu's texts need the language table loaded there.
    h.Start("InitScene");
    ASSERT_TRUE(h.StepUntil(
        [&] { return h.ActiveSceneName() == "MainMenu" && !Quillo::SceneLoader::IsLoadingLevel(); }, 600));
    int coins = CoinsController::GetCoins();
    for (const char* scene : kGameScenes) {
        SCOPED_TRACE(scene);
        h.LoadScene(scene);
        StubGameController* stub = Controller();
        ASSERT_NE(stub, nullptr);
        EXPECT_TRUE(MoneyController::Instance()->gameObject().ActiveSelf());
        EXPECT_TRUE(TimeController::Instance()->gameObject().ActiveSelf());
        EXPECT_GT(TimeController::Instance()->LeftTime(), 0);
        h.StepSeconds(2.5f);
        EXPECT_FALSE(stub->Ended()) << "still counting";
        eng::GameObject* texts = h.Find("StubCanvas");
        const bool authored = texts != nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return PopUpController::IsShowing(); }, 60));
        if (authored) {
            EXPECT_FALSE(texts->ActiveSelf()) << "the stand-in's texts never draw over the pop-up";
        }
        ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 900));
        coins += 3;
        EXPECT_EQ(CoinsController::GetCoins(), coins);
        EXPECT_FALSE(PopUpController::Instance()->gameObject().ActiveSelf()) << "deactivated with its scene";
        EXPECT_FALSE(TimeController::Instance()->gameObject().ActiveSelf());
        const auto step = PopUpController::ChainStepOf(Quillo::SceneLoader::GetCurrentScene());
        EXPECT_FALSE(step) << "the level selection is no game";
    }
    // The whole chain walked: all fifteen games finished.
    for (const auto& [location, info] : DataController::levelsInformation())
        for (GameType g : {GameType::GAME_FEEDER, GameType::GAME_FINDER, GameType::GAME_SORTER})
            EXPECT_TRUE(info.IsGameTypeFinished(g))
                << static_cast<int>(location) << " " << static_cast<int>(g);
    EXPECT_EQ(PopUpController::timesShown(), 18);
}

}  // namespace
