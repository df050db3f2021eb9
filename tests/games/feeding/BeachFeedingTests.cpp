// The beach feeding game on its shipped scene: the opening, the sending of customers to the seats,
// serving by tap (two-plus) and by drag (five-plus), eating last-in first-out, the settlement and its
// coins, patience in real time, the end and its stars, the icebox's doors; and the generic base on a
// small scene of its own, where too little content is logged instead of crashing.
#include <gmock/gmock.h>

#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Touch.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/beach/BeachController.h"
#include "games/feeding/beach/BeachIcebox.h"
#include "support/AudioCalls.h"

namespace {

using Feeding::CustomerState;
using BeachCustomer = Feeding::Customer<BeachFood>;

// Plays the feeding game through taps and drags on its scene and checks what the controller, the
// trays and the wallet record. A test calls Open with an age, waits for a seated customer, takes
// foods from the icebox and hands the tray over, then steps until ServeQuality has an entry or the
// pop-up shows. The controller's current tray is replaced whenever one is served or dropped, so
// objects are looked up again after such a step. Time limits are given in frames, 60 to the
// second.
constexpr int kSecond = 60;  // frames

std::string NameOf(BeachFood f) {
    return std::string(Extensions::MemberName(f));
}

class BeachFeedingTest : public GameCoreTest {
protected:
    BeachFeedingTest() { Quillo::SetupFeeding(h.engine()); }

    // The age is stored and the clips are read before Start, because the opening already depends
    // on both. Open returns void since ASSERT macros need that; a failed one leaves this helper
    // and not the calling test.
    void Open(Age age) {
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, static_cast<int>(age));
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        ReadClips();
        h.Start("BeachFeeding");
        h.Step();
        eng::GameObject* holder = h.Find("SceneController");
        ASSERT_NE(holder, nullptr);
        controller = holder->GetComponent<BeachController>();
        ASSERT_NE(controller, nullptr);
    }
    // The clips are read as the launch scene would.
    static void ReadClips() {
        Quillo::LocalizationManager::Initialize(std::make_unique<Quillo::Localization::LocalizationResources>(),
                                                Quillo::Languages::Language::None);
    }
    BeachCustomer* Waiting() const {
        for (const auto& c : controller->Customers())
            if (c->state == CustomerState::STATE_WAITING_ORDER) return c.get();
        return nullptr;
    }
    // Uses EXPECT because an ASSERT cannot return from a function that yields a value. On a
    // timeout the result is null, so callers check it before use.
    BeachCustomer* WaitForCustomer(int seconds = 10) {
        EXPECT_TRUE(h.StepUntil([&] { return Waiting() != nullptr; }, seconds * kSecond));
        return Waiting();
    }
    BeachIcebox* Icebox() const { return h.Find("Icebox")->GetComponent<BeachIcebox>(); }
    eng::GameObject* Door(int i) const { return h.Find(i == 0 ? "Icebox/door_left" : "Icebox/door_right"); }
    // The sources of the first five kinds sit behind the left door, the others behind the right one.
    void OpenDoorFor(BeachFood f) {
        // Kind 4 gives door 0 and kind 5 gives door 1; the other door is then 1 - wanted.
        const int wanted = static_cast<int>(f) < 5 ? 0 : 1;
        const auto& doors = Icebox()->doors();
        // Tapping a door that is already open would close it again.
        if (doors[static_cast<std::size_t>(wanted)].isOpen()) return;
        // With the other door open, a tap on the wanted one would merely close that other door, so
        // it has to be shut first. The 0.4 s outlast the move, during which taps are ignored.
        if (doors[static_cast<std::size_t>(1 - wanted)].isOpen()) {
            ASSERT_TRUE(eng::testing::TapObject(h, Door(1 - wanted)));
            h.StepSeconds(0.4f);
        }
        ASSERT_TRUE(eng::testing::TapObject(h, Door(wanted)));
        h.StepSeconds(0.4f);
        ASSERT_TRUE(doors[static_cast<std::size_t>(wanted)].isOpen());
    }
    // The food's object is named after its enum member. The doors are dealt with first, so the
    // food lands on the tray at the very end of this call and delays measured afterwards start
    // there.
    void TakeFood(BeachFood f) {
        OpenDoorFor(f);
        ASSERT_TRUE(eng::testing::TapObject(h, h.Find("Icebox/" + NameOf(f))));
    }
    // Another kind than any the customer ordered.
    static BeachFood NotOrdered(const BeachCustomer& c) {
        for (int i = 0; i < 10; ++i)
            if (!c.HasOrdered(static_cast<BeachFood>(i))) return static_cast<BeachFood>(i);
        // Reached only if the customer had ordered all ten kinds.
        return BeachFood::FOOD_DRINK_YELLOW;
    }
    // Follows the controller's current tray, so after a serving or a drop it returns the fresh
    // tray's object. A test that needs the old one must keep it beforehand.
    eng::GameObject* TrayObject() const { return controller->currentTray()->trayTransform(); }
    void DragTrayTo(const BeachCustomer& c) {
        eng::Vector2 from, to;
        ASSERT_TRUE(eng::testing::ScreenPointOf(TrayObject(), from));
        ASSERT_TRUE(eng::testing::ScreenPointOf(c.customer(), to));
        eng::testing::Drag(h, from, to, 20);
    }
    bool PopUpShown(int seconds) {
        return h.StepUntil([] { return PopUpController::IsShowing(); }, seconds * kSecond);
    }
    // A clip that is not found counts as 0 s long instead of being read through a null pointer.
    static float Length(const char* clip) {
        eng::AudioClip* c = Quillo::LocalizationManager::GetSound(clip);
        return c ? c->Length() : 0;
    }

