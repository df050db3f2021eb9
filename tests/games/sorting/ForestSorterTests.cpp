// The forest barbecue played on its shipped scene: customers sent to the counter one at a time, one
// grill per order (pieces threaded, lid closed, roast, sauce chosen and spread, hand-over by tap or
// drag), the diners at the back, the countdown and the end with its stars and coins, and the faults
// mended on the way (the end killing every tween of the game, too few diners, a long joy clip, a
// kind that cannot hand out a piece, the order picture showing pieces that were not ordered).
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Touch.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DesktopWindow.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/forest/ForestSorterController.h"
#include "games/sorting/forest/SorterBgCustomer.h"
#include "games/sorting/forest/SorterBgCustomersController.h"
#include "support/AudioCalls.h"
#include "support/ScreenPixels.h"

namespace {

using Grill = ForestSorterGrillState;
using Visit = ForestSorterCustomerState;
constexpr int kSecond = 60;  // frames

class ForestSorterTest : public GameCoreTest {
protected:
    ForestSorterTest() { Quillo::SetupSorting(h.engine()); }

    void Open(int age = 0, const char* scene = "ForestSorter") {
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, age);
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start(scene);
        h.Step();
        eng::GameObject* object = h.Find("SceneController");
        ASSERT_NE(object, nullptr);
        controller = object->GetComponent<ForestSorterController>();
        ASSERT_NE(controller, nullptr);
    }
    // The shipped scene, changed by `edit`, under another name.
    void OpenEdited(const std::function<void(nlohmann::json&)>& edit, int age = 0) {
        h.ExpectError("cannot be drawn");
        std::ifstream in(std::filesystem::path(GAME_ASSETS_DIR) / "scenes" / "ForestSorter.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        edit(doc);
        h.DefineScene("ForestSorterEdited", doc);
        Open(age, "ForestSorterEdited");
    }
    eng::GameObject* Obj(const std::string& path) {
        eng::GameObject* found = h.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // The grill of the next order once it reaches `state`.
    ForestSorterGrill* GrillIn(Grill state, float seconds = 30) {
        h.StepUntil([&] { return controller->CurrentGrill() && controller->CurrentGrill()->GetForestGrillState() == state; },
                    static_cast<int>(seconds * kSecond));
        ForestSorterGrill* g = controller->CurrentGrill();
        return g && g->GetForestGrillState() == state ? g : nullptr;
    }
    bool WaitState(ForestSorterGrill& g, Grill state, float seconds = 20) {
        return h.StepUntil([&] { return g.GetForestGrillState() == state; }, static_cast<int>(seconds * kSecond));
    }
    void Tap(eng::GameObject* object) { ASSERT_TRUE(eng::testing::TapObject(h, object)); }
    // Threads every ordered piece, one after each landing.
    void Thread(ForestSorterGrill& g) {
        while (g.Customer().GetOrder().size() > 1) {
            eng::GameObject* kind = g.FindFirstOrderIngredient();
            ASSERT_NE(kind, nullptr);
            const std::size_t before = g.Customer().GetOrder().size();
            Tap(kind);
            ASSERT_EQ(g.Customer().GetOrder().size(), before - 1) << kind->Name();
            ASSERT_TRUE(h.StepUntil([&] { return !g.FoodGoingToSkewer(); }, 3 * kSecond));
        }
    }
    // Rubs the chosen sauce from its first splat to its last.
    void Rub(ForestSorterGrill& g) {
        eng::GameObject* layer = g.SauceLayer();
        ASSERT_NE(layer, nullptr);
        eng::Vector2 from, to;
        ASSERT_TRUE(eng::testing::ScreenPointOf(layer->Child(0), from));
        ASSERT_TRUE(eng::testing::ScreenPointOf(layer->Child(layer->ChildCount() - 1), to));
        eng::testing::Drag(h, from, to, 30);
    }
    // One order from the selection to the barbecue ready at the counter.
    void Prepare(ForestSorterGrill& g, bool wrongSauceFirst = false) {
        ASSERT_TRUE(WaitState(g, Grill::STATE_INGREDIENTS_SELECTION));
        Thread(g);
        ASSERT_TRUE(WaitState(g, Grill::STATE_SKEWER_TO_GRILL));
        Tap(Obj("stand/grill/grillcap"));
        Sauce(g, wrongSauceFirst);
    }
    // From the roast on: the sauce chosen (a wrong bottle first when asked) and spread.
    void Sauce(ForestSorterGrill& g, bool wrongSauceFirst = false) {
        ASSERT_TRUE(WaitState(g, Grill::STATE_CHOOSE_SAUCE, 15));
        const std::string sauce = g.Customer().GetOrder().front();
        if (wrongSauceFirst) {
            const std::string other = sauce == "ketchup" ? "mayo" : "ketchup";
            Tap(Obj("stand/grill/ingredients/sauces/" + other));
            ASSERT_EQ(g.GetForestGrillState(), Grill::STATE_CHOOSE_SAUCE);
        }
        Tap(Obj("stand/grill/ingredients/sauces/" + sauce));
        ASSERT_TRUE(WaitState(g, Grill::STATE_SPREAD_SAUCE, 5));
        Rub(g);
        ASSERT_EQ(g.GetForestGrillState(), Grill::STATE_GIVE_ORDER_TO_CUSTOMER);
    }
    void HandOver(ForestSorterGrill& g, bool drag) {
        h.StepSeconds(1.6f);  // the camera back to the whole stand
        if (!drag) {
            Tap(g.Skewer());
            return;
        }
        eng::Vector2 to;
        ASSERT_TRUE(eng::testing::ScreenPointOf(g.Customer().GetCustomerTransform()->FindChild("character"), to));
        to.y += 60;
        ASSERT_TRUE(eng::testing::DragObject(h, g.Skewer(), to, 12));
    }
    // Serves every order until the pop-up; returns the barbecues handed over.
    int PlayToPopUp(bool drag) {
        int served = 0;
        while (!PopUpController::IsShowing()) {
            ForestSorterGrill* g = nullptr;
            h.StepUntil([&] {
                g = controller->CurrentGrill();
                return PopUpController::IsShowing() ||
                       (g && g->GetForestGrillState() == Grill::STATE_INGREDIENTS_SELECTION);
            }, 60 * kSecond);
            if (!g || PopUpController::IsShowing()) break;
            Prepare(*g);
            HandOver(*g, drag);
            if (g->Customer().GetCustomerState() != Visit::STATE_CUSTOMER_RECEIVE_ORDER &&
                g->Customer().GetCustomerState() != Visit::NONE)
                break;
            ++served;
            h.StepUntil([&] { return controller->CurrentGrill() != g || PopUpController::IsShowing(); }, 60 * kSecond);
        }
        return served;
    }
    // As the count's last step leaves it: no time left, the dial empty.
    static void EndTheCountdown() {
        TimeController::Instance()->LeftTime(0);
        TimeController::Instance()->TimeToArrowAngle(0);
    }
    int Plays(std::string_view clip) { return static_cast<int>(testsupport::PlayTimes(clip).size()); }

    ForestSorterController* controller = nullptr;
};

TEST_F(ForestSorterTest, TheDinersSitAndTheFirstCustomerComesBeforeTheCountdown) {
    Open();
    // The murmur of the diners is the opening sound, started and still playing.
    EXPECT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("Tolpa v menu"));
    auto* diners = h.Find("SceneController")->GetComponent<SorterBgCustomersController>();
    ASSERT_EQ(diners->ActiveBgCustomers().size(), 4u);
    EXPECT_EQ(controller->LeftDiners().size(), 2u);
    EXPECT_EQ(controller->RightDiners().size(), 2u);
    for (const char* table : {"back/table_left", "back/table_right"})
        for (int seat = 0; seat < 2; ++seat)
            EXPECT_THAT(Obj(table)->Child(seat)->Name(), ::testing::EndsWith("employed"));
    // A diner on a table's left faces the table (+x), one on its right faces -x.
    for (const auto& d : diners->ActiveBgCustomers()) {
        const float table = d->transform().Position().x < 0 ? -5.6f : 5.6f;
        EXPECT_EQ(d->transform().Position().x < table, d->transform().LocalScale().x > 0) << d->gameObject().Name();
        EXPECT_NE(d->foodToEat(), nullptr);
        EXPECT_TRUE(d->foodToEat()->ActiveSelf());
    }
    // The first diner animates at once, the others 0.5 to 1 s apart.
    EXPECT_FALSE(diners->ActiveBgCustomers()[0]->CurrentAnimation().empty());
    EXPECT_TRUE(diners->ActiveBgCustomers()[1]->CurrentAnimation().empty());
    h.StepSeconds(3.1f);
    for (const auto& d : diners->ActiveBgCustomers()) EXPECT_FALSE(d->CurrentAnimation().empty());

    // The customer walked in at once; the countdown of 100 s started after 3 s.
    EXPECT_TRUE(controller->CountdownStarted());
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), 100, 0.2f);
    EXPECT_THAT(Obj("stand/points")->Child(1)->Name(), "Final_point_employed");
    // The order picture shows exactly the ordered pieces, one per slot, and the sauce.
    ForestSorterCustomer* waiting = nullptr;
    ASSERT_TRUE(h.StepUntil([&] {
        for (const auto& c : controller->Customers())
            if (c->GetCustomerState() == Visit::STATE_WAITING_ORDER) waiting = c.get();
        return waiting != nullptr;
    }, 10 * kSecond));
    int shown = 0;
    eng::GameObject* picture = waiting->food();
    for (int s = 1; s < picture->ChildCount(); ++s)
        for (int p = 0; p < picture->Child(s)->ChildCount(); ++p) shown += picture->Child(s)->Child(p)->ActiveSelf();
    EXPECT_EQ(shown, static_cast<int>(waiting->GetOrder().size()));
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    // The first order is announced before the skewer comes.
    ASSERT_EQ(Plays("qv-97"), 1);
    EXPECT_LT(testsupport::PlayTimes("qv-97")[0], testsupport::PlayTimes("qv-98")[0]);
    EXPECT_EQ(g->Customer().GetCustomerState(), Visit::STATE_WAITING_ORDER);
    EXPECT_FALSE(g->Customer().collider()->Enabled());
    const eng::Vector3 counter = Obj("stand/cooking_points/select_ingredient_point")->transform().Position();
    EXPECT_NEAR(g->Skewer()->transform().Position().x, counter.x, 1e-3f);
    EXPECT_NEAR(g->Skewer()->transform().EulerAngles().z, 360 - 59.2f, 0.1f);
    EXPECT_NEAR(eng::Camera::Main()->orthographicSize, 2.53f, 1e-3f);
}

