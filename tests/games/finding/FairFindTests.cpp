// The fair's finding game on its shipped scene: set-up, intro and zoom, taps and flights, the crowd,
// the hint, the end and its stars, and scripted players that find everything or only a few.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/GameCoreTest.h"
#include "game_core/display/SpriteOrderAndLayerController.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/finding/Finding.h"
#include "games/finding/fair/FairFindController.h"

namespace {

using Fair = FairFindController;

class FairFindTest : public GameCoreTest {
protected:
    FairFindTest() { Quillo::SetupFinding(h.engine()); }

    void Open() {
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start("FairFind");
        h.Step();
        fair = h.Find("SceneController")->GetComponent<Fair>();
        ASSERT_NE(fair, nullptr);
    }
    void OpenSearch() {
        Open();
        ASSERT_TRUE(h.StepUntil([&] { return fair->isReadyToFind(); }, 60 * 20));
    }
    eng::GameObject* Item(int index) {
        return fair->objectsToFind()[static_cast<std::size_t>(index)]->ItemObjectsOnSceene[0].Get();
    }
    void TapItem(int index) { ASSERT_TRUE(eng::testing::TapObject(h, Item(index))); }
    std::size_t Plays(std::string_view clip) {
        return eng::AudioSystem::Find()->Headless().Count(eng::AudioCallKind::Play, clip);
    }
    bool PopUpShown() { return PopUpController::IsShowing(); }