    BeachController* controller = nullptr;
};

// One row of the table: the quality recorded for each served customer, from 0 to 1, and the stars
// they must give.
struct StarsCase {
    std::vector<float> qualities;
    int stars;
};

class BeachFeedingStarsTest : public BeachFeedingTest, public ::testing::WithParamInterface<StarsCase> {};

// Single precision, as the scores were tuned: three full customers give exactly 2, and qualities
// 1, 1, 1, 1, 0.5 give 2 where double precision would give 3.
TEST_P(BeachFeedingStarsTest, StarsWeighTheMeanQualityByTheShareOfFiveCustomers) {
    Open(Age::AGE_FIVE_PLUS);
    // The list is returned by reference, so a whole game's results can be written in without
    // serving anyone.
    controller->ServeQuality() = GetParam().qualities;
    EXPECT_EQ(controller->CalculateStars(), GetParam().stars);
    // Working out the stars also empties the list, so a second call would not see the same
    // qualities.
    EXPECT_TRUE(controller->ServeQuality().empty());
}

// No customers and five worthless servings both give 1 star, the lowest in the table. Seven
// perfect servings give 3, just as five do, so more than five bring nothing extra.
INSTANTIATE_TEST_SUITE_P(
    Qualities, BeachFeedingStarsTest,
    ::testing::Values(StarsCase{{}, 1}, StarsCase{{1}, 1}, StarsCase{{1, 1}, 1}, StarsCase{{1, 1, 1}, 2},
                      StarsCase{{1, 1, 1, 1}, 2}, StarsCase{{1, 1, 1, 1, 1}, 3}, StarsCase{{1, 1, 1, 1, 1, 1, 1}, 3},
                      StarsCase{{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1}, StarsCase{{1, 1, 1, 1, 0.5f}, 2},
                      StarsCase{{0, 0, 0, 0, 0}, 1}));

TEST_F(BeachFeedingTest, OpensWithTheSeaTheTwoIntroLinesAndOneCustomerAtOnce) {
    Open(Age::AGE_FIVE_PLUS);
    // The first customer is sent on the first frame.
    EXPECT_EQ(controller->GetCharactersChairCount(), 1);
    // The first line is due 1 s after the sea sound, so by now it has started while the second is
    // still to come.
    h.StepSeconds(2);
    EXPECT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("Zvyk morya"));
    ASSERT_EQ(testsupport::PlayTimes("qv-32").size(), 1u);
    h.StepSeconds(Length("qv-32") + 0.5f);
    const auto first = testsupport::PlayTimes("qv-32"), second = testsupport::PlayTimes("qv-33");
    ASSERT_EQ(second.size(), 1u);
    // The voice follows the sea by 1 s, and the second line starts as the first ends, so the gap
    // between the two equals the first clip's length.
    EXPECT_NEAR(first[0] - testsupport::PlayTimes("Zvyk morya")[0], 1, 0.05);
    EXPECT_NEAR(second[0] - first[0], Length("qv-32"), 0.05);
    // Nobody else comes while no food was put on the tray...
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    // Five idle seconds show that the next customer waits for food on the tray and not for a
    // timer.
    h.StepSeconds(5);
    EXPECT_EQ(controller->GetCharactersChairCount(), 1);
    // ... and the next one right after.
    TakeFood(customer->orderedFood()[0].first);
    h.Step();
    EXPECT_EQ(controller->GetCharactersChairCount(), 2);
}

