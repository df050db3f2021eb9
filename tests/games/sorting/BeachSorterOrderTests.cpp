// One bar order and one customer's visit on the shipped scene: the tap test, the step chains, the
// hints, the hand-over and the cone's return, the visit's timeline and the end rules.
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "game_core/economy/TimeController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "games/sorting/beach/ConeParts.h"
#include "tests/games/sorting/BeachSorterTest.h"

namespace {

// Plays single bar orders and customer visits step by step, where the tests differ in which moment
// they stop at and look. FirstOrder opens the scene and NextOrder waits for the next customer's
// bar; a test then taps items itself or lets Serve complete the cone. The bar's state, the
// customer's visit state, the parts on the cone and the controller's record of served cones are
// compared along the way. TimeOver brings on the end of the game. The cone is one object that
// moves between the stand and the customers' hands, so several tests follow its parent.
class BeachSorterOrderTest : public BeachSorterTest {
protected:
    // Opens the scene, so it is for the start of a test; later customers come from NextOrder. The
    // result can be null, which is why callers assert on it before they take a reference.
    SorterBar* FirstOrder() {
        Open();
        return NextOrder();
    }
    // Counts the switched-on variants two levels below the cone: its children are groups and their
    // children the variants. Each variant's own flag is read, whatever the state of its group. A
    // finished cone gives 4, an empty one 0.
    static int ActiveParts(const SorterBar& bar) {
        int n = 0;
        eng::GameObject* cone = bar.IceCream();
        for (int g = 0; g < cone->ChildCount(); ++g)
            for (int v = 0; v < cone->Child(g)->ChildCount(); ++v)
                n += cone->Child(g)->Child(v)->ActiveSelf();
        return n;
    }
    // True when the station has at least one box collider and all of them are enabled. Without the
    // last check a station with no boxes would pass as switched on. False therefore means that one
    // or more are off, not that all are.
    static bool CollidersOn(eng::GameObject* station) {
        std::vector<eng::BoxCollider2D*> boxes;
        station->GetComponentsInChildren(boxes, true);
        for (auto* b : boxes)
            if (!b->Enabled()) return false;
        return !boxes.empty();
    }
    bool CustomerWalkingIn() const {
        for (const auto& c : controller->Customers())
            if (c->State() == Visit::STATE_MOVING_TO_FINAL_POINT) return true;
        return false;
    }
    eng::GameObject* Stand() const { return h.Find("Bar/Stand"); }
    // Leaves a hundredth of a second instead of ending the game directly, so the timer runs out by
    // its normal path. Tests that need the end itself wait for TimeIsOver afterwards.
    void TimeOver() { TimeController::Instance()->LeftTime(0.01f); }
};

TEST_F(BeachSorterOrderTest, OpeningHoldsTheCounterUntilTheVoiceEnds) {
    Open();
    EXPECT_FALSE(controller->IsFinalPointAvailable());
    // Whether the counter is taken is carried by the object's name: Final_point when free,
    // Final_point_employed when taken.
    EXPECT_EQ(controller->FinalPoint()->Name(), "Final_point_employed");
    h.StepSeconds(1);
    EXPECT_FALSE(controller->IsFinalPointAvailable()) << "the opening voice still speaks";
    // The first customer is drawn in the first free frame and takes the counter again.
    ASSERT_TRUE(WaitFor([&] { return CustomerWalkingIn(); }, 5));
    EXPECT_EQ(controller->FinalPoint()->Name(), "Final_point_employed");
    EXPECT_NEAR(eng::Camera::Main()->transform().Position().x, BeachSorterController::kStartCameraX, 0.05f);
}

TEST_F(BeachSorterOrderTest, WrongTapsChangeNothingAndTheRightOneAdvancesAtTheChainsEnd) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    SorterBar& bar = *opened;
    const std::vector<std::string> order = bar.Customer().GetOrder();
    ASSERT_EQ(order.size(), 4u);
    // A wrong wafer is answered by a voice; a ball or the sea are not answered at all.
    const int before = Plays("qv-47") + Plays("qv-48") + Plays("qv-49");
    TapItem(WrongVariant(bar, Bar::STATE_CHOICE_WAFER, order[0]));
    EXPECT_EQ(Plays("qv-47") + Plays("qv-48") + Plays("qv-49"), before + 1);
    TapItem(h.Find("Bar/IceCream_machine")->FindChild(order[1]));
    TapItem(h.Find("Background/Sky"));
    EXPECT_EQ(Plays("qv-47") + Plays("qv-48") + Plays("qv-49"), before + 1);
    EXPECT_EQ(bar.State(), Bar::STATE_CHOICE_WAFER);
    EXPECT_EQ(ActiveParts(bar), 0);
    EXPECT_TRUE(CollidersOn(bar.StationOf(Bar::STATE_CHOICE_WAFER)));

