// The cafe pizza game played whole on the shipped scenes: a two-plus child who taps, a five-plus child
// who drags, and a child who does nothing once in the kitchen.
#include <gmock/gmock.h>

#include "game_core/economy/CoinsController.h"
#include "tests/games/sorting/CafePizzaTest.h"

namespace {

class CafePizzaGameTest : public CafePizzaTest {
protected:
    // Three pizzas, each cooked and handed over; checks the order each scene passes to the next.
    void PlayThreePizzas(bool tap) {
        const char* clients[] = {"char_dog_mom", "char_raccoon_dad", "char_cat_dad"};
        std::string before = "NONE";
        for (int pizza = 0; pizza < 3; ++pizza) {
            SCOPED_TRACE(pizza);
            ASSERT_TRUE(WaitScene("CafeCooking", 40));
            // The order went over in the cafe settings: a client in child order, never the pizza just served.
            EXPECT_EQ(Settings::spawnClientName, clients[pizza]);
            EXPECT_NE(Settings::pizzaName, before);
            EXPECT_EQ(kitchen()->pizza(), Settings::pizzaName);
            EXPECT_EQ(kitchen()->tapMode(), tap);
            before = Settings::pizzaName;
            const float left = TimeController::Instance()->LeftTime();
            ASSERT_TRUE(Cook(tap));
            // Back with the pizza: the count is one higher, the countdown went on from where it was.
            EXPECT_TRUE(Settings::isSpawnClient);
            EXPECT_EQ(Settings::coutServicedClients, pizza + 1);
            EXPECT_LT(TimeController::Instance()->LeftTime(), left);
            EXPECT_GT(TimeController::Instance()->LeftTime(), 0);
            EXPECT_EQ(WaitingClient()->Name(), clients[pizza]);
            ASSERT_TRUE(Deliver(tap));
            if (pizza == 0)
                EXPECT_EQ(sorter()->thanksSound(), "mom_thanks");
            else
                EXPECT_THAT(sorter()->thanksSound(), ::testing::AnyOf("dad_thanks1", "dad_thanks2"));
        }
        // Each step of the kitchen ran once a pizza: one dough on the board, one wipe, four units placed.
        EXPECT_EQ(h.log().Count("the dough is on the board"), 3u);
        EXPECT_EQ(h.log().Count("the sauce is wiped free"), 3u);
        EXPECT_EQ(h.log().Count(" is on the pizza"), 12u);
        EXPECT_EQ(h.log().Count("the pizza box is ready"), 3u);
        PopUpController* popUp = PopUpController::Instance();
        ASSERT_TRUE(WaitFor([&] { return popUp->AllStarsShowed(); }, 20));
        EXPECT_EQ(popUp->CurrentShowingStars(), 3);
        // The pizza loop is reset for the next visit.
        EXPECT_EQ(Settings::pizzaName, "NONE");
        EXPECT_EQ(Settings::coutServicedClients, 0);
        EXPECT_TRUE(Settings::lastSpawnClient.empty());
        ASSERT_TRUE(WaitScene("LevelSelection", 20));
        // 2 coins a pizza; the pop-up pays none.
        EXPECT_EQ(CoinsController::GetCoins(), 6);
        EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation"), "CafeSorter");
    }
};

TEST_F(CafePizzaGameTest, TwoPlusChildTapsThreePizzasToThePopUp) {
    Open("CafeSorter", Age::AGE_TWO_PLUS);
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), 190, 0.1);
    PlayThreePizzas(true);
    // Every right ingredient was tapped, and no drag hint was spoken.
    EXPECT_GE(Plays("Zvyk zaleta"), 12);
    EXPECT_EQ(Plays("qv-115"), 0);
}

TEST_F(CafePizzaGameTest, FivePlusChildDragsThreePizzasToThePopUp) {
    Open("CafeSorter", Age::AGE_FIVE_PLUS);
    PlayThreePizzas(false);
    EXPECT_GE(Plays("qv-115"), 3);  // the drag hints of the dough
    EXPECT_EQ(Plays("qv-61"), 0);
}

TEST_F(CafePizzaGameTest, IdleChildWaitsInTheKitchenUntilTheBackButton) {
    Open("CafeSorter", Age::AGE_TWO_PLUS);
    // Nobody touches anything: the first client orders by itself and the game goes to the kitchen.
    ASSERT_TRUE(WaitScene("CafeCooking", 20));
    ASSERT_TRUE(WaitFor([] { return TimeController::Instance()->LeftTime() <= 0; }, 200));
    h.StepSeconds(5);
    // The time is over; the kitchen never ends the game itself, so it waits with the order kept.
    EXPECT_TRUE(Settings::endOfGame);
    EXPECT_TRUE(In("CafeCooking"));
    EXPECT_FALSE(PopUpController::IsShowing());
    EXPECT_NE(Settings::pizzaName, "NONE");
    ASSERT_TRUE(eng::testing::TapObject(h, h.Find("BackButtonCanvas/BackButton")));
    ASSERT_TRUE(WaitFor([&] { return !In("CafeCooking") && !Loading(); }, 10));
    // The back button resets the pizza loop: the next visit starts fresh with 190 s and client 0.
    EXPECT_EQ(Settings::pizzaName, "NONE");
    EXPECT_FALSE(Settings::endOfGame);
    EXPECT_EQ(CoinsController::GetCoins(), 0);
    h.LoadScene("CafeSorter");
    h.Step();
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), 190, 0.1);
    ASSERT_TRUE(WaitScene("CafeCooking", 20));
    EXPECT_EQ(Settings::spawnClientName, "char_dog_mom");
}

}  // namespace
