// The circus food stand on its shipped scene: a customer walks up, orders and the game switches to
// cooking; back at the stand the food is packed and handed over; the countdown's end and the pop-up;
// the order pictures, the customer's orders and walks; a stand-in of the cooking scene hands the
// buffer back as the real one does.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/MemberName.h"
#include "game_core/economy/MoneyController.h"
#include "tests/games/sorting/CircusSorterTest.h"

namespace {

using Food = CircusSorterFoodType;
using Colour = CircusSorterBunsColor;
using Ing = CircusSorterIngridient;
using Sauce = CircusSorterSauce;

// Takes the three entries when its scene is created and, a second later, puts the same objects back
// and returns to the stand, as the cooking scene does once the food is closed.
class CookingStandIn : public eng::Component {
public:
    // The records are static, so the tests and the delayed call can still read them whatever
    // becomes of the component when its scene is left. The shared pointers also keep the order and
    // the customer alive across both scene changes.
    static inline std::shared_ptr<CircusSorterOrder> seenOrder;
    static inline std::shared_ptr<CircusCustomer> seenCustomer;
    // -1 means that no count has come through, which keeps it apart from 0, the real count of a
    // first visit.
    static inline int seenServed = -1;
    void Awake() override {
        seenOrder = BufferController::GetTemporaryDataByKey<CircusSorterOrder>(BufferKey::KEY_CIRCUS_SORTER_ORDER);
        seenCustomer = BufferController::GetTemporaryDataByKey<CircusCustomer>(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER);
        // The count travels as a shared int, and the pointer is null when the stand left none.
        // That is checked before it is read, so a missing entry shows up as -1 in a test instead
        // of a crash.
        auto served = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED);
        seenServed = served ? *served : -1;
        // The lambda captures nothing and works on the static records alone, so it doesn't depend
        // on this component. Unscaled time lets the second pass even when the game's time scale is
        // changed.
        eng::tween::DelayedCall(
            1,
            [] {
                // All three entries go back before the switch, so they are waiting when the
                // stand's scene starts. A carried order is what makes the stand treat the visit as
                // a return instead of a first one.
                BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, seenOrder);
                BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER, seenCustomer);
                BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, seenServed);
                Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::CircusSorter, -1);
            },
            eng::TimeMode::Unscaled);
    }
};

// Runs the shipped stand against a tiny cooking scene, so a test can go through a whole round trip
// without cooking anything. The replacement is set up in the constructor, before a test opens its
// first scene.
class CircusStandTest : public CircusSorterTest {
protected:
    CircusStandTest() {
        // The scene below names its component by this string, so the type has to be registered
        // under the same name before that scene is loaded.
        h.engine().Types().Add<CookingStandIn>("CookingStandIn");
        h.DefineScene("CircusCooking", {{"objects",
                                         {{{"name", "Main Camera"},
                                           {"tag", "MainCamera"},
                                           {"position", {0, 0, -10}},
                                           {"components", {{{"type", "Camera"}}}}},
                                          {{"name", "Cook"}, {"components", {{{"type", "CookingStandIn"}}}}}}}});
        // Static records outlast a test, so they are cleared first. Otherwise a test could pass on
        // the order or count that an earlier one left behind.
        CookingStandIn::seenOrder.reset();
        CookingStandIn::seenCustomer.reset();
        CookingStandIn::seenServed = -1;
    }
    ~CircusStandTest() override {
        // This body runs before the base fixture is torn down, so the last references held here to
        // the order and customer are dropped while the base still exists.
        CookingStandIn::seenOrder.reset();
        CookingStandIn::seenCustomer.reset();
    }
    // From the stand's order speech to the cooking scene and back to the stand with the food ready.
    void ToCookingAndBack() {
        ASSERT_TRUE(WaitForScene("CircusCooking", 40));
        ASSERT_TRUE(WaitForScene("CircusSorter", 10));
        h.Step();
        ASSERT_NE(Stand(), nullptr);
    }
    // A path that isn't found counts as not shown, so a wrong name fails the expectation instead
    // of dereferencing null. A part under a switched-off parent isn't shown either.
    static bool Shown(eng::Transform* t) { return t && t->gameObject().ActiveInHierarchy(); }
};

