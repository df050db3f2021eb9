// The pizza delivery scene's parts on the shipped scene: a pizza coming back is baked along the cook's
// chain (its clips time the rows, its events show the pizza in the oven and the box), the box is handed
// over by tap or drag, and the end comes even when the last coin is in before the client walks out.
#include <gmock/gmock.h>

#include "audio/player/AudioPlayer.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game_core/economy/CoinsController.h"
#include "support/AudioCalls.h"
#include "tests/games/sorting/CafePizzaTest.h"

namespace {

class CafeDeliveryTest : public CafePizzaTest {
protected:
    // The delivery scene as the kitchen leaves it: `pizza` cooked for the first client, the countdown
    // running with `left` seconds.
    void Return(Age age, const std::string& pizza = "pizza_2", float left = 100) {
        Settings::pizzaName = pizza;
        Settings::spawnClientName = "char_dog_mom";
        Settings::clientPos = Pastelle::Spawners::CafeSorterSpawner::kTargetPos;
        Settings::isSpawnClient = true;
        TimeController::Instance()->LeftTime(left);
        Open("CafeSorter", age);
        start = h.engine().Time().UnscaledTime();
    }
    // Seconds after the scene opened of each play of `clip`.
    std::vector<double> PlayTimes(std::string_view clip) const {
        std::vector<double> out = testsupport::PlayTimes(clip);
        for (double& t : out) t -= start;
        return out;
    }
    bool Active(const std::string& path) const {
        eng::GameObject* o = S(path);
        return o && o->ActiveSelf();
    }
    double start = 0;
};

TEST_F(CafeDeliveryTest, AReturningPizzaIsBakedAlongTheCooksChainAndItsEvents) {
    Return(Age::AGE_TWO_PLUS, "pizza_2");
    // The served count went up; the client waits at its place with its wish.
    EXPECT_EQ(Settings::coutServicedClients, 1);
    eng::GameObject* client = WaitingClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Name(), "char_dog_mom");
    EXPECT_TRUE(client->FindChild("helper_cloud/cloud_wish_char/cloud_base")->ActiveSelf());
    // The pizza's picture is on the shovel, in the oven and in the box.
    const auto sprite = [&](const std::string& path) {
        return S(path)->GetComponent<eng::SpriteRenderer>()->GetSprite();
    };
    const auto expected = sprite("pizza_container/pizza_2");
    EXPECT_EQ(sprite("char_tovik_cook/Telo/Ruka_2/lopata/Pizza"), expected);
    EXPECT_EQ(sprite("stove/stove_anim/pizza_in_stove"), expected);
    EXPECT_EQ(sprite("pissa_pack/pissa anim/pisssa_1/pizza"), expected);

    // The rows follow one another after the clips they wait for (1 s first; the cook's clips 1 s, the
    // oven's and the box's 0.5 s, the baking 2 s).
    h.StepSeconds(5);
    // After the pizza went in: the oven shows it, the box does not.
    EXPECT_TRUE(Active("stove/stove_anim/pizza_in_stove"));
    EXPECT_FALSE(Active("pissa_pack/pissa anim/pisssa_1/pizza"));
    EXPECT_FALSE(sorter()->isMovePizzaToClient());
    h.StepSeconds(2);
    // Taken out: the oven is empty, its steam stopped and the shovel's plays.
    EXPECT_FALSE(Active("stove/stove_anim/pizza_in_stove"));
    EXPECT_FALSE(S("stove/stove_anim/steam")->GetComponent<eng::ParticleSystem>()->IsEmitting());
    EXPECT_TRUE(
        S("char_tovik_cook/Telo/Ruka_2/lopata/steam")->GetComponent<eng::ParticleSystem>()->IsPlaying());
    ASSERT_TRUE(WaitFor([] { return sorter()->isMovePizzaToClient(); }, 5));
    const double ready = h.engine().Time().UnscaledTime() - start;
    EXPECT_NEAR(ready, 9.5, 0.05);
    EXPECT_TRUE(Active("pissa_pack/pissa anim/pisssa_1/pizza"));
    EXPECT_FALSE(Active("char_tovik_cook/Telo/Ruka_2/lopata/steam"));
    EXPECT_FALSE(client->FindChild("helper_cloud/cloud_wish_char/cloud_base")->ActiveSelf());
    EXPECT_THAT(PlayTimes("open_mic"),
                ::testing::ElementsAre(::testing::DoubleNear(2.0, 0.05), ::testing::DoubleNear(6.0, 0.05)));
    EXPECT_THAT(PlayTimes("mik zak"),
                ::testing::ElementsAre(::testing::DoubleNear(3.5, 0.05), ::testing::DoubleNear(7.5, 0.05)));
    EXPECT_THAT(PlayTimes("mik rabotaet"), ::testing::ElementsAre(::testing::DoubleNear(4.0, 0.05)));
    EXPECT_THAT(PlayTimes("microwave"), ::testing::ElementsAre(::testing::DoubleNear(6.0, 0.05)));
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("mik rabotaet"));
    EXPECT_TRUE(S("pissa_pack")->GetComponent<eng::Collider2D>()->Enabled());
}

