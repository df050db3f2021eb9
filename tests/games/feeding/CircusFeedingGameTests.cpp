// The circus feeding game played on its shipped scene: the passer-by stream and the call to the bar,
// the order, the tray filled and handed over by age with its coins, patience, the end and its stars,
// and the faults mended on the way.
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game_core/display/SpriteOrderAndLayerController.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "tests/games/feeding/CircusFeedingTest.h"

namespace {

using State = CircusFeedingCustomerState;

// With nobody served the quality list stays empty, and an empty list still yields one star, as the
// first case of the next test checks on the formula alone.
TEST_F(CircusFeedingTest, IdleGameEndsAfterTheCountdownWithOneStar) {
    Open();
    ASSERT_TRUE(WaitOrdering());
    ASSERT_TRUE(PopUpShown(200));
    EXPECT_TRUE(h.log().Contains("the game ends with 1 stars"));
    EXPECT_EQ(CoinsController::GetCoins(), 0);
}

// The cases fit mean quality times min(1, served / 3), divided by 0.3, cut to a whole number and
// kept at one or more. Two perfect trays give 1 * 2/3 = 0.667, and 0.667 / 0.3 = 2.2, so 2 stars.
// Three half-right trays give 0.5 / 0.3 = 1.67, so 1. With {1, 1, 1, 0} the mean is 0.75 and the
// share stays at 1, so 0.75 / 0.3 = 2.5 gives 2: a fourth customer can lower the result but not
// lift it past a full share.
TEST_F(CircusFeedingTest, StarsFollowTheMeanQualityTimesTheShareOfThreeCustomers) {
    struct Case {
        std::vector<float> qualities;
        int stars;
    };
    const Case cases[] = {{{}, 1},           {{1}, 1},         {{1, 1}, 2},
                          {{1, 1, 1}, 3},    {{0.5f, 0.5f, 0.5f}, 1},
                          {{1, 1, 1, 0}, 2}, {{1, 1, 1, 1, 0.5f}, 2}};  // 0.9 / 0.3 is just below 3 in floats
    for (const Case& c : cases) {
        // CalculateStars empties the list it is handed, so each case passes a copy and the
        // original is still there for the failure message.
        std::vector<float> q = c.qualities;
        EXPECT_EQ(CircusFeedingController::CalculateStars(q), c.stars) << ::testing::PrintToString(c.qualities);
        EXPECT_TRUE(q.empty());
    }
}

TEST_F(CircusFeedingTest, TheNewestPasserByIsCalledToTheBarGrowsAndOrders) {
    Open();
    ASSERT_TRUE(WaitApproaching());
    CircusFeedingCustomer* customer = controller->barCustomer();
    // Once called, he stops being the selectable passer-by, so the same character can't be called
    // a second time.
    EXPECT_EQ(controller->selectableCustomer(), nullptr);
    ASSERT_TRUE(customer->orderController);
    // Passers-by get layers counted up from 0, so 15 sets the bar customer apart from the first
    // ones in the stream.
    EXPECT_EQ(customer->orderController->layer(), 15);
    // Sampled while he is still on his way; it is used only as extra output if the size check
    // below fails.
    const float grown = std::fabs(customer->transform->LocalScale().x);
    ASSERT_TRUE(WaitOrdering());
    EXPECT_EQ(customer->State(), State::STATE_WAITING_ORDER);
    // A passer-by's scale of 0.4 grows 1.7 times to 0.68. The sign of x holds the facing, negative
    // for left, so only its size is compared.
    EXPECT_NEAR(std::fabs(customer->transform->LocalScale().x), 0.4f * 1.7f, 0.01f) << grown;
    EXPECT_NEAR(customer->transform->Position().x, Obj("Stand/BarPlace")->transform().Position().x, 0.01f);
    EXPECT_TRUE(controller->IsBarActive());
    // The cloud shows exactly the ordered popcorn and cotton candy.
    for (const char* corn : {"green", "pink", "blue"})
        EXPECT_EQ(Obj("OrderCloud")->FindChild(std::string("Food/corn/corn_") + corn)->ActiveSelf(),
                  Word(controller->orderedPopcorn()) == corn);
    for (const char* candy : {"pink", "blue", "yellow"})
        EXPECT_EQ(Obj("OrderCloud")->FindChild(std::string("Food/candy/candy_") + candy)->ActiveSelf(),
                  Word(controller->orderedSugar()) == candy);
}

TEST_F(CircusFeedingTest, PassersByTakeTheOrderLayersInTurnOnTheCharactersLayer) {
    Open();
    std::vector<int> layers;
    int seen = 0;
    // StepUntil serves as a sampling loop here: the predicate records layers as a side effect. Its
    // result isn't asserted, because a timeout leaves fewer than four entries and the ElementsAre
    // check then fails.
    h.StepUntil(
        [&] {
            // The sent count has to rise before another sample is taken; without that the same
            // passer-by would be recorded again on each step.
            if (controller->customersSent() > seen && controller->selectableCustomer()) {
                seen = controller->customersSent();
                layers.push_back(controller->selectableCustomer()->orderController->layer());
                EXPECT_EQ(controller->selectableCustomer()->orderController->editorLayer(),
                          eng::SortingLayer::NameToId("Characters"));
            }
            return layers.size() >= 4;
        },
        30 * kSecond);
    EXPECT_THAT(layers, ::testing::ElementsAre(0, 1, 2, 3));
}

// A whole tray for each case: what it pays, the quality it counts and how the customer answers.
TEST_F(CircusFeedingTest, AHandedTrayPaysACoinPerMatchingItemAndCountsHalfAQualityEach) {
    struct Case {
        bool cornRight, sugarRight;
        int coins;
        float quality;
    };
    for (const Case c : {Case{true, true, 2, 1.0f}, Case{true, false, 1, 0.5f}, Case{false, false, 0, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.cornRight << c.sugarRight);
        Open(Age::AGE_TWO_PLUS, 11);
        // The wallet is compared by difference, so coins earned in an earlier case don't count
        // towards this one.
        const int before = CoinsController::GetCoins();
        ASSERT_TRUE(WaitOrdering());
        CircusFeedingCustomer* customer = controller->barCustomer();
        FillTray(c.cornRight, c.sugarRight);
        // Read before the tray is handed over, so that only a sound caused by this answer is
        // counted. It is expected only when neither item matches; one right item out of two is
        // enough to avoid it.
        const int sad = Plays("qv-26");
        GiveTray();
        EXPECT_FALSE(controller->IsCloudsActive());
        ASSERT_EQ(controller->serveQuality().size(), 1u);
        EXPECT_FLOAT_EQ(controller->serveQuality().back(), c.quality);
        // Two-plus coins fly straight into the wallet.
        h.StepSeconds(2);
        EXPECT_EQ(CoinsController::GetCoins() - before, c.coins);
        EXPECT_EQ(Plays("qv-26") - sad, c.coins == 0 ? 1 : 0);
        // The bar is free at once during play, while he walks off to an exit.
        EXPECT_NE(controller->barCustomer(), customer);
        // He stays in customersOnScene while he walks off, so his absence from that list is what
        // shows that he has left.
        ASSERT_TRUE(h.StepUntil(
            [&] {
                for (const auto& on : controller->customersOnScene())
                    if (on.get() == customer) return false;
                return true;
            },
            10 * kSecond));
        // The three cases log different numbers (2, 1 and 0), so a line left by an earlier case
        // can't satisfy this check.
        EXPECT_TRUE(h.log().Contains(std::to_string(c.coins) + " of 2 right"));
        // Leaves the game scene so that the next case opens it afresh, with an empty quality list
        // and a new tray.
        h.LoadScene("Blank");
        h.Step();
    }
}

TEST_F(CircusFeedingTest, AFivePlusChildDragsTheTrayOntoTheCustomerAndElsewhereItFliesBack) {
    Open(Age::AGE_FIVE_PLUS);
    ASSERT_TRUE(WaitOrdering());
    FillTray(true, true);
    CircusFeedingTray* tray = controller->trayOnTable();
    const eng::Vector3 home = tray->transform->Position();
    // Dropped on the empty square: back to the table in a second, nothing handed over.
    eng::Vector2 away;
    ASSERT_TRUE(eng::testing::WorldToScreen({-4, 0.5f, 0}, away));
    ASSERT_TRUE(eng::testing::DragObject(h, Obj("Stand/TrayPlace"), away, 20));
    EXPECT_TRUE(controller->IsCloudsActive());
    // Read straight after the release, before any further step: the tray must still be away from
    // home, or the return checked below would prove nothing.
    EXPECT_GT((tray->transform->Position() - home).Length(), 1.0f);
    h.StepSeconds(1.1f);
    EXPECT_LT((tray->transform->Position() - home).Length(), 0.01f);
    // The collider has to be on again after the flight, or the tray couldn't be picked up for the
    // second, successful handover.
    EXPECT_TRUE(tray->transform->gameObject().GetComponent<eng::Collider2D>()->Enabled());
    GiveTray();
    EXPECT_FALSE(controller->IsCloudsActive());
    ASSERT_EQ(controller->serveQuality().size(), 1u);
    // The coins wait on the table for a tap, and are collected by themselves 3.5 s later.
    h.StepSeconds(0.5f);
    EXPECT_EQ(MoneyController::Instance()->CoinsOnTable().size(), 2u);
    h.StepSeconds(5);
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    EXPECT_EQ(CoinsController::GetCoins(), 2);
}

TEST_F(CircusFeedingTest, CottonCandyOfAFivePlusChildDropsWhenTheFingerLeavesTheMaker) {
    Open(Age::AGE_FIVE_PLUS);
    ASSERT_TRUE(WaitOrdering());
    ASSERT_TRUE(Tap(SugarPath(controller->orderedSugar())));
    ASSERT_TRUE(h.StepUntil([&] { return controller->sugarReady(); }, 2 * kSecond));
    EXPECT_NEAR(h.Find("Stand/CandyDummy")->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0.0f, 0.5f);
    // The press is held, with no release: for this age the candy spins only while the finger stays
    // on the maker.
    ASSERT_TRUE(eng::testing::PressObject(h, Obj("Stand/CottonCandyMaker")));
    h.StepSeconds(1);
    eng::GameObject* candy = controller->draggableCandy();
    ASSERT_NE(candy, nullptr);
    EXPECT_TRUE(eng::AudioSystem::Find()->Headless().Calls().size() > 0);
    EXPECT_EQ(Plays("vata"), 1);
    // The finger slides off the maker: the candy flies back to the wand and is gone.
    eng::Vector2 off;
    ASSERT_TRUE(eng::testing::WorldToScreen({0, 0.5f, 0}, off));
    eng::testing::Release(h, off);
    EXPECT_EQ(controller->draggableCandy(), nullptr);
    h.StepSeconds(1.1f);
    EXPECT_FALSE(eng::Ref<eng::GameObject>(candy));
    // A new press starts the 2.5 s again from nothing.
    ASSERT_TRUE(eng::testing::PressObject(h, Obj("Stand/CottonCandyMaker")));
    // The two waits bracket the 2.5 s: not ready at 2.3 s, ready at 2.6 s. Had the first press's
    // one second been kept, the candy would be done after 1.5 s and the next check would fail.
    h.StepSeconds(2.3f);
    EXPECT_FALSE(controller->trayOnTable()->containsCandy);
    h.StepSeconds(0.3f);
    EXPECT_TRUE(controller->trayOnTable()->containsCandy);
    EXPECT_EQ(controller->trayOnTable()->candyType, controller->orderedSugar());
}

TEST_F(CircusFeedingTest, CottonCandyOfATwoPlusChildSpinsByItselfAfterOneTap) {
    Open(Age::AGE_TWO_PLUS);
    ASSERT_TRUE(WaitOrdering());
    ASSERT_TRUE(Tap(SugarPath(controller->orderedSugar())));
    ASSERT_TRUE(h.StepUntil([&] { return controller->sugarReady(); }, 2 * kSecond));
    // A full tap, so the finger is already up while the candy spins. The same 2.5 s applies,
    // checked at 2.2 s and 2.6 s.
    ASSERT_TRUE(Tap("Stand/CottonCandyMaker"));
    EXPECT_TRUE(controller->sugarWasTakenTwoPlus());
    h.StepSeconds(2.2f);
    EXPECT_FALSE(controller->trayOnTable()->containsCandy);
    h.StepSeconds(0.4f);
    EXPECT_TRUE(controller->trayOnTable()->containsCandy);
    // The flag covers a single spin and must drop when the candy reaches the tray.
    EXPECT_FALSE(controller->sugarWasTakenTwoPlus());
    EXPECT_EQ(controller->draggableCandy(), nullptr);
}

TEST_F(CircusFeedingTest, AfterThirtySecondsTheTrayIsDiscardedAndTheCustomerLeavesWithoutQuality) {
    Open();
    ASSERT_TRUE(WaitOrdering());
    CircusFeedingCustomer* customer = controller->barCustomer();
    CircusFeedingTray* tray = controller->trayOnTable();
    // Half a second of the 30 remains, a sixtieth of his patience, so the bar must have shrunk to
    // almost nothing while the order still stands.
    h.StepSeconds(29.5f);
    EXPECT_TRUE(controller->IsBarActive());
    EXPECT_LT(Obj("Patience/PatienceBar")->transform().LocalScale().x, 0.05f);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(controller->IsBarActive());
    // The tray on the table is a different object: the old one is discarded and replaced, not
    // emptied for reuse.
    EXPECT_NE(controller->trayOnTable(), tray);
    h.StepSeconds(1.1f);
    EXPECT_EQ(Plays("qv-27"), 1);
    // A customer who runs out of patience adds no entry at all, not a zero, so he doesn't pull
    // down the mean that the stars are worked out from.
    EXPECT_TRUE(controller->serveQuality().empty());
    EXPECT_NE(controller->barCustomer(), customer);
}

TEST_F(CircusFeedingTest, TheWheelAndTheClownAnswerOnlyWhileACustomerOrders) {
    Open();
    eng::GameObject* wheel = Obj("CircusSquare/BigWheel");
    auto* throat = Obj("CircusSquare/Clown/Throat")->GetComponent<eng::SpriteRenderer>();
    const eng::Color white = throat->GetColor();
    // Nobody is ordering yet, so these taps must change nothing. The second that follows gives a
    // wrongly accepted tap time to show in the throat's colour or the wheel's motion.
    ASSERT_TRUE(Tap("CircusSquare/Clown/Throat"));
    ASSERT_TRUE(Tap("CircusSquare/BigWheel"));
    h.StepSeconds(1);
    EXPECT_TRUE(controller->isMovingWheel());
    EXPECT_EQ(throat->GetColor(), white);
    EXPECT_FALSE(controller->trayOnTable()->candyQued);
    // Sugar is refused before an order too: the tap must not mark the tray as having candy on the
    // way.
    ASSERT_TRUE(Tap(SugarPath(CircusFeedingSugar::SUGAR_PINK)));
    EXPECT_FALSE(controller->trayOnTable()->candyQued);

    ASSERT_TRUE(WaitOrdering());
    const float angle = wheel->transform().EulerAngles().z;
    h.StepSeconds(1);
    // The wheel turns 10 degrees a second. Adding 360 before fmod keeps the difference positive
    // across the wrap: from 355 to 5 gives 5 - 355 + 360 = 10, and from 10 to 20 gives 370, which
    // fmod brings back to 10.
    EXPECT_NEAR(std::fmod(wheel->transform().EulerAngles().z - angle + 360, 360.0f), 10, 0.2f);
    // The cabins hang upright whatever the wheel's angle.
    EXPECT_NEAR(Obj("CircusSquare/BigWheel/Cabins/cabin_1")->transform().EulerAngles().z, 0, 0.01f);
    ASSERT_TRUE(Tap("CircusSquare/BigWheel"));
    EXPECT_FALSE(controller->isMovingWheel());
    ASSERT_TRUE(Tap("CircusSquare/Clown/Throat"));
    h.StepSeconds(0.6f);
    EXPECT_NE(throat->GetColor(), white);
}

TEST_F(CircusFeedingTest, TheFingerHintShowsTheOrderedItemsAboveTheBarCustomer) {
    Open();
    ASSERT_TRUE(WaitOrdering());
    // The hint asked for at the call waits 4 s.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // The cast gives null when there is no hint or it is of another kind, so the predicate
            // simply keeps waiting in those cases.
            auto* hint = dynamic_cast<Quillo_Tutorials::FingerTutorial*>(controller->fingerTutorial().get());
            return hint && hint->IsPlaying();
        },
        6 * kSecond));
    auto* hint = dynamic_cast<Quillo_Tutorials::FingerTutorial*>(controller->fingerTutorial().get());
    auto* finger = hint->FingerTransform()->gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
    auto* body = controller->barCustomer()->transform->gameObject().GetComponentInChildren<eng::SpriteRenderer>();
    ASSERT_NE(finger, nullptr);
    // Layers are compared by their value, not by their raw id. The finger must lie above both the
    // "Closest" layer and the customer's own body, or it would be hidden behind what it points at.
    EXPECT_GT(eng::SortingLayer::GetLayerValueFromId(finger->SortingLayerId()), eng::SortingLayer::GetLayerValueFromId(eng::SortingLayer::NameToId("Closest")));
    EXPECT_GT(eng::SortingLayer::GetLayerValueFromId(finger->SortingLayerId()), eng::SortingLayer::GetLayerValueFromId(body->SortingLayerId()));
    // It points at the popcorn of the ordered colour that stands on the stand.
    const eng::Vector3 at = hint->FingerTransform()->transform().Position();
    const eng::Vector3 place = Obj(PopcornPlace(controller->orderedPopcorn()))->transform().Position();
    // Depth is left out: only the distance on the screen plane tells whether the finger points at
    // the package.
    EXPECT_LT(eng::Vector2(at.x - place.x, at.y - place.y).Length(), 1.0f);
}