TEST_F(CircusStandTest, AFirstVisitOrdersAndHandsTheSameOrderCustomerAndCountToCooking) {
    Open(Age::AGE_TWO_PLUS);
    CircusSorterController* stand = Stand();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->order(), nullptr);  // a first visit
    const auto customer = stand->currentCustomer();
    ASSERT_TRUE(customer && customer->transform());
    const auto order = customer->orderedFood();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->ingridients.size(), 3u);
    EXPECT_FLOAT_EQ(TimeController::Instance()->OverallTime(), 80);
    // It walks to the counter, greets, orders, and the order shows in the cloud.
    eng::Transform* end = h.Find("Points/EndPoint") ? &h.Find("Points/EndPoint")->transform() : nullptr;
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Plays("cv_qv-5") == 1; }, 10));
    EXPECT_NEAR(customer->transform()->Position().x, end->Position().x, 1e-3);
    EXPECT_TRUE(stand->IsCloudsActive());
    const std::string speech = order->foodType == Food::FOOD_BURGER ? "cv_qv-16" : "";
    // The order is random, so the test can't know which line will be spoken. A sum of 1 means
    // exactly one of the three was played, and played once.
    ASSERT_TRUE(WaitFor([&] { return Plays("cv_qv-16") + Plays("cv_qv-17") + Plays("cv_qv-18") == 1; }, 10));
    if (!speech.empty()) {
        EXPECT_EQ(Plays(speech), 1);
    }
    ASSERT_NE(h.Find("OrderCloud/FoodOrdered"), nullptr);
    eng::Transform& picture = h.Find("OrderCloud/FoodOrdered")->transform();
    // The paths are built from the order's own words because the order differs from run to run. A
    // burger with white buns, for example, is looked up as buns/burger/bun_white.
    const std::string food = CircusSorterWords::Word(order->foodType);
    EXPECT_TRUE(Shown(picture.Find("buns/" + food + "/bun_" + CircusSorterWords::Word(order->bunsColor))));
    EXPECT_TRUE(Shown(picture.Find("sauce/" + CircusSorterWords::Word(order->sauce))));
    // Active parts may still be transparent, so the bubble's alpha is waited for as well. The
    // limit sits just under 1 to leave room for rounding at the end of the fade.
    ASSERT_TRUE(WaitFor([&] { return h.Find("OrderCloud/FoodOrdered/bubble")->GetComponent<eng::SpriteRenderer>()->GetColor().a > 0.99f; }, 3));

    ASSERT_TRUE(WaitForScene("CircusCooking", 10));
    EXPECT_EQ(CookingStandIn::seenOrder, order);  // the very objects
    EXPECT_EQ(CookingStandIn::seenCustomer, customer);
    // 0 instead of -1 proves that the count was really handed over, even though nobody has been
    // served yet.
    EXPECT_EQ(CookingStandIn::seenServed, 0);
    EXPECT_THAT(customer->Name(), ::testing::StartsWith("Character_"));  // kept after its character went
}