TEST_F(CafeDeliveryTest, DragModeBoxGoesBackWhenDroppedAwayAndIsHandedOverWithinReach) {
    Return(Age::AGE_FIVE_PLUS);
    ASSERT_TRUE(WaitFor([] { return sorter()->isMovePizzaToClient(); }, 15));
    eng::GameObject* box = S("pissa_pack");
    const eng::Vector3 home = box->transform().Position();
    // Dropped far from the client: back in 0.5 s, then it can be taken again.
    eng::testing::DragObject(h, box, Screen(eng::Vector3{4, 3, 0}), 10);
    EXPECT_FALSE(sorter()->isMovePizzaToClient());
    h.StepSeconds(0.5f);
    h.Step();
    EXPECT_NEAR(eng::Vector3::Distance(box->transform().Position(), home), 0, 0.01);
    EXPECT_TRUE(sorter()->isMovePizzaToClient());
    EXPECT_FALSE(sorter()->packageTargetReached());
    // Brought within 1.2 of the client: delivered at once, with the finger still down.
    eng::testing::PressObject(h, box);
    const eng::Vector3 c = WaitingClient()->transform().Position();
    for (int i = 1; i <= 10 && !sorter()->packageTargetReached(); ++i) {
        const float t = static_cast<float>(i) / 10;
        eng::Input::InjectPointerMove(Screen(home + (c + eng::Vector3{1.0f, 0, 0} - home) * t));
        h.Step();
    }
    EXPECT_TRUE(sorter()->packageTargetReached());
    eng::testing::Release(h, Screen(c));
    // Two coins onto the table; the client thanks ("mom" in its name) and walks out after it.
    EXPECT_EQ(sorter()->thanksSound(), "mom_thanks");
    h.StepSeconds(1);
    EXPECT_EQ(MoneyController::Instance()->CoinsOnTable().size(), 2u);
    EXPECT_EQ(Plays("mom_thanks"), 1);
}

// The end is due at the walk-out whenever no client follows: here the time runs out after the coins
// have reached the wallet (tap mode: they never lie on the table) but before the client walks out, so
// no coin event would ever come again.
TEST_F(CafeDeliveryTest, TimeOverAfterTheLastCoinStillEndsTheGameAtTheWalkOut) {
    Return(Age::AGE_TWO_PLUS, "pizza_1", 30);
    ASSERT_TRUE(Deliver(true));
    ASSERT_TRUE(WaitFor([] { return CoinsController::GetCoins() == 2; }, 3));
    ASSERT_FALSE(PopUpController::IsShowing());
    ASSERT_EQ(Settings::lastSpawnClient.size(), 0u) << "the client has walked out already";
    TimeController::Instance()->LeftTime(0.0005f);
    ASSERT_TRUE(WaitFor([] { return PopUpController::IsShowing(); }, 5));
    EXPECT_TRUE(sorter()->hasEnded());
    // No next client came; the pizza loop is reset.
    EXPECT_EQ(sorter()->spawner()->activeClient(), nullptr);
    EXPECT_EQ(Settings::pizzaName, "NONE");
    PopUpController* popUp = PopUpController::Instance();
    ASSERT_TRUE(WaitFor([&] { return popUp->AllStarsShowed(); }, 20));
    EXPECT_EQ(popUp->CurrentShowingStars(), 1);
}

// Drag mode: the time runs out while the last delivery's coins lie on the table and the next client
// walks in; the game ends when the last coin reaches the wallet, and that client is hidden, silent.
TEST_F(CafeDeliveryTest, TimeOverWithCoinsOnTheTableEndsAtTheLastCoinAndHidesTheNewClient) {
    Return(Age::AGE_FIVE_PLUS, "pizza_3", 60);
    ASSERT_TRUE(Deliver(false));
    ASSERT_TRUE(WaitFor([] { return sorter()->spawner()->activeClient() != nullptr; }, 5));
    eng::GameObject* next = sorter()->spawner()->activeClient();
    EXPECT_EQ(next->Name(), "char_raccoon_dad");
    ASSERT_FALSE(MoneyController::Instance()->CoinsOnTable().empty());
    TimeController::Instance()->LeftTime(0.0005f);
    h.Step(2);
    EXPECT_TRUE(Settings::endOfGame);
    EXPECT_FALSE(PopUpController::IsShowing());
    // The coins are collected 4 s after the hand-over at the latest.
    ASSERT_TRUE(WaitFor([] { return PopUpController::IsShowing(); }, 5));
    EXPECT_FALSE(next->ActiveSelf());
    const int greetings = Plays("cv_qv-31");
    h.StepSeconds(8);
    EXPECT_EQ(Plays("cv_qv-31"), greetings);
    EXPECT_NE(h.ActiveSceneName(), "CafeCooking");
}

// A later client who has announced its order while a coin still lies on the table waits for it: the
// game goes to the kitchen when that coin reaches the wallet.
TEST_F(CafeDeliveryTest, TheNextClientGoesToTheKitchenOnlyOnceTheTableIsEmpty) {
    Return(Age::AGE_FIVE_PLUS, "pizza_0");
    ASSERT_TRUE(Deliver(false));
    ASSERT_TRUE(WaitFor([] { return MoneyController::Instance()->CoinsOnTable().empty(); }, 6));
    ASSERT_TRUE(WaitFor([] { return sorter()->startCoockingScene; }, 20));
    EXPECT_EQ(Settings::spawnClientName, "char_raccoon_dad");
    // A coin onto the table just as the pizza is named (five-plus: it lies there until tapped).
    MoneyController::Instance()->PutCoinOnTable(WaitingClient()->transform().Position(), {-0.12f, -0.5f, 0},
                                                1, nullptr, 0.1f, "Characters", -9, false);
    ASSERT_TRUE(WaitFor([] { return sorter()->waitForCoinsCollected; }, 5));
    h.StepSeconds(3);
    EXPECT_TRUE(In("CafeSorter"));
    ASSERT_FALSE(MoneyController::Instance()->CoinsOnTable().empty());
    MoneyController::Instance()->TakeAllCoins();
    EXPECT_TRUE(WaitScene("CafeCooking", 5));
}

}  // namespace
