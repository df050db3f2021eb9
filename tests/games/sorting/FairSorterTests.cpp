// The fair cake stall on its shipped scene: the order record and its names, the customer's order and
// its way to the kitchen, the return with the cake, the hand-over by tap and by drag, and the end rules.
#include <gmock/gmock.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game_core/common/Extensions.h"
#include "tests/games/sorting/FairSorterTest.h"

namespace {

using I = FairSorterIngredient;

// Checks the name and colour lookups on their own, without a scene or harness, so a failure here
// points at the tables and not at the stall.
TEST(FairSorterOrderTest, NamesAndCreamColoursFollowTheMemberNames) {
    EXPECT_EQ(FairCake::CornName(FairSorterCorn::CORN_WHITE), "white");
    EXPECT_EQ(FairCake::FruitName(I::INGREDIENT_RASPBERRY), "raspberry");
    EXPECT_EQ(FairCake::FruitName(I::INGREDIENT_PINEAPPLE), "pineapple");
    EXPECT_EQ(FairCake::CreamName(FairSorterCream::CREAM_PURPLE), "purple");
    EXPECT_EQ(FairCake::PrintName(FairSorterPrint::Print_5), "print_5");
    const struct {
        FairSorterCream cream;
        const char* hex;
    } colours[] = {{FairSorterCream::CREAM_RED, "923131FF"},
                   {FairSorterCream::CREAM_PURPLE, "BB99DDFF"},
                   {FairSorterCream::CREAM_WHITE, "F8E8BEFF"},
                   {FairSorterCream::CREAM_BLACK, "492817FF"},
                   {static_cast<FairSorterCream>(9), "FFFFFFFF"}};
    // The last row casts 9 to the enum instead of naming a member and expects plain white. The
    // tolerance of 1e-4 is far below one step of an 8-bit channel (1/255, about 0.0039), so a hex
    // value that is off by one fails. Alpha is not compared.
    for (const auto& c : colours) {
        const eng::Color want = Extensions::Extensions::HexToColor(c.hex);
        const eng::Color got = FairCake::CreamColor(c.cream);
        EXPECT_NEAR(got.r, want.r, 1e-4) << c.hex;
        EXPECT_NEAR(got.g, want.g, 1e-4) << c.hex;
        EXPECT_NEAR(got.b, want.b, 1e-4) << c.hex;
    }
}

// Adds nothing to the fixture; TEST_F takes the suite's name from the class, so this gives the
// scene tests a suite of their own.
class FairSorterSceneTest : public FairSorterTest {};

TEST_F(FairSorterSceneTest, FreshStartCallsACustomerWhoOrdersAndSendsTheGameToTheKitchen) {
    Open();
    // No plate and no time-over handler on a fresh start; the first customer is on the way at once.
    EXPECT_FALSE(Cake()->ActiveInHierarchy());
    // The counter counts as taken from the moment a customer sets off for it, not from the
    // arrival: the customer found below is still walking.
    EXPECT_FALSE(controller->IsFinalPointAvailable());
    EXPECT_GE(Plays("qv-104"), 1);
    const auto name =
        BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER);
    // The name goes into the buffer while the customer is still walking, before there is an order
    // to store beside it.
    ASSERT_NE(name, nullptr);
    FairSorterCustomer* walking = nullptr;
    for (const auto& c : controller->Customers())
        if (c->State() == Visit::STATE_MOVING_TO_FINAL_POINT) walking = c.get();
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(*name, walking->GetCustomerName());
    // The buffer carries the lower-case form of the figure's object name, and the return from the
    // kitchen picks the customer by that same name.
    EXPECT_EQ(*name, FairCake::Lower(walking->Figure()->Name()));