TEST_F(BeachFeedingTest, CustomersTakeTheNearestStartPointAndMarkTheirSeatWhileOut) {
    Open(Age::AGE_FIVE_PLUS);
    const auto& starts = controller->StartPoints();
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(controller->Seats().size(), 3u);
    // The middle seat is as far from both: the first start point wins the tie.
    for (auto [seat, start] : {std::pair{"final_left", "visit_left"}, {"final_middle", "visit_left"},
                               {"final_right", "visit_right"}}) {
        eng::GameObject* s = h.Find(std::string("points_group/") + seat);
        // A taken seat carries "_employed" after its name, and the first customer may already have
        // claimed any of the three, so both names are tried.
        if (!s) s = h.Find(std::string("points_group/") + seat + "_employed");
        ASSERT_NE(s, nullptr) << seat;
        const int i = BeachController::NearestStartPoint(starts, s->transform().Position());
        EXPECT_EQ(starts[static_cast<std::size_t>(i)]->Name(), start) << seat;
    }
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    eng::GameObject* seat = customer->finalPoint();
    const std::string name = seat->Name();
    EXPECT_THAT(name, ::testing::EndsWith("_employed"));
    // Starting another customer on a taken seat is a content fault: logged, never a crash.
    BeachCustomer* other = nullptr;
    // The loop has no break, so it ends with the last customer that is ready to start; any idle
    // one would do.
    for (const auto& c : controller->Customers())
        if (c->state == CustomerState::STATE_CUSTOMER_IS_READY_TO_START) other = c.get();
    ASSERT_NE(other, nullptr);
    h.ExpectError("Point already employed");
    EXPECT_FALSE(other->StartCustomer(*customer->startPoint(), *seat, 4));
    // A refused start must change nothing: the customer stays ready to be sent and the seat keeps
    // its name, suffix included.
    EXPECT_EQ(other->state, CustomerState::STATE_CUSTOMER_IS_READY_TO_START);
    EXPECT_EQ(seat->Name(), name);
    // Unserved, it gives up and frees the seat under its own name again.
    ASSERT_TRUE(h.StepUntil([&] { return customer->state == CustomerState::STATE_CUSTOMER_IS_READY_TO_START; },
                            40 * kSecond));
    // The seat object is the same one, renamed back: a seat read as "final_left_employed" must now
    // be "final_left".
    EXPECT_EQ(seat->Name() + "_employed", name);
}

// The tray dragged onto the customer with its whole order, or with one wrong food.
struct ServeCase {
    bool allRight;
};

class BeachFivePlusServeTest : public BeachFeedingTest, public ::testing::WithParamInterface<ServeCase> {};

TEST_P(BeachFivePlusServeTest, EatsLastInFirstOutRecordsTheMatchAndPaysCoinsOnTheTable) {
    Open(Age::AGE_FIVE_PLUS);
    const int coinsBefore = CoinsController::GetCoins();
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    const int size = customer->OrderSize();
    ASSERT_GE(size, 1);
    // Holds the foods in the order they go onto the tray; its last entry is the first to be eaten.
    std::vector<BeachFood> given;
    for (const auto& [kind, icon] : customer->orderedFood()) given.push_back(kind);
    // Swapping the first food spoils exactly one match. An order of two then scores 1 / 2 = 0.5,
    // while an order of one matches nothing and scores 0.
    if (!GetParam().allRight) given[0] = NotOrdered(*customer);
    for (BeachFood f : given) TakeFood(f);
    ASSERT_EQ(controller->currentTray()->Count(), size);
    // Kept before the drag, because handing the tray over makes the controller switch to another
    // one.
    Feeding::Tray<BeachFood>* tray = controller->currentTray();
    DragTrayTo(*customer);
    EXPECT_NE(controller->currentTray(), tray);  // a fresh tray for the child
    // The food put on last is in the hand first.
    eng::GameObject* hand = customer->customer()->FindChild("character/Telo/Ruka_2/hand");
    ASSERT_EQ(hand->ChildCount(), 1);
    EXPECT_EQ(hand->Child(0)->GetComponent<eng::SpriteRenderer>()->sprite, "BeachFeeding/Served/" + NameOf(given.back()));
    // The quality is recorded once the customer has finished eating, not at the hand-over, hence
    // the wait of up to 20 s.
    ASSERT_TRUE(h.StepUntil([&] { return !controller->ServeQuality().empty(); }, 20 * kSecond));
    // The same number drives three checks: the quality, the coins on the table and the gain in the
    // wallet, at one coin for each matched food.
    const int matched = GetParam().allRight ? size : size - 1;
    EXPECT_FLOAT_EQ(controller->ServeQuality()[0], static_cast<float>(matched) / static_cast<float>(size));
    // Happens when the order was a single food and that one was wrong; the customer then says its
    // line and leaves no coin.
    if (matched == 0) {
        EXPECT_EQ(testsupport::PlayTimes("qv-26").size(), 1u);
    }
    h.Step(kSecond);
    EXPECT_EQ(static_cast<int>(MoneyController::Instance()->CoinsOnTable().size()), matched);
    // The table is cleared 3 s after the payment.
    h.StepSeconds(4);
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    // The coins leave the table before they are counted, so the wallet is read after two more
    // seconds.
    h.StepSeconds(2);
    EXPECT_EQ(CoinsController::GetCoins() - coinsBefore, matched);
    // An eaten food faded out; taken again from its pool it shows as the icebox's does.
    BeachCustomer* next = WaitForCustomer(20);
    ASSERT_NE(next, nullptr);
    TakeFood(given.back());
    const auto& onTray = controller->currentTray()->foodContaining();
    ASSERT_EQ(onTray.size(), 1u);
    EXPECT_FLOAT_EQ(onTray[0].ownTransform->GetComponent<eng::SpriteRenderer>()->GetColor().a, 1);
}

