// The end-of-game pop-up: the chain it records, its timeline of zoom, stars and reward, the return to
// the level selection, and what it refuses (a second end, someone else's coins, doubled handlers).
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/progress/DataController.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

using Quillo::SceneLoader;
using Quillo::Scenes;
using L = LocationType;
using G = GameType;

// The camera starts at size 4 so that the pop-up's zoom to 5 can be seen. The marker goes into the
// JSON text as it is, so it must hold no characters that need escaping.
nlohmann::json CameraScene(const std::string& marker) {
    return nlohmann::json::parse(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "fields": {"orthographicSize": 4}}]},
      {"name": ")" + marker + R"("}]})");
}

class PopUpTest : public GameCoreTest {
protected:
    // The scenes have to be defined before Begin starts one of them, and LevelSelection must be
    // among them because the pop-up switches to it.
    void SetUp() override {
        for (const char* name : {"CafeFeeding", "CafeCooking", "ForestSorter", "LevelSelection", "MainMenu"})
            h.DefineScene(name, CameraScene(std::string("In") + name));
        Begin("CafeFeeding");
    }
    // Two steps pass before the pop-up is looked up. The pointer kept here belongs to that
    // instance, so a test that loads another scene before activating the pop-up must fetch it
    // again.
    void Begin(const std::string& scene) {
        h.Start(scene);
        h.Step(2);
        popUp = PopUpController::Instance();
    }
    // Steps until the switch to the level selection is requested; the unscaled time it took.
    std::optional<double> TimeToSwitch(float budgetSeconds) {
        // The budget is turned into whole frames and the search ends after them with no value. A
        // failed search has still moved the game on by that time, which later checks in the same
        // test build on.
        const double start = h.engine().Time().UnscaledTime();
        const int frames = static_cast<int>(budgetSeconds / h.delta());
        if (!h.StepUntil([] { return SceneLoader::IsLoadingLevel(); }, frames)) return std::nullopt;
        return h.engine().Time().UnscaledTime() - start;
    }
    // The location must be a known one, as the record pointer is used without a check; this holds
    // for Opened too.
    bool Finished(L l, G g) { return DataController::GetLocationInfo(l)->IsGameTypeFinished(g); }
    bool Opened(L l, G g) { return DataController::GetLocationInfo(l)->IsGameTypeOpen(g); }

    PopUpController* popUp = nullptr;
};

TEST_F(PopUpTest, TheTemplateHoldsThreeHiddenStarsAndEveryGameSceneHasAPicture) {
    EXPECT_EQ(popUp->gameObject().Name(), "PopUpController");
    ASSERT_EQ(popUp->Stars.size(), 3u);
    for (const auto& star : popUp->Stars) {
        ASSERT_NE(star.Get(), nullptr);
        // A star is hidden twice over, disabled and fully transparent, so showing it has to undo
        // both.
        EXPECT_FALSE(star->Enabled());
        EXPECT_EQ(star->color.a, 0);
    }
    // The loop walks the numeric range of the enum, so a scene added between these two members
    // needs a picture as well.
    for (int v = static_cast<int>(Scenes::BeachFeeding); v <= static_cast<int>(Scenes::ForestSorter); ++v) {
        const std::string picture = PopUpController::PictureOf(static_cast<Scenes>(v));
        EXPECT_NE(eng::Sprites().Find(picture), nullptr) << picture;
    }
    // A cooking scene has no picture of its own and borrows the one of its location's sorting
    // game.
    EXPECT_EQ(PopUpController::PictureOf(Scenes::FairCooking), "Game/ScenesImages/FairSorter");
    EXPECT_EQ(PopUpController::PictureOf(Scenes::LevelSelection), "");
    EXPECT_FALSE(h.log().Contains("no picture"));
}

