// The wallet: coins paid straight in, coins on the table by the scene's age, the tap through the
// point query, the reminder and the automatic collection after the time ran out, and what a scene
// load does to coins on their way.
#include <algorithm>
#include <climits>

#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/progress/AgeController.h"
#include "tests/game_core/economy/EconomyTest.h"

namespace {

class Wallet : public EconomyTest {
protected:
    // The base class starts the scene first, since the wallet is fetched and activated in a
    // running game. The listener notes the amount and the unscaled time of an arrival, so the
    // spacing of coins can be checked.
    void SetUp() override {
        EconomyTest::SetUp();
        wallet = MoneyController::Instance();
        wallet->ActivateMoneyController();
        wallet->OnCoinsReceived.Add([this](int n) {
            arrivals.push_back(n);
            arrivalTimes.push_back(Now());
        });
    }
    void PutOnTable(int n) {
        wallet->PutCoinOnTable({0, 3, 0}, {0, -2, 0}, n, nullptr, 1, "Foreground", 10, false);
    }
    // A game's count, and its end (as the pop-up makes it: no time left, the event at the next step).
    void StartCount() {
        TimeController* timer = TimeController::Instance();
        timer->ActivateTimer({0, 0, 0}, false);
        timer->StartCount(60);
    }
    void TimeOver() {
        TimeController::Instance()->LeftTime(0);
        h.Step();
    }
    eng::GameObject* TableCoin(std::size_t i) { return wallet->CoinsOnTable().at(i).Get(); }
    // The collider is off while a coin falls, so an enabled one marks a landing. A handle whose
    // coin is gone counts as not landed, but an empty table counts as landed, so put coins out
    // before relying on this.
    bool Landed() {
        const auto& coins = wallet->CoinsOnTable();
        return std::all_of(coins.begin(), coins.end(), [](const auto& c) {
            auto* col = c.Get() ? c->template GetComponent<eng::Collider2D>() : nullptr;
            return col && col->Enabled();
        });
    }
    // The default of -1 tells a balance that was never stored from a stored 0.
    int Stored() { return h.engine().Settings().GetInt("coins_count", -1); }