INSTANTIATE_TEST_SUITE_P(Trays, BeachFivePlusServeTest, ::testing::Values(ServeCase{true}, ServeCase{false}));

TEST_F(BeachFeedingTest, FivePlusTakesNoFoodWhileTheCustomerWalksAndATrayDroppedOnNothingGoesBack) {
    Open(Age::AGE_FIVE_PLUS);
    // Still walking in: its order is empty, so nothing goes on the tray.
    ASSERT_TRUE(eng::testing::TapObject(h, Door(0)));
    h.StepSeconds(0.4f);
    // Tapped directly instead of through TakeFood, because its door was opened just above and no
    // order exists yet to choose from.
    ASSERT_TRUE(eng::testing::TapObject(h, h.Find("Icebox/FOOD_DRINK_RED")));
    EXPECT_EQ(controller->currentTray()->Count(), 0);
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    TakeFood(customer->orderedFood()[0].first);
    ASSERT_EQ(controller->currentTray()->Count(), 1);
    eng::GameObject* tray = TrayObject();
    const eng::Vector3 start = tray->transform().Position();
    eng::Vector2 from, to;
    ASSERT_TRUE(eng::testing::ScreenPointOf(tray, from));
    eng::testing::WorldToScreen({0, 3.5f, 0}, to);  // the sky
    eng::testing::Drag(h, from, to, 20);
    // Checked right after the release, before the way back has begun in earnest: the tray is still
    // more than 3 units above its place.
    EXPECT_GT(tray->transform().Position().y, start.y + 3);
    // The collider stays off until the tray has returned, so it cannot be picked up on the way;
    // 0.6 s later it is on again.
    EXPECT_FALSE(tray->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_EQ(customer->state, CustomerState::STATE_WAITING_ORDER);
    h.StepSeconds(0.6f);
    EXPECT_NEAR(tray->transform().Position().x, start.x, 1e-3f);
    EXPECT_NEAR(tray->transform().Position().y, start.y, 1e-3f);
    EXPECT_TRUE(tray->GetComponent<eng::Collider2D>()->Enabled());
    // A missed drop costs nothing: the food is still on the tray.
    EXPECT_EQ(controller->currentTray()->Count(), 1);
}

TEST_F(BeachFeedingTest, TwoPlusTakesOnlyOrderedFoodAndATapOnTheTrayServesWithCoinsStraightToTheWallet) {
    Open(Age::AGE_TWO_PLUS);
    // At this age the tray has a single place and an order is a single food, so one correct food
    // fills it.
    EXPECT_EQ(controller->currentTray()->Places(), 1);
    const int coinsBefore = CoinsController::GetCoins();
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(customer->OrderSize(), 1);
    // A food outside the order is refused here, whereas at the older age the wrong one is accepted
    // and lowers the quality.
    TakeFood(NotOrdered(*customer));
    EXPECT_EQ(controller->currentTray()->Count(), 0);
    TakeFood(customer->orderedFood()[0].first);
    EXPECT_EQ(controller->currentTray()->Count(), 1);
    EXPECT_TRUE(controller->IsHintPending());
    ASSERT_TRUE(eng::testing::TapObject(h, TrayObject()));
    // The tap serves at once, without a drag. From then on the customer is in state NONE and no
    // longer among the active ones, although it is still eating.
    EXPECT_EQ(customer->state, CustomerState::NONE);
    EXPECT_THAT(controller->ActiveCustomers(), ::testing::Not(::testing::Contains(customer)));
    ASSERT_TRUE(h.StepUntil([&] { return !controller->ServeQuality().empty(); }, 20 * kSecond));
    EXPECT_FLOAT_EQ(controller->ServeQuality()[0], 1);
    h.Step(kSecond);
    // A second after the payment the table is empty, where the older age would have its coins
    // lying there; the wallet still gains one.
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    h.StepSeconds(2);
    EXPECT_EQ(CoinsController::GetCoins() - coinsBefore, 1);
}

TEST_F(BeachFeedingTest, TwoPlusTapHintComesThreeSecondsAfterAFoodWithItsVoice) {
    Open(Age::AGE_TWO_PLUS);
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    TakeFood(customer->orderedFood()[0].first);
    // The two waits bracket the 3 s delay: nothing at 2.8 s, the finger at 3.2 s.
    h.StepSeconds(2.8f);
    EXPECT_EQ(controller->Finger(), nullptr);
    h.StepSeconds(0.4f);
    ASSERT_NE(controller->Finger(), nullptr);
    EXPECT_TRUE(controller->Finger()->IsPlaying());
    EXPECT_EQ(testsupport::PlayTimes("qv-122").size(), 1u);
}

TEST_F(BeachFeedingTest, FivePlusDragHintComesOnceTheTrayHoldsTheOrder) {
    Open(Age::AGE_FIVE_PLUS);
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    // A copy of the order, so the loop does not depend on the customer's own list staying as it
    // is.
    const auto order = customer->orderedFood();
    // Writing i + 1 < size leaves out the last food and also handles an order of one, for which
    // nothing is taken yet.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) TakeFood(order[i].first);
    // Longer than the 3 s delay, so a hint started by an incomplete tray would already be visible.
    h.StepSeconds(3.5f);
    EXPECT_EQ(controller->Finger(), nullptr);  // not full yet
    TakeFood(order.back().first);
    h.StepSeconds(2.8f);
    EXPECT_EQ(controller->Finger(), nullptr);
    h.StepSeconds(0.4f);
    ASSERT_NE(controller->Finger(), nullptr);
    EXPECT_EQ(testsupport::PlayTimes("qv-31").size(), 1u);
}

// The tray a child holds when the visitor's patience runs out slides away: it is let go, and a
// release afterwards hands nothing over (not even the fresh tray).
TEST_F(BeachFeedingTest, ATrayHeldWhenItIsDroppedIsLetGo) {
    Open(Age::AGE_FIVE_PLUS);
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    TakeFood(customer->orderedFood()[0].first);
    eng::Vector2 tray;
    ASSERT_TRUE(eng::testing::ScreenPointOf(TrayObject(), tray));
    // Pressed and not released: the tray stays in the hand for the whole of the customer's
    // remaining patience.
    eng::testing::Press(h, tray);
    ASSERT_NE(controller->DraggedTray(), nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return customer->state != CustomerState::STATE_WAITING_ORDER; }, 20 * kSecond));
    // The drop itself ends the drag, before the finger is lifted.
    EXPECT_EQ(controller->DraggedTray(), nullptr);
    BeachCustomer* other = WaitForCustomer(10);
    Feeding::Tray<BeachFood>* fresh = controller->currentTray();
    // Falls back to the point where the tray was pressed if no other customer has sat down.
    eng::Vector2 at = tray;
    if (other) {
        ASSERT_TRUE(eng::testing::ScreenPointOf(other->customer(), at));
    }
    eng::testing::Release(h, at);
    h.Step();
    // Handing a tray over replaces the current one, so finding the same tray after a release right
    // on a customer shows that nothing was served.
    EXPECT_EQ(controller->currentTray(), fresh);
    if (other) {
        EXPECT_EQ(other->state, CustomerState::STATE_WAITING_ORDER);
    }
}

