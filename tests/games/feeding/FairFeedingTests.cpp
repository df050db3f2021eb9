// The fair feeding game played on its shipped scene: visitors coming one at a time with their wish,
// the candies and the lollipop flying onto the tray, the hand-over by tap (two-plus) or drag
// (five-plus), judging and coins, patience and giving up, the passers-by with the cupid, the end
// and its stars, and the faults mended on the way (a give-up mid-flight leaving the stall behind, an
// empty pool of visitors).
#include <SDL.h>
#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "audio/player/AudioPlayer.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/testing/Touch.h"
#include "engine/window/DesktopWindow.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/fair/FairFeedingClient.h"
#include "games/feeding/fair/FairFeedingController.h"
#include "games/feeding/fair/FairFeedingSpawner.h"
#include "games/feeding/fair/RandomClientsSpawner.h"
#include "support/AudioCalls.h"
#include "support/ScreenPixels.h"

namespace {

using FairFeeding::ItemName;
using State = FairFeedingState;
constexpr int kSecond = 60;  // frames

class FairFeedingTest : public GameCoreTest {
protected:
    FairFeedingTest() { Quillo::SetupFeeding(h.engine()); }

    void Open(int age = 0) {
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, age);
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start("FairFeeding");
        h.Step();
        eng::GameObject* object = h.Find("SceneController");
        ASSERT_NE(object, nullptr);
        controller = object->GetComponent<FairFeedingController>();
        ASSERT_NE(controller, nullptr);
    }
    // The visitor at the table, once the shelves open for it.
    FairFeedingClient* WaitingVisitor(int seconds = 30) {
        h.StepUntil([&] { return controller->currStateCafe == State::STATE_CHOISE_ORDER && controller->ActiveClient(); },
                    seconds * kSecond);
        FairFeedingClient* v = controller->ActiveClient();
        return v && v->IsWaiting() && controller->currStateCafe == State::STATE_CHOISE_ORDER ? v : nullptr;
    }
    eng::GameObject* Jar(std::string_view colour) {
        return controller->candyShelf()->FindChild(std::string(colour) + "_jar_candies");
    }
    eng::GameObject* Lollipop(std::string_view kind) {
        return controller->lollipopShelf()->FindChild("item_lollipop_" + std::string(kind));
    }
    static bool Touchable(const eng::GameObject* item) { return item->GetComponent<eng::Collider2D>()->Enabled(); }
    static std::string_view Colour(FairFeedingClient* v, bool right) {
        const FairFeedingCandies c = v->orderedCandies();
        return ItemName(right ? c : c == FairFeedingCandies::CANDIES_RED ? FairFeedingCandies::CANDIES_BLUE
                                                                           : FairFeedingCandies::CANDIES_RED);
    }
    static std::string_view Kind(FairFeedingClient* v, bool right) {
        const FairFeedingLollipop k = v->orderedLollipop();
        return ItemName(right ? k : k == FairFeedingLollipop::LOLLIPOP_ROUND ? FairFeedingLollipop::LOLLIPOP_CONVEX
                                                                               : FairFeedingLollipop::LOLLIPOP_ROUND);
    }
    // Candies first, then the lollipop once its shelf opens; returns when the tray may be handed over.
    void Fill(FairFeedingClient* v, bool candiesRight, bool lollipopRight) {
        ASSERT_TRUE(eng::testing::TapObject(h, Jar(Colour(v, candiesRight))));
        eng::GameObject* lollipop = Lollipop(Kind(v, lollipopRight));
        ASSERT_TRUE(h.StepUntil([&] { return Touchable(lollipop); }, 4 * kSecond));
        ASSERT_TRUE(eng::testing::TapObject(h, lollipop));
        ASSERT_TRUE(h.StepUntil([&] { return controller->currStateCafe == State::STATE_MOVE_TRAY_TO_CLIENT; },
                                2 * kSecond));
    }
    eng::Vector2 CheckingPointOnScreen() {
        eng::Vector2 to;
        EXPECT_TRUE(eng::testing::WorldToScreen({0.6f, -0.8f, 0}, to));
        return to;
    }
    void HandOver(bool drag) {
        if (drag)
            ASSERT_TRUE(eng::testing::DragObject(h, controller->tray(), CheckingPointOnScreen()));
        else
            ASSERT_TRUE(eng::testing::TapObject(h, controller->tray()));
    }
    // One visit: the wished (or a wrong) candies and lollipop, handed over; the visitor served.
    FairFeedingClient* Serve(bool candiesRight, bool lollipopRight, bool drag = false) {
        FairFeedingClient* v = WaitingVisitor();
        EXPECT_NE(v, nullptr);
        if (!v) return nullptr;
        Fill(v, candiesRight, lollipopRight);
        HandOver(drag);
        EXPECT_TRUE(h.StepUntil([&] { return v->decreseOff; }, 2 * kSecond)) << "the tray was not accepted";
        return v;
    }
    int Plays(std::string_view clip) { return static_cast<int>(testsupport::PlayTimes(clip).size()); }
    bool PopUpShown(int seconds) {
        return h.StepUntil([] { return PopUpController::IsShowing(); }, seconds * kSecond);
    }
    eng::Vector3 TrayPos() { return controller->tray()->transform().Position(); }