    Fair* fair = nullptr;
};

TEST_F(FairFindTest, TheFocusSizeFollowsTheAspectToOneDecimal) {
    const struct {
        float aspect;
        float size;
    } cases[] = {{1.0f, 3.13f}, {1.2f, 3.13f}, {1.25f, 3.13f}, {4.0f / 3, 2.98f}, {16.0f / 9, 2.98f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Fair::GetFindingFocusSize(c.aspect), c.size) << c.aspect;
    EXPECT_EQ(Fair::GetFindingCameraPosition(2), (eng::Vector3{0, 0.173f, -10}));
}

TEST_F(FairFindTest, StarsFollowTheShareFound) {
    const int stars[] = {1, 1, 1, 1, 2, 2, 3, 3};
    for (int found = 0; found <= 7; ++found) EXPECT_EQ(Fair::SetStarsCount(found, 7), stars[found]) << found;
}

TEST_F(FairFindTest, EachItemHidesOnItsOwnStallSpriteRenamedWithACollider) {
    Open();
    std::set<eng::GameObject*> used;
    ASSERT_EQ(fair->objectsToFind().size(), 7u);
    for (const auto& type : fair->objectsToFind()) {
        SCOPED_TRACE(type->itemTypeName);
        ASSERT_EQ(type->ItemObjectsOnSceene.size(), 1u);
        EXPECT_TRUE(type->AllItemObjects.empty());
        eng::GameObject* item = type->ItemObjectsOnSceene[0].Get();
        used.insert(item);
        EXPECT_EQ(item->Name(), type->lowerTypeName);
        EXPECT_EQ(item->Parent(), h.Find("Stall/Goods"));
        EXPECT_NE(item->GetComponent<eng::PolygonCollider2D>(), nullptr);
        const bool soda = type->lowerTypeName.find("soda") != std::string::npos;
        EXPECT_EQ(item->GetComponent<eng::SpriteRenderer>()->sprite,
                  type->itemLogoTarget->GetComponent<eng::Image>()->ShownSprite());
        // Sodas sit on the drinks' sprites, cookies on the cookies'.
        EXPECT_EQ(soda, fair->_drinksSprites.end() !=
                            std::find_if(fair->_drinksSprites.begin(), fair->_drinksSprites.end(),
                                         [&](const auto& s) { return &s->gameObject() == item; }));
    }
    EXPECT_EQ(used.size(), 7u);
}

// A stall short of sprites leaves a type unplaced with an error instead of stopping the scene.
TEST_F(FairFindTest, AStallShortOfSpritesLogsAndStillRuns) {
    std::ifstream file(std::string(GAME_ASSETS_DIR) + "/scenes/FairFind.json");
    nlohmann::json doc = nlohmann::json::parse(file);
    for (auto& o : doc["objects"])
        if (o.value("name", "") == "SceneController") {
            auto& drinks = o["components"][0]["fields"]["_drinksSprites"];
            drinks = nlohmann::json::array({drinks[0]});
        }
    h.DefineScene("FairFind", doc);
    h.ExpectError("no stall sprite is left to hide FAIR_MOJITOSODA");
    Open();
    EXPECT_TRUE(fair->objectsToFind()[6]->ItemObjectsOnSceene.empty());
    EXPECT_EQ(fair->objectsToFind()[5]->ItemObjectsOnSceene.size(), 1u);
}

TEST_F(FairFindTest, TheIntroSpeaksZoomsAndOpensTheSearch) {
    Open();
    EXPECT_EQ(Plays("Tolpa v menu"), 1u);
    EXPECT_FALSE(fair->isReadyToFind());
    // Taps during the intro do nothing.
    TapItem(0);
    h.StepSeconds(1.0f);
    EXPECT_EQ(Plays("barry_tap"), 0u);
    EXPECT_TRUE(Item(0)->ActiveSelf());
    ASSERT_TRUE(h.StepUntil([&] { return fair->isReadyToFind(); }, 60 * 20));
    EXPECT_GE(Plays("qv-57"), 1u);
    EXPECT_GE(Plays("qv-58"), 1u);
    eng::Camera* camera = eng::Camera::Main();
    EXPECT_NEAR(camera->orthographicSize, Fair::GetFindingFocusSize(camera->Aspect()), 1e-3);
    EXPECT_NEAR(camera->transform().Position().y, 0.173f, 1e-3);
    h.StepSeconds(1.1f);
    const eng::Vector2 panel =
        h.Find("FindCanvas/AllObjectsToFind")->GetComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(panel.x, 0, 1e-3);
    EXPECT_NEAR(panel.y, -10, 1e-3);
    EXPECT_GE(Plays("cv_qv-29"), 1u);
    EXPECT_GT(TimeController::Instance()->LeftTime(), 55);
}

TEST_F(FairFindTest, ATappedItemFliesIntoItsLogoWhichTurnsIntoACheckMark) {
    OpenSearch();
    eng::GameObject* soda = Item(5);
    eng::GameObject* logo = fair->objectsToFind()[5]->itemLogoTarget.Get();
    const eng::Vector3 home = soda->transform().LocalPosition();
    TapItem(5);
    EXPECT_EQ(Plays("bank_tap"), 1u);
    h.Step();
    EXPECT_EQ(fair->objectsToFind()[5]->currentFindingCount, 1);
    // A second tap on the flying soda is refused.
    TapItem(5);
    EXPECT_EQ(Plays("bank_tap"), 1u);
    ASSERT_TRUE(h.StepUntil([&] { return !soda->ActiveSelf(); }, 60 * 3));
    EXPECT_EQ(fair->foundObjectsCount(), 1);
    EXPECT_TRUE(fair->objectsToFind()[5]->ItemIsFound);
    EXPECT_EQ(Plays("galochka"), 1u);
    EXPECT_EQ(logo->GetComponent<eng::Image>()->color.a, 0);
    EXPECT_TRUE(logo->Child(1)->ActiveSelf());
    EXPECT_EQ(soda->transform().LocalPosition(), home);
    EXPECT_EQ(soda->GetComponent<eng::SpriteRenderer>()->SortingLayerName(), "Closest");
    TapItem(0);
    EXPECT_EQ(Plays("barry_tap"), 1u);
}

TEST_F(FairFindTest, TheCrowdWalksItsPathsAndComesBack) {
    Open();
    ASSERT_EQ(fair->customersOnScene().size(), 1u);
    FairCustomer* walker = fair->customersOnScene()[0].get();
    eng::GameObject* body = walker->customer.Get();
    EXPECT_EQ(body->Parent(), nullptr);
    EXPECT_EQ(walker->orderController->layer(), 0);
    const auto& points = fair->movePointsLeftToRight();
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += (points[i]->Position() - points[i - 1]->Position()).Length();
    EXPECT_NEAR(walker->walkTween().Duration(), length / 1.5f, 1e-3);
    // Facing its last point: the right end when it set off on the left.
    const bool leftToRight = body->transform().Position().x < 0;
    EXPECT_EQ(body->transform().LocalScale().x > 0, leftToRight);
    EXPECT_NEAR(std::fabs(body->transform().LocalScale().x), 0.3f, 1e-5);

    // The layers cycle 0..9 over the walkers sent (the newest is the last on the scene).
    std::vector<int> layers{0};
    int sent = fair->customersSent();
    bool returned = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        h.Step();
        if (fair->customersSent() != sent) {
            sent = fair->customersSent();
            ASSERT_FALSE(fair->customersOnScene().empty());
            layers.push_back(fair->customersOnScene().back()->orderController->layer());
        }
        if (body->Parent() == h.Find("Customers")) returned = true;
    }
    EXPECT_TRUE(returned);
    ASSERT_GE(layers.size(), 11u);
    for (std::size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i], static_cast<int>(i % 10));
}