TEST_F(BeachFeedingTest, PatienceRunsOutAfterFifteenSecondsOfRealTimeAndDropsTheTrayBeingFilled) {
    Open(Age::AGE_FIVE_PLUS);
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    TakeFood(customer->orderedFood()[0].first);
    Feeding::Tray<BeachFood>* filled = controller->currentTray();
    // The game object is kept separately because it is read after the drop, while the tray itself
    // is merely compared by address.
    eng::GameObject* filledObject = filled->trayTransform();
    // At half speed, 15 s of game time would last 30 s and overrun the limit of 20 s below, so
    // passing depends on patience counting real time.
    h.engine().Time().SetTimeScale(0.5f);
    const double seated = h.engine().Time().UnscaledTime();
    ASSERT_TRUE(h.StepUntil([&] { return customer->state != CustomerState::STATE_WAITING_ORDER; }, 20 * kSecond));
    EXPECT_NEAR(h.engine().Time().UnscaledTime() - seated, 15, 1.5);
    // Normal speed is restored so that the slides of both trays take their usual time in the
    // checks that follow.
    h.engine().Time().SetTimeScale(1);
    h.Step();
    EXPECT_EQ(testsupport::PlayTimes("qv-27").size(), 1u);
    // A fresh tray comes in from the side to where the old one stood; the old one slides away.
    ASSERT_NE(controller->currentTray(), filled);
    eng::GameObject* fresh = controller->currentTray()->trayTransform();
    // One frame after the change the new tray is still far to the left; 0.6 s later it stands at
    // its start position.
    EXPECT_LT(fresh->transform().Position().x, -5);
    h.StepSeconds(0.6f);
    EXPECT_NEAR(fresh->transform().Position().x, controller->currentTray()->trayStartPos().x, 1e-3f);
    EXPECT_FALSE(filledObject->ActiveSelf());
    // No food of that kind is left in the scene, so the dropped tray's food went back to its pool.
    // If the order has been cleared meanwhile, a fixed kind is asked about instead of reading the
    // first entry of an empty list.
    EXPECT_EQ(controller->FoodPool(customer->orderedFood().empty() ? BeachFood::FOOD_DRINK_YELLOW
                                                                   : customer->orderedFood()[0].first)
                  ->CountScene(),
              0);
}