    MoneyController* wallet = nullptr;
    std::vector<int> arrivals;
    std::vector<double> arrivalTimes;
};

TEST_F(Wallet, PaidCoinsArriveOneByOneAndAreStored) {
    EXPECT_EQ(wallet->gameObject().Name(), "MoneyController");
    EXPECT_EQ(wallet->_moneyWindow->anchoredPosition, (eng::Vector2{-310, -45}));
    wallet->ShowMoneyWindow();
    h.StepSeconds(1.05f);
    EXPECT_EQ(wallet->_moneyWindow->anchoredPosition, (eng::Vector2{160, -45}));

    const double start = Now();
    wallet->ReceiveMoney({2, 0, 0}, 5);
    ASSERT_TRUE(h.StepUntil([&] { return arrivals.size() == 5; }, 600));
    EXPECT_EQ(arrivals, std::vector<int>(5, 1));
    EXPECT_EQ(CoinsController::GetCoins(), 5);
    EXPECT_EQ(Stored(), 5);
    EXPECT_EQ(wallet->_coinsCountDisplay->text, "5");
    EXPECT_EQ(PlayTimes("moneta").size(), 5u);
    // Coins follow one another after 0.2 to 0.4 s; the extra 0.05 s at both ends allows for
    // arrivals being noticed on frame boundaries.
    for (std::size_t i = 1; i < arrivalTimes.size(); ++i) {
        EXPECT_GE(arrivalTimes[i] - arrivalTimes[i - 1], 0.2 - 0.05);
        EXPECT_LE(arrivalTimes[i] - arrivalTimes[i - 1], 0.4 + 0.05);
    }
    EXPECT_GE(arrivalTimes[0] - start, 0.5) << "each coin jumps before it flies";
    h.Step(2);
    EXPECT_EQ(h.Find("Coin"), nullptr) << "arrived coins are gone";
}

TEST_F(Wallet, TheSceneAgeDecidesWhetherCoinsWaitOnTheTable) {
    struct Case {
        Age age;
        bool waits;
    };
    for (const Case c : {Case{Age::AGE_TWO_PLUS, false}, Case{Age::AGE_FIVE_PLUS, true}}) {
        SCOPED_TRACE(static_cast<int>(c.age));
        AgeController::SetAge(c.age);
        // The balance carries over from one case to the next, so the difference is compared: 3
        // when the coins are paid straight in, 0 while they wait. The scene load at the end of the
        // loop clears the table for the next case.
        const int before = CoinsController::GetCoins();
        PutOnTable(3);
        h.StepSeconds(3);
        EXPECT_EQ(wallet->CoinsOnTable().size(), c.waits ? 3u : 0u);
        EXPECT_EQ(CoinsController::GetCoins() - before, c.waits ? 0 : 3);
        h.LoadScene("Game");
    }
}

TEST_F(Wallet, OnlyALandedCoinCanBeTapped) {
    AgeController::SetAge(Age::AGE_FIVE_PLUS);
    PutOnTable(1);
    h.Step(10);
    ASSERT_EQ(wallet->CoinsOnTable().size(), 1u);
    eng::Vector2 at;
    ASSERT_TRUE(eng::testing::ScreenPointOf(TableCoin(0), at));
    eng::testing::Tap(h, at);
    EXPECT_EQ(wallet->CoinsOnTable().size(), 1u) << "a falling coin has its collider off";
    ASSERT_TRUE(h.StepUntil([&] { return Landed(); }, 120));
    h.Step(10);
    EXPECT_EQ(PlayTimes("CoinDrop").size(), 1u);
    ASSERT_TRUE(eng::testing::TapObject(h, TableCoin(0)));
    ASSERT_TRUE(h.StepUntil([&] { return arrivals.size() == 1; }, 120));
    EXPECT_TRUE(wallet->CoinsOnTable().empty());
    EXPECT_EQ(CoinsController::GetCoins(), 1);
}

TEST_F(Wallet, WhileTheCountRunsTableCoinsWait) {
    AgeController::SetAge(Age::AGE_FIVE_PLUS);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer({0, 0, 0}, false);
    timer->StartCount(60);
    PutOnTable(2);
    h.StepSeconds(2);
    eng::testing::Tap(h, {5, 5});
    // 12 s pass in all, well inside the 60 s count but longer than the 4 s and 5 s delays that
    // apply once the time has run out, so a tap or a reminder acting too early would show.
    h.StepSeconds(10);
    EXPECT_EQ(wallet->CoinsOnTable().size(), 2u);
    EXPECT_TRUE(arrivals.empty());
}

TEST_F(Wallet, AfterTheTimeRanOutTheReminderPlaysUnlessATapCollects) {
    AgeController::SetAge(Age::AGE_FIVE_PLUS);
    StartCount();
    PutOnTable(2);
    h.StepSeconds(2);
    ASSERT_TRUE(Landed());
    // Nobody taps: the voice after 5 s of real time, even with the game paused; the coins stay.
    const double over = Now();
    TimeOver();
    h.engine().Time().SetTimeScale(0);
    // The game clock stands still here, so hearing the voice within 5.1 s shows that the reminder
    // counts unscaled time.
    h.StepSeconds(5.1f);
    ASSERT_EQ(PlayTimes("qv-121").size(), 1u);
    EXPECT_NEAR(PlayTimes("qv-121")[0] - over, 5, 0.05);
    h.engine().Time().SetTimeScale(1);
    h.StepSeconds(6);
    EXPECT_EQ(wallet->CoinsOnTable().size(), 2u);

    // A tap on an empty spot: both coins fly 4 s of game time later, and no reminder.
    h.LoadScene("Game");
    // The first half has already played the voice; without clearing the recorded calls the check
    // for silence at the end would find it.
    Headless().ClearCalls();
    StartCount();
    PutOnTable(2);
    h.StepSeconds(2);
    TimeOver();
    h.StepSeconds(0.5f);
    eng::testing::Tap(h, {5, 5});
    const double tapped = Now();
    // 3.8 s is just short of the 4 s delay and 3.8 + 0.4 = 4.2 s just past it, so the two checks
    // bracket the moment the coins leave the table.
    h.StepSeconds(3.8f);
    EXPECT_EQ(wallet->CoinsOnTable().size(), 2u);
    h.StepSeconds(0.4f);
    EXPECT_TRUE(wallet->CoinsOnTable().empty());
    ASSERT_TRUE(h.StepUntil([&] { return arrivals.size() == 2; }, 120));
    EXPECT_NEAR(Now() - tapped, 5, 0.5) << "4 s, then the jump and the flight";
    h.StepSeconds(3);
    EXPECT_TRUE(PlayTimes("qv-121").empty());
    EXPECT_EQ(PlayTimes("moneta").size(), 4u) << "one or two coins sound twice each";
}

TEST_F(Wallet, ASceneLoadDropsTableCoinsButCreditsCoinsOnTheirWay) {
    AgeController::SetAge(Age::AGE_FIVE_PLUS);
    StartCount();
    PutOnTable(2);
    h.StepSeconds(2);
    TimeOver();
    ASSERT_TRUE(eng::testing::TapObject(h, TableCoin(0)));  // tapped, flying to the wallet
    wallet->ReceiveMoney({2, 0, 0}, 3);                     // some in flight, some not yet sent
    h.Step(20);
    // Nothing is credited before the load, so the 4 below comes from the load itself: 1 tapped
    // coin + 3 paid ones. The second table coin, never tapped, is lost.
    ASSERT_EQ(CoinsController::GetCoins(), 0);
    h.LoadScene("Next");
    EXPECT_EQ(CoinsController::GetCoins(), 4) << "the tapped coin and the three paid ones";
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(wallet->_coinsCountDisplay->text, "4");
    EXPECT_TRUE(wallet->CoinsOnTable().empty());
    EXPECT_EQ(h.Find("Coin"), nullptr);
    h.StepSeconds(8);
    EXPECT_EQ(CoinsController::GetCoins(), 4) << "nothing of the old scene counts twice";
    EXPECT_TRUE(arrivals.empty()) << "the old scene's listeners hear nothing";
    EXPECT_TRUE(PlayTimes("qv-121").empty()) << "the reminder ended with its scene";
}

TEST_F(Wallet, AThrowingListenerLeavesNoCoinOnScreen) {
    wallet->OnCoinsReceived.Add([](int) { throw std::runtime_error("listener"); });
    // The exception ends up in the log and does not reach the test. The coin is credited and its
    // object removed although a listener failed, so neither step may depend on the listeners
    // returning normally.
    h.ExpectError("listener");
    wallet->ReceiveMoney({2, 0, 0}, 1);
    h.StepSeconds(2);
    EXPECT_EQ(CoinsController::GetCoins(), 1);
    EXPECT_EQ(h.Find("Coin"), nullptr);
}

TEST_F(Wallet, StoredBalanceIsCheckedAndSaturates) {
    struct Case {
        int stored;
        int reads;
        bool logged;
    };
    for (const Case c : {Case{7, 7, false}, Case{0, 0, false}, Case{-3, 0, true}}) {
        SCOPED_TRACE(c.stored);
        h.engine().Settings().SetInt("coins_count", c.stored);
        // The reset makes GetCoins read the value just stored, as a new run would. Clearing the
        // log keeps the message of one case from being found in another.
        CoinsController::ResetForNewRun();
        h.log().Clear();
        if (c.logged) h.ExpectError("coins_count is");
        EXPECT_EQ(CoinsController::GetCoins(), c.reads);
        EXPECT_EQ(h.log().Contains("CoinsController: stored coins_count is"), c.logged);
    }
    CoinsController::SetCoins(INT_MAX - 1);
    // INT_MAX - 1 + 5 would overflow an int, which is undefined behaviour in C++, so the sum is
    // capped at INT_MAX.
    CoinsController::ReceiveCoins(5);
    EXPECT_EQ(CoinsController::GetCoins(), INT_MAX);
}

TEST(WalletRestart, TheBalanceSurvivesARestart) {
    DataFolder data("wallet-restart");
    {
        // The inner block ends the first run before the second opens the same folder, so the 3 + 4
        // = 7 has to come from what the first run left there.
        GameRun run(data.path());
        CoinsController::ReceiveCoins(3);
        CoinsController::ReceiveCoins(4);
    }
    GameRun again(data.path());
    EXPECT_EQ(CoinsController::GetCoins(), 7);
}

}  // namespace
