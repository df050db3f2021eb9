// The circus food game played whole on its two shipped scenes, stand and cooking: a two-plus child who
// taps, a five-plus child who drags and tries a wrong ingredient first, and a child who does nothing.
#include <gmock/gmock.h>

#include "engine/prefs/Prefs.h"
#include "tests/games/sorting/CircusSorterTest.h"

namespace {

class CircusPairGameTest : public CircusSorterTest {
protected:
    // Plays visits until the pop-up: the food cooked in the cooking scene, then packed and handed over
    // at the stand. Returns the hand-overs.
    int PlayToPopUp(bool fivePlus, bool wrongFirst = false) {
        int handOvers = 0;
        for (int visit = 0; visit < 12; ++visit) {
            if (!WaitFor([&] { return h.ActiveSceneName() == "CircusCooking" || (Stand() && Stand()->gameOver()); }, 40))
                break;
            if (h.ActiveSceneName() != "CircusCooking") break;
            h.Step();
            CircusCook cook(h, fivePlus);
            if (!cook.Cook(wrongFirst)) {
                ADD_FAILURE() << "the cooking stopped at state " << static_cast<int>(cook.Cooking()->State());
                break;
            }
            wrongTries += cook.wrongTries;
            if (!WaitForScene("CircusSorter", 5)) break;
            h.Step();
            if (!PackAndHandOver(fivePlus)) {
                ADD_FAILURE() << "the hand-over failed";
                break;
            }
            ++handOvers;
            if (Stand()->gameOver()) break;
        }
        return handOvers;
    }
    void FinishAt(int stars, int coins) {
        CircusSorterController* stand = Stand();
        ASSERT_TRUE(stand && stand->gameOver());
        EXPECT_EQ(stand->CalculateStars(), stars);
        PopUpController* popUp = PopUpController::Instance();
        ASSERT_TRUE(WaitFor([&] { return popUp->AllStarsShowed(); }, 10));
        EXPECT_EQ(popUp->CurrentShowingStars(), stars);
        ASSERT_TRUE(WaitFor([&] { return h.ActiveSceneName() == "LevelSelection"; }, 30));
        EXPECT_EQ(CoinsController::GetCoins(), coins);
        EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation"), "CircusSorter");
        EXPECT_EQ(h.engine().Settings().GetInt("coins_count"), coins);
        // The circus's sorting game is finished and the forest's feeding game, next in the chain, opened.
        EXPECT_EQ(h.engine().Settings().GetString("LOCATION_CIRCUS_gametypes_finished"), "2");
        EXPECT_EQ(h.engine().Settings().GetString("LOCATION_FOREST_gametypes_opened"), "0");
    }
    int wrongTries = 0;
};

TEST_F(CircusPairGameTest, ATwoPlusChildTapsEveryFoodTogetherUntilThePopUp) {
    Open(Age::AGE_TWO_PLUS);
    const int handOvers = PlayToPopUp(false);
    ASSERT_GE(handOvers, 2);
    // Every hand-over pays 4; the last one came after the time and is not counted.
    const int served = Stand()->customersServed();
    EXPECT_EQ(served, handOvers - 1);
    const int stars = CircusSorterController::StarsFor(served);
    FinishAt(stars, handOvers * CircusSorterController::kCoinsPerFood + stars + 2);
}

TEST_F(CircusPairGameTest, AFivePlusChildDragsAndAWrongIngredientComesBackEveryTime) {
    Open(Age::AGE_FIVE_PLUS);
    const int handOvers = PlayToPopUp(true, true);
    ASSERT_GE(handOvers, 1);
    EXPECT_GE(wrongTries, 3 * handOvers);
    const int served = Stand()->customersServed();
    const int stars = CircusSorterController::StarsFor(served);
    FinishAt(stars, handOvers * CircusSorterController::kCoinsPerFood + stars + 2);
}

TEST_F(CircusPairGameTest, AnIdleChildIsShownWhatToDoAndTheTimeRunsOutWhileTheFoodWaits) {
    Open(Age::AGE_TWO_PLUS);
    ASSERT_TRUE(WaitForScene("CircusCooking", 40));
    h.Step();
    CircusCook cook(h, false);
    CicrusSorterCookingController* c = cook.Cooking();
    ASSERT_NE(c, nullptr);
    // The tap hint on the bun pair comes after 5 s; the countdown's end only takes the timer away.
    h.StepSeconds(6);
    ASSERT_TRUE(c->fingerTutorial());
    EXPECT_TRUE(c->fingerTutorial()->IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return c->timerLetGo(); }, 90));
    EXPECT_EQ(c->State(), CircusSorterCookingState::STATE_TAKE_BUN_BOTTOM);
    EXPECT_EQ(h.ActiveSceneName(), "CircusCooking");
    EXPECT_FALSE(PopUpController::IsShowing());  // the end comes only with a hand-over at the stand
}

}  // namespace