    // The right wafer: the list's colliders go off, the state stays until the part is on the cone.
    TapItem(bar.StationOf(Bar::STATE_CHOICE_WAFER)->FindChild(order[0]));
    // Two frames are enough for the tap to be taken, but far too few for the wafer to reach the
    // cone.
    h.Step(2);
    EXPECT_EQ(bar.State(), Bar::STATE_CHOICE_WAFER);
    EXPECT_FALSE(CollidersOn(bar.StationOf(Bar::STATE_CHOICE_WAFER)));
    // A ball during the wafer's steps is ignored.
    TapItem(h.Find("Bar/IceCream_machine")->FindChild(order[1]));
    h.StepSeconds(1.0f);
    EXPECT_EQ(bar.State(), Bar::STATE_CHOICE_WAFER);
    ASSERT_TRUE(WaitFor([&] { return bar.State() == Bar::STATE_CHOICE_ICE_CREAM; }, 2));
    EXPECT_EQ(ActiveParts(bar), 1);
    // The cone's variants carry the ordered item's name with st_ in front, under a group for the
    // kind of part.
    EXPECT_TRUE(h.Find("Bar/Stand/IceCream/wafer/st_" + order[0])->ActiveSelf());
    EXPECT_FALSE(bar.StationOf(Bar::STATE_CHOICE_WAFER)->ActiveSelf());
}

TEST_F(BeachSorterOrderTest, HandOverPaysAndCountsAndTheConeComesBackAtTheReset) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    SorterBar& bar = *opened;
    SorterCustomer& customer = bar.Customer();
    const std::vector<std::string> order = customer.GetOrder();
    ASSERT_TRUE(Serve(bar));
    EXPECT_EQ(ActiveParts(bar), 4);
    EXPECT_EQ(customer.State(), Visit::STATE_CUSTOMER_RECEIVE_ORDER);
    EXPECT_EQ(controller->ServeQuality().size(), 1u);
    // The cone itself is handed over: it becomes a child of the customer's hand and is not copied.
    EXPECT_EQ(bar.IceCream()->Parent(), customer.Figure()->FindChild("character/Telo/Ruka_1/stuff_ctrlr"));
    // Colliders back for the next order while the time runs.
    for (int s = 1; s <= 4; ++s) EXPECT_TRUE(CollidersOn(bar.StationOf(static_cast<Bar>(s)))) << s;
    // Read after the hand-over and before the pay, which arrives within the next 2.5 seconds.
    const int coins = CoinsController::GetCoins();
    h.StepSeconds(2.5f);
    EXPECT_EQ(CoinsController::GetCoins(), coins + SorterBar::kCoinsPerCone);
    EXPECT_NEAR(bar.IceCream()->transform().LocalPosition().x, 0, 1e-3f);

    // Dance, walk-out (the counter is free again, named as in the scene), reset: the cone is back.
    ASSERT_TRUE(WaitFor([&] { return customer.State() == Visit::STATE_RESET_CUSTOMER; }, 30));
    EXPECT_EQ(bar.IceCream()->Parent(), Stand());
    // The cone must return as the stand's first child, not just to the stand, so its place among
    // the siblings is restored too.
    EXPECT_EQ(bar.IceCream()->SiblingIndex(), 0);
    EXPECT_EQ(ActiveParts(bar), 0);
    EXPECT_TRUE(customer.GetOrder().empty());
    EXPECT_FALSE(customer.IsOrderAnounced());
    EXPECT_TRUE(Logged("после заказа: "));
}

