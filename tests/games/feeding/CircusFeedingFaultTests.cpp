// The circus feeding game's end of play and stream where the plain reading goes wrong: the coin
// collection kept past the end, a leaving customer that frees only his own bar place, an answered
// customer not sent off twice, a refused popcorn package taken away, a stream that outlives an empty
// pool, and the end switching off only this scene's colliders.
#include <gmock/gmock.h>

#include "engine/physics2d/Collider2D.h"
#include "game_core/economy/CoinsController.h"
#include "tests/games/feeding/CircusFeedingTest.h"

namespace {

bool OnScene(const CircusFeedingController* c, const CircusFeedingCustomer* customer) {
    for (const auto& on : c->customersOnScene())
        if (on.get() == customer) return true;
    return false;
}

// A five-plus child's last coins lie on the table when the countdown ends: they are still collected
// and the pop-up comes without a tap.
TEST_F(CircusFeedingTest, CoinsOnTheTableAtTheEndAreStillCollected) {
    Open(Age::AGE_FIVE_PLUS);
    ASSERT_TRUE(WaitOrdering());
    FillTray(true, true);
    GiveTray();
    h.StepSeconds(1);
    ASSERT_EQ(MoneyController::Instance()->CoinsOnTable().size(), 2u);
    // The next customer is on his way to the bar as the time runs out.
    EndTimeNow();
    h.Step(2);
    ASSERT_TRUE(controller->timeIsOver());
    ASSERT_FALSE(controller->IsCloudsActive());
    h.StepSeconds(3);
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    EXPECT_TRUE(PopUpShown(30));
    h.StepSeconds(1.5f);
    EXPECT_EQ(CoinsController::GetCoins(), 2);
}

// The customer served during play walks off (the end of play does not freeze him at the bar); when
// he is back in the pool after the countdown, the one who then holds the bar keeps it until he has
// gone himself.
TEST_F(CircusFeedingTest, ALeavingCustomerFreesOnlyHisOwnBarPlace) {
    Open();
    ASSERT_TRUE(WaitOrdering());
    CircusFeedingCustomer* first = controller->barCustomer();
    FillTray(true, true);
    GiveTray();
    ASSERT_TRUE(h.StepUntil([&] { return controller->barCustomer() && controller->barCustomer() != first; },
                            10 * kSecond));
    CircusFeedingCustomer* second = controller->barCustomer();
    ASSERT_TRUE(OnScene(controller, first)) << "the first must still be walking off";
    EndTimeNow();
    ASSERT_TRUE(h.StepUntil([&] { return !OnScene(controller, first); }, 10 * kSecond));
    EXPECT_EQ(controller->barCustomer(), second);
    EXPECT_FALSE(controller->popupWasShown());
    ASSERT_TRUE(h.StepUntil([&] { return !OnScene(controller, second); }, 15 * kSecond));
    EXPECT_TRUE(PopUpShown(2));
}

// The countdown ends in the second after an answer, while the answered customer's tray fades: he
// reacts once and the fresh tray stays on the table.
TEST_F(CircusFeedingTest, AnEndRightAfterAnAnswerDoesNotSendTheCustomerOffTwice) {
    Open();
    ASSERT_TRUE(WaitOrdering());
    CircusFeedingCustomer* customer = controller->barCustomer();
    FillTray(true, true);
    GiveTray();
    CircusFeedingTray* fresh = controller->trayOnTable();
    ASSERT_EQ(controller->barCustomer(), customer);  // until his tray has faded
    EndTimeNow();
    h.StepSeconds(0.5f);
    ASSERT_TRUE(controller->timeIsOver());
    EXPECT_EQ(controller->trayOnTable(), fresh);
    EXPECT_FALSE(h.log().Contains("goes without a tray"));
    EXPECT_EQ(controller->serveQuality().size(), 1u);
    ASSERT_TRUE(h.StepUntil([&] { return !OnScene(controller, customer); }, 10 * kSecond));
    EXPECT_TRUE(PopUpShown(2));
    EXPECT_TRUE(h.log().Contains("the game ends with 1 stars"));
}

// A tray is discarded while its popcorn fills: the package lands on the new tray, and a second
// package filled for that tray is refused and taken away, so the hint of a later order points at
// a live package of its colour.
TEST_F(CircusFeedingTest, ARefusedPopcornPackageIsTakenAwayAndItsReplacementStays) {
    Open();
    ASSERT_TRUE(WaitOrdering());
    const CircusFeedingPopCorn first = controller->orderedPopcorn();
    ASSERT_TRUE(Tap(PopcornPlace(first)));
    controller->OnDissapointed();
    CircusFeedingTray* fresh = controller->trayOnTable();
    ASSERT_TRUE(h.StepUntil([&] { return fresh->containsPopcorn; }, 4 * kSecond));
    EXPECT_EQ(fresh->package->packageColor, first);
    EXPECT_FALSE(fresh->cornQued);

    ASSERT_TRUE(WaitOrdering());
    const CircusFeedingPopCorn second = OtherCorn(first);
    ASSERT_TRUE(Tap(PopcornPlace(second)));
    ASSERT_TRUE(h.StepUntil([&] { return h.log().Contains("popcorn is refused by a full tray"); }, 4 * kSecond));
    h.StepSeconds(1.5f);
    int live = 0;
    for (const auto& package : controller->packagesOnScene())
        if (package->packageColor == second && package->transform) {
            ++live;
            EXPECT_FALSE(package->isFilled);
            EXPECT_TRUE(package->collider2d->Enabled());
        }
    EXPECT_EQ(live, 1) << "one package of the colour stands at the stand";
    EXPECT_EQ(fresh->package->packageColor, first);
}

// With every character out, the stream skips its passer-by and goes on; a short path never starts
// one every frame.
TEST_F(CircusFeedingTest, ThePasserByStreamOutlivesAnEmptyPool) {
    Open();
    eng::GameObject* pool = Obj("Customers");
    eng::GameObject* aside = eng::GameObject::Create("Aside");
    while (pool->ChildCount() > 0) pool->Child(0)->SetParent(aside, true);
    const int sent = controller->customersSent();
    h.StepSeconds(8);
    EXPECT_LE(controller->customersSent(), sent + 1);  // the one already sent before the pool emptied
    EXPECT_TRUE(h.log().Contains("no free character to walk by"));
    h.log().Clear();
    while (aside->ChildCount() > 0) aside->Child(0)->SetParent(pool, true);
    const int later = controller->customersSent();
    h.StepSeconds(4);
    EXPECT_GT(controller->customersSent(), later);
    EXPECT_FLOAT_EQ(CircusFeedingController::NextCustomerDelay(0.3f, -0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CircusFeedingController::NextCustomerDelay(9, 0.25f), 3.25f);
}

// The end switches off the scene's colliders, not those of objects kept across scenes.
TEST_F(CircusFeedingTest, TheEndSwitchesOffOnlyThisScenesColliders) {
    Open();
    eng::GameObject* kept = eng::GameObject::Create("Kept");
    kept->MarkPersistent();
    auto* keptCollider = kept->AddComponent<eng::BoxCollider2D>();
    EndTimeNow();
    ASSERT_TRUE(PopUpShown(40));
    EXPECT_FALSE(Obj("Stand/CottonCandyMaker")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_FALSE(Obj("CircusSquare/BigWheel")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_TRUE(keptCollider->Enabled());
}

// This game's delayed calls follow the time scale: at 0 the stream and the call to the bar wait.
TEST_F(CircusFeedingTest, TheStreamAndTheCallToTheBarFollowTheTimeScale) {
    Open();
    const int sent = controller->customersSent();
    eng::Time().SetTimeScale(0);
    h.StepSeconds(10);
    EXPECT_EQ(controller->customersSent(), sent);
    EXPECT_EQ(controller->barCustomer(), nullptr);
    eng::Time().SetTimeScale(1);
    EXPECT_TRUE(WaitApproaching(10));
}

}  // namespace