    FairFeedingController* controller = nullptr;
};

TEST_F(FairFeedingTest, TheStallOpensWithTheNarratorAndAVisitorWalksToTheTable) {
    Open();
    EXPECT_TRUE(AudioPlayer::Instance()->IsSpeechPlaying("cv_qv-29"));
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), FairFeedingController::kGameSeconds, 0.1f);
    EXPECT_TRUE(h.log().Contains("serviced_client"));
    // The first passer-by sets out from the first way point at once.
    RandomClientsSpawner* passersBy = h.Find("FairFeeding/Rand_ckients_on_background")->GetComponent<RandomClientsSpawner>();
    ASSERT_NE(passersBy->current(), nullptr);
    EXPECT_TRUE(passersBy->current()->ActiveSelf());
    // The shelves wait for the visitor, who takes 3.5 s to reach the table.
    FairFeedingClient* v = controller->ActiveClient();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(controller->hasNextClient);
    EXPECT_FALSE(Touchable(Jar("red")));
    h.StepSeconds(3.3f);
    EXPECT_EQ(controller->currStateCafe, State::NONE);
    ASSERT_EQ(WaitingVisitor(1), v);
    EXPECT_NEAR(v->gameObject().transform().Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(v->gameObject().transform().LocalScale().y, 3, 0.1f);
    for (std::string_view c : {"red", "blue", "green", "yellow"}) EXPECT_TRUE(Touchable(Jar(c))) << c;
    EXPECT_TRUE(Touchable(Lollipop("yellowhad")));
    // The cloud shows exactly the wish, and the wished jar pulses.
    ASSERT_NE(v->candy.Get(), nullptr);
    EXPECT_EQ(v->candy->Name(), "cloud_cup_of_" + std::string(ItemName(v->orderedCandies())));
    EXPECT_EQ(v->lollipop->Name(), "cloud_lollipop_" + std::string(ItemName(v->orderedLollipop())));
    EXPECT_TRUE(v->candy->ActiveInHierarchy());
    EXPECT_TRUE(controller->helperTween().IsPlaying());
    const float jarScale = Jar(ItemName(v->orderedCandies()))->transform().LocalScale().x;
    h.StepSeconds(0.25f);
    EXPECT_GT(Jar(ItemName(v->orderedCandies()))->transform().LocalScale().x, jarScale + 0.01f);
}