TEST_F(CircusStandTest, BackAtTheStandTheFoodIsPackedHandedOverPaidAndTheNextCustomerOrders) {
    Open(Age::AGE_TWO_PLUS);
    // Holding the shared pointer keeps the first customer object alive after its scene is gone, so
    // its name and order can be compared with those of the new object further down.
    const auto customer = Stand()->currentCustomer();
    ToCookingAndBack();
    CircusSorterController* stand = Stand();
    // The same character at the counter, the carried order ready, the countdown going on.
    ASSERT_EQ(stand->order(), CookingStandIn::seenOrder);
    ASSERT_TRUE(stand->currentCustomer());
    EXPECT_NE(stand->currentCustomer(), customer);  // a new customer object for the same character
    EXPECT_EQ(stand->currentCustomer()->Name(), customer->Name());
    EXPECT_EQ(stand->currentCustomer()->orderedFood(), customer->orderedFood());
    EXPECT_NEAR(stand->currentCustomer()->transform()->Position().x, h.Find("Points/EndPoint")->transform().Position().x, 1e-3);
    EXPECT_EQ(Plays("qv-84"), 1);
    EXPECT_EQ(Plays("qv-119"), 1);
    // The countdown starts at 80. Less than 75 left shows that it went on through the order and
    // the trip to cooking and was not restarted; more than 40 shows that the trip didn't use up
    // too much of it.
    EXPECT_LT(TimeController::Instance()->LeftTime(), 75);
    EXPECT_GT(TimeController::Instance()->LeftTime(), 40);
    eng::Transform& food = h.Find("Food")->transform();
    EXPECT_TRUE(food.gameObject().ActiveInHierarchy());
    EXPECT_TRUE(Shown(food.Find("sauce/" + CircusSorterWords::Word(stand->order()->sauce))));

    // A tap packs it; tapping while it is packed does nothing; a second tap hands it over.
    ASSERT_TRUE(eng::testing::TapObject(h, &food.gameObject()));
    EXPECT_TRUE(stand->isPuttingFoodIn());
    EXPECT_EQ(Plays("qv-122"), 1);
    // This tap lands while the packing is still going on. The sound count staying at 1 shows that
    // the packing didn't start again, and the customer must not be served by it either.
    ASSERT_TRUE(eng::testing::TapObject(h, &food.gameObject()));
    EXPECT_EQ(Plays("qv-122"), 1);
    EXPECT_FALSE(stand->isCustomerServed());
    ASSERT_TRUE(WaitFor([&] { return stand->isFoodIn(); }, 2));
    EXPECT_EQ(Plays("mysor"), 1);
    // The coins are read before the hand-over because the pay comes later than the served flag and
    // the count, which are already set right after the tap. The 4 coins are therefore waited for.
    const int coinsBefore = CoinsController::GetCoins();
    ASSERT_TRUE(eng::testing::TapObject(h, &food.gameObject()));
    EXPECT_TRUE(stand->isCustomerServed());
    EXPECT_EQ(stand->customersServed(), 1);
    ASSERT_TRUE(WaitFor([&] { return CoinsController::GetCoins() == coinsBefore + 4; }, 5));
    // The food went into the hand; the next customer walks up, orders, and the count goes to cooking.
    ASSERT_TRUE(WaitFor([&] { return stand->currentCustomer()->Name() != customer->Name() || Plays("cv_qv-5") > 0; }, 3));
    ASSERT_TRUE(WaitForScene("CircusCooking", 30));
    EXPECT_EQ(CookingStandIn::seenServed, 1);
}

TEST_F(CircusStandTest, AFivePlusChildDragsTheFoodOntoTheCustomerAndADropElsewhereSlidesBack) {
    Open(Age::AGE_FIVE_PLUS);
    ToCookingAndBack();
    CircusSorterController* stand = Stand();
    eng::GameObject* food = h.Find("Food");
    // A five-plus child also packs with a tap; only the hand-over itself is a drag.
    ASSERT_TRUE(eng::testing::TapObject(h, food));
    ASSERT_TRUE(WaitFor([&] { return stand->isFoodIn(); }, 2));
    const eng::Vector3 start = food->transform().Position();
    eng::Vector2 empty;
    // This world point stands for a drop on nothing, so it has to stay away from the customer at
    // the counter.
    ASSERT_TRUE(eng::testing::WorldToScreen({5, 1, 0}, empty));
    ASSERT_TRUE(eng::testing::DragObject(h, food, empty, 10));
    EXPECT_FALSE(stand->isCustomerServed());
    // The food needs a moment to slide back. After it the food must be within 0.001 of where it
    // started, with its collider on again so that the second drag can take hold of it.
    h.StepSeconds(0.6f);
    EXPECT_NEAR((food->transform().Position() - start).Length(), 0, 1e-3);
    EXPECT_TRUE(food->GetComponent<eng::Collider2D>()->Enabled());
    eng::Vector2 customer;
    ASSERT_TRUE(eng::testing::ScreenPointOf(&stand->currentCustomer()->transform()->gameObject(), customer));
    ASSERT_TRUE(eng::testing::DragObject(h, food, customer, 10));
    EXPECT_TRUE(stand->isCustomerServed());
    EXPECT_EQ(stand->customersServed(), 1);
}