TEST_F(BeachSorterOrderTest, HintsWaitSevenSecondsAfterEveryRightTapAndTimeOverCancelsThem) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    SorterBar& bar = *opened;
    const std::vector<std::string> order = bar.Customer().GetOrder();
    // Stops 0.2 seconds short of the delay, and the next step goes 0.2 seconds past it. The
    // tutorial pointer stays null until the first hint is shown.
    h.StepSeconds(SorterBar::kHintDelay - 0.2f);
    EXPECT_EQ(bar.FingerTutorial(), nullptr);
    h.StepSeconds(0.4f);
    ASSERT_NE(bar.FingerTutorial(), nullptr);
    EXPECT_TRUE(bar.FingerTutorial()->IsPlaying());
    h.StepSeconds(5);
    EXPECT_TRUE(bar.FingerTutorial()->IsPlaying()) << "a shown hint loops";

    TapItem(bar.StationOf(Bar::STATE_CHOICE_WAFER)->FindChild(order[0]));
    h.Step(2);
    EXPECT_FALSE(bar.FingerTutorial()->IsPlaying());
    // The right tap both hides the hint and starts a new wait, which the end of the time then
    // cancels.
    EXPECT_TRUE(bar.HintPending());
    TimeOver();
    ASSERT_TRUE(WaitFor([&] { return controller->TimeIsOver(); }, 1));
    EXPECT_FALSE(bar.HintPending());
    // The order can still be finished and paid; the stations stay off afterwards.
    const int coins = CoinsController::GetCoins();
    // Picks up an order whose wafer is already chosen and finishes the rest.
    ASSERT_TRUE(Serve(bar));
    EXPECT_FALSE(CollidersOn(h.Find("Bar/IceCream_machine")));
    h.StepSeconds(2.5f);
    EXPECT_EQ(CoinsController::GetCoins(), coins + SorterBar::kCoinsPerCone);
    // The cone is paid for by now, but the pop-up waits for the customer to leave the counter as
    // well.
    EXPECT_FALSE(controller->IsPopUpShown()) << "the customer still holds the counter";
    ASSERT_TRUE(WaitFor([&] { return controller->IsPopUpShown(); }, 20));
    EXPECT_EQ(controller->CalculateStars(), 1);
}

TEST_F(BeachSorterOrderTest, SellerTurnsBeforeWalkingAndOnArrivalAsAsked) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    SorterBar& bar = *opened;
    eng::Transform& seller = controller->SellerFigure()->transform();
    // The scales are the figure's x scale, whose sign tells which way it faces: before the walk,
    // during it and after arrival. The flag rightSide asks for the facing at the end.
    struct Case {
        float startScale, to;
        bool rightSide;
        float walkingScale, endScale;
    };
    // In the second case the seller starts facing right at x 0 and is sent to -4: the scale turns
    // to -1 for the walk and back to 1 on arrival. The third case is its mirror image.
    const Case cases[] = {
        {1, 4, true, 1, 1}, {1, -4, true, -1, 1}, {-1, 4, false, 1, -1}, {-1, -4, false, -1, -1}};
    for (const Case& c : cases) {
        // Back to x 0 before each case, so that the sign of the target alone decides the
        // direction.
        seller.SetPosition({0, seller.Position().y, 0});
        seller.SetLocalScale({c.startScale, 1, 1});
        eng::Tween done = bar.MoveSellerToPoint(c.to, SorterBar::kSellerSpeed, c.rightSide);
        h.Step();
        EXPECT_EQ(seller.LocalScale().x, c.walkingScale) << c.to;
        ASSERT_TRUE(WaitFor([&] { return !done.IsActive(); }, 3));
        EXPECT_NEAR(seller.Position().x, c.to, 1e-3f);
        EXPECT_EQ(seller.LocalScale().x, c.endScale) << c.to;
    }
}