// Asks the chain directly, scene by scene, without starting a game, and compares the answers with
// a table written out by hand.
TEST(PopUpChain, EachSceneFinishesItsGameAndOpensTheNextOfTheChain) {
    struct Case {
        Scenes scene;
        L fl;
        G fg;
        // Empty for the game that ends the chain, which finishes itself but opens nothing.
        std::optional<std::pair<L, G>> next;
    };
    // Read it by following what a row opens: CafeFeeding opens the beach sorter, BeachSorter opens
    // the fair finder, and so on to ForestSorter. Five locations with three game types give 15
    // games; the three cooking scenes repeat the step of their location's sorter, which makes 18
    // rows.
    const std::vector<Case> chain = {
        {Scenes::CafeFeeding, L::LOCATION_CAFE, G::GAME_FEEDER, {{L::LOCATION_BEACH, G::GAME_SORTER}}},
        {Scenes::BeachSorter, L::LOCATION_BEACH, G::GAME_SORTER, {{L::LOCATION_FAIR, G::GAME_FINDER}}},
        {Scenes::FairFind, L::LOCATION_FAIR, G::GAME_FINDER, {{L::LOCATION_CIRCUS, G::GAME_SORTER}}},
        {Scenes::CircusSorter, L::LOCATION_CIRCUS, G::GAME_SORTER, {{L::LOCATION_FOREST, G::GAME_FEEDER}}},
        {Scenes::CircusCooking, L::LOCATION_CIRCUS, G::GAME_SORTER, {{L::LOCATION_FOREST, G::GAME_FEEDER}}},
        {Scenes::ForestFeeding, L::LOCATION_FOREST, G::GAME_FEEDER, {{L::LOCATION_CAFE, G::GAME_SORTER}}},
        {Scenes::CafeSorter, L::LOCATION_CAFE, G::GAME_SORTER, {{L::LOCATION_BEACH, G::GAME_FEEDER}}},
        {Scenes::CafeCooking, L::LOCATION_CAFE, G::GAME_SORTER, {{L::LOCATION_BEACH, G::GAME_FEEDER}}},
        {Scenes::BeachFeeding, L::LOCATION_BEACH, G::GAME_FEEDER, {{L::LOCATION_FAIR, G::GAME_SORTER}}},
        {Scenes::FairSorter, L::LOCATION_FAIR, G::GAME_SORTER, {{L::LOCATION_CIRCUS, G::GAME_FEEDER}}},
        {Scenes::FairCooking, L::LOCATION_FAIR, G::GAME_SORTER, {{L::LOCATION_CIRCUS, G::GAME_FEEDER}}},
        {Scenes::CircusFeeding, L::LOCATION_CIRCUS, G::GAME_FEEDER, {{L::LOCATION_FOREST, G::GAME_FINDER}}},
        {Scenes::ForestFind, L::LOCATION_FOREST, G::GAME_FINDER, {{L::LOCATION_CAFE, G::GAME_FINDER}}},
        {Scenes::CafeFind, L::LOCATION_CAFE, G::GAME_FINDER, {{L::LOCATION_BEACH, G::GAME_FINDER}}},
        {Scenes::BeachFind, L::LOCATION_BEACH, G::GAME_FINDER, {{L::LOCATION_FAIR, G::GAME_FEEDER}}},
        {Scenes::FairFeeding, L::LOCATION_FAIR, G::GAME_FEEDER, {{L::LOCATION_CIRCUS, G::GAME_FINDER}}},
        {Scenes::CircusFind, L::LOCATION_CIRCUS, G::GAME_FINDER, {{L::LOCATION_FOREST, G::GAME_SORTER}}},
        {Scenes::ForestSorter, L::LOCATION_FOREST, G::GAME_SORTER, std::nullopt},
    };
    int games = 0;
    // Runs over the scene numbers up to InitScene, not just over the table, so a scene without a
    // row must answer with no step at all.
    for (int v = 0; v <= static_cast<int>(Scenes::InitScene); ++v) {
        const auto scene = static_cast<Scenes>(v);
        const auto step = PopUpController::ChainStepOf(scene);
        const Case* expected = nullptr;
        for (const Case& c : chain)
            if (c.scene == scene) expected = &c;
        if (!expected) {
            EXPECT_FALSE(step) << v;
            continue;
        }
        ++games;
        ASSERT_TRUE(step) << v;
        EXPECT_EQ(step->finished, std::make_pair(expected->fl, expected->fg)) << v;
        EXPECT_EQ(step->opened, expected->next) << v;
    }
    // Guards the table itself: a row whose scene lay outside the loop's range would otherwise go
    // unchecked without notice.
    EXPECT_EQ(games, 18);
}