    auto order = WaitForOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(walking->State(), Visit::STATE_WAITING_ORDER);
    ASSERT_EQ(order->creamLayers.size(), 3u);
    for (const auto& layer : order->creamLayers) EXPECT_EQ(layer.ingridientsCount, 6);
    // The buffer holds the very order the customer shows.
    EXPECT_EQ(
        BufferController::GetTemporaryDataByKey<FairSorterOrder>(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER),
        order);
    // Nobody waits for a cake on a first visit: a touchable cake would be handed to no one.
    eng::GameObject* cake = Cake();
    // The cake's parent is the plate, which a fresh start keeps hidden. It is shown by hand so
    // that the tap has something to hit, and hidden again afterwards so that the rest runs like a
    // normal visit.
    cake->transform().Parent()->gameObject().SetActive(true);
    ASSERT_TRUE(eng::testing::TapObject(h, cake));
    EXPECT_EQ(controller->customersServed(), 0);
    cake->transform().Parent()->gameObject().SetActive(false);
    // 2.2 s of game time after the order (not before), the kitchen.
    h.Step(2 * kSecond);
    // 2.2 s are 132 frames and 120 have just been stepped, so at most 12 frames of margin remain;
    // whatever the tap above stepped counts against them too.
    EXPECT_EQ(h.ActiveSceneName(), "FairSorter");
    ASSERT_TRUE(WaitForKitchen(2));
}

// The order must come before the pause, so that the switch is already pending when time stops. The
// 300 paused frames are more than twice the 132 it needs, so a switch counted in real time would
// show up here.
TEST_F(FairSorterSceneTest, TheSwitchToTheKitchenStandsStillWhileTheGameIsPaused) {
    Open();
    ASSERT_NE(WaitForOrder(), nullptr);
    h.engine().Time().SetTimeScale(0);
    h.Step(5 * kSecond);
    EXPECT_EQ(h.ActiveSceneName(), "FairSorter");
    h.engine().Time().SetTimeScale(1);
    EXPECT_TRUE(WaitForKitchen(3));
}

TEST_F(FairSorterSceneTest, OrdersInARowNeverRepeatTheirPrint) {
    Open();
    FairSorterCustomer& c = *controller->Customers().front();
    // ChoiseFood is called directly, without the walk to the counter. The print sits in
    // creamChosen because the top layer is the same layer template filled with a print instead of
    // a cream.
    FairSorterPrint last = c.ChoiseFood()->printLayer.creamChosen;
    std::set<FairSorterPrint> seen{last};
    for (int i = 0; i < 40; ++i) {
        const FairSorterPrint next = c.ChoiseFood()->printLayer.creamChosen;
        EXPECT_NE(next, last);
        seen.insert(next);
        last = next;
    }
    // All five prints must turn up within 41 orders. Open seeds the random source with 7, so the
    // draws repeat from run to run and this does not depend on luck.
    EXPECT_EQ(seen.size(), 5u);
}

// Orders are filled again once nobody holds them, so ordering allocates nothing; one somebody still
// holds (a customer, the buffer, the kitchen, here the test) is never changed by a later order.
TEST_F(FairSorterSceneTest, ALaterOrderNeverChangesOneStillHeldAndReusesOneLetGo) {
    Open();
    FairSorterCustomer& c = *controller->Customers().front();
    std::vector<std::shared_ptr<FairSorterOrder>> held;
    // Copies by value: the pointers in `held` would show a later change on both sides of a
    // comparison, so the contents are kept apart to notice one.
    std::vector<FairSorterOrder> copies;
    for (int i = 0; i < 8; ++i) {
        held.push_back(c.ChoiseFood());
        copies.push_back(*held.back());
    }
    std::set<const FairSorterOrder*> distinct;
    for (const auto& order : held) distinct.insert(order.get());
    // Had a held order been filled again, two of the eight pointers would be equal and the set
    // would be smaller than the list.
    EXPECT_EQ(distinct.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i]->creamLayers, copies[i].creamLayers) << i;
        EXPECT_EQ(held[i]->printLayer, copies[i].printLayer) << i;
        EXPECT_EQ(held[i]->creamLayers.size(), 3u);
    }
    // Drops the test's shares in the orders. `copies` holds values and `distinct` plain addresses,
    // so neither keeps an order in use.
    held.clear();
    const std::shared_ptr<FairSorterOrder> again = c.ChoiseFood();
    EXPECT_EQ(distinct.count(again.get()), 1u) << "an order let go is filled again";
    EXPECT_EQ(again->creamLayers.size(), 3u);
}

TEST_F(FairSorterSceneTest, ACustomerCannotTakeATakenCounter) {
    Open();
    // The precondition of the test: the first customer, already on the way, has taken the counter,
    // so the second start below must be refused.
    ASSERT_FALSE(controller->IsFinalPointAvailable());
    FairSorterCustomer* idle = nullptr;
    for (const auto& c : controller->Customers())
        if (c->State() == Visit::STATE_CUSTOMER_IS_READY_TO_START) idle = c.get();
    ASSERT_NE(idle, nullptr);
    // Written as try and catch rather than EXPECT_THROW because the message is compared as well.
    // FAIL() leaves the test by returning, so the handler below does not swallow it.
    try {
        idle->StartCustomer(h.Find("points/Start_point"), controller->FinalPoint(),
                            h.Find("points/End_point"));
        FAIL() << "a taken counter was taken again";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Point already employed");
    }
}