TEST_F(BeachFeedingTest, ATrayObjectTakenAgainFromItsPoolIsEmptyWithAllItsPlaces) {
    Open(Age::AGE_FIVE_PLUS);
    eng::GameObject* firstObject = TrayObject();
    const int places = controller->currentTray()->Places();
    ASSERT_GE(places, 2);
    // Customers give up with food on the tray: each tray is dropped, slides off and goes back to
    // the pool, which hands out the tray put back last; so the first tray object comes back.
    for (int round = 0; round < 3 && (round == 0 || TrayObject() != firstObject); ++round) {
        BeachCustomer* customer = WaitForCustomer(20);
        ASSERT_NE(customer, nullptr);
        TakeFood(customer->orderedFood()[0].first);
        ASSERT_EQ(controller->currentTray()->Count(), 1);
        ASSERT_TRUE(h.StepUntil([&] { return customer->state != CustomerState::STATE_WAITING_ORDER; }, 20 * kSecond));
        // Gives the dropped tray time to slide out and return to the pool before the next one is
        // requested.
        h.StepSeconds(1);
    }
    Feeding::Tray<BeachFood>* again = controller->currentTray();
    // Without the same object the checks below would say nothing about reuse, so the test stops
    // here if it differs.
    ASSERT_EQ(again->trayTransform(), firstObject);
    EXPECT_TRUE(again->IsEmpty());
    EXPECT_EQ(again->Count(), 0);
    EXPECT_EQ(again->Places(), places);
    EXPECT_TRUE(again->foodContaining().empty());
    BeachCustomer* next = WaitForCustomer(20);
    ASSERT_NE(next, nullptr);
    TakeFood(next->orderedFood()[0].first);
    EXPECT_EQ(again->Count(), 1);
    // One food on a tray with at least two places. A place still marked as taken from its earlier
    // use could make the tray report full too soon.
    EXPECT_FALSE(again->IsFull());
}