TEST_F(FairFeedingTest, CandiesFirstThePourTheTrayAndTheLollipopShelfInTheirTime) {
    Open();
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    const std::string colour(ItemName(v->orderedCandies()));
    eng::GameObject* image = controller->tray()->FindChild("Candies_holder/Image_cup_" + colour);
    eng::GameObject* cup = controller->cups()->FindChild("cup_" + colour + "_0");
    const eng::Vector3 cupHome = cup->transform().Position();
    ASSERT_TRUE(eng::testing::TapObject(h, Jar(colour)));
    EXPECT_EQ(Plays("Nasipayt kofetu"), 1);
    // At once: the wished lollipop pulses, but its shelf opens only once the cup is back.
    EXPECT_EQ(controller->currStateCafe, State::STATE_CHOISE_ORDER);
    EXPECT_TRUE(controller->helperTween().IsPlaying());
    EXPECT_FALSE(Touchable(Lollipop(ItemName(v->orderedLollipop()))));
    h.StepSeconds(1.35f);
    EXPECT_FALSE(image->ActiveSelf());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(image->ActiveSelf());
    EXPECT_THAT(controller->_orders, testing::ElementsAre(colour));
    EXPECT_FALSE(cup->ActiveSelf());
    h.StepSeconds(0.8f);
    EXPECT_FALSE(Touchable(Lollipop("round")));
    h.StepSeconds(0.2f);
    EXPECT_TRUE(Touchable(Lollipop("round")));
    EXPECT_FALSE(Touchable(Jar(colour)));
    EXPECT_TRUE(cup->ActiveSelf());
    EXPECT_NEAR(cup->transform().Position().y, cupHome.y, 1e-3f);
    EXPECT_NEAR(cup->transform().LocalScale().x, 0.3f, 1e-4f);
    // The lollipop: onto the tray, then home, its picture on the tray; the tray is complete.
    eng::GameObject* lollipop = Lollipop(ItemName(v->orderedLollipop()));
    const eng::Vector3 home = lollipop->transform().Position();
    ASSERT_TRUE(eng::testing::TapObject(h, lollipop));
    EXPECT_EQ(controller->currStateCafe, State::NONE);
    h.StepSeconds(0.85f);
    EXPECT_NEAR(lollipop->transform().Position().x, home.x, 1e-3f);
    EXPECT_EQ(controller->currStateCafe, State::STATE_MOVE_TRAY_TO_CLIENT);
    EXPECT_THAT(controller->_orders, testing::ElementsAre(colour, std::string(ItemName(v->orderedLollipop()))));
    EXPECT_TRUE(controller->tray()->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_TRUE(AudioPlayer::Instance()->IsSpeechPlaying("qv-122"));
    // The tap hint comes 4 s later.
    h.StepSeconds(3.8f);
    EXPECT_EQ(controller->Finger(), nullptr);
    h.StepSeconds(0.3f);
    ASSERT_NE(controller->Finger(), nullptr);
    EXPECT_TRUE(controller->Finger()->IsPlaying());
}

TEST_F(FairFeedingTest, TouchesWhileASweetFliesDoNothing) {
    Open();
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(eng::testing::TapObject(h, Lollipop(Kind(v, true))));
    ASSERT_EQ(controller->currStateCafe, State::STATE_CHOISE_ORDER);
    // The candy shelf is shut until the lollipop lies on the tray: a tap on a jar is not taken.
    ASSERT_TRUE(eng::testing::TapObject(h, Jar(Colour(v, true))));
    EXPECT_EQ(Plays("Nasipayt kofetu"), 0);
    h.StepSeconds(1);
    EXPECT_TRUE(Touchable(Jar("red")));
    EXPECT_FALSE(Touchable(Lollipop("round")));
}

// Each visitor is judged on its own tray: two, one or no wished item, and what it pays and says.
TEST_F(FairFeedingTest, AVisitorPaysOneCoinPerWishedItem) {
    Open(1);
    struct Case {
        bool candies, lollipop;
        int quality;
    };
    for (const Case k : {Case{true, true, 2}, Case{true, false, 1}, Case{false, false, 0}}) {
        const int sorry = Plays("qv-26");
        FairFeedingClient* v = Serve(k.candies, k.lollipop, true);
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(controller->serveQuality.top(), static_cast<float>(k.quality));
        EXPECT_EQ(Plays("qv-26") - sorry, k.quality == 0 ? 1 : 0);
        h.StepSeconds(0.5f);
        EXPECT_EQ(static_cast<int>(MoneyController::Instance()->CoinsOnTable().size()), k.quality);
        EXPECT_TRUE(controller->_orders.empty());
        EXPECT_FALSE(controller->tray()->FindChild("Candies_holder/Image_cup_red")->ActiveSelf());
        // The table is cleared 3.5 s after the payment.
        ASSERT_TRUE(h.StepUntil([] { return MoneyController::Instance()->CoinsOnTable().empty(); }, 5 * kSecond));
    }
}

TEST_F(FairFeedingTest, AFivePlusDropAwaySlidesBackAndCanBeDraggedAgain) {
    Open(1);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    Fill(v, true, true);
    const eng::Vector3 start = TrayPos();
    eng::Vector2 away;
    ASSERT_TRUE(eng::testing::WorldToScreen({-2.5f, 0.5f, 0}, away));
    ASSERT_TRUE(eng::testing::DragObject(h, controller->tray(), away));
    EXPECT_EQ(controller->currStateCafe, State::NONE);
    h.StepSeconds(0.55f);
    EXPECT_NEAR(TrayPos().x, start.x, 1e-3f);
    EXPECT_NEAR(TrayPos().y, start.y, 1e-3f);
    EXPECT_EQ(controller->currStateCafe, State::STATE_MOVE_TRAY_TO_CLIENT);
    HandOver(true);
    EXPECT_TRUE(v->decreseOff);
    EXPECT_EQ(controller->currStateCafe, State::NONE);
    // The tray shrinks away, comes back empty where it was taken, and the next visitor sets out.
    h.StepSeconds(0.6f);
    EXPECT_NEAR(TrayPos().x, start.x, 1e-3f);
    EXPECT_NEAR(controller->tray()->transform().LocalScale().x, 0.8f, 1e-3f);
    // The next one sets out once this one's joy is over.
    h.StepSeconds(0.5f);
    EXPECT_NE(controller->ActiveClient(), v);
}

TEST_F(FairFeedingTest, ATwoPlusTapElsewhereDoesNothingATapOnTheTraySlidesItOver) {
    Open(0);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    Fill(v, true, true);
    eng::Vector2 elsewhere;
    ASSERT_TRUE(eng::testing::WorldToScreen({-1, 2, 0}, elsewhere));
    eng::testing::Tap(h, elsewhere);
    ASSERT_TRUE(eng::testing::TapObject(h, Jar("red")));
    h.StepSeconds(0.7f);
    EXPECT_FALSE(v->decreseOff);
    EXPECT_EQ(controller->currStateCafe, State::STATE_MOVE_TRAY_TO_CLIENT);
    HandOver(false);
    EXPECT_FALSE(controller->tray()->GetComponent<eng::Collider2D>()->Enabled());
    h.StepSeconds(0.65f);
    EXPECT_TRUE(v->decreseOff);
    // Two-plus coins fly straight into the wallet.
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
}

// A jar whose cup is missing from the scene: an error, and the shelves open again for another try
// instead of a stall that waits for a pour that never comes.
TEST_F(FairFeedingTest, AJarWithoutItsCupIsLoggedAndTheShelvesReopen) {
    Open();
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    const std::string colour(ItemName(v->orderedCandies()));
    controller->cups()->FindChild("cup_" + colour + "_0")->SetName("cup_gone_0");
    h.ExpectError("no candy cup for the jar " + colour + "_jar_candies");
    ASSERT_TRUE(eng::testing::TapObject(h, Jar(colour)));
    EXPECT_EQ(controller->currStateCafe, State::STATE_CHOISE_ORDER);
    EXPECT_TRUE(Touchable(Jar(colour)));
    EXPECT_TRUE(Touchable(Lollipop("round")));
    EXPECT_TRUE(controller->_orders.empty());
}

// A visitor out of patience takes no tray: a tapped tray waits at the visitor until the visitor gives
// up, then the stall resets; a dragged tray slides back.
TEST_F(FairFeedingTest, ATrayOfferedAtTheLastMomentIsRefused) {
    Open(0);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    Fill(v, true, true);
    v->_patienceAmount = FairFeedingController::kMinPatienceToServe;
    v->_patienceDecValue = 0.0001f;
    HandOver(false);
    h.StepSeconds(0.7f);
    EXPECT_FALSE(v->decreseOff);
    EXPECT_NEAR(TrayPos().x, 0.6f, 1e-3f);
    EXPECT_NEAR(TrayPos().y, -0.8f, 1e-3f);
    EXPECT_FALSE(controller->tray()->GetComponent<eng::Collider2D>()->Enabled());
    ASSERT_TRUE(h.StepUntil([&] { return !controller->hasNextClient; }, 10 * kSecond));
    h.StepSeconds(0.55f);
    EXPECT_NEAR(TrayPos().y, -2.53f, 1e-3f);
    EXPECT_TRUE(controller->_orders.empty());
}

// The visitor gives up while a tapped tray slides to it: the tray ends at the stall's reset place.
TEST_F(FairFeedingTest, AGiveUpWhileTheTappedTraySlidesPutsTheTrayBack) {
    Open(0);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    Fill(v, true, true);
    HandOver(false);
    v->_patienceAmount = 0;
    h.StepSeconds(0.8f);
    EXPECT_FALSE(v->decreseOff);
    EXPECT_NEAR(TrayPos().x, 0.6f, 1e-3f);
    EXPECT_NEAR(TrayPos().y, -2.53f, 1e-3f);
}

TEST_F(FairFeedingTest, ADraggedTrayAtTheLastMomentSlidesBack) {
    Open(1);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    Fill(v, true, true);
    const eng::Vector3 start = TrayPos();
    v->_patienceAmount = 0.02f;
    v->_patienceDecValue = 0;
    HandOver(true);
    EXPECT_FALSE(v->decreseOff);
    h.StepSeconds(0.55f);
    EXPECT_NEAR(TrayPos().y, start.y, 1e-3f);
}

// A visitor who gives up while the candies pour and the hint waits: the stall is as before the visit
// for the next one; nobody pays.
TEST_F(FairFeedingTest, AGiveUpMidPourPutsTheStallBack) {
    Open(1);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    const std::string colour(ItemName(v->orderedCandies()));
    eng::GameObject* cup = controller->cups()->FindChild("cup_" + colour + "_0");
    const eng::Vector3 cupHome = cup->transform().LocalPosition();
    const eng::Vector3 lidHome = cup->Child(1)->transform().LocalPosition();
    ASSERT_TRUE(eng::testing::TapObject(h, Jar(colour)));
    h.StepSeconds(1.2f);  // the lid up, the cup shrinking
    ASSERT_LT(cup->transform().LocalScale().x, 0.3f);
    v->_patienceAmount = 0;
    h.Step(2);
    EXPECT_FALSE(controller->hasNextClient);
    EXPECT_TRUE(AudioPlayer::Instance()->IsSpeechPlaying("qv-27"));
    EXPECT_FALSE(controller->helperTween().IsPlaying());
    EXPECT_EQ(controller->currStateCafe, State::NONE);
    h.StepSeconds(2);
    EXPECT_TRUE(cup->ActiveSelf());
    EXPECT_NEAR(cup->transform().LocalScale().x, 0.3f, 1e-4f);
    EXPECT_NEAR(cup->transform().LocalPosition().y, cupHome.y, 1e-4f);
    EXPECT_NEAR(cup->Child(1)->transform().LocalPosition().y, lidHome.y, 1e-4f);
    EXPECT_FALSE(controller->tray()->FindChild("Candies_holder/Image_cup_" + colour)->ActiveSelf());
    EXPECT_TRUE(controller->_orders.empty());
    EXPECT_TRUE(controller->serveQuality.empty());
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    EXPECT_EQ(v->walkAways(), 1);
    // The next visitor gets a fresh stall.
    FairFeedingClient* next = WaitingVisitor();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, v);
    EXPECT_TRUE(Touchable(Jar(colour)));
}