TEST_F(BeachSorterOrderTest, ConeStillInTheLastHandComesBackWhenTheNextOrderOpens) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    SorterBar& first = *opened;
    SorterCustomer& leaving = first.Customer();
    // A far end point: the customer still carries the cone when the next order opens.
    controller->EndPoint()->transform().SetPosition({200, -4.6f, 0});
    ASSERT_TRUE(Serve(first));
    SorterBar* second = NextOrder();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(leaving.State(), Visit::STATE_CUSTOMER_RECEIVE_ORDER);
    // Both orders share the one cone, so opening the second has to take it out of the first
    // customer's hand and strip its parts.
    EXPECT_EQ(second->IceCream(), first.IceCream());
    EXPECT_EQ(second->IceCream()->Parent(), Stand());
    EXPECT_EQ(ActiveParts(*second), 0);
    // The second cone is built on the stand, and the first customer's late reset leaves it there.
    ASSERT_TRUE(Serve(*second));
    EXPECT_EQ(second->IceCream()->Parent(),
              second->Customer().Figure()->FindChild("character/Telo/Ruka_1/stuff_ctrlr"));
    EXPECT_EQ(ActiveParts(*second), 4);
}

TEST_F(BeachSorterOrderTest, ACustomerStillWalkingOutIsNotCalledBack) {
    Open();
    // Keeps served customers on their way out for the rest of the test, so that a repeated draw
    // meets one who has not returned.
    controller->EndPoint()->transform().SetPosition({200, -4.6f, 0});
    // Three customers served: the first two are still far on their way out when the third leaves.
    for (int i = 0; i < 3; ++i) {
        SorterBar* bar = NextOrder();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(Serve(*bar));
    }
    ASSERT_TRUE(WaitFor([&] { return controller->IsFinalPointAvailable(); }, 20));
    // Time for a draw with the counter free. The one drawn is still walking, so nobody comes in
    // and the counter stays free.
    h.StepSeconds(2);
    EXPECT_TRUE(Logged("the customer drawn is not back yet"));
    for (const auto& c : controller->Customers()) EXPECT_NE(c->State(), Visit::STATE_MOVING_TO_FINAL_POINT);
    EXPECT_TRUE(controller->IsFinalPointAvailable());
}

TEST_F(BeachSorterOrderTest, VisitTimelineAndASecondVisitOfTheSameCustomer) {
    Open();
    SorterBar* bar = NextOrder();
    ASSERT_NE(bar, nullptr);
    // Kept as a reference so that a later order can be matched by address: customers are reused,
    // not created anew for a visit.
    SorterCustomer& customer = bar->Customer();
    eng::GameObject* bubble = customer.Figure()->FindChild("Helper_clouds/Clouds");
    const eng::Vector3 mainScale{1, 1, 1};
    EXPECT_TRUE(bubble->ActiveSelf());
    ASSERT_TRUE(Serve(*bar));
    // Served customers come back; serve until this one's second visit.
    SorterBar* again = nullptr;
    // Allows up to four more orders for the same customer to come round; the others are served to
    // keep the line moving.
    for (int i = 0; i < 4 && !again; ++i) {
        SorterBar* next = NextOrder();
        ASSERT_NE(next, nullptr);
        if (&next->Customer() == &customer)
            again = next;
        else
            ASSERT_TRUE(Serve(*next));
    }
    ASSERT_NE(again, nullptr);
    // The reset after the first visit cleared the order and this flag, so both values here belong
    // to the second visit.
    EXPECT_TRUE(customer.IsOrderAnounced());
    EXPECT_EQ(customer.GetOrder().size(), 4u);
    EXPECT_EQ(bubble->Child(0)->transform().LocalScale(), mainScale)
        << "the bubble is back at its scene size";
    EXPECT_EQ(bubble->Child(2)->transform().LocalScale(), (eng::Vector3{0.25f, 0.25f, 0.25f}));
}