TEST_F(BeachFeedingTest, AWalkingCustomerDoesNotHoldTheEndBackButASeatedOneDoesUntilItGivesUp) {
    Open(Age::AGE_FIVE_PLUS);
    // An object kept across scenes, like the wallet: the game's collider switches leave it alone.
    eng::GameObject* kept = eng::GameObject::Create("Kept");
    kept->transform().SetPosition({100, 100, 0});
    auto* keptCollider = kept->AddComponent<eng::BoxCollider2D>();
    kept->MarkPersistent();
    h.StepSeconds(0.5f);
    // Confirms that the customer is still walking in, which is the situation under test.
    ASSERT_EQ(Waiting(), nullptr);
    // Ends the game's time at once instead of playing through it.
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(PopUpShown(1));
    EXPECT_EQ(controller->StarsShown(), 1);
    h.StepSeconds(2);
    // Two further seconds with the time used up must not bring the pop-up a second time.
    EXPECT_EQ(PopUpController::timesShown(), 1);
    // The game's colliders are off; the pop-up's are not the scene's.
    EXPECT_FALSE(h.Find("Icebox/door_left")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_TRUE(keptCollider->Enabled());
}

TEST_F(BeachFeedingTest, AVisitorEatingWhenTheTimeRunsOutDoesNotHoldTheEndAndPaysNothing) {
    Open(Age::AGE_FIVE_PLUS);
    const int coinsBefore = CoinsController::GetCoins();
    BeachCustomer* first = WaitForCustomer();
    ASSERT_NE(first, nullptr);
    for (const auto& [kind, icon] : first->orderedFood()) TakeFood(kind);
    DragTrayTo(*first);
    // NONE is the state of a customer that has been handed its tray, so the first one is eating
    // from here on.
    ASSERT_EQ(first->state, CustomerState::NONE);
    // The next visitor, sent when the first food went on the tray, sits down while the first eats.
    BeachCustomer* second = WaitForCustomer();
    ASSERT_NE(second, nullptr);
    // Confirms that the first visitor has not finished, because the time has to run out during the
    // meal.
    ASSERT_TRUE(controller->ServeQuality().empty());
    TimeController::Instance()->LeftTime(0);
    h.Step(2);
    EXPECT_FALSE(PopUpController::IsShowing());  // the seated one holds the end
    // The meal is finished and its quality recorded even though the time is over; only the payment
    // is left out.
    ASSERT_TRUE(h.StepUntil([&] { return !controller->ServeQuality().empty(); }, 10 * kSecond));
    h.StepSeconds(1);
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    // The table alone would not be enough: coins could still be flying to the wallet.
    EXPECT_EQ(MoneyController::Instance()->CoinsOnTheirWay(), 0);
    // Once the seated one gave up, the pop-up comes; the eaten order counts.
    ASSERT_TRUE(PopUpShown(16));
    EXPECT_EQ(controller->StarsShown(), 1);
    EXPECT_EQ(CoinsController::GetCoins(), coinsBefore);
}

TEST_F(BeachFeedingTest, ASeatedCustomerHoldsTheEndUntilItGivesUpWithoutItsVoice) {
    Open(Age::AGE_FIVE_PLUS);
    BeachCustomer* customer = WaitForCustomer();
    ASSERT_NE(customer, nullptr);
    TimeController::Instance()->LeftTime(0);
    h.StepSeconds(5);
    EXPECT_FALSE(PopUpController::IsShowing());
    // Together with the 5 s above this allows 20 s, more than the 15 s of patience.
    ASSERT_TRUE(PopUpShown(15));
    EXPECT_NE(customer->state, CustomerState::STATE_WAITING_ORDER);
    // The same line is spoken once when patience runs out during play; after the time is over the
    // customer leaves silently.
    EXPECT_TRUE(testsupport::PlayTimes("qv-27").empty());
}

TEST_F(BeachFeedingTest, IceboxDoorsOpenOneAtATimeAndIgnoreTapsWhileMoving) {
    Open(Age::AGE_FIVE_PLUS);
    const auto& doors = Icebox()->doors();
    // Read before any door moves, because each open door is expected at the other one's closed
    // position.
    const eng::Vector3 leftClosed = Door(0)->transform().Position(), rightClosed = Door(1)->transform().Position();
    ASSERT_TRUE(eng::testing::TapObject(h, Door(0)));
    EXPECT_TRUE(Icebox()->IsDoorPlayingAnim());
    ASSERT_TRUE(eng::testing::TapObject(h, Door(1)));  // during the move: ignored
    h.StepSeconds(0.4f);
    EXPECT_TRUE(doors[0].isOpen());
    EXPECT_FALSE(doors[1].isOpen());
    // Opening slides the left door over to where the right one stands.
    EXPECT_NEAR(Door(0)->transform().Position().x, rightClosed.x, 1e-3f);
    // A tap on the closed door only closes the open one.
    Icebox()->TapDoor(Door(1)->GetComponent<eng::Collider2D>());
    h.StepSeconds(0.4f);
    EXPECT_FALSE(doors[0].isOpen());
    EXPECT_FALSE(doors[1].isOpen());
    EXPECT_NEAR(Door(0)->transform().Position().x, leftClosed.x, 1e-3f);
    Icebox()->TapDoor(Door(1)->GetComponent<eng::Collider2D>());
    h.StepSeconds(0.4f);
    EXPECT_TRUE(doors[1].isOpen());
    EXPECT_NEAR(Door(1)->transform().Position().x, leftClosed.x, 1e-3f);
    // One sound per actual move: the left door opening, the left door closing, the right door
    // opening. The tap ignored during a move made none.
    EXPECT_EQ(testsupport::PlayTimes("dver xolodilnika").size(), 3u);
    // A collider that is no door's does nothing.
    Icebox()->TapDoor(h.Find("Icebox/FOOD_FRUIT_PINK")->GetComponent<eng::Collider2D>());
    EXPECT_FALSE(Icebox()->IsDoorPlayingAnim());
}

TEST_F(BeachFeedingTest, TheTrayShrinksAsItRisesAndKeepsItsScaleAboveFourUnits) {
    Open(Age::AGE_FIVE_PLUS);
    Feeding::Tray<BeachFood>* tray = controller->currentTray();
    EXPECT_EQ(tray->Places(), 2);
    eng::Transform& t = tray->trayTransform()->transform();
    const eng::Vector3 start = tray->trayStartPos();
    const float s0 = tray->trayStartScale().x;
    // The factor is 1 - rise / 6: 3 units give 0.5, 3.9 give 0.35, and one unit below the start
    // gives 7 / 6. At 5 units the formula would give about 0.17, yet the 0.35 of the row before is
    // expected, so those two rows belong together in this order.
    for (auto [rise, factor] : {std::pair{0.0f, 1.0f}, {3.0f, 0.5f}, {3.9f, 0.35f}, {5.0f, 0.35f}, {-1.0f, 7 / 6.0f}}) {
        t.SetPosition({start.x, start.y + rise, start.z});
        tray->UpdateScale();
        EXPECT_NEAR(t.LocalScale().x, s0 * factor, 1e-4f) << rise;
    }
}

TEST_F(BeachFeedingTest, TheCupidComesTwoOrThreeSecondsAfterTheFirstCustomer) {
    Open(Age::AGE_FIVE_PLUS);
    // The two waits enclose the allowed span: silence at 1.9 s, one appearance by 3.2 s.
    h.StepSeconds(1.9f);
    EXPECT_TRUE(testsupport::PlayTimes("angels_appear").empty());
    h.StepSeconds(1.3f);
    EXPECT_EQ(testsupport::PlayTimes("angels_appear").size(), 1u);
}

// The generic base on a small scene with too little content: one food kind and one customer.
enum class TinyFood { TINY_APPLE = 0, TINY_PEAR = 1 };

class TinyFeedingController : public Feeding::BaseFeedingController<TinyFood> {
public:
    eng::Ref<eng::GameObject> apple;

protected:
    // Gives a pool to the apple alone. The pear exists in the enum but cannot be served, which
    // leaves the game a single kind to choose from.
    void LoadInfo() override { AddFoodPool(TinyFood::TINY_APPLE, apple.Get(), 2); }
};

}  // namespace