// With every walker out, a call is skipped and the crowd goes on.
TEST_F(FairFindTest, ACallWithNoIdleWalkerIsSkipped) {
    Open();
    eng::GameObject* parent = h.Find("Customers");
    while (parent->ChildCount() > 0) parent->Child(0)->SetParent(nullptr, true);
    const std::size_t walking = fair->customersOnScene().size();
    h.StepSeconds(4);
    EXPECT_EQ(fair->customersOnScene().size(), walking);
    h.Find("Walker1")->SetParent(parent, true);
    h.StepSeconds(4);
    EXPECT_EQ(fair->customersOnScene().size(), walking + 1);
}

TEST_F(FairFindTest, AHintComesEightSecondsAfterTheLastPressOnTheLastOpenType) {
    OpenSearch();
    // A collider that is no wanted object, below the stall.
    eng::GameObject* decoy = eng::GameObject::Create("fair_decoy");
    decoy->transform().SetPosition({0, -2, 0});
    decoy->AddComponent<eng::BoxCollider2D>()->size = {1, 0.5f};
    h.StepSeconds(5);
    EXPECT_FALSE(fair->isShowingHelp) << "no hint before eight seconds";
    // Any press on a collider restarts the delay, and this one plays nothing.
    ASSERT_TRUE(eng::testing::TapObject(h, decoy));
    h.StepSeconds(7.5f);
    EXPECT_FALSE(fair->isShowingHelp);
    EXPECT_EQ(Plays("barry_tap") + Plays("bank_tap"), 0u);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(fair->isShowingHelp);
    EXPECT_EQ(fair->HelpObject(), Item(6));  // the mojito soda
    // Tapping the pulsing soda takes the hint off it and flies it home.
    TapItem(6);
    ASSERT_TRUE(h.StepUntil([&] { return !Item(6)->ActiveSelf(); }, 60 * 4));
    EXPECT_EQ(Item(6)->GetComponent<eng::SpriteRenderer>()->SortingOrder(), 5);
}

// The found-all test waits for both the landing and its signal, so a flight slowed behind its
// signal still ends the game.
TEST_F(FairFindTest, FindingEverythingEndsTheGameEvenWhenTheFlightLandsAfterItsSignal) {
    OpenSearch();
    for (int i = 0; i < 6; ++i) {
        TapItem(i);
        h.StepSeconds(2.5f);
    }
    TapItem(6);
    h.Step();
    h.engine().Time().SetTimeScale(0);
    h.StepSeconds(3);  // the unscaled signal comes; the flight has not moved
    EXPECT_FALSE(fair->winThisGame());
    h.engine().Time().SetTimeScale(1);
    h.StepSeconds(3);
    EXPECT_TRUE(fair->winThisGame());
}