TEST_F(ForestSorterTest, AnOrderIsThreadedRoastedSaucedAndHandedOverByTap) {
    Open();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    const std::vector<std::string> order = g->Customer().GetOrder();
    // A tap on a kind that is not ordered takes nothing.
    for (eng::GameObject* kind : {Obj("stand/grill/ingredients/meat"), Obj("stand/grill/ingredients/tomato"),
                                  Obj("stand/grill/ingredients/sausage")})
        if (!g->IsTouchedComponentInOrder(kind->Name())) {
            Tap(kind);
            EXPECT_EQ(g->Customer().GetOrder().size(), order.size());
        }
    // While a piece flies the next tap is ignored.
    eng::GameObject* first = g->FindFirstOrderIngredient();
    Tap(first);
    EXPECT_TRUE(g->FoodGoingToSkewer());
    const std::size_t left = g->Customer().GetOrder().size();
    if (left > 1) {
        Tap(g->FindFirstOrderIngredient());
        EXPECT_EQ(g->Customer().GetOrder().size(), left);
    }
    ASSERT_TRUE(h.StepUntil([&] { return !g->FoodGoingToSkewer(); }, 3 * kSecond));
    Thread(*g);
    // A long piece sits between the two slot points it takes.
    for (int i = 0; i < g->Skewer()->ChildCount(); ++i) {
        eng::GameObject* p = g->Skewer()->Child(i);
        if (p->Name() != "2sausage" || !p->ActiveSelf()) continue;
        float best = 1e9f;
        for (int k = 1; k < 4; ++k) {
            const float mid = (g->Skewer()->FindChild("ingredientpoint" + std::to_string(k))->transform().Position().x +
                               g->Skewer()->FindChild("ingredientpoint" + std::to_string(k + 1))->transform().Position().x) / 2;
            best = std::min(best, std::abs(p->transform().Position().x - mid));
        }
        EXPECT_LT(best, 1e-3f);
    }
    // Each piece sits on its slot point; a long one between two, so the points taken match the order.
    std::size_t slots = 0;
    for (std::size_t i = 1; i < order.size(); ++i) slots += order[i][0] == '2' ? 2 : 1;
    EXPECT_EQ(g->AvailableSkewerPoints().size(), 4 - slots);
    EXPECT_EQ(g->IngredientsOnSkewer().size(), order.size() - 1);
    ASSERT_TRUE(WaitState(*g, Grill::STATE_SKEWER_TO_GRILL));
    EXPECT_EQ(Plays("qv-126"), order.back()[0] == '1' ? 1 : 0);
    EXPECT_NEAR(eng::Camera::Main()->orthographicSize, 5, 1e-3f);
    EXPECT_TRUE(Obj("stand/grill/grillcap")->GetComponent<eng::Collider2D>()->Enabled());

    Tap(Obj("stand/grill/grillcap"));
    EXPECT_EQ(g->GetForestGrillState(), Grill::NONE);
    // The roast: the dial's arrow reaches -110 degrees as it ends, the pieces are fried.
    ASSERT_TRUE(h.StepUntil([&] { return Plays("microwave") == 1; }, 10 * kSecond));
    EXPECT_NEAR(g->IndicatorArrow()->transform().LocalEulerAngles().z, 250, 1);
    eng::GameObject* piece = nullptr;
    for (int i = 0; i < g->Skewer()->ChildCount() && !piece; ++i)
        if (g->Skewer()->Child(i)->FindChild("fried")) piece = g->Skewer()->Child(i);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->FindChild("fried")->ActiveSelf());
    EXPECT_FALSE(piece->FindChild("raw")->ActiveSelf());
    h.StepSeconds(1.1f);
    EXPECT_NEAR(g->IndicatorArrow()->transform().LocalEulerAngles().z, 0, 1);
    // Both voices before any sauce can be taken.
    ASSERT_TRUE(WaitState(*g, Grill::STATE_CHOOSE_SAUCE, 15));
    ASSERT_EQ(Plays("qv-100"), 1);
    ASSERT_EQ(Plays("qv-101"), 1);
    EXPECT_LT(testsupport::PlayTimes("qv-100")[0], testsupport::PlayTimes("qv-101")[0]);

    Sauce(*g);
    EXPECT_TRUE(g->Customer().collider()->Enabled());
    // Before the first barbecue counts, the rubbing is shown by a finger dragging along the skewer.
    EXPECT_GE(h.log().Count("the finger shows the next step"), 1u);
    EXPECT_EQ(Plays("qv-83"), 1);
    HandOver(*g, false);
    EXPECT_EQ(controller->GetSuccessfulBarbecueCount(), 1);
    EXPECT_EQ(g->Skewer()->Parent()->Name(), "stuff_ctrlr");
    // A second tap on the handed skewer counts nothing.
    h.StepSeconds(0.6f);
    eng::testing::TapObject(h, g->Skewer());
    EXPECT_EQ(controller->GetSuccessfulBarbecueCount(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return Plays("Smex 1") == 1; }, kSecond));
    // 4 s after the hand-over the skewer is back in the pool and the customer ready again.
    ASSERT_TRUE(h.StepUntil([&] { return g->Customer().GetCustomerState() == Visit::STATE_CUSTOMER_IS_READY_TO_START; },
                            6 * kSecond));
    EXPECT_EQ(g->Skewer()->Parent()->Name(), "skewerpool");
    EXPECT_FALSE(piece->ActiveSelf());
    EXPECT_FALSE(piece->FindChild("fried")->ActiveSelf());
    EXPECT_TRUE(g->Customer().GetOrder().empty());
    // The counter place is free under its own name: the next customer is on the way.
    EXPECT_NE(controller->CurrentGrill(), nullptr);
    EXPECT_NE(Obj("stand/points")->Child(1)->Name().find("Final_point"), std::string::npos);
}