TEST_F(PopUpTest, ShowingRecordsTheChainHidesAndPlaysThenEndsTheCountdown) {
    int timeOver = 0;
    TimeController::Instance()->TimeIsOverEvent.Add([&] { ++timeOver; });
    TimeController::Instance()->ActivateTimer({0, 0, 0}, false);
    // Thirty seconds is far longer than this test runs, so the single time-over event counted
    // below must come from showing the pop-up and not from the clock running out.
    TimeController::Instance()->StartCount(30);
    h.Step();
    popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
    EXPECT_EQ(popUp->_levelImage->sprite, "Game/ScenesImages/CafeFeeding");
    // Activating only prepares the pop-up: the picture is chosen, but the menu is scaled to
    // nothing until it is shown.
    EXPECT_EQ(popUp->_popUpMenu->LocalScale().x, 0);
    popUp->ShowPopUpMenu(2, 0, 0);
    EXPECT_TRUE(PopUpController::IsShowing());
    EXPECT_EQ(PopUpController::timesShown(), 1);
    EXPECT_TRUE(Finished(L::LOCATION_CAFE, G::GAME_FEEDER));
    EXPECT_TRUE(Opened(L::LOCATION_BEACH, G::GAME_SORTER));
    auto& prefs = h.engine().Settings();
    // Game types are stored by number: the finished feeder as 0, the opened sorter as 2.
    EXPECT_EQ(prefs.GetString("LOCATION_CAFE_gametypes_finished", ""), "0");
    EXPECT_EQ(prefs.GetString("LOCATION_BEACH_gametypes_opened", ""), "2");
    EXPECT_EQ(prefs.GetString("lastFinishedLocation", ""), "CafeFeeding");
    h.Step(2);
    EXPECT_EQ(timeOver, 1) << "a countdown still running ends at its next step";
    // Half a second covers the 0.4 s zoom and ends well before the return to the level selection,
    // so the shine and the confetti are still on.
    h.StepSeconds(0.5f);
    EXPECT_TRUE(popUp->ShineTurns());
    EXPECT_TRUE(popUp->_confetti->ActiveSelf());
    EXPECT_NEAR(eng::Camera::Main()->orthographicSize, 5, 1e-3);
}

// The camera closes in on the pop-up: to size 5 and the height the game gives, over 0.4 s.
TEST_F(PopUpTest, ShowingZoomsTheCameraToTheGivenHeightOverFourTenthsOfASecond) {
    eng::Camera* camera = eng::Camera::Main();
    // The x value is off centre on purpose; a zoom that moved the camera to a fixed point instead
    // of only changing its height would lose it.
    camera->transform().SetPosition({1.5f, 0, -10});
    popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
    popUp->ShowPopUpMenu(1, 0, 2.5f);
    h.StepSeconds(0.2f);
    // Halfway through, the bounds are wide, so they hold for different easing curves and rule out
    // only a camera that has not moved or has already arrived.
    EXPECT_GT(camera->orthographicSize, 4.05f);
    EXPECT_LT(camera->orthographicSize, 4.95f) << "on its way, not there at once";
    EXPECT_GT(camera->transform().Position().y, 0.1f);
    EXPECT_LT(camera->transform().Position().y, 2.4f);
    // Together 0.45 s have passed now, just beyond the 0.4 s of the zoom.
    h.StepSeconds(0.25f);
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-3);
    const eng::Vector3 p = camera->transform().Position();
    EXPECT_NEAR(p.x, 1.5f, 1e-4) << "only the height changes";
    EXPECT_NEAR(p.y, 2.5f, 1e-3);
    EXPECT_NEAR(p.z, -10, 1e-4);
}

TEST_F(PopUpTest, ACookingSceneRecordsItsSortingGameAndShowsItsPicture) {
    // The pop-up found in SetUp was not activated and goes with its scene, so the pointer must be
    // renewed after this load.
    h.LoadScene("CafeCooking");
    h.Step();
    popUp = PopUpController::Instance();  // the first one ended with its scene: never activated
    popUp->ActivatePopUpMenu(nullptr, {}, {}, true);
    EXPECT_EQ(popUp->_levelImage->sprite, "Game/ScenesImages/CafeSorter");
    popUp->ShowPopUpMenu(1, 0, 0);
    EXPECT_TRUE(Finished(L::LOCATION_CAFE, G::GAME_SORTER));
    EXPECT_TRUE(Opened(L::LOCATION_BEACH, G::GAME_FEEDER));
}

TEST_F(PopUpTest, TheLastGameOpensNothingAndANonGameSceneRecordsNothing) {
    h.LoadScene("ForestSorter");
    h.Step();
    popUp = PopUpController::Instance();
    popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
    popUp->ShowPopUpMenu(3, 0, 0);
    EXPECT_TRUE(Finished(L::LOCATION_FOREST, G::GAME_SORTER));
    // Goes through all 15 pairs of location and game type, so an opening recorded in the wrong
    // place would show as well.
    for (L l :
         {L::LOCATION_CAFE, L::LOCATION_FOREST, L::LOCATION_FAIR, L::LOCATION_BEACH, L::LOCATION_CIRCUS})
        for (G g : {G::GAME_FEEDER, G::GAME_FINDER, G::GAME_SORTER})
            EXPECT_FALSE(Opened(l, g)) << static_cast<int>(l) << " " << static_cast<int>(g);
    popUp->DeactivatePopUpMenu();

    // The pointer is not renewed after this load: once activated, the pop-up outlives its scene.
    h.LoadScene("MainMenu");
    h.Step();
    // ForestSorter has already left its name here. Comparing before and after shows that a show in
    // the menu does not overwrite it.
    const std::string before = h.engine().Settings().GetString("lastFinishedLocation", "");
    popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
    popUp->ShowPopUpMenu(3, 0, 0);
    EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation", ""), before);
    EXPECT_TRUE(h.log().Contains("no game of the chain"));
    EXPECT_TRUE(TimeToSwitch(10)) << "the pop-up runs on as usual";
}