TEST_F(FairFeedingTest, AGiveUpStopsAPendingOrPlayingHint) {
    Open(1);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    Fill(v, true, true);
    h.StepSeconds(4.2f);
    ASSERT_NE(controller->Finger(), nullptr);
    ASSERT_TRUE(controller->Finger()->IsPlaying());
    v->_patienceAmount = 0;
    h.Step(2);
    EXPECT_FALSE(controller->Finger()->IsPlaying());
    EXPECT_FALSE(controller->delayFingerTween().IsActive());
}

// Patience lasts 1 / (rate x 50) seconds of game time and stands still while the time scale is 0.
TEST_F(FairFeedingTest, PatienceRunsOutInGameTime) {
    Open();
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    v->_patienceDecValue = 0.001f;
    v->_patienceAmount = 1;
    eng::Time().SetTimeScale(0);
    h.StepSeconds(5);
    EXPECT_FLOAT_EQ(v->_patienceAmount, 1);
    eng::Time().SetTimeScale(1);
    h.StepSeconds(19.9f);
    EXPECT_GT(v->_patienceAmount, 0);
    EXPECT_NEAR(v->progressLine()->gameObject().transform().LocalScale().x, v->_patienceAmount, 0.01f);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(v->IsWaiting());
    EXPECT_FALSE(controller->hasNextClient);
    // The wished jar's pulse stops with its scale at rest.
    EXPECT_FALSE(controller->helperTween().IsPlaying());
    EXPECT_NEAR(Jar(ItemName(v->orderedCandies()))->transform().LocalScale().x, 0.71f, 1e-4f);
}