TEST_F(FairSorterSceneTest, ReturnPutsTheSameCustomerAtTheCounterWithItsCakeOnThePlate) {
    Open();
    // The order and the name are taken while the stall is still loaded; the shared pointer and the
    // string copy stay valid when the kitchen scene replaces it.
    auto order = WaitForOrder();
    ASSERT_NE(order, nullptr);
    const std::string name =
        *BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER);
    ASSERT_TRUE(WaitForKitchen());
    // Plays are counted over the whole test, first visit included, so the voice is checked as a
    // difference from this number.
    const int voiceBefore = Plays("qv-114");
    ReturnFromKitchen(name, order, 0);

    FairSorterCustomer* waiting = controller->CurrentCustomer();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetCustomerName(), name);
    EXPECT_EQ(waiting->State(), Visit::STATE_WAITING_ORDER);
    // Compares the pointers, not the contents: the customer must hold the very record handed back,
    // which is also what the plate is checked against below.
    EXPECT_EQ(waiting->Order(), order);
    // Checked right after the scene has loaded, so the customer must be placed at the counter at
    // once instead of walking in again.
    EXPECT_NEAR((waiting->Figure()->transform().Position() - controller->FinalPoint()->transform().Position())
                    .Length(),
                0, 1e-3);
    // The plate's cake is the order: sponges, fruit, cream colours and the print's picture.
    eng::GameObject* cake = Cake();
    ASSERT_TRUE(cake->ActiveInHierarchy());
    // The cake's first three children match the cream layers by index; the fourth, index 3, is the
    // print layer and is checked after the loop.
    for (int i = 0; i < 3; ++i) {
        const auto& layer = order->creamLayers[static_cast<std::size_t>(i)];
        eng::GameObject* part = cake->Child(i);
        EXPECT_TRUE(part->ActiveSelf());
        EXPECT_EQ(
            part->GetComponent<eng::SpriteRenderer>()->GetSprite()->Name(),
            layer.corn == FairSorterCorn::CORN_WHITE ? "FairSorter/sponge_white" : "FairSorter/sponge_black");
        eng::GameObject* fruit = FairCake::FruitOf(*part, layer.ingridient);
        ASSERT_NE(fruit, nullptr);
        EXPECT_TRUE(fruit->ActiveSelf());
        EXPECT_EQ(fruit->Name(), FairCake::FruitName(layer.ingridient));
        const eng::Color cream = part->FindChild("Cream")->GetComponent<eng::SpriteRenderer>()->GetColor();
        // Red alone tells the four named creams apart: 0x92, 0xBB, 0xF8 and 0x49 are all
        // different.
        EXPECT_NEAR(cream.r, FairCake::CreamColor(layer.creamChosen).r, 1e-4);
    }
    eng::GameObject* top = cake->Child(3);
    // The print is a picture of its own rather than a tint, so the sprite is compared: Print_5
    // gives "FairSorter/print_5".
    EXPECT_EQ(top->FindChild("Cream")->GetComponent<eng::SpriteRenderer>()->GetSprite()->Name(),
              "FairSorter/" + std::string(FairCake::PrintName(order->printLayer.creamChosen)));
    EXPECT_TRUE(top->FindChild("CreamOutline")->ActiveSelf());

    h.Step(kSecond);
    // Brackets the voice: silent after 60 frames, played once after 125, so it starts between 1 s
    // and about 2.1 s after the return.
    EXPECT_EQ(Plays("qv-114"), voiceBefore);
    h.Step(kSecond + 5);
    EXPECT_EQ(Plays("qv-114"), voiceBefore + 1);
    // The hint waits 5 s.
    EXPECT_FALSE(controller->fingerTutorial() && controller->fingerTutorial()->IsPlaying());
    // Brings the visit to 60 + 65 + 240 = 365 frames, about 6.1 s, past the hint's wait. Before
    // that the tutorial may not exist yet, which is why the check above allows null.
    h.Step(4 * kSecond);
    ASSERT_NE(controller->fingerTutorial(), nullptr);
    EXPECT_TRUE(controller->fingerTutorial()->IsPlaying());
}

