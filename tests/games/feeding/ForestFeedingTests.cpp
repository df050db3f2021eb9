// The forest feeding game played on its shipped scene: the intro pan, customers sent one at a time,
// trays filled from the baskets and thermoses and handed over by tap (two-plus) or drag (five-plus),
// the serving with its check marks, rewards and coins, giving up, the end that waits for every coin
// and its stars, and the faults mended on the way (a missing eating state, no free tray, items sent
// back while still flying, the end's collider switch reaching kept objects).
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include <string>
#include <string_view>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Touch.h"
#include "engine/window/DesktopWindow.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/forest/ForestController.h"
#include "games/feeding/forest/ForestFeedingCustomer.h"
#include "support/AudioCalls.h"
#include "support/ScreenPixels.h"

namespace {

using State = CustomerForestState;
constexpr int kSecond = 60;  // frames

class ForestFeedingTest : public GameCoreTest {
protected:
    ForestFeedingTest() { Quillo::SetupFeeding(h.engine()); }

    void Open(int age = 0) {
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, age);
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start("ForestFeeding");
        h.Step();
        eng::GameObject* object = h.Find("SceneController");
        ASSERT_NE(object, nullptr);
        controller = object->GetComponent<ForestController>();
        ASSERT_NE(controller, nullptr);
    }
    eng::GameObject* Obj(const std::string& path) {
        eng::GameObject* found = h.Find("forest")->FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // The customer being served, once it sits and waits.
    ForestFeedingCustomer* WaitingCustomer(int seconds = 30) {
        ForestFeedingCustomer* c = nullptr;
        h.StepUntil(
            [&] {
                c = controller->CurrentServicedCustomer();
                return c && c->state == State::STATE_WAITING_ORDER;
            },
            seconds * kSecond);
        return c && c->state == State::STATE_WAITING_ORDER ? c : nullptr;
    }
    static std::string ButtonOf(const std::string& item) {
        if (item == "food_greenburger") return "assortment/meat_green_basket/GreenBurger";
        if (item == "food_meatburger") return "assortment/meat_green_basket/MeatBurger";
        if (item == "food_sausageburger") return "assortment/panini_sausage_basket/SausageBurger";
        if (item == "food_panini") return "assortment/panini_sausage_basket/Panini";
        return "assortment/" + item.substr(0, item.find('_')) + "_thermos";
    }
    // Another item of the same kind.
    static std::string Other(const std::string& item) {
        if (item.starts_with("food")) return item == "food_panini" ? "food_meatburger" : "food_panini";
        return item == "kiwi_juice" ? "apple_juice" : "kiwi_juice";
    }
    void TapItem(const std::string& item) { ASSERT_TRUE(eng::testing::TapObject(h, Obj(ButtonOf(item)))) << item; }
    // Both items on the current tray, as ordered or not.
    void Fill(ForestFeedingCustomer* c, bool foodRight, bool juiceRight) {
        const std::string food = c->activeFood()->Name(), drink = c->activeDrink()->Name();
        TapItem(foodRight ? food : Other(food));
        TapItem(juiceRight ? drink : Other(drink));
        ASSERT_TRUE(controller->CurrentTray()->IsAllOrderOnTray());
    }
    void HandOver(ForestFeedingCustomer* c, bool drag) {
        eng::GameObject* stack = Obj("assortment/tray_pool");
        if (!drag) {
            ASSERT_TRUE(eng::testing::TapObject(h, stack));
            return;
        }
        eng::Vector2 to;
        ASSERT_TRUE(eng::testing::ScreenPointOf(c->customer(), to));
        ASSERT_TRUE(eng::testing::DragObject(h, stack, to, 12));
    }
    // One visit from the seat to the walk-out's start.
    void Serve(bool foodRight, bool juiceRight, bool drag = false) {
        ForestFeedingCustomer* c = WaitingCustomer();
        ASSERT_NE(c, nullptr);
        Fill(c, foodRight, juiceRight);
        HandOver(c, drag);
        ASSERT_EQ(c->state, State::STATE_GET_ORDER);
    }
    int Plays(std::string_view clip) { return static_cast<int>(testsupport::PlayTimes(clip).size()); }
    bool PopUpShown(int seconds) {
        return h.StepUntil([] { return PopUpController::IsShowing(); }, seconds * kSecond);
    }
    // Taps each coin on the table once all have landed (the list shrinks as they fly off).
    void CollectCoins() {
        const auto landed = [] {
            for (const auto& coin : MoneyController::Instance()->CoinsOnTable())
                if (!coin || !coin->GetComponent<eng::Collider2D>()->Enabled()) return false;
            return true;
        };
        ASSERT_TRUE(h.StepUntil(landed, 5 * kSecond));
        const std::vector<eng::Ref<eng::GameObject>> coins = MoneyController::Instance()->CoinsOnTable();
        for (const auto& coin : coins)
            if (coin) eng::testing::TapObject(h, coin.Get());
    }

    ForestController* controller = nullptr;
};

TEST_F(ForestFeedingTest, IntroPansOverTheForestThenStartsTheGame) {
    Open();
    eng::Camera* camera = eng::Camera::Main();
    EXPECT_NEAR(camera->transform().Position().x, -16, 0.01f);
    // The opening sounds: the narrator and the first birdsong, started and still playing.
    EXPECT_TRUE(AudioPlayer::Instance()->IsSpeechPlaying("qv-34"));
    h.Step();
    EXPECT_EQ(Plays("qv-34"), 1);
    EXPECT_FALSE(controller->readyToStart());
    EXPECT_EQ(TimeController::Instance()->LeftTime(), 0);
    ASSERT_TRUE(h.StepUntil([&] { return controller->readyToStart(); }, 20 * kSecond));
    EXPECT_NEAR(camera->transform().Position().x, 0, 0.01f);
    const eng::Vector3 assortment = Obj("assortment")->transform().Position();
    EXPECT_NEAR(assortment.x, -0.25f, 0.01f);
    EXPECT_NEAR(assortment.y, 4.7f, 0.01f);
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), 60 - 1, 0.1f);
    // The first customer comes at once; the hint lines follow 3 s later, one after the other.
    h.Step(2);
    ASSERT_NE(controller->CurrentServicedCustomer(), nullptr);
    EXPECT_EQ(controller->CurrentServicedCustomer()->state, State::NONE);
    h.StepSeconds(2.9f);
    EXPECT_EQ(Plays("qv-18"), 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(Plays("qv-18"), 1);
    ASSERT_TRUE(h.StepUntil([&] { return Plays("qv-37") == 1; }, 10 * kSecond));
    EXPECT_GE(Plays("Ptizu") + Plays("datel"), 1);
}