// A served visitor leaves once, and exactly one visitor comes after it; after the time nobody comes.
TEST_F(FairFeedingTest, OneWalkAwayAndOneSuccessorPerVisitUntilTheTimeIsOver) {
    Open(0);
    FairFeedingClient* first = Serve(true, true);
    ASSERT_NE(first, nullptr);
    FairFeedingSpawner* spawner = controller->spawner();
    const int waiting = spawner->waiting();
    h.StepSeconds(6);
    EXPECT_EQ(first->walkAways(), 1);
    EXPECT_EQ(spawner->waiting(), waiting - 1);
    EXPECT_FALSE(first->gameObject().ActiveSelf());
    EXPECT_EQ(first->gameObject().Parent(), controller->inactiveClients());
    FairFeedingClient* second = WaitingVisitor();
    ASSERT_NE(second, nullptr);
    TimeController::Instance()->LeftTime(0);
    h.Step(2);
    ASSERT_TRUE(controller->timeIsOver);
    Fill(second, true, true);
    HandOver(false);
    ASSERT_TRUE(h.StepUntil([&] { return second->walkAways() == 1; }, 3 * kSecond));
    EXPECT_FALSE(controller->hasNextClient);
    EXPECT_EQ(spawner->waiting(), waiting - 1);
    ASSERT_TRUE(PopUpShown(2));
    EXPECT_EQ(PopUpController::timesShown(), 1);
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), 1);
}