TEST_F(CircusFeedingTest, AChildWhoServesEveryCustomerGetsThreeStarsOnceTheLastOneHasLeft) {
    for (Age age : {Age::AGE_TWO_PLUS, Age::AGE_FIVE_PLUS}) {
        SCOPED_TRACE(static_cast<int>(age));
        Open(age);
        int served = 0, paid = 0;
        // Serves customers until none orders within the wait, or until a tray has been handed over
        // after the countdown.
        while (WaitOrdering(15)) {
            FillTray(true, true);
            // Checked after filling and before giving, since filling takes game time and the
            // countdown can run out during it.
            if (!controller->timeIsOver()) ++paid;  // a tray after the countdown pays nothing
            GiveTray();
            ++served;
            if (controller->timeIsOver()) break;
        }
        // Fewer than three would make three stars impossible: two perfect trays reach only 0.667 /
        // 0.3 = 2.2.
        ASSERT_GE(served, 3);
        // The pop-up waits for the last customer to walk off, which is why the bar must be empty
        // by the time it shows.
        ASSERT_TRUE(h.StepUntil([&] { return controller->popupWasShown(); }, 60 * kSecond));
        EXPECT_EQ(controller->barCustomer(), nullptr);
        EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
        EXPECT_TRUE(h.log().Contains("the game ends with 3 stars"));
        EXPECT_EQ(CoinsController::GetCoins(), 2 * paid);
        h.LoadScene("Blank");
        h.Step();
        // The wallet outlives the scene change, and the check above compares its total rather than
        // a difference, so the second age has to start from zero.
        CoinsController::SetCoins(0);
    }
}

}  // namespace