TEST_F(FairSorterSceneTest, TapHandsTheCakeOverPaysAndBringsTheNextCustomerButNeverTheSameOne) {
    OpenReturn(Age::AGE_TWO_PLUS, "char_cat_mom", SomeOrder(), 0, 120);
    FairSorterCustomer* waiting = controller->CurrentCustomer();
    ASSERT_NE(waiting, nullptr);
    h.Step(10);
    eng::GameObject* cake = Cake();
    ASSERT_TRUE(eng::testing::TapObject(h, cake));
    EXPECT_EQ(waiting->State(), Visit::STATE_CUSTOMER_RECEIVE_ORDER);
    EXPECT_EQ(controller->customersServed(), 1);
    // The cake changes parent from the plate to the customer's hand, so it travels with the
    // figure; its collider is switched off so that it takes no further touches.
    EXPECT_EQ(cake->transform().Parent(),
              &waiting->Figure()->FindChild(FairSorterController::kHandPath)->transform());
    EXPECT_FALSE(cake->GetComponent<eng::Collider2D>()->Enabled());
    // 5 to 7 coins reach the wallet.
    ASSERT_TRUE(WaitFor([] { return CoinsController::GetCoins() >= 5; }, 4));
    // The wait above ends at the fifth coin. Two more seconds let the remaining ones land before
    // the upper limit of 7 is checked.
    h.Step(2 * kSecond);
    EXPECT_GE(CoinsController::GetCoins(), 5);
    EXPECT_LE(CoinsController::GetCoins(), 7);
    EXPECT_GE(Plays("angels_appear"), 1) << "the cupid flies in after the hand-over";
    // The counter frees 1 s into the walk off; the next customer is one of the others.
    ASSERT_TRUE(WaitFor(
        [&] {
            // The counter also reads as taken while the served customer still holds it, so that
            // alone proves nothing; the log line is what shows that a new customer has set off.
            return !controller->IsFinalPointAvailable() && waiting->State() != Visit::STATE_WAITING_ORDER &&
                   Logged(" comes to the counter");
        },
        8));
    for (const auto& c : controller->Customers()) {
        if (c->State() == Visit::STATE_MOVING_TO_FINAL_POINT) {
            EXPECT_NE(c.get(), waiting);
        }
    }
    EXPECT_FALSE(Logged("char_cat_mom comes to the counter"));
    // The next order takes the count of cakes to the kitchen.
    std::shared_ptr<int> served;
    ASSERT_TRUE(WaitFor(
        [&] {
            served = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED);
            return served != nullptr;
        },
        12));
    // ReturnFromKitchen stored 0 under this key, so a leftover entry would end the wait at once
    // and fail here. The 1 must have been written by the next order.
    EXPECT_EQ(*served, 1);
    EXPECT_TRUE(WaitForKitchen(3));
}

// Every stored age but five-plus hands the cake over by a tap, as the hint shows: a damaged value, or
// the "no rating" member, never leaves the waiting customer without its cake.
class FairSorterAgeTest : public FairSorterTest {
protected:
    // Open stores `stored` as given because it is not negative, and its age argument then has no
    // effect. A negative value would be replaced by that age, so this helper cannot test one.
    void TapDeliversWithStoredAge(int stored) {
        Open(Age::AGE_TWO_PLUS, 7, stored);
        ASSERT_TRUE(WaitForKitchen());
        ReturnFromKitchen("char_rabbit", SomeOrder(), 0);
        h.Step(10);
        ASSERT_TRUE(eng::testing::TapObject(h, Cake()));
        EXPECT_EQ(controller->customersServed(), 1);
    }
};

TEST_F(FairSorterAgeTest, AStoredAgeOutOfRangeTaps) {
    // Registered before the scene opens, since the message appears when the stored age is read.
    h.ExpectError("stored age_rating is 9");  // the game core reads it as the default age
    TapDeliversWithStoredAge(9);
}

TEST_F(FairSorterAgeTest, TheNoRatingAgeTaps) {
    TapDeliversWithStoredAge(static_cast<int>(Age::AGE_NO_RATING));
}