TEST_F(ForestSorterTest, BirdsSingEveryEightOrNineSecondsUntilTheTimeIsOver) {
    Open();
    h.StepSeconds(5.2f);
    const auto ambient = [&] { return Plays("Ptizu") + Plays("datel"); };
    ASSERT_EQ(ambient(), 1);
    h.StepSeconds(7.7f);
    EXPECT_EQ(ambient(), 1);
    h.StepSeconds(1.2f);
    EXPECT_EQ(ambient(), 2);
    EndTheCountdown();
    h.StepSeconds(2);
    const int atTheEnd = ambient();
    h.StepSeconds(20);
    EXPECT_EQ(ambient(), atTheEnd);
}

// Fewer diners than seats: each diner sits once, the last seat stays free.
TEST_F(ForestSorterTest, EachDinerIsSeatedOnce) {
    OpenEdited([](nlohmann::json& doc) {
        for (auto& o : doc["objects"])
            if (o.value("name", "") == "SceneController")
                for (auto& c : o["components"])
                    if (c["type"] == "SorterBgCustomersController") c["fields"]["_backgroundCustomers"].erase(3);
    });
    auto* diners = h.Find("SceneController")->GetComponent<SorterBgCustomersController>();
    ASSERT_EQ(diners->ActiveBgCustomers().size(), 3u);
    std::set<const SorterBgCustomer*> seated;
    for (const auto& d : diners->ActiveBgCustomers()) seated.insert(d.Get());
    EXPECT_EQ(seated.size(), 3u);
    EXPECT_EQ(Obj("back/table_right")->Child(1)->Name(), "seat_right");
    // A seated clip lifts the plate from the table into the paw and puts it back.
    SorterBgCustomer* d = diners->ActiveBgCustomers()[0].Get();
    d->TakeFoodFromTray();
    EXPECT_FALSE(d->foodToEat()->ActiveSelf());
    EXPECT_EQ(d->stuffInHand()->GetSprite(), d->foodToEat()->GetComponent<eng::SpriteRenderer>()->GetSprite());
    d->PutFoodBackToTray();
    EXPECT_TRUE(d->foodToEat()->ActiveSelf());
}