TEST_F(BeachSorterOrderTest, TimeOverWhileACustomerWalksInServesThatCustomerFirst) {
    Open();
    ASSERT_TRUE(WaitFor([&] { return CustomerWalkingIn(); }, 5));
    TimeOver();
    ASSERT_TRUE(WaitFor([&] { return controller->TimeIsOver(); }, 1));
    // A customer already walking in still gets an order after the time is over, and the pop-up has
    // to wait for it.
    SorterBar* bar = NextOrder();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(controller->IsPopUpShown());
    ASSERT_TRUE(Serve(*bar));
    ASSERT_TRUE(WaitFor([&] { return controller->IsPopUpShown(); }, 20));
    EXPECT_EQ(controller->ServeQuality().size(), 1u);
    EXPECT_EQ(PopUpController::timesShown(), 1);
    h.StepSeconds(1);
    EXPECT_EQ(PopUpController::timesShown(), 1) << "shown once";
}

TEST_F(BeachSorterOrderTest, CustomerLeftAloneAfterTheTimeGivesUpAndFreesTheCounter) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    SorterBar& bar = *opened;
    SorterCustomer& customer = bar.Customer();
    // Starts the order before the time ends, so the wait is measured from a choice the child
    // leaves open.
    TapItem(bar.StationOf(Bar::STATE_CHOICE_WAFER)->FindChild(customer.GetOrder()[0]));
    TimeOver();
    ASSERT_TRUE(WaitFor([&] { return bar.State() == Bar::STATE_CHOICE_ICE_CREAM; }, 5));
    // One second short of the limit the bar still waits; the next check allows two more seconds,
    // which takes it past the limit.
    h.StepSeconds(BeachSorterController::kGiveUpAfter - 1);
    EXPECT_EQ(bar.State(), Bar::STATE_CHOICE_ICE_CREAM) << "still waiting for the child";
    ASSERT_TRUE(WaitFor([&] { return customer.State() == Visit::STATE_CUSTOMER_DONT_RECEIVE_ORDER; }, 2));
    // Giving up clears the wafer that was already on the cone.
    EXPECT_EQ(ActiveParts(bar), 0);
    ASSERT_TRUE(WaitFor([&] { return controller->IsPopUpShown(); }, 10));
    EXPECT_TRUE(controller->ServeQuality().empty());
    EXPECT_EQ(controller->CalculateStars(), 1);
}

TEST_F(BeachSorterOrderTest, StarsByConesAndTheTakenCounterRefusesACustomer) {
    Open();
    // Pairs of cones served and stars expected. No cone still gives one star, and more than three
    // cones give no more than three.
    const std::pair<int, int> stars[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
    for (auto [cones, expected] : stars) {
        // Fills the record directly instead of playing. The same value is used throughout, so the
        // number of entries makes the difference.
        controller->ServeQuality().assign(static_cast<std::size_t>(cones), 1.0f);
        EXPECT_EQ(controller->CalculateStars(), expected) << cones;
    }
    controller->ServeQuality().clear();
    h.ExpectError("Point already employed");
    SorterCustomer& c = *controller->Customers().front();
    eng::GameObject* counter = controller->FinalPoint();
    // Takes the counter by hand, so that StartCustomer has to refuse: it returns false and logs
    // the expected error.
    BeachSorterController::Employ(*counter);
    EXPECT_FALSE(c.StartCustomer(controller->StartPoint(), counter, controller->EndPoint(), Dance::TANGO));
    BeachSorterController::Release(*counter);
    EXPECT_EQ(counter->Name(), "Final_point");
}

TEST_F(BeachSorterOrderTest, LeavingMidOrderEndsEveryPendingStep) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    TapItem(opened->StationOf(Bar::STATE_CHOICE_WAFER)->FindChild(opened->Customer().GetOrder()[0]));
    h.Step(3);
    // The tween handles are copied out first, because the controller belongs to the scene that is
    // about to be left.
    const std::vector<eng::Tween> pending = controller->destroyableTweens();
    h.DefineScene("Other", {{"objects", nlohmann::json::array({{{"name", "ObjOther"}}})}});
    h.LoadScene("Other");
    for (const eng::Tween& t : pending) EXPECT_FALSE(t.IsActive());
    // Nothing of the bar runs on: no hint, no voice of the next choice, no camera move.
    h.StepSeconds(SorterBar::kHintDelay + 3);
    EXPECT_EQ(Plays("qv-88"), 0);
    EXPECT_FALSE(TimeController::Instance()->gameObject().ActiveSelf());
}