// The last item landing after the countdown ran out does not end the game again: the end comes
// once, through time over.
TEST_F(FairFindTest, TheLastItemLandingAfterTimeOverEndsNothingMore) {
    OpenSearch();
    const int shownBefore = PopUpController::timesShown();
    for (int i = 0; i < 6; ++i) {
        TapItem(i);
        h.StepSeconds(2.5f);
    }
    ASSERT_TRUE(h.StepUntil([&] { return TimeController::Instance()->LeftTime() < 0.3f; }, 60 * 60));
    TapItem(6);
    ASSERT_TRUE(h.StepUntil([&] { return !Item(6)->ActiveSelf(); }, 60 * 4));
    EXPECT_TRUE(fair->winThisGame());
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    EXPECT_EQ(h.log().Count("of 7 found"), 1u);
}

// Two ways to the end in a row (everything found, then time over) end the game once.
TEST_F(FairFindTest, TheEndRunsOnce) {
    OpenSearch();
    const int shownBefore = PopUpController::timesShown();
    fair->AllElementsFoundHandler();
    // The count stops with the end, so no time over can follow.
    const float left = TimeController::Instance()->LeftTime();
    h.StepSeconds(0.5f);
    EXPECT_EQ(TimeController::Instance()->LeftTime(), left);
    fair->AllElementsFoundEvent.Raise();
    TimeController::Instance()->TimeIsOverEvent.Raise();
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    // One end sequence, one hand-over to the pop-up.
    EXPECT_EQ(h.log().Count("found, 1 stars"), 1u);
    EXPECT_FALSE(h.log().Contains("already shown"));
    // Every collider of the scene is off, so taps do nothing.
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    for (eng::Collider2D* c : colliders) EXPECT_FALSE(c->Enabled()) << c->gameObject().Name();
}

// Scripted players: everything found, and a few before the time runs out.
struct PlayerCase {
    const char* name;
    int finds;
    int stars;
};

class FairFindPlayer : public FairFindTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(FairFindPlayer, PlaysToThePopUpAndBackWithStarsCoinsAndProgress) {
    const PlayerCase& c = GetParam();
    OpenSearch();
    const double opened = h.engine().Time().Time();
    for (int i = 0; i < c.finds; ++i) {
        TapItem(i);
        h.StepSeconds(2.5f);
    }
    // Finding everything ends the game at once; otherwise the time runs out.
    ASSERT_TRUE(h.StepUntil([&] { return PopUpShown(); }, 60 * 70));
    const double ended = h.engine().Time().Time() - opened;
    if (c.finds == 7)
        EXPECT_LT(ended, 7 * 2.5 + 1.5);
    else
        EXPECT_GT(ended, FairFindController::kCountSeconds);
    EXPECT_EQ(fair->foundObjectsCount(), c.finds);
    ASSERT_TRUE(h.StepUntil([&] { return PopUpController::Instance()->AllStarsShowed(); }, 60 * 20));
    EXPECT_EQ(PopUpController::Instance()->CurrentShowingStars(), c.stars);
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 60 * 30));
    EXPECT_EQ(CoinsController::GetCoins(), c.finds);
    EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation", ""), "FairFind");
    EXPECT_EQ(h.engine().Settings().GetString("LOCATION_CIRCUS_gametypes_opened", ""), "2");
}

INSTANTIATE_TEST_SUITE_P(Players, FairFindPlayer,
                         ::testing::Values(PlayerCase{"FindsAll", 7, 3}, PlayerCase{"FindsFour", 4, 2},
                                           PlayerCase{"FindsNone", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