TEST(ForestSorterStars, StarsAndCoinsByBarbecues) {
    const std::pair<int, int> table[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
    for (const auto& [barbecues, stars] : table) EXPECT_EQ(ForestSorterController::StarsFor(barbecues), stars) << barbecues;
}

TEST_F(ForestSorterTest, ABarbecueAfterTheTimeIsNotCountedAndTheEndPaysNothing) {
    Open();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    EndTheCountdown();
    ASSERT_TRUE(h.StepUntil([&] { return controller->timeIsOver(); }, 2 * kSecond));
    Prepare(*g);
    HandOver(*g, false);
    EXPECT_EQ(controller->GetSuccessfulBarbecueCount(), 0);
    // No pop-up while the customer walks off; then 0 stars and 0 coins, and the game is finished.
    h.StepSeconds(3);
    EXPECT_FALSE(PopUpController::IsShowing());
    ASSERT_TRUE(h.StepUntil([] { return PopUpController::IsShowing(); }, 5 * kSecond));
    EXPECT_EQ(controller->starsShown(), 0);
    EXPECT_EQ(controller->coinsShown(), 0);
    EXPECT_EQ(controller->GrillsMade(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 15 * kSecond));
    EXPECT_EQ(CoinsController::GetCoins(), 0);
    EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation", ""), "ForestSorter");
}

TEST_F(ForestSorterTest, FivePlusDragsTheSkewerOntoTheCustomer) {
    Open(1);
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    Prepare(*g, true);
    h.StepSeconds(1.6f);
    // A tap hands nothing at this age, and a drop away from the customer sends the skewer back.
    Tap(g->Skewer());
    EXPECT_EQ(controller->GetSuccessfulBarbecueCount(), 0);
    eng::Vector2 at;
    ASSERT_TRUE(eng::testing::ScreenPointOf(g->Skewer(), at));
    ASSERT_TRUE(eng::testing::DragObject(h, g->Skewer(), {at.x + 150, at.y + 200}, 10));
    h.StepSeconds(0.6f);
    const eng::Vector3 counter = Obj("stand/cooking_points/select_ingredient_point")->transform().Position();
    EXPECT_NEAR(g->Skewer()->transform().Position().x, counter.x, 1e-3f);
    HandOver(*g, true);
    EXPECT_EQ(controller->GetSuccessfulBarbecueCount(), 1);
    EXPECT_EQ(g->Customer().GetCustomerState(), Visit::STATE_CUSTOMER_RECEIVE_ORDER);
    // The skewer in the customer's hand cannot be dragged again.
    h.StepSeconds(0.6f);
    eng::testing::DragObject(h, g->Skewer(), at, 10);
    EXPECT_EQ(controller->GetSuccessfulBarbecueCount(), 1);
    EXPECT_EQ(g->DraggedObject(), nullptr);
}

TEST_F(ForestSorterTest, IdleHintsPointAtTheNextStep) {
    Open();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    // 7 s after the last piece taken the finger taps on the kind of the next one.
    Tap(g->FindFirstOrderIngredient());
    ASSERT_TRUE(h.StepUntil([&] { return !g->FoodGoingToSkewer(); }, 3 * kSecond));
    h.StepSeconds(6);
    EXPECT_TRUE(g->Finger() == nullptr || !g->Finger()->IsPlaying());
    h.StepSeconds(1.1f);
    ASSERT_NE(g->Finger(), nullptr);
    EXPECT_TRUE(g->Finger()->IsPlaying());
    Thread(*g);
    ASSERT_TRUE(WaitState(*g, Grill::STATE_SKEWER_TO_GRILL));
    ASSERT_NE(g->Finger()->FingerTransform(), nullptr);
    const eng::Vector3 firstAt = g->Finger()->FingerTransform()->transform().Position();
    h.StepSeconds(7.2f);
    ASSERT_NE(g->Finger(), nullptr);
    ASSERT_NE(g->Finger()->FingerTransform(), nullptr);
    EXPECT_NE(g->Finger()->FingerTransform()->transform().Position(), firstAt) << "a hint of the next step";
    EXPECT_TRUE(g->Finger()->IsPlaying());
    // A tap on anything but the lid reminds the child of it.
    AudioPlayer::Instance()->StopSpeech();
    Tap(g->Skewer());
    EXPECT_TRUE(AudioPlayer::Instance()->IsSpeechPlaying("qv-126"));
}

// The end stops only the scene: its own tweens and circle colliders. The music playlist keeps moving
// on to its next song, and what is kept across scenes keeps its tweens and its taps.
TEST_F(ForestSorterTest, TheEndStopsOnlyTheSceneAndTheMusicGoesOn) {
    Open();
    AudioManager* music = AudioManager::Instance();
    ASSERT_NE(music, nullptr);
    music->PlayAvailableMusic();
    const int song = music->currentPlayingIndex();
    eng::GameObject* kept = eng::GameObject::Create("KeptAcrossScenes");
    kept->MarkPersistent();
    const eng::Tween slide = eng::tween::MoveX(kept->transform(), 5, 50).SetLink(kept);
    auto* keptTap = kept->AddComponent<eng::CircleCollider2D>();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    EndTheCountdown();
    Prepare(*g);
    HandOver(*g, false);
    eng::Collider2D* bottle = Obj("stand/grill/ingredients/sauces/mayo")->GetComponent<eng::Collider2D>();
    bottle->SetEnabled(true);
    ASSERT_TRUE(h.StepUntil([] { return PopUpController::IsShowing(); }, 10 * kSecond));
    EXPECT_TRUE(slide.IsActive());
    EXPECT_TRUE(keptTap->Enabled());
    EXPECT_FALSE(bottle->Enabled());
    h.StepSeconds(AudioManager::kMusicSwitchDelay);
    EXPECT_NE(music->currentPlayingIndex(), song);
}

TEST_F(ForestSorterTest, TooFewDinersStillStartTheCountdown) {
    OpenEdited([](nlohmann::json& doc) {
        for (auto& o : doc["objects"])
            if (o.value("name", "") == "SceneController")
                for (auto& c : o["components"])
                    if (c["type"] == "SorterBgCustomersController") {
                        auto& list = c["fields"]["_backgroundCustomers"];
                        list.erase(list.begin() + 1, list.end());
                    }
    });
    h.StepSeconds(3.2f);
    EXPECT_TRUE(controller->CountdownStarted());
    EXPECT_EQ(controller->LeftDiners().size() + controller->RightDiners().size(), 1u);
    // The cupid shoots at the one diner there is, or at nobody.
    controller->CallCupid();
    controller->CallCupid();
}

// A joy clip longer than the grill's reset wait: the walk-off must not take back the readiness.
TEST_F(ForestSorterTest, AResetBeforeTheWalkOffLeavesTheCustomerReady) {
    Open();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    Prepare(*g);
    HandOver(*g, false);
    ForestSorterCustomer& c = g->Customer();
    ASSERT_TRUE(h.StepUntil([&] { return c.GetCustomerState() == Visit::NONE; }, kSecond));
    c.SetCustomerState(Visit::STATE_RESET_CUSTOMER);
    ASSERT_TRUE(h.StepUntil([&] { return c.GetCustomerState() == Visit::STATE_CUSTOMER_IS_READY_TO_START; }, kSecond));
    h.StepSeconds(2.5f);  // the walk-off step runs 2 s after the hand-over
    EXPECT_EQ(c.GetCustomerState(), Visit::STATE_CUSTOMER_IS_READY_TO_START);
}

// A kind whose pool is empty hands out nothing and leaves the selection open for the other kinds.
TEST_F(ForestSorterTest, AKindWithoutPiecesDoesNotStallTheSelection) {
    Open();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    eng::GameObject* kind = g->FindFirstOrderIngredient();
    eng::GameObject* pool = kind->Child(0);
    while (pool->ChildCount() > 0) pool->Child(0)->SetParent(nullptr);
    const std::size_t before = g->Customer().GetOrder().size();
    h.ExpectError("can go onto the skewer");
    Tap(kind);
    EXPECT_EQ(g->Customer().GetOrder().size(), before);
    EXPECT_FALSE(g->FoodGoingToSkewer());
    EXPECT_EQ(h.log().Count("can go onto the skewer"), 1u);
}

TEST_F(ForestSorterTest, TheCupidShootsAtADinerAfterTheSauce) {
    Open();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    Prepare(*g);
    h.StepSeconds(1.9f);
    EXPECT_EQ(h.log().Count("the cupid shoots at"), 0u);
    ASSERT_TRUE(h.StepUntil([&] { return h.log().Count("the cupid shoots at") == 1; }, 4 * kSecond));
}

TEST_F(ForestSorterTest, TwoPlusPlaysToThePopUp) {
    Open();
    const int served = PlayToPopUp(false);
    const int counted = controller->GetSuccessfulBarbecueCount();
    EXPECT_GE(counted, 3);
    // The last one may have been handed over after the time.
    EXPECT_LE(served - counted, 1);
    EXPECT_EQ(controller->starsShown(), 3);
    EXPECT_EQ(controller->coinsShown(), 2 * counted);
    EXPECT_FALSE(Obj("stand")->FindChild("customers")->ActiveSelf());
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 20 * kSecond));
    EXPECT_EQ(CoinsController::GetCoins(), 2 * counted);
}

