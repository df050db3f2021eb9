// The circus cooking scene on its shipped scene: the food built from a buffer order in both modes and
// sent back to the stand with the same objects, the order card and recipe tab, drops that fail, the
// automatic closing, the countdown's end, and a start without an order.
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/games/sorting/CircusSorterTest.h"

namespace {

using Food = CircusSorterFoodType;
using Colour = CircusSorterBunsColor;
using Ing = CircusSorterIngridient;
using Sauce = CircusSorterSauce;
using State = CircusSorterCookingState;

class CircusCookingTest : public CircusSorterTest {
protected:
    // The stand's three entries, then the cooking scene opened as the stand's switch opens it.
    CicrusSorterCookingController* OpenWith(Age age, std::shared_ptr<CircusSorterOrder> o, int served = 2) {
        order = std::move(o);
        customer = std::make_shared<CircusCustomer>(std::string("Character_Leo_papa"), nullptr, order);
        if (order) BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, order);
        BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER, customer);
        BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, served);
        Open(age, "CircusCooking");
        eng::GameObject* o2 = h.Find("SceneController");
        return o2 ? o2->GetComponent<CicrusSorterCookingController>() : nullptr;
    }
    static std::shared_ptr<CircusSorterOrder> Burger() {
        return std::make_shared<CircusSorterOrder>(
            Food::FOOD_BURGER, Colour::COLOR_BLACK,
            std::vector<Ing>{Ing::INGRIDIENT_SAUSAGE, Ing::INGRIDIENT_TOMATO, Ing::INGRIDIENT_CHEESE}, Sauce::SAUСE_MUSTARD);
    }
    static std::shared_ptr<CircusSorterOrder> HotDog() {
        return std::make_shared<CircusSorterOrder>(
            Food::FOOD_HOTDOG, Colour::COLOR_WHITE,
            std::vector<Ing>{Ing::INGRIDIENT_ONION, Ing::INGRIDIENT_SAUSAGE, Ing::INGRIDIENT_CUCUMBER},
            Sauce::SAUСE_MAYONNAISE);
    }
    std::shared_ptr<CircusSorterOrder> order;
    std::shared_ptr<CircusCustomer> customer;
};

TEST_F(CircusCookingTest, BothAgesCookTheOrderAndSendTheSameObjectsBackToTheStand) {
    for (const bool fivePlus : {false, true}) {
        SCOPED_TRACE(fivePlus ? "five-plus drags" : "two-plus taps");
        auto* c = OpenWith(fivePlus ? Age::AGE_FIVE_PLUS : Age::AGE_TWO_PLUS, fivePlus ? HotDog() : Burger());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->order(), order);
        EXPECT_EQ(c->customersServed(), 2);
        EXPECT_EQ(Plays("qv-77"), fivePlus ? 2 : 1);  // once a visit
        CircusCook cook(h, fivePlus);
        ASSERT_TRUE(cook.Cook());
        EXPECT_EQ(c->tab()->currentIndex(), 5);
        // The painted pixels show the sauce colour on the surface.
        auto* surface = c->drawRenderer();
        ASSERT_NE(surface, nullptr);
        EXPECT_GT(surface->gameObject().GetComponent<PaintingAlpha>()->PaintedPixels(), 0);
        ASSERT_TRUE(WaitForScene("CircusSorter", 3));
        h.Step();
        ASSERT_NE(Stand(), nullptr);
        EXPECT_EQ(Stand()->order(), order);  // the very object, back at the stand
        EXPECT_EQ(Stand()->currentCustomer()->Name(), "Character_Leo_papa");
        EXPECT_EQ(Stand()->customersServed(), 2);
        h.LoadScene("MainMenu");  // leave the stand before the next round
        BufferController::ResetForNewRun();
    }
}