// Time over with a five-plus visitor at the table: the end waits for the hand-over and for the coins,
// collected 3.5 s after the last coin event.
TEST_F(FairFeedingTest, TheEndWaitsForTheVisitorAndTheCoinsOnTheTable) {
    Open(1);
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    TimeController::Instance()->LeftTime(0);
    h.StepSeconds(3);
    EXPECT_FALSE(PopUpController::IsShowing());
    Fill(v, true, true);
    HandOver(true);
    ASSERT_TRUE(h.StepUntil([] { return !MoneyController::Instance()->CoinsOnTable().empty(); }, kSecond));
    h.StepSeconds(3.2f);
    EXPECT_FALSE(PopUpController::IsShowing());
    ASSERT_TRUE(PopUpShown(2));
    EXPECT_EQ(controller->starsShown(), 1);
}

TEST_F(FairFeedingTest, StarsWeighTheMeanQualityByTheShareOfFiveVisitors) {
    Open();
    struct Case {
        std::vector<float> qualities;
        int stars;
    };
    for (const Case& k : {Case{{}, 1}, Case{{1, 1}, 1}, Case{{1, 2, 1}, 2}, Case{{2, 2, 2, 2, 0}, 3},
                          Case{{1, 1, 1, 1, 0}, 2}, Case{{1, 1, 1, 1, 1}, 3}, Case{{0, 0, 0, 0, 0}, 1}}) {
        for (float q : k.qualities) controller->serveQuality.push(q);
        EXPECT_EQ(controller->CalculateStars(), k.stars) << k.qualities.size();
        EXPECT_TRUE(controller->serveQuality.empty());
    }
}

