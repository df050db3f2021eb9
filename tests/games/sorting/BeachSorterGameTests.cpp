// The beach ice-cream bar played whole on the shipped scene: a scripted player that serves every
// cone, one that starts each choice with a wrong tap, and a child who does nothing.
#include <gmock/gmock.h>

#include "engine/prefs/Prefs.h"
#include "tests/games/sorting/BeachSorterTest.h"

namespace {

class BeachSorterGameTest : public BeachSorterTest {
protected:
    // The pop-up's stars once shown, then the way back to the level selection.
    void FinishAt(int stars, int coins) {
        ASSERT_TRUE(controller->IsPopUpShown());
        EXPECT_EQ(controller->CalculateStars(), stars);
        PopUpController* popUp = PopUpController::Instance();
        ASSERT_TRUE(WaitFor([&] { return popUp->AllStarsShowed(); }, 10));
        EXPECT_EQ(popUp->CurrentShowingStars(), stars);
        ASSERT_TRUE(WaitFor([&] { return h.ActiveSceneName() == "LevelSelection"; }, 20));
        EXPECT_EQ(CoinsController::GetCoins(), coins);
        EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation"), "BeachSorter");
        EXPECT_EQ(h.engine().Settings().GetInt("coins_count"), coins);
        // The beach's sorting game is finished and the fair's finding game, next in the chain, opened.
        EXPECT_EQ(h.engine().Settings().GetString("LOCATION_BEACH_gametypes_finished"), "2");
        EXPECT_EQ(h.engine().Settings().GetString("LOCATION_FAIR_gametypes_opened"), "1");
    }
};

TEST_F(BeachSorterGameTest, ScriptedPlayerServesRightConesUntilThePopUp) {
    Open();
    const int served = PlayToPopUp();
    // 120 s leave room for many cones; every one pays 4 coins, the pop-up none.
    EXPECT_GE(served, 4);
    EXPECT_EQ(static_cast<int>(controller->ServeQuality().size()), served);
    EXPECT_FALSE(Logged("Point already employed"));
    FinishAt(3, served * SorterBar::kCoinsPerCone);
}

TEST_F(BeachSorterGameTest, WrongChoicesCostTimeButNotTheCone) {
    Open();
    const int served = PlayToPopUp([](int n) { return n % 2 == 0; });
    EXPECT_GE(served, 2);
    const int wrongVoices = Plays("qv-47") + Plays("qv-48") + Plays("qv-49");
    // Every wrong tap was answered; served orders 0, 2, 4 ... each had four.
    EXPECT_GE(wrongVoices, 4 * ((served + 1) / 2));
    FinishAt(std::min(served, 3), served * SorterBar::kCoinsPerCone);
}

TEST_F(BeachSorterGameTest, IdleChildStillReachesThePopUpWithOneStar) {
    Open();
    // The customer at the counter gives up a while after the time is over, so the end comes.
    ASSERT_TRUE(
        WaitFor([&] { return controller->IsPopUpShown(); }, BeachSorterController::kGameSeconds + 30));
    EXPECT_TRUE(controller->ServeQuality().empty());
    FinishAt(1, 0);
}

}  // namespace