TEST_F(ForestFeedingTest, AnAmbientSoundEveryEightOrNineSecondsButNotInTheLastTenth) {
    Open();
    ASSERT_TRUE(h.StepUntil([&] { return controller->readyToStart(); }, 20 * kSecond));
    const auto ambient = [&] { return Plays("Ptizu") + Plays("datel"); };
    const int before = ambient();
    h.StepSeconds(18.1f);
    EXPECT_GE(ambient() - before, 2);
    ASSERT_TRUE(h.StepUntil([] { return TimeController::Instance()->TimeToArrowAngle() <= 0.1f; }, 60 * kSecond));
    const int late = ambient();
    h.StepSeconds(10);
    EXPECT_EQ(ambient(), late);
}

TEST_F(ForestFeedingTest, ACustomerSitsDownWithItsOrderAndHints) {
    Open();
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->helperCloud()->ActiveSelf());
    EXPECT_TRUE(c->activeFood()->ActiveSelf());
    EXPECT_TRUE(c->activeDrink()->ActiveSelf());
    EXPECT_NEAR(c->customer()->transform().Position().x, c->targetPoint()->transform().Position().x, 1e-3f);
    EXPECT_NE(c->startPoint()->Name().find("_employed"), std::string::npos);
    EXPECT_EQ(Plays("shagi trava"), 1);
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("shagi trava"));
    // Without a tap the finger points at the basket of the ordered food after 4 s.
    h.StepSeconds(3.9f);
    EXPECT_EQ(controller->Finger(), nullptr);
    h.StepSeconds(0.2f);
    ASSERT_NE(controller->Finger(), nullptr);
    EXPECT_TRUE(controller->Finger()->IsPlaying());
    EXPECT_EQ(controller->GetHelpPosition(c->activeFood()->Name())->Name(),
              Obj(ButtonOf(c->activeFood()->Name()))->Name());
}