// When the switch is requested, by payment and stars (seconds after ShowPopUpMenu).
TEST_F(PopUpTest, TheReturnComesAfterTheStarsAndThePaymentOrThreeSecondsLater) {
    struct Case {
        bool pay;
        int stars;
        double at;
    };
    // The base is 0.6 s, three stars add 2.1 s, and a game without payment waits 3 s more: 0.6 +
    // 2.1 + 3 = 5.7. The reward is zero in these cases, so a paying game has no coins to wait for.
    for (const Case c : {Case{true, 0, 0.6}, Case{false, 0, 3.6}, Case{true, 3, 2.7}, Case{false, 3, 5.7}}) {
        SCOPED_TRACE(testing::Message() << "pay " << c.pay << " stars " << c.stars);
        popUp->ActivatePopUpMenu(nullptr, {}, {}, c.pay);
        popUp->ShowPopUpMenu(c.stars, 0, 0);
        const auto t = TimeToSwitch(8);
        ASSERT_TRUE(t);
        // The time is measured in whole frames, so a difference of up to two and a half frames is
        // accepted.
        EXPECT_NEAR(*t, c.at, 2.5 * h.delta());
        EXPECT_EQ(popUp->CurrentShowingStars(), c.stars);
        // The switch has only been requested at this point. The level selection must really be
        // active before the next case loads the cafe again, or the two loads would overlap.
        EXPECT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }));
        popUp->DeactivatePopUpMenu();
        h.LoadScene("CafeFeeding");
        h.Step();
    }
}

TEST_F(PopUpTest, APaidRewardWaitsOnTheTableForTheChildsTaps) {
    // At this age the coins stay on the table until they are tapped; the tests that need them to
    // arrive by themselves set AGE_TWO_PLUS.
    AgeController::SetAge(Age::AGE_FIVE_PLUS);
    MoneyController* wallet = MoneyController::Instance();
    wallet->ActivateMoneyController();
    const int before = CoinsController::GetCoins();
    popUp->ActivatePopUpMenu(nullptr, {}, {}, true);
    popUp->ShowPopUpMenu(3, 2, 0);
    // With three stars and nothing to collect the switch would come after 2.7 s, so four seconds
    // without one show that the coins hold it back.
    EXPECT_FALSE(TimeToSwitch(4)) << "the coins lie on the table";
    ASSERT_EQ(wallet->CoinsOnTable().size(), 2u);
    EXPECT_TRUE(popUp->AllStarsShowed());
    // A copy of the list, so that index 1 still means the second coin after the first has been
    // tapped.
    const auto coins = wallet->CoinsOnTable();
    ASSERT_TRUE(eng::testing::TapObject(h, coins[0].Get()));
    EXPECT_FALSE(TimeToSwitch(2)) << "one reward coin is still on the table";
    ASSERT_TRUE(eng::testing::TapObject(h, coins[1].Get()));
    EXPECT_TRUE(TimeToSwitch(3));
    EXPECT_EQ(CoinsController::GetCoins(), before + 2);
}

TEST_F(PopUpTest, PlayCoinsOnTheirWayDoNotCountAsTheReward) {
    AgeController::SetAge(Age::AGE_TWO_PLUS);
    MoneyController* wallet = MoneyController::Instance();
    wallet->ActivateMoneyController();
    const int before = CoinsController::GetCoins();
    popUp->ActivatePopUpMenu(nullptr, {}, {}, true);
    // The game pays at the very hand-over that ends it, and some coins of play arrive before the reward
    // begins: only the reward's own arrivals may end the pop-up.
    wallet->ReceiveMoney({0, 0, 0}, 4);
    // Four coins of play are already on their way when a reward of three begins.
    popUp->ShowPopUpMenu(0, 3, 0);
    int arrivals = 0;
    wallet->OnCoinsReceived.Add([&](int) { ++arrivals; });
    ASSERT_TRUE(h.StepUntil([] { return SceneLoader::IsLoadingLevel(); }, 600));
    // 4 + 3 = 7 arrivals before the switch. Had the play coins been counted towards the reward of
    // three, the switch would have been requested before all seven were in.
    EXPECT_EQ(arrivals, 7);
    EXPECT_EQ(CoinsController::GetCoins(), before + 7);
}