// What a child sees at the busiest moment: the roast with both smokes, the diners eating and the
// next customer's order on the sticker.
class ForestSorterDrawnTest : public ForestSorterTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ForestSorterDrawnTest, TheBusiestMomentIsDrawn) {
    const auto [width, height] = GetParam();
    eng::DesktopWindow window;
    eng::DesktopWindowDef def;
    def.width = width;
    def.height = height;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    Open();
    ForestSorterGrill* g = GrillIn(Grill::STATE_INGREDIENTS_SELECTION);
    ASSERT_NE(g, nullptr);
    Thread(*g);
    ASSERT_TRUE(WaitState(*g, Grill::STATE_SKEWER_TO_GRILL));
    Tap(Obj("stand/grill/grillcap"));
    h.StepSeconds(2.0f);
    for (int i = 0; i < 3; ++i) {
        window.PumpEvents();
        h.Step();
    }
    window.Present();
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillo-forest-sorter-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, width);
    EXPECT_EQ(image->h, height);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->h; y += 3)
        for (int x = 0; x < image->w; x += 3) {
            const SDL_Color c = PixelAt(image, x, y);
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 40u) << "the frame is nearly blank";
    // The sky above the trees at the back.
    const SDL_Color sky = PixelAt(image, width * 3 / 10, height / 40);
    EXPECT_GT(sky.b, sky.r);
    SDL_FreeSurface(image);
    EXPECT_EQ(h.log().Count("cannot draw this picture"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, ForestSorterDrawnTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}));

}  // namespace