TEST_F(ForestFeedingTest, BasketsAndThermosesFillOnePlaceOfEachKind) {
    Open();
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    eng::GameObject* lid = Obj("assortment/meat_green_basket/GreenBurgercap");
    TapItem("food_greenburger");
    ForestFeedingTray* tray = controller->CurrentTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->trayObject()->ActiveSelf());
    ASSERT_EQ(tray->GetFoodOntray().size(), 1u);
    EXPECT_EQ(tray->GetFoodOntray()[0]->Name(), "food_greenburger");
    EXPECT_EQ(Plays("korzina otkrivaetsa"), 1);
    h.StepSeconds(0.3f);
    EXPECT_GT(lid->transform().LocalEulerAngles().z, 90);
    // A second food is refused while the first is on the tray: the other lid stays shut.
    eng::GameObject* otherLid = Obj("assortment/panini_sausage_basket/Paninicap");
    TapItem("food_panini");
    EXPECT_EQ(tray->GetFoodOntray().size(), 1u);
    h.StepSeconds(0.3f);
    EXPECT_NEAR(otherLid->transform().LocalEulerAngles().z, 67, 0.5f);
    h.StepSeconds(2);
    EXPECT_NEAR(lid->transform().LocalEulerAngles().z, 67, 0.5f);
    eng::GameObject* burger = tray->GetFoodOntray()[0].Get();
    EXPECT_NEAR(burger->transform().Position().x, tray->GetPlacesOntray()[0]->transform().Position().x, 1e-3f);
    // The glass comes only after the pour; the tray glows once it holds both.
    auto* glow = tray->trayObject()->FindChild("tray_illumination")->GetComponent<eng::SpriteRenderer>();
    EXPECT_NEAR(glow->GetColor().a, 0, 1e-3f);
    TapItem("kiwi_juice");
    ASSERT_EQ(tray->GetFoodOntray().size(), 2u);
    eng::GameObject* glass = tray->GetFoodOntray()[1].Get();
    EXPECT_FALSE(glass->ActiveSelf());
    EXPECT_TRUE(tray->IsAllOrderOnTray());  // complete at the tap, before the glass has flown
    TapItem("apple_juice");
    EXPECT_EQ(tray->GetFoodOntray().size(), 2u);
    h.StepSeconds(1.1f);
    EXPECT_TRUE(glass->ActiveSelf());
    ASSERT_TRUE(h.StepUntil([&] { return glow->GetColor().a > 0.5f; }, 3 * kSecond));
    EXPECT_NEAR(glass->transform().Position().x, tray->GetPlacesOntray()[1]->transform().Position().x, 1e-2f);
}

// The tray handed by tap: what each answer shows, pays and says.
struct ServeCase {
    bool foodRight, juiceRight;
    float reward;
    int coins;
    bool foodTick, juiceTick;
    const char* rewardLogged;  // the reward as the log line writes it
};

class ForestServeTest : public ForestFeedingTest, public ::testing::WithParamInterface<ServeCase> {};