TEST_F(PopUpTest, ASecondShowIsIgnoredUntilTheNextGame) {
    AgeController::SetAge(Age::AGE_TWO_PLUS);
    MoneyController::Instance()->ActivateMoneyController();
    const int before = CoinsController::GetCoins();
    popUp->ActivatePopUpMenu(nullptr, {}, {}, true);
    popUp->ShowPopUpMenu(2, 3, 0);
    h.Step();
    // Same arguments as the first call, so a repeat that was carried out would show as six coins
    // instead of three and as two showings.
    popUp->ShowPopUpMenu(2, 3, 0);
    ASSERT_TRUE(TimeToSwitch(8));
    EXPECT_EQ(CoinsController::GetCoins(), before + 3);
    EXPECT_EQ(PopUpController::timesShown(), 1);
    EXPECT_EQ(popUp->CurrentShowingStars(), 2);
}

TEST_F(PopUpTest, EachHandlerRunsOncePerEventAfterManyGames) {
    int starEvents = 0;
    // With the double setup this makes seven activations by the end of the test. A handler added
    // at each one and not removed would leave a count of 7 instead of 1.
    for (int game = 0; game < 3; ++game) {
        popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
        popUp->ActivatePopUpMenu(nullptr, {}, {}, false);  // a scene that sets up twice
        popUp->ShowPopUpMenu(1, 0, 0);
        popUp->DeactivatePopUpMenu();
    }
    popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
    EXPECT_EQ(popUp->OnStarsShownEvent.Count(), 1u);
    EXPECT_EQ(popUp->OnEndSceneEvent.Count(), 1u);
    EXPECT_EQ(MoneyController::Instance()->OnCoinsReceived.Count(), 1u);
    // Added after the last activation and after the counts were read, so it changes neither.
    popUp->OnStarsShownEvent.Add([&] { ++starEvents; });
    popUp->ShowPopUpMenu(1, 0, 0);
    // Long enough for the one star, and short of the return, which waits three more seconds in a
    // game without payment.
    h.StepSeconds(2.5f);
    EXPECT_EQ(starEvents, 2) << "the routine's start and the one star";
}

TEST_F(PopUpTest, AThrowingStarHandlerIsLoggedAndTheStarsStillShow) {
    h.ExpectError("OnStarsShownEvent() error callback.");
    popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
    // The event is raised once at the start and again for a star, so an exception that escaped
    // would stop the routine before the first star appeared.
    popUp->OnStarsShownEvent.Add([] { throw std::runtime_error("broken"); });
    popUp->ShowPopUpMenu(3, 0, 0);
    // Three stars are through after about 2.7 s.
    h.StepSeconds(3);
    EXPECT_TRUE(h.log().Contains("OnStarsShownEvent() error callback."));
    EXPECT_EQ(popUp->CurrentShowingStars(), 3);
    for (const auto& star : popUp->Stars) {
        EXPECT_TRUE(star->Enabled());
        EXPECT_NEAR(star->color.a, 1, 1e-4);
    }
}

TEST_F(PopUpTest, DeactivatingResetsTheStarsAndStopsTheShine) {
    popUp->ActivatePopUpMenu(nullptr, {}, {}, false);
    popUp->ShowPopUpMenu(3, 0, 0);
    // Stops in the middle of the star routine, so the reset has to deal with stars in different
    // states: shown, growing or still hidden.
    h.StepSeconds(1.5f);
    popUp->DeactivatePopUpMenu();
    EXPECT_FALSE(popUp->gameObject().ActiveSelf());
    EXPECT_FALSE(popUp->ShineTurns());
    EXPECT_FALSE(popUp->_confetti->ActiveSelf());
    for (const auto& star : popUp->Stars) {
        EXPECT_EQ(star->color.a, 0);
        // Scale and transparency go back to their starting values, or the next game would begin
        // with stars left over from this one.
        EXPECT_EQ(star->gameObject().transform().LocalScale(), (eng::Vector3{1, 1, 1}));
    }
    h.StepSeconds(4);
    EXPECT_FALSE(SceneLoader::IsLoadingLevel()) << "a deactivated pop-up switches nothing";
}

}  // namespace