TEST_F(CircusCookingTest, TheCardAndTheTabShowTheOrderRowByRow) {
    auto* c = OpenWith(Age::AGE_TWO_PLUS, Burger());
    ASSERT_TRUE(c && c->tab());
    const CircusSorterTab& tab = *c->tab();
    std::vector<std::string> names;
    for (const auto& item : tab.items()) names.push_back(item.name());
    EXPECT_EQ(names, (std::vector<std::string>{"Burger bun", "Mustard", "Burger sausage", "Tomato", "Cheese", "Burger bun"}));
    EXPECT_EQ(tab.currentIndex(), 0);
    ASSERT_NE(tab.GetCurrentInfo(), nullptr);
    EXPECT_EQ(tab.GetCurrentInfo()->name(), "Burger bun");
    eng::Transform& card = h.Find("order_card")->transform();
    for (const char* item : {"burgerblackbottom", "burgerblacktop", "mustard", "sausageburger", "tomato", "cheese"})
        EXPECT_TRUE(card.Find(item) && card.Find(item)->gameObject().ActiveSelf()) << item;
    for (const char* item : {"burgerwhitetop", "ketchup", "sausagehotdog", "onion"})
        EXPECT_TRUE(card.Find(item) && !card.Find(item)->gameObject().ActiveSelf()) << item;
    // The panel slides in over 1 s; the outline pops in after it.
    EXPECT_NE(tab.transform()->anchoredPosition.x, CircusSorterTab::kRolledOutX);
    h.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(tab.transform()->anchoredPosition.x, CircusSorterTab::kRolledOutX);
    // Eases by row; the number keys move the outline; an unknown name leaves it.
    struct Case {
        int key;
        eng::Ease ease;
    };
    for (const Case k : {Case{2, eng::Ease::OutElastic}, Case{6, eng::Ease::OutCubic}, Case{4, eng::Ease::OutElastic},
                         Case{1, eng::Ease::OutCubic}}) {
        eng::Input::InjectKeyPress(static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::Alpha1) + k.key - 1));
        h.Step();
        EXPECT_EQ(tab.currentIndex(), k.key - 1);
        EXPECT_EQ(tab.lastEase(), k.ease) << k.key;
    }
    h.StepSeconds(0.6f);
    EXPECT_NEAR(tab.outlineTransform()->transform().Position().y, tab.items()[0].transform()->transform().Position().y, 1e-3);
    const_cast<CircusSorterTab&>(tab).MoveOutlineAt("Pickles", true);
    EXPECT_EQ(tab.currentIndex(), 0);
    const_cast<CircusSorterTab&>(tab).MoveOutlineAt("mustard", true);
    EXPECT_EQ(tab.currentIndex(), 1);
    const_cast<CircusSorterTab&>(tab).MoveOutlineAt("mustard", false);
    EXPECT_EQ(tab.currentIndex(), 1);
}

TEST_F(CircusCookingTest, WrongPairsAndOffTargetDropsComeBackAndOnlyTheCurrentRowsIngredientIsPlaced) {
    auto* c = OpenWith(Age::AGE_FIVE_PLUS, Burger());
    ASSERT_NE(c, nullptr);
    eng::GameObject* plate = h.Find("plate");
    eng::Vector2 onPlate, away;
    ASSERT_TRUE(eng::testing::ScreenPointOf(plate, onPlate));
    ASSERT_TRUE(eng::testing::WorldToScreen({-6, -3, 0}, away));
    // A pair of the wrong colour is not picked up.
    eng::GameObject* wrong = h.Find("table/burger_white_pair");
    const eng::Vector3 wrongAt = wrong->transform().Position();
    ASSERT_TRUE(eng::testing::DragObject(h, wrong, onPlate, 10));
    EXPECT_EQ(wrong->transform().Position(), wrongAt);
    EXPECT_EQ(c->State(), State::STATE_TAKE_BUN_BOTTOM);
    // The right pair dropped off the plate flies back and can be taken again.
    eng::GameObject* pair = c->OrderedPair();
    const eng::Vector3 start = pair->transform().Position();
    ASSERT_TRUE(eng::testing::DragObject(h, pair, away, 10));
    EXPECT_EQ(c->State(), State::STATE_TAKE_BUN_BOTTOM);
    h.StepSeconds(0.6f);
    EXPECT_NEAR((pair->transform().Position() - start).Length(), 0, 1e-3);
    CircusCook cook(h, true);
    ASSERT_TRUE(cook.Move(pair, plate));
    ASSERT_EQ(c->State(), State::STATE_SELECT_SAUCE);
    // A bottle of another sauce does nothing; the ordered one starts the painting.
    ASSERT_TRUE(eng::testing::TapObject(h, h.Find("bottles/ketchup")));
    EXPECT_EQ(c->State(), State::STATE_SELECT_SAUCE);
    ASSERT_TRUE(cook.WaitFor([&] { return std::abs(eng::Camera::Main()->orthographicSize - 3.5f) < 0.01f; }, 4));
    ASSERT_TRUE(eng::testing::TapObject(h, &c->chosenSauceCollider()->gameObject()));
    ASSERT_EQ(c->State(), State::STATE_DRAW_SAUCE);
    ASSERT_TRUE(cook.Paint(*c));
    ASSERT_TRUE(cook.WaitFor([&] { return c->State() == State::STATE_TAKE_INGRIDIENTS; }, 3));
    EXPECT_EQ(c->tab()->currentIndex(), 2);
    // The tomato is the next row but one: dragged onto the bun it comes back.
    eng::GameObject* bun = &c->foodBottomCollider()->gameObject();
    ASSERT_TRUE(cook.Move(c->SourceOf(Ing::INGRIDIENT_TOMATO), bun));
    EXPECT_EQ(c->ingridientsLeft().size(), 3u);
    h.StepSeconds(0.6f);
    EXPECT_NE(h.Find("food_parts/piece_tomato_burger"), nullptr);  // back in its holder
    ASSERT_TRUE(cook.Move(c->SourceOf(Ing::INGRIDIENT_SAUSAGE), bun));
    EXPECT_EQ(c->ingridientsLeft().size(), 2u);
    EXPECT_EQ(c->tab()->currentIndex(), 3);
}