TEST_P(ForestServeTest, TheCustomerEatsBothItemsThenIsJudged) {
    const ServeCase k = GetParam();
    Open();
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    Fill(c, k.foodRight, k.juiceRight);
    ForestFeedingTray* tray = controller->CurrentTray();
    HandOver(c, false);
    EXPECT_EQ(c->state, State::STATE_GET_ORDER);
    EXPECT_TRUE(c->recievedOrder);
    EXPECT_FALSE(controller->IsFreeTray(tray));
    // The next customer is sent out as soon as the first item is started on.
    ASSERT_TRUE(h.StepUntil([&] { return controller->CurrentServicedCustomer() != c; }, 3 * kSecond));
    EXPECT_NE(controller->CurrentServicedCustomer(), nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return c->customerAnimator()->GetCurrentAnimatorStateInfo().IsName("forest_eating") ||
                                        c->customerAnimator()->GetCurrentAnimatorStateInfo().IsName("forest_drinkin"); },
                            3 * kSecond));
    // Each item's mark shows while it is eaten: the largest scale each mark reaches.
    const auto mark = [](eng::GameObject* item, const char* which) {
        return item->FindChild(std::string("marks/") + which)->transform().LocalScale().x;
    };
    float shown[4] = {};
    ASSERT_TRUE(h.StepUntil(
        [&] {
            const float now[4] = {mark(c->activeFood(), "success_mark"), mark(c->activeFood(), "fail_mark"),
                                  mark(c->activeDrink(), "success_mark"), mark(c->activeDrink(), "fail_mark")};
            for (int i = 0; i < 4; ++i) shown[i] = std::max(shown[i], now[i]);
            return !controller->serveQuality().empty();
        },
        10 * kSecond));
    EXPECT_GT(shown[k.foodTick ? 0 : 1], 0.9f);
    EXPECT_EQ(shown[k.foodTick ? 1 : 0], 0);
    EXPECT_GT(shown[k.juiceTick ? 2 : 3], 0.9f);
    EXPECT_EQ(shown[k.juiceTick ? 3 : 2], 0);
    ASSERT_TRUE(h.StepUntil([&] { return c->state == State::NONE || c->state == State::STATE_CUSTOMER_IS_READY_TO_START; },
                            10 * kSecond));
    ASSERT_FALSE(controller->serveQuality().empty());
    EXPECT_FLOAT_EQ(controller->serveQuality().top(), k.reward);
    EXPECT_TRUE(h.log().ContainsExact("ForestFeeding: " + c->customer()->Name() + " is served with reward " +
                                      k.rewardLogged))
        << h.log().Dump();
    EXPECT_TRUE(controller->IsFreeTray(tray));
    // Two-plus coins fly straight into the wallet.
    h.StepSeconds(2);
    EXPECT_EQ(CoinsController::GetCoins(), k.coins);
    EXPECT_EQ(Plays("Smex 1"), k.reward > 0 ? 1 : 0);
    ASSERT_TRUE(h.StepUntil([&] { return c->state == State::STATE_CUSTOMER_IS_READY_TO_START; }, 10 * kSecond));
    // Only a customer who gave up says so when leaving.
    EXPECT_EQ(Plays("qv-27"), 0);
    EXPECT_EQ(c->startPoint()->Name().find("_employed"), std::string::npos);
    EXPECT_TRUE(c->customer()->GetComponent<eng::BoxCollider2D>()->Enabled());
    EXPECT_FALSE(tray->trayObject()->ActiveSelf());
    EXPECT_TRUE(tray->GetFoodOntray().empty());
}

INSTANTIATE_TEST_SUITE_P(Trays, ForestServeTest,
                         ::testing::Values(ServeCase{true, true, 1, 2, true, true, "1.0"},
                                           ServeCase{true, false, 0.5f, 1, true, false, "0.5"},
                                           ServeCase{false, false, 0, 0, false, false, "0.0"}));

TEST_F(ForestFeedingTest, FivePlusDragsTheTrayAndTapsTheCoinsIn) {
    Open(1);
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    eng::GameObject* stack = Obj("assortment/tray_pool");
    // Half a tray does not start a drag.
    TapItem(c->activeFood()->Name());
    ForestFeedingTray* tray = controller->CurrentTray();
    ASSERT_TRUE(eng::testing::PressObject(h, stack));
    EXPECT_EQ(controller->DraggedObject(), nullptr);
    ASSERT_TRUE(eng::testing::ReleaseObject(h, stack));
    TapItem(c->activeDrink()->Name());
    // A tap does not hand over at this age, and a drop away from any customer sends the tray back.
    ASSERT_TRUE(eng::testing::TapObject(h, stack));
    EXPECT_EQ(c->state, State::STATE_WAITING_ORDER);
    eng::Vector2 stackPoint, away;
    ASSERT_TRUE(eng::testing::ScreenPointOf(stack, stackPoint));
    away = {stackPoint.x, stackPoint.y + 120};
    ASSERT_TRUE(eng::testing::DragObject(h, stack, away, 10));
    EXPECT_EQ(controller->DraggedObject(), nullptr);
    h.StepSeconds(0.6f);
    EXPECT_NEAR(tray->trayObject()->transform().Position().y, stack->transform().Position().y, 1e-3f);
    EXPECT_TRUE(controller->IsFreeTray(tray));
    h.StepSeconds(1.5f);
    HandOver(c, true);
    EXPECT_EQ(c->state, State::STATE_GET_ORDER);
    EXPECT_EQ(c->GetCustomersTray(), tray);
    // The coins wait on the table for taps, and the end waits for them.
    ASSERT_TRUE(h.StepUntil([] { return MoneyController::Instance()->CoinsOnTable().size() == 2; }, 15 * kSecond));
    h.StepSeconds(1);
    EXPECT_EQ(CoinsController::GetCoins(), 0);
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(h.StepUntil([&] { return controller->timeIsOver(); }, kSecond));
    // Whoever still waits finishes first: the customer sent out next gives up.
    ForestFeedingCustomer* next = controller->CurrentServicedCustomer();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return next->state == State::STATE_WAITING_ORDER; }, 10 * kSecond));
    ASSERT_TRUE(h.StepUntil([&] { return next->state != State::STATE_WAITING_ORDER; }, 25 * kSecond));
    h.StepSeconds(2);
    EXPECT_FALSE(PopUpController::IsShowing());
    CollectCoins();
    ASSERT_TRUE(PopUpShown(10));
    h.StepSeconds(1);
    EXPECT_EQ(CoinsController::GetCoins(), 2);
    EXPECT_EQ(controller->starsShown(), 1);
}