TEST_F(FairSorterSceneTest, DragDeliversOnlyOnTheWaitingCustomerAndSendsTheCakeBackOtherwise) {
    OpenReturn(Age::AGE_FIVE_PLUS, "char_dog_dad", SomeOrder(), 1, 120);
    FairSorterCustomer* waiting = controller->CurrentCustomer();
    ASSERT_NE(waiting, nullptr);
    h.Step(10);
    eng::GameObject* cake = Cake();
    // Kept as a value before any touch, because the cake itself moves and both checks of the way
    // back measure against the starting place.
    const eng::Vector3 home = cake->transform().Position();
    // A tap alone does not deliver in drag mode.
    ASSERT_TRUE(eng::testing::TapObject(h, cake));
    EXPECT_EQ(controller->customersServed(), 1);

    // Another customer's figure, touchable and brought next to the counter, does not take the cake.
    eng::GameObject* other = h.Find("customers/char_rabbit");
    // The figure is moved and its collider enabled so that the drop really lands on a customer.
    // Otherwise this would only test a drop on empty ground.
    other->transform().SetPosition({4.5f, -1.2f, 0});
    other->GetComponent<eng::Collider2D>()->SetEnabled(true);
    eng::Vector2 to;
    ASSERT_TRUE(eng::testing::ScreenPointOf(other, to));
    ASSERT_TRUE(eng::testing::DragObject(h, cake, to, 20));
    EXPECT_EQ(controller->customersServed(), 1);
    EXPECT_EQ(controller->DraggedCake(), nullptr);
    EXPECT_EQ(waiting->State(), Visit::STATE_WAITING_ORDER);
    // Back at 8 units a second.
    const float away = (cake->transform().Position() - home).Length();
    // Makes sure the cake is still well away from the plate; without this the check of its return
    // could pass with a cake that never moved.
    ASSERT_GT(away, 0.5f);
    // Distance over speed gives seconds, times 60 gives frames: 4 units at 8 a second take 0.5 s,
    // or 30 frames. The cast cuts off a fraction, which the 2 extra frames cover.
    h.Step(static_cast<int>(away / FairSorterController::kDropBackSpeed * kSecond) + 2);
    EXPECT_NEAR((cake->transform().Position() - home).Length(), 0, 1e-3);

    // Dropped on the waiting customer, it is handed over.
    ASSERT_TRUE(eng::testing::ScreenPointOf(waiting->Figure(), to));
    // The same cake is dragged a second time, so a failed drop must leave it touchable once it is
    // back.
    ASSERT_TRUE(eng::testing::DragObject(h, cake, to, 20));
    EXPECT_EQ(controller->customersServed(), 2);
    EXPECT_EQ(waiting->State(), Visit::STATE_CUSTOMER_RECEIVE_ORDER);
}

TEST_F(FairSorterSceneTest, TheDraggedCakeMovesHalfwayToTheFingerEachFrame) {
    OpenReturn(Age::AGE_FIVE_PLUS, "char_dog_dad", SomeOrder(), 0, 120);
    h.Step(10);
    eng::GameObject* cake = Cake();
    eng::Vector2 at;
    ASSERT_TRUE(eng::testing::ScreenPointOf(cake, at));
    eng::testing::Press(h, at);
    h.Step();
    ASSERT_EQ(controller->DraggedCake(), cake);
    // Read after the grab has been handled, so the move measured below is that of a single frame.
    const eng::Vector3 start = cake->transform().Position();
    const eng::Vector2 far{at.x + 200, at.y};
    eng::Input::InjectPointerMove(far);  // the finger held, now elsewhere
    h.Step();
    const eng::Vector2 finger = SceneTouch::ScreenToWorld(far);
    // Half of the remaining distance is covered in the frame: from x = 1 with the finger at 3 the
    // cake goes to 2. More than one step here would break the sum.
    EXPECT_NEAR(cake->transform().Position().x, start.x + (finger.x - start.x) * 0.5f, 1e-3);
    EXPECT_NEAR(cake->transform().Position().z, start.z, 1e-6);
    eng::testing::Release(h, far);
    h.Step();
}

class FairSorterEndTest : public FairSorterTest {
protected:
    int Stars() const { return PopUpController::Instance()->CurrentShowingStars(); }
    // Stars appear one after another, so the count is read only once all have been shown. The
    // ASSERTs leave just this helper; the calling test goes on after a failure.
    void ExpectEndWith(int stars) {
        ASSERT_TRUE(PopUpShown());
        ASSERT_TRUE(WaitFor([] { return PopUpController::Instance()->AllStarsShowed(); }, 10));
        EXPECT_EQ(Stars(), stars);
    }
};