TEST_F(CircusStandTest, AHandOverAfterTheTimeIsOverPaysButDoesNotCountAndEndsTheGame) {
    Open(Age::AGE_TWO_PLUS);
    ToCookingAndBack();
    CircusSorterController* stand = Stand();
    // With an argument LeftTime sets the remaining seconds, and without one it reads them. Cutting
    // them to 0.2 brings the end about without playing through the whole countdown.
    TimeController::Instance()->LeftTime(0.2f);
    ASSERT_TRUE(WaitFor([&] { return stand->timeIsOver(); }, 1));
    EXPECT_FALSE(stand->gameOver());  // it waits for the hand-over
    const int coinsBefore = CoinsController::GetCoins();
    ASSERT_TRUE(PackAndHandOver(false));
    EXPECT_TRUE(stand->gameOver());
    EXPECT_EQ(stand->customersServed(), 0);
    // Nobody was counted as served, and that still earns one star.
    EXPECT_EQ(stand->CalculateStars(), 1);
    EXPECT_TRUE(PopUpController::IsShowing());
    // At least 4 and not exactly 4, because the pop-up is already open and its own coins may
    // arrive during the same wait.
    ASSERT_TRUE(WaitFor([&] { return CoinsController::GetCoins() >= coinsBefore + 4; }, 5));
    // No next customer is called once the time is over.
    const int greetings = Plays("cv_qv-5");
    h.StepSeconds(6);
    EXPECT_EQ(Plays("cv_qv-5"), greetings);
}

TEST_F(CircusStandTest, TheTimeRunningOutAfterAHandOverEndsAtOnceAndTheNextCustomerComesSilently) {
    Open(Age::AGE_TWO_PLUS);
    ToCookingAndBack();
    CircusSorterController* stand = Stand();
    ASSERT_TRUE(PackAndHandOver(false));
    EXPECT_EQ(stand->customersServed(), 1);
    // The next customer is called when the food reaches the hand.
    const auto served = stand->currentCustomer();
    ASSERT_TRUE(WaitFor([&] { return stand->currentCustomer() != served; }, 2));
    TimeController::Instance()->LeftTime(0.1f);
    ASSERT_TRUE(WaitFor([&] { return stand->gameOver(); }, 1));
    EXPECT_EQ(stand->CalculateStars(), 1);
    const int greetings = Plays("cv_qv-5");
    // Eight seconds leave time for the walk to finish. With the game over there must be no
    // greeting, and no order that would switch to cooking.
    h.StepSeconds(8);
    EXPECT_EQ(Plays("cv_qv-5"), greetings);  // it walked up without a word
    EXPECT_NE(h.ActiveSceneName(), "CircusCooking");
}

TEST_F(CircusStandTest, TheEndSwitchesOffOnlyThisScenesColliders) {
    Open(Age::AGE_TWO_PLUS);
    CircusSorterController* stand = Stand();
    eng::GameObject* kept = eng::GameObject::Create("KeptAcrossScenes");
    // A persistent object doesn't belong to the stand's scene, so its collider has to survive the
    // end of the game, while the bush stands for the scene's own colliders. GameOver is called
    // directly, as no play is needed to compare the two.
    kept->MarkPersistent();
    auto* keptCollider = kept->AddComponent<eng::BoxCollider2D>();
    auto* bush = h.Find("CircusSquare/BushL")->GetComponent<eng::Collider2D>();
    stand->GameOver();
    EXPECT_FALSE(bush->Enabled());
    EXPECT_TRUE(keptCollider->Enabled());
    EXPECT_TRUE(PopUpController::IsShowing());
}