// At 0.015 patience or less a customer refuses the tray: a tapped one stays where it is, a dropped one
// goes back with its items, to the end of the free trays.
class ForestAgeTest : public ForestFeedingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ForestAgeTest, ACustomerAtTheEndOfItsPatienceRefusesTheTray) {
    const int age = GetParam();
    {
        Open(age);
        ForestFeedingCustomer* c = WaitingCustomer();
        ASSERT_NE(c, nullptr);
        Fill(c, true, true);
        ForestFeedingTray* tray = controller->CurrentTray();
        eng::GameObject* burger = tray->GetFoodOntray()[0].Get();
        h.StepSeconds(1.5f);
        c->_patienceAmount = ForestController::kMinPatienceToServe;
        HandOver(c, age == 1);
        EXPECT_EQ(c->GetCustomersTray(), nullptr);
        EXPECT_NE(c->state, State::STATE_GET_ORDER);
        EXPECT_TRUE(controller->IsFreeTray(tray));
        if (age == 1) {
            EXPECT_EQ(controller->AllTrays().back(), tray);
            h.StepSeconds(0.6f);
            EXPECT_FALSE(tray->trayObject()->ActiveSelf());
            EXPECT_TRUE(tray->GetFoodOntray().empty());
            EXPECT_FALSE(burger->ActiveSelf());
            EXPECT_EQ(tray->CheckFreePlaceOnTray(), tray->GetPlacesOntray()[0].Get());
        } else {
            EXPECT_EQ(tray->GetFoodOntray().size(), 2u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, ForestAgeTest, ::testing::Values(0, 1));

TEST_F(ForestFeedingTest, ACustomerOutOfPatienceLeavesSadAndTheHalfTrayIsEmptied) {
    Open();
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    TapItem(c->activeFood()->Name());
    ForestFeedingTray* tray = controller->CurrentTray();
    eng::GameObject* burger = tray->GetFoodOntray()[0].Get();
    // About 20.3 s of patience from the seat.
    h.StepSeconds(19.5f);
    EXPECT_EQ(c->state, State::STATE_WAITING_ORDER);
    ASSERT_TRUE(h.StepUntil([&] { return c->state != State::STATE_WAITING_ORDER; }, 2 * kSecond));
    h.Step();
    EXPECT_EQ(Plays("qv-27"), 1);
    EXPECT_TRUE(tray->GetFoodOntray().empty());
    EXPECT_EQ(controller->AllTrays().front(), tray);
    EXPECT_EQ(std::count(controller->AllTrays().begin(), controller->AllTrays().end(), tray), 1);
    h.StepSeconds(0.4f);
    EXPECT_FALSE(burger->ActiveSelf());
    EXPECT_NE(burger->Parent()->Name().find("_pool"), std::string::npos);
    // Nobody judged, nothing counted; the next one comes once it has walked off.
    EXPECT_TRUE(controller->serveQuality().empty());
    ASSERT_TRUE(h.StepUntil([&] { return c->state == State::STATE_CUSTOMER_IS_READY_TO_START; }, 10 * kSecond));
    EXPECT_NE(controller->CurrentServicedCustomer(), c);
    EXPECT_NE(controller->CurrentServicedCustomer(), nullptr);
}

// A glass still pouring when its customer gives up goes back to its pool and stays there.
TEST_F(ForestFeedingTest, AnItemSentBackWhileFlyingDoesNotComeBackOntoTheTray) {
    Open();
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    // The basket farthest from the tray: its burger is on its way for almost a second.
    TapItem("food_greenburger");
    TapItem("kiwi_juice");
    ForestFeedingTray* tray = controller->CurrentTray();
    eng::GameObject* burger = tray->GetFoodOntray()[0].Get();
    eng::GameObject* glass = tray->GetFoodOntray()[1].Get();
    // The burger is on its way from the basket to the tray, the glass not yet poured.
    h.StepSeconds(0.9f);
    c->_patienceAmount = 0;
    ASSERT_TRUE(h.StepUntil([&] { return c->state != State::STATE_WAITING_ORDER; }, 2 * kSecond));
    ASSERT_TRUE(tray->GetFoodOntray().empty());
    h.StepSeconds(3);
    for (eng::GameObject* item : {burger, glass}) {
        EXPECT_FALSE(item->ActiveSelf()) << item->Name();
        EXPECT_NE(item->Parent()->Name().find("_pool"), std::string::npos) << item->Name();
        EXPECT_NEAR(item->transform().LocalPosition().x, 0, 1e-4f) << item->Name();
    }
    // The thermos and the basket work again.
    EXPECT_TRUE(Obj(ButtonOf("kiwi_juice"))->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_TRUE(Obj(ButtonOf("food_greenburger"))->GetComponent<eng::Collider2D>()->Enabled());
}

TEST_F(ForestFeedingTest, StarsWeighQualityByCustomersServedOutOfFive) {
    Open();
    struct Case {
        std::vector<float> rewards;
        int stars;
    };
    for (const Case& k : {Case{{}, 1}, Case{{1, 1, 1}, 2}, Case{{1, 1, 1, 1, 1}, 3}, Case{{1, 1, 1, 1, 0.5f}, 2},
                          Case{{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1}, Case{{1, 1, 1, 1, 1, 1, 1}, 3}}) {
        for (float r : k.rewards) controller->serveQuality().push(r);
        EXPECT_EQ(controller->CalculateStars(), k.stars) << k.rewards.size();
        EXPECT_TRUE(controller->serveQuality().empty());
    }
}

TEST_F(ForestFeedingTest, TheStartPointIsSuffixedOnceAndTheCloudMirrorsBackOnASecondLeftVisit) {
    Open();
    ForestFeedingCustomer* c = controller->_customerPool[0].Get();
    eng::GameObject* start = controller->StartPoints()[0].Get();
    eng::GameObject* seat = controller->EndPoints()[0].Get();
    ASSERT_LT(seat->transform().LocalPosition().x, 0);
    const float cloudX = c->helperCloud()->transform().LocalPosition().x;
    start->SetName(start->Name() + "_employed");
    c->StartCustomer(start, seat);
    EXPECT_EQ(start->Name(), "start_1_employed");
    c->ForestCharUpdate();
    EXPECT_NEAR(c->helperCloud()->transform().LocalPosition().x, -cloudX, 1e-5f);
    c->state = State::STATE_MOVING_TO_FINAL_POINT;
    c->body()->transform().SetLocalScale({1, 1, 1});
    c->ForestCharUpdate();
    EXPECT_NEAR(c->helperCloud()->transform().LocalPosition().x, cloudX, 1e-5f);
}

// The eating state never comes (a clip without it): the item is taken after a while all the same and
// the game can still end.
TEST_F(ForestFeedingTest, AMissingEatingStateDoesNotHoldTheCustomerForEver) {
    Open();
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    auto broken = eng::AnimatorController::Parse(
        nlohmann::json::parse(R"({"clips": [{"name": "idle", "length": 1, "loop": true}], "states": ["idle"],
                                  "defaultState": "idle"})"),
        "broken");
    c->customerAnimator()->SetController(broken);
    Fill(c, true, true);
    HandOver(c, false);
    ForestFeedingTray* tray = c->GetCustomersTray();
    h.StepSeconds(2.5f);
    EXPECT_EQ(tray->GetFoodOntray().size(), 2u);
    ASSERT_TRUE(h.StepUntil([&] { return tray->GetFoodOntray().empty(); }, 10 * kSecond));
    EXPECT_TRUE(h.log().Contains("no state \"forest_eating\" came"));
    ASSERT_TRUE(h.StepUntil([&] { return !controller->serveQuality().empty(); }, 10 * kSecond));
    EXPECT_FLOAT_EQ(controller->serveQuality().top(), 1);
}

// Every tray handed out: a press finds none free and is let go, with one line in the log.
TEST_F(ForestFeedingTest, APressWithNoFreeTrayIsIgnored) {
    Open();
    ForestFeedingCustomer* c = WaitingCustomer();
    ASSERT_NE(c, nullptr);
    std::vector<ForestFeedingTray*> taken = controller->AllTrays();
    controller->AllTrays().clear();
    TapItem(c->activeFood()->Name());
    TapItem(c->activeFood()->Name());
    EXPECT_EQ(h.log().Count("no free tray"), 1u);
    for (ForestFeedingTray* tray : taken) EXPECT_TRUE(tray->GetFoodOntray().empty());
    for (ForestFeedingTray* tray : taken) controller->AddFreeTray(tray);
    TapItem(c->activeFood()->Name());
    EXPECT_EQ(controller->CurrentTray()->GetFoodOntray().size(), 1u);
}

TEST_F(ForestFeedingTest, TheEndSwitchesOffTheScenesCircleCollidersOnly) {
    Open();
    eng::GameObject* kept = eng::GameObject::Create("Kept");
    kept->transform().SetPosition({100, 100, 0});
    auto* keptCollider = kept->AddComponent<eng::CircleCollider2D>();
    kept->MarkPersistent();
    ASSERT_TRUE(h.StepUntil([&] { return controller->readyToStart(); }, 20 * kSecond));
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(PopUpShown(40));
    EXPECT_EQ(PopUpController::timesShown(), 1);
    EXPECT_FALSE(Obj("assortment/tray_pool")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_FALSE(Obj("assortment/kiwi_thermos")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_TRUE(keptCollider->Enabled());
    h.StepSeconds(1.1f);
    EXPECT_NEAR(Obj("assortment")->transform().Position().y, -3.5f, 1e-3f);
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), 1);
}

TEST_F(ForestFeedingTest, AnIdleChildStillReachesThePopUp) {
    Open();
    ASSERT_TRUE(PopUpShown(150));
    EXPECT_EQ(controller->starsShown(), 1);
    EXPECT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 10 * kSecond));
}

// What a child sees at the busiest moment: a customer eating from its tray with the check marks up,
// the next one walking in, the finger hint, the lizard running. Drawn through the window's software
// renderer without a display; the frame shows the forest, not an empty screen.
class ForestFeedingDrawnTest : public ForestFeedingTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ForestFeedingDrawnTest, TheBusiestMomentIsDrawn) {
    const auto [width, height] = GetParam();
    eng::DesktopWindow window;
    eng::DesktopWindowDef def;
    def.width = width;
    def.height = height;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    Open();
    Serve(true, true);
    controller->CallLizard();
    ASSERT_TRUE(h.StepUntil([&] { return controller->CurrentServicedCustomer() &&
                                         controller->CurrentServicedCustomer()->state == State::NONE; },
                            5 * kSecond));
    h.StepSeconds(0.3f);
    for (int i = 0; i < 3; ++i) {
        window.PumpEvents();
        h.Step();
    }
    window.Present();
    const Surface image = SavedFrame(window, "quillo-forest-feeding-" + std::to_string(width) + "x" + std::to_string(height));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, width);
    EXPECT_EQ(image->h, height);
    EXPECT_GT(DistinctColours(image.get(), 3), 40u) << "the frame is nearly blank";
    // The sky above, the meadow's green below the rug.
    const SDL_Color sky = PixelAt(image.get(), width / 2, height / 20);
    EXPECT_GT(sky.b, sky.r);
}

INSTANTIATE_TEST_SUITE_P(Screens, ForestFeedingDrawnTest,
                         ::testing::Values(std::pair{320, 180}, std::pair{400, 180}));

}  // namespace