// A template specialization may not sit inside the unnamed namespace, so that namespace is closed
// before it and opened again after it. TinyFood can still be named here because this is the same
// translation unit.
template <>
struct eng::EnumNames<TinyFood> {
    static const std::vector<std::pair<TinyFood, std::string_view>>& Get() {
        // A local static, built on the first call and then returned by reference, so the reference
        // stays valid.
        static const std::vector<std::pair<TinyFood, std::string_view>> names{{TinyFood::TINY_APPLE, "TINY_APPLE"},
                                                                              {TinyFood::TINY_PEAR, "TINY_PEAR"}};
        return names;
    }
};

namespace {

TEST_F(BeachFeedingTest, TooLittleContentIsLoggedAndTheGameStillEndsWithOneStar) {
    // The type and its fields are registered before the scene is started, since the scene text
    // refers to the component and its fields by these names.
    h.engine().Types()
        .Add<TinyFeedingController>("TinyFeedingController")
        .Field("points", &TinyFeedingController::points)
        .Field("customers", &TinyFeedingController::customers)
        .Field("_trayTemplate", &TinyFeedingController::_trayTemplate)
        .Field("apple", &TinyFeedingController::apple);
    // Builds an object with just a name and, if given, children; components are added by hand
    // where they are needed.
    auto obj = [](const char* name, nlohmann::json children = nlohmann::json::array()) {
        return nlohmann::json{{"name", name}, {"children", children}};
    };
    // A tray with a single place, the one child under "Positions".
    nlohmann::json tray = obj("Tray", {obj("Positions", {obj("p")})});
    tray["components"] = {{{"type", "BoxCollider2D"}}};
    h.DefineScene("TinyFeeding",
                  {{"objects",
                    {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                      {"components", {{{"type", "Camera"}}}}},
                     {{"name", "SceneController"},
                      {"components",
                       {{{"type", "TinyFeedingController"},
                         {"fields",
                          {{"points", {{"path", "points"}}},
                           {"customers", {{"path", "customers"}}},
                           {"_trayTemplate", {{"path", "Tray"}}},
                           {"apple", {{"path", "apple"}}}}}}}}},
                     obj("points", {obj("group", {obj("visit_left"), obj("final_left")})}),
                     obj("customers", {obj("only")}),
                     tray,
                     obj("apple")}}});
    h.ExpectError("Received list contains one or none elements.");
    // The customer is a bare object without children, so the parts it needs cannot be found.
    h.ExpectError("the customer 'only' lacks its cloud, icons or hand");
    // Open is not used here, so the clips have to be read separately, and the fixture's controller
    // stays null; the test works through tiny instead.
    ReadClips();
    h.Start("TinyFeeding");
    h.Step();
    auto* tiny = h.Find("SceneController")->GetComponent<TinyFeedingController>();
    ASSERT_NE(tiny, nullptr);
    // With one kind there is nothing to choose between, so no random picker is made, and no
    // customer is sent to the chairs either.
    EXPECT_EQ(tiny->randomFood(), nullptr);
    EXPECT_EQ(tiny->GetCharactersChairCount(), 0);
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(PopUpShown(1));
    // The end does not depend on anyone having been served: no qualities at all still give one
    // star.
    EXPECT_EQ(tiny->StarsShown(), 1);
}

TEST(FeedingNames, PointNamesAreMatchedWithoutCaseAndWithoutACopy) {
    // Which way a customer faces comes from its points' names, however they are capitalised.
    struct Case {
        std::string_view text, part;
        bool holds;
    };
    // The part is given in lower case and may stand anywhere in the text. A text that stops short
    // of it, such as "final_rig" for "right", does not match; an empty part matches, while an
    // empty text does not contain "left".
    for (const Case& c : {Case{"Visit_Left_2", "left", true}, Case{"FINAL_RIGHT", "right", true},
                          Case{"final_rig", "right", false}, Case{"visitleft", "visit", true},
                          Case{"final_point", "visit", false}, Case{"lef", "left", false}, Case{"", "left", false},
                          Case{"any", "", true}})
        EXPECT_EQ(Extensions::ContainsLower(c.text, c.part), c.holds) << c.text << " / " << c.part;
}

}  // namespace