// Every visitor is used once; with the pool empty nobody is pending and the game still ends.
TEST_F(FairFeedingTest, AnEmptyPoolOfVisitorsStillLetsTheGameEnd) {
    Open();
    FairFeedingSpawner* spawner = controller->spawner();
    FairFeedingClient* v = WaitingVisitor();
    ASSERT_NE(v, nullptr);
    while (spawner->waiting() > 0) spawner->GetObjectFromPool();
    v->_patienceAmount = 0;
    ASSERT_TRUE(h.StepUntil([&] { return v->walkAways() == 1; }, 3 * kSecond));
    EXPECT_FALSE(controller->hasNextClient);
    EXPECT_TRUE(h.log().Contains("no visitor is left to come"));
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(PopUpShown(2));
}

// One passer-by at a time walks across; the cupid comes with one in each run of three, 1.75 s of game
// time after that passer-by shows, never with two in a row.
TEST_F(FairFeedingTest, PassersByWalkAcrossAndTheCupidComesWithOneInThree) {
    Open();
    RandomClientsSpawner* passersBy = h.Find("FairFeeding/Rand_ckients_on_background")->GetComponent<RandomClientsSpawner>();
    ASSERT_EQ(passersBy->wayPoints().size(), 3u);
    std::vector<bool> cupid;
    for (int walk = 0; walk < 6; ++walk) {
        eng::GameObject* walker = passersBy->current();
        ASSERT_NE(walker, nullptr);
        EXPECT_NE(walker->Name(), "walker_4") << "the last listed passer-by stays home";
        const int before = Plays("angels_appear");
        h.StepSeconds(1.7f);
        EXPECT_EQ(Plays("angels_appear"), before);
        h.StepSeconds(0.1f);
        cupid.push_back(Plays("angels_appear") > before);
        const int walks = passersBy->walks();
        h.StepSeconds(5.1f);
        EXPECT_EQ(passersBy->walks(), walks) << "a walk takes 7 s";
        ASSERT_TRUE(h.StepUntil([&] { return passersBy->walks() == walks + 1; }, kSecond));
        EXPECT_TRUE(passersBy->current()->ActiveSelf());
    }
    EXPECT_EQ(std::count(cupid.begin(), cupid.end(), true), 2);
    for (std::size_t i = 1; i < cupid.size(); ++i) EXPECT_FALSE(cupid[i] && cupid[i - 1]) << i;
}

TEST_F(FairFeedingTest, AnIdleChildStillReachesThePopUp) {
    Open();
    ASSERT_TRUE(PopUpShown(150));
    EXPECT_EQ(controller->starsShown(), 1);
    EXPECT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 10 * kSecond));
}

// What a child sees at the busiest moment: a visitor walking off with its reaction, the coins on the
// table, the next visitor walking in, a passer-by behind and the cupid flying in. Drawn through the
// window's software renderer without a display; the frame shows the stall, not an empty screen.
class FairFeedingDrawnTest : public FairFeedingTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FairFeedingDrawnTest, TheBusiestMomentIsDrawn) {
    const auto [width, height] = GetParam();
    eng::DesktopWindow window;
    ASSERT_TRUE(window.Open(h.engine(), {.width = width, .height = height, .offscreen = true})) << h.log().Dump();
    Open(1);
    RandomClientsSpawner* passersBy = h.Find("FairFeeding/Rand_ckients_on_background")->GetComponent<RandomClientsSpawner>();
    Serve(true, true, true);
    passersBy->CallCupid(&h.Find("FairFeeding/heart_balloon")->transform());
    h.StepSeconds(0.8f);
    for (int i = 0; i < 3; ++i) {
        window.PumpEvents();
        h.Step();
    }
    window.Present();
    const Surface image = SavedFrame(window, "quillo-fair-feeding-" + std::to_string(width) + "x" + std::to_string(height));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, width);
    EXPECT_EQ(image->h, height);
    EXPECT_GT(DistinctColours(image.get(), 3), 40u) << "the frame is nearly blank";
    // The counter's wood at the bottom, in the middle between the cups and the lollipops.
    const SDL_Color wood = PixelAt(image.get(), width / 2, height - height / 20);
    EXPECT_GT(wood.r, wood.b);
}

INSTANTIATE_TEST_SUITE_P(Screens, FairFeedingDrawnTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{400, 180}));

}  // namespace