TEST(CircusStandStarsTest, StarsFollowTheServedCountAndThePopUpPaysTwoMore) {
    struct Case {
        int served, stars;
    };
    // The cases cover both ends of the scale: 0 and 1 served both give one star, and 7 gives no
    // more than 3 does. Three stars then pay 3 + 2 = 5 coins.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 3}}) {
        EXPECT_EQ(CircusSorterController::StarsFor(c.served), c.stars) << c.served;
        EXPECT_EQ(CircusSorterController::CoinsFor(c.stars), c.stars + 2);
    }
}

TEST_F(CircusStandTest, TheOrderPictureShowsExactlyTheOrderedParts) {
    Open(Age::AGE_TWO_PLUS);
    ASSERT_TRUE(Stand()->_foodReady);  // hidden on a first visit
    eng::Transform& food = Stand()->_foodReady->transform();
    struct Case {
        CircusSorterOrder order;
        std::vector<std::string> shown, hidden;
    };
    // The two orders differ in food, bun colour and sauce, and share the sausage. Its picture
    // follows the food: ingridients/burger in a burger, ingridients/hotdog in a hotdog. Both are
    // loaded into the same food object, one after the other.
    const Case cases[] = {
        {{Food::FOOD_BURGER, Colour::COLOR_WHITE, {Ing::INGRIDIENT_SAUSAGE, Ing::INGRIDIENT_TOMATO, Ing::INGRIDIENT_CHEESE}, Sauce::SAUСE_KETCHUP},
         {"ingridients/burger", "ingridients/tomato", "ingridients/cheese", "buns/burger/bun_white", "sauce/ketchup"},
         {"ingridients/hotdog", "ingridients/onion", "buns/burger/bun_black", "buns/hotdog/bun_white/top", "sauce/mustard"}},
        {{Food::FOOD_HOTDOG, Colour::COLOR_BLACK, {Ing::INGRIDIENT_ONION, Ing::INGRIDIENT_SAUSAGE, Ing::INGRIDIENT_CUCUMBER}, Sauce::SAUСE_MUSTARD},
         {"ingridients/hotdog", "ingridients/onion", "ingridients/cucumber", "buns/hotdog/bun_black", "sauce/mustard"},
         {"ingridients/burger", "ingridients/tomato", "buns/burger/bun_black/bottom", "buns/hotdog/bun_white", "sauce/ketchup"}},
    };
    for (const Case& c : cases) {
        CircusSorterController::LoadOrder(food, c.order);
        // The food itself is switched off on a first visit, so no part of it can be active in the
        // hierarchy. ActiveSelf reads the part's own switch, which is what LoadOrder sets.
        for (const std::string& p : c.shown) EXPECT_TRUE(food.Find(p) && food.Find(p)->gameObject().ActiveSelf()) << p;
        for (const std::string& p : c.hidden) EXPECT_FALSE(food.Find(p) && food.Find(p)->gameObject().ActiveInHierarchy()) << p;
    }
}

TEST_F(CircusStandTest, OrdersHaveThreeDifferentIngredientsAndEveryValueComesUp) {
    Open(Age::AGE_TWO_PLUS);
    // Drawing an order needs no character on the stage, so a bare name and no order are enough
    // here.
    CircusCustomer customer(std::string("Nobody"), Stand(), nullptr);
    std::set<int> foods, colours, sauces, ingredients;
    // The draws are random, so the loop has to be long enough for rare gaps not to matter. If
    // three sauces come up evenly, the chance of missing a given one in 200 draws is (2/3) to the
    // power of 200, practically nil.
    for (int i = 0; i < 200; ++i) {
        const auto order = customer.GetRandomOrder();
        ASSERT_EQ(order->ingridients.size(), 3u);
        // A set drops duplicates, so three ingredients that still make a set of three are all
        // different.
        const std::set<Ing> distinct(order->ingridients.begin(), order->ingridients.end());
        EXPECT_EQ(distinct.size(), 3u);
        foods.insert(static_cast<int>(order->foodType));
        colours.insert(static_cast<int>(order->bunsColor));
        sauces.insert(static_cast<int>(order->sauce));
        for (Ing g : order->ingridients) ingredients.insert(static_cast<int>(g));
    }
    EXPECT_EQ(foods.size(), 2u);
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_EQ(sauces.size(), 3u);
    EXPECT_EQ(ingredients.size(), 6u);
    // The copy is the order's own.
    std::vector<Ing> list{Ing::INGRIDIENT_TOMATO};
    CircusSorterOrder order(Food::FOOD_BURGER, Colour::COLOR_BLACK, list, Sauce::SAUСE_MUSTARD);
    // The caller's list grows to two after the order was built, and the order must still hold one.
    list.push_back(Ing::INGRIDIENT_ONION);
    EXPECT_EQ(order.ingridients.size(), 1u);
}