TEST_F(BeachSorterOrderTest, AStandConeWithoutThePartStillMovesTheOrderOn) {
    SorterBar* opened = FirstOrder();
    ASSERT_NE(opened, nullptr);
    SorterBar& bar = *opened;
    const std::string wafer = bar.Customer().GetOrder()[0];
    // Renames the ordered variant on the cone, so the lookup by name finds nothing when the wafer
    // arrives.
    bar.IceCream()->FindChild("wafer/st_" + wafer)->SetName("st_none");
    h.ExpectError("the stand cone shows no variant named like '" + wafer + "'");
    TapItem(bar.StationOf(Bar::STATE_CHOICE_WAFER)->FindChild(wafer));
    ASSERT_TRUE(WaitFor([&] { return bar.State() == Bar::STATE_CHOICE_ICE_CREAM; }, 3));
    EXPECT_EQ(ActiveParts(bar), 0);
    // The remaining parts can still be chosen and the cone handed over.
    ASSERT_TRUE(Serve(bar));
}

TEST_F(BeachSorterOrderTest, ASceneWithOneCustomerLogsTheBagAndStillEnds) {
    std::ifstream file(eng::testing::ProjectAssetsDir() / "scenes/BeachSorter.json");
    nlohmann::json doc = nlohmann::json::parse(file);
    for (auto& o : doc["objects"])
        if (o.value("name", "") == "Customers") o["children"] = nlohmann::json::array({o["children"][0]});
    // Defined under the shipped scene's own name, so that Open loads this version with a single
    // customer.
    h.DefineScene("BeachSorter", doc);
    h.ExpectError("Received list contains one or none elements.");
    Open();
    ASSERT_EQ(controller->Customers().size(), 1u);
    // No customer has to give up at the counter here, so five seconds beyond the game time are
    // enough for the pop-up.
    ASSERT_TRUE(WaitFor([&] { return controller->IsPopUpShown(); }, BeachSorterController::kGameSeconds + 5));
    EXPECT_EQ(controller->CalculateStars(), 1);
}

// Needs no fixture or scene, because the three lookups are static and depend on the dance alone.
TEST(SorterCustomerDances, EachDanceFixesItsVoiceTriggerAndSong) {
    struct Row {
        Dance dance;
        const char *voice, *trigger, *song;
    };
    // Rumba shares its trigger with salsa but keeps its own voice and song. The last row is a
    // value outside the named dances, for which each lookup returns an empty string.
    const Row rows[] = {{Dance::ROCKNROLL, "cv_qv-22", "rok_rol", "rok-n-roll01"},
                        {Dance::TANGO, "cv_qv-23", "tango01", "tango01"},
                        {Dance::SALSA, "cv_qv-24", "salsa01", "salsa01"},
                        {Dance::RUMBA, "cv_qv-25", "salsa01", "rumba01"},
                        {static_cast<Dance>(9), "", "", ""}};
    for (const Row& r : rows) {
        EXPECT_EQ(SorterCustomer::OrderVoiceOf(r.dance), r.voice);
        EXPECT_EQ(SorterCustomer::DanceTriggerOf(r.dance), r.trigger);
        EXPECT_EQ(SorterCustomer::SongOf(r.dance), r.song);
    }
}

}  // namespace