TEST_F(CircusCookingTest, LeftAloneAfterTheLastIngredientTheTopBunClosesTheFoodOnce) {
    auto* c = OpenWith(Age::AGE_FIVE_PLUS, HotDog());
    ASSERT_NE(c, nullptr);
    CircusCook cook(h, true);
    eng::GameObject* plate = h.Find("plate");
    ASSERT_TRUE(cook.Move(c->OrderedPair(), plate));
    ASSERT_TRUE(cook.WaitFor([&] { return std::abs(eng::Camera::Main()->orthographicSize - 3.5f) < 0.01f; }, 4));
    ASSERT_TRUE(eng::testing::TapObject(h, &c->chosenSauceCollider()->gameObject()));
    ASSERT_TRUE(cook.Paint(*c));
    ASSERT_TRUE(cook.WaitFor([&] { return c->State() == State::STATE_TAKE_INGRIDIENTS; }, 3));
    eng::GameObject* bun = &c->foodBottomCollider()->gameObject();
    while (!c->ingridientsLeft().empty()) ASSERT_TRUE(cook.Move(c->SourceOf(c->ingridientsLeft().front()), bun));
    ASSERT_EQ(c->State(), State::STATE_TAKE_BUN_TOP);
    EXPECT_EQ(c->tab()->currentIndex(), 5);  // on the top bun's row exactly now
    h.StepSeconds(3.2f);
    EXPECT_EQ(c->State(), State::STATE_TAKE_BUN_TOP);  // sliding
    h.StepSeconds(0.5f);
    EXPECT_EQ(c->State(), State::STATE_ALL_DONE);
    EXPECT_EQ(Plays("qv-83"), 1);
    ASSERT_TRUE(WaitForScene("CircusSorter", 3));
    EXPECT_EQ(Plays("qv-83"), 1);
}

TEST_F(CircusCookingTest, TheCountdownEndingHereOnlySlidesTheTimerAwayAndAnEndedOneIsSeenAtOnce) {
    // Time runs out during cooking: the food is still finished and taken back.
    auto* c = OpenWith(Age::AGE_TWO_PLUS, Burger());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->timerLetGo());  // nothing was counting: the continuation ended at once
    h.LoadScene("MainMenu");
    TimeController::Instance()->ActivateTimer({553, 220, 0}, false);
    TimeController::Instance()->StartCount(80);
    TimeController::Instance()->StopCount();
    TimeController::Instance()->LeftTime(0.3f);
    c = OpenWith(Age::AGE_TWO_PLUS, Burger());
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->timerLetGo());
    h.StepSeconds(0.5f);
    EXPECT_TRUE(c->timerLetGo());
    CircusCook cook(h, false);
    ASSERT_TRUE(cook.Cook());
    ASSERT_TRUE(WaitForScene("CircusSorter", 3));
}

TEST_F(CircusCookingTest, WithoutAnOrderTheFixedBurgerIsCookedAndSentBack) {
    auto* c = OpenWith(Age::AGE_TWO_PLUS, nullptr, 0);
    ASSERT_TRUE(c && c->order());
    EXPECT_EQ(c->order()->foodType, Food::FOOD_BURGER);
    EXPECT_EQ(c->order()->bunsColor, Colour::COLOR_WHITE);
    EXPECT_EQ(c->order()->ingridients, (std::vector<Ing>{Ing::INGRIDIENT_CUCUMBER, Ing::INGRIDIENT_TOMATO, Ing::INGRIDIENT_ONION}));
    EXPECT_EQ(c->order()->sauce, Sauce::SAUСE_KETCHUP);
    // The order's bun pair lies above the others.
    EXPECT_EQ(h.Find("table/burger_white_pair/burger_white_bottom")->GetComponent<eng::SpriteRenderer>()->sortingOrder, 6);
    EXPECT_EQ(h.Find("table/burger_white_pair/burger_white_top")->GetComponent<eng::SpriteRenderer>()->sortingOrder, 7);
    EXPECT_EQ(c->lastSpriteOrder(), 8);
}

}  // namespace