TEST_F(CircusStandTest, ACustomerFacesWhereItWalksKeepsItsSizeAndTakesDistanceOverSpeed) {
    Open(Age::AGE_TWO_PLUS);
    struct Case {
        // The sign of the scale is the way the character faces and its absolute value is the size.
        // Walking from 0 to -5 turns 1 into -1, while -0.5 walking from 3 to -5 already faces left
        // and stays as it is.
        float x, scale, to, expectedScale;
    };
    // The last: a half-size character at x 3 walking right faces right and stays half size.
    for (const Case c : {Case{0, 1, 5, 1}, Case{0, 1, -5, -1}, Case{3, 0.5f, 5, 0.5f}, Case{3, -0.5f, -5, -0.5f}}) {
        eng::GameObject* body = eng::GameObject::Create("Character_Probe");
        body->transform().SetPosition({c.x, 0, 0});
        body->transform().SetLocalScale({c.scale, 0.5f, 1});
        eng::GameObject* goal = eng::GameObject::Create("Goal");
        goal->transform().SetPosition({c.to, 0, 0});
        CircusCustomer customer(&body->transform(), Stand(), nullptr);
        customer.Walk(goal->transform());
        // The scale is read before any frame has run, so Walk has to turn the character at once
        // and not during the movement.
        EXPECT_FLOAT_EQ(body->transform().LocalScale().x, c.expectedScale) << c.x << " to " << c.to;
        EXPECT_FLOAT_EQ(body->transform().LocalScale().y, 0.5f);
        eng::Destroy(body);
        eng::Destroy(goal);
        h.Step();
    }
    // Eight units at four a second: the returned timer completes at 2 s, the walk flag with it.
    eng::GameObject* body = eng::GameObject::Create("Character_Walker");
    body->AddComponent<eng::Animator>();
    eng::GameObject* goal = eng::GameObject::Create("Goal");
    goal->transform().SetPosition({8, 0, 0});
    CircusCustomer customer(&body->transform(), Stand(), nullptr);
    bool done = false;
    customer.Walk(goal->transform()).OnComplete([&] { done = true; });
    // The two steps close in on the 2 s from both sides: nothing may be reported at 1.95 s, and it
    // must be by 2.05 s. The gap leaves room for the length of a frame.
    h.StepSeconds(1.95f);
    EXPECT_FALSE(done);
    h.StepSeconds(0.1f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(body->transform().Position().x, 8, 1e-3);
    EXPECT_EQ(customer.Name(), "Character_Walker");
    eng::Destroy(body);
    h.Step();
    // The customer keeps its own copy of the name. The stand depends on that, since a customer
    // carried back from cooking has lost its character and is matched to a new one by name.
    EXPECT_EQ(customer.Name(), "Character_Walker");
}

TEST_F(CircusStandTest, TheSauceNamesCarryTheCyrillicLetterAndCutToTheirWord) {
    // D0 A1 are the UTF-8 bytes of the Cyrillic letter that looks like a Latin C. The literal is
    // split in two because E is a hex digit and would otherwise be read as part of the escape.
    // Typing the enum name with a Latin C names something else and doesn't compile.
    EXPECT_EQ(Extensions::MemberName(Sauce::SAUСE_KETCHUP), "SAU\xD0\xA1" "E_KETCHUP");
    // The word is what follows the underscore, in lower case, so the odd letter before it never
    // reaches the object paths built from these words.
    EXPECT_EQ(CircusSorterWords::Word(Sauce::SAUСE_KETCHUP), "ketchup");
    EXPECT_EQ(CircusSorterWords::Word(Sauce::SAUСE_MAYONNAISE), "mayonnaise");
    EXPECT_EQ(CircusSorterWords::Word(Ing::INGRIDIENT_CUCUMBER), "cucumber");
    EXPECT_EQ(CircusSorterWords::Word(Food::FOOD_HOTDOG), "hotdog");
    EXPECT_EQ(CircusSorterWords::Word(Colour::COLOR_WHITE), "white");
}

TEST_F(CircusStandTest, ACarriedCustomerTheCrowdDoesNotKnowIsLoggedAndANewOneComes) {
    auto order = std::make_shared<CircusSorterOrder>(Food::FOOD_BURGER, Colour::COLOR_BLACK,
                                                     std::vector<Ing>{Ing::INGRIDIENT_TOMATO}, Sauce::SAUСE_KETCHUP);
    BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, order);
    BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER,
                                       std::make_shared<CircusCustomer>(std::string("Character_Nobody"), nullptr, order));
    // The error is announced before Open because the stand looks for the carried character while
    // its scene starts.
    h.ExpectError("no character named 'Character_Nobody'");
    Open(Age::AGE_TWO_PLUS);
    CircusSorterController* stand = Stand();
    ASSERT_TRUE(stand && stand->currentCustomer());
    EXPECT_NE(stand->currentCustomer()->Name(), "Character_Nobody");
    EXPECT_NE(stand->currentCustomer()->orderedFood(), order);  // a new order is drawn
    EXPECT_EQ(h.log().Count("no character named 'Character_Nobody'"), 1u);
    // It walks up to the counter (no countdown runs here, so it does not order).
    const float end = h.Find("Points/EndPoint")->transform().Position().x;
    EXPECT_TRUE(WaitFor([&] { return std::abs(stand->currentCustomer()->transform()->Position().x - end) < 1e-3f; }, 5));
}