TEST_F(FairSorterEndTest, TimeOverAfterAHandOverInThisVisitEndsAtOnceAndNoCustomerGoesToTheKitchen) {
    // Two cakes are already served and 6 s are left, so the tap below makes three but does not end
    // the game yet.
    OpenReturn(Age::AGE_TWO_PLUS, "char_dog_dad", SomeOrder(), 2, 6);
    h.Step(10);
    ASSERT_TRUE(eng::testing::TapObject(h, Cake()));
    EXPECT_FALSE(PopUpShown());
    // The next customer walks in and orders while the time runs out.
    ASSERT_TRUE(WaitFor([] { return PopUpShown(); }, 8));
    EXPECT_TRUE(controller->TimeIsOver());
    ExpectEndWith(3);
    // The customer who came meanwhile orders but stays: the pop-up leads to the level selection.
    ASSERT_TRUE(WaitFor([&] { return h.ActiveSceneName() != "FairSorter"; }, 10));
    EXPECT_EQ(h.ActiveSceneName(), "LevelSelection");
}

TEST_F(FairSorterEndTest, TimeOverBeforeTheHandOverEndsAtTheHandOverWhichCounts) {
    OpenReturn(Age::AGE_TWO_PLUS, "char_cat_mom", SomeOrder(), 0, 1);
    // The time runs out while the customer is still waiting for the cake. That puts the end off
    // until the hand-over, which then raises the count from 0 to 1 and earns one star.
    ASSERT_TRUE(WaitFor([&] { return controller->TimeIsOver(); }, 3));
    EXPECT_FALSE(PopUpShown());
    ASSERT_TRUE(eng::testing::TapObject(h, Cake()));
    EXPECT_TRUE(PopUpShown());
    ExpectEndWith(1);
    EXPECT_FALSE(Logged(" comes to the counter"));
}

TEST_F(FairSorterEndTest, AReturnWithNoTimeLeftEndsAtTheHandOverAndNoCustomerFollows) {
    // A left time of 0 is still a given value, so Launch starts the countdown and empties it; the
    // stall then opens with its time already over.
    OpenReturn(Age::AGE_TWO_PLUS, "char_rabbit", SomeOrder(), 2, 0);
    EXPECT_TRUE(controller->TimeIsOver());
    h.Step(kSecond);
    EXPECT_FALSE(PopUpShown());
    ASSERT_TRUE(eng::testing::TapObject(h, Cake()));
    ExpectEndWith(3);
    // Goes on for 3 s after the last star, to give a wrongly called customer the chance to appear
    // in the log.
    h.Step(3 * kSecond);
    EXPECT_FALSE(Logged(" comes to the counter"));
}

TEST_F(FairSorterEndTest, ACakeLeftAtTheCounterAfterTheTimeEndsTheGameUnserved) {
    OpenReturn(Age::AGE_FIVE_PLUS, "char_dog_dad", SomeOrder(), 1, 0);
    // Stops one second short of the give-up time; the wait of 2 s below then spans the moment
    // itself, so an end that comes too early or too late fails.
    h.Step(static_cast<int>((FairSorterController::kGiveUpAfter - 1) * kSecond));
    EXPECT_FALSE(PopUpShown());
    ASSERT_TRUE(WaitFor([] { return PopUpShown(); }, 2));
    EXPECT_EQ(controller->customersServed(), 1);
    // The star is for the cake served before this visit; the one left on the plate adds nothing.
    ExpectEndWith(1);
}

TEST_F(FairSorterEndTest, AHandOverAfterTheEndIsImpossibleAndTheGameEndsOnce) {
    OpenReturn(Age::AGE_TWO_PLUS, "char_dog_dad", SomeOrder(), 0, 0);
    ASSERT_TRUE(eng::testing::TapObject(h, Cake()));
    ASSERT_TRUE(PopUpShown());
    // Calls both ways to the end directly, after the game has already ended by the hand-over.
    // Neither may show the pop-up a second time.
    controller->GameOver();
    controller->OnTimeEnded();
    EXPECT_EQ(PopUpController::timesShown(), 1);
}

}  // namespace