TEST_F(CircusStandTest, TheDebugSwitchStartsAsAReturningVisitWithTheDebugOrder) {
    // The shipped scene is read from disk and changed only in memory, then defined under a name of
    // its own. The test thus follows the real scene without touching the file or the normal
    // CircusSorter scene.
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/scenes/CircusSorter.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    for (auto& o : doc["objects"])
        if (o.value("name", "") == "SceneController") {
            // The fields are set on the object's first component, so the controller has to stay
            // first in the scene file for this to reach it.
            o["components"][0]["fields"]["_isOnDebug"] = true;
            o["components"][0]["fields"]["_characterToCall"] = "Character_Leo_papa";
        }
    h.DefineScene("CircusSorterDebug", doc);
    Open(Age::AGE_TWO_PLUS, "CircusSorterDebug");
    CircusSorterController* stand = Stand();
    ASSERT_TRUE(stand && stand->order() && stand->currentCustomer());
    // Nothing was put in the buffer, so this order can only come from the debug setting. The
    // ingredients below are compared as a vector, which means their order counts too.
    EXPECT_EQ(stand->order()->foodType, Food::FOOD_HOTDOG);
    EXPECT_EQ(stand->order()->bunsColor, Colour::COLOR_BLACK);
    EXPECT_EQ(stand->order()->ingridients,
              (std::vector<Ing>{Ing::INGRIDIENT_CABBAGE, Ing::INGRIDIENT_CHEESE, Ing::INGRIDIENT_CUCUMBER}));
    EXPECT_EQ(stand->order()->sauce, Sauce::SAUСE_KETCHUP);
    EXPECT_EQ(stand->currentCustomer()->Name(), "Character_Leo_papa");
    EXPECT_TRUE(h.Find("Food")->ActiveInHierarchy());
    // This is the same line that is heard on a real return from cooking, which shows that the
    // debug start takes the returning path.
    EXPECT_EQ(Plays("qv-84"), 1);
}

}  // namespace
