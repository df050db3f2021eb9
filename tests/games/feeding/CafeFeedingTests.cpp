// The cafe feeding game played on its shipped scene: the call-out, the close-up with the machines,
// the products flying to the salver, the item check at the table with its coins, the give-up, the end
// and its stars, and the faults mended on the way (stars counted late, a visit completing twice, a
// client called out off screen).
#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "audio/player/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Touch.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/TutorialController.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/cafe/AnimalFeedingBehavior.h"
#include "games/feeding/cafe/ClientsFeedingController.h"
#include "games/feeding/cafe/FeedingClientsSpawner.h"
#include "game_core/common/CafeSettings.h"
#include "engine/ui/RectTransform.h"
#include <cmath>

namespace {

using Pastelle::Controllers::AnimalCafeFeedingState;
using Pastelle::Controllers::ClientsFeedingController;
using Pastelle::Objects::AnimalFeedingBehavior;
using Pastelle::Spawners::FeedingClientsSpawner;
using State = AnimalCafeFeedingState;

// StepUntil takes its limit in frames, so 10 * kSecond allows 600 steps. StepSeconds takes seconds
// and needs no factor.
constexpr int kSecond = 60;  // frames

// Open() must come first in a test that uses the helpers below: WaitState reads controller and
// Client reads spawner, and both are null until the scene has started.
class CafeFeedingTest : public GameCoreTest {
protected:
    // Runs before the test body, so the feeding setup is in place when Open starts the scene.
    CafeFeedingTest() { Quillo::SetupFeeding(h.engine()); }

    // The age goes into the settings before Start, so it is already there when the scene comes up.
    // The ASSERT macros need a void function, and a failure here leaves only this helper, not the
    // test that called it.
    void Open(int age = 0) {
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, age);
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start("CafeFeeding");
        h.Step();
        controller = ClientsFeedingController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        spawner = controller->spawner();
        ASSERT_NE(spawner, nullptr);
    }
    // Read afresh on each call, because the spawner moves on to another client after a visit. A
    // test that follows one client through its leaving keeps the pointer it got earlier.
    AnimalFeedingBehavior* Client() const { return spawner->activeClient.Get(); }
    // True once the controller is in the state, false when the limit runs out, so callers must
    // check the result.
    bool WaitState(State s, int seconds = 15) {
        return h.StepUntil([&] { return controller->currStateCafe == s; }, seconds * kSecond);
    }
    // Under "cafe_feeding", hidden objects included.
    eng::GameObject* Obj(const std::string& path) {
        // A missing path is recorded as a failure with its name, and the null still goes back to
        // the caller.
        eng::GameObject* found = h.Find("cafe_feeding")->FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // The menu is picked by the word in the name: "dessert_3" is looked up under
    // dessert_machine/dessert_menu_list, and anything without "dessert", such as "coffee_4", under
    // coffee_machine/coffee_menu_list.
    eng::GameObject* Icon(const std::string& name) {
        const bool dessert = name.find("dessert") != std::string::npos;
        return Obj(std::string("machines/") +
                   (dessert ? "dessert_machine/dessert_menu_list/" : "coffee_machine/coffee_menu_list/") +
                   name);
    }
    // Another product of the same kind than the ordered one.
    static std::string Other(const std::string& name) {
        const bool dessert = name.find("dessert") != std::string::npos;
        const int first = dessert ? 0 : 4;
        // Only the last character is read, so the names must end in a single digit.
        const int n = name.back() - '0';
        // Steps to the next of four and wraps within the same kind, desserts being 0 to 3 and
        // coffees 4 to 7. For "coffee_7", (7 - 4 + 1) % 4 is 0, which gives "coffee_4";
        // "dessert_1" gives "dessert_2". The result therefore always differs from the order.
        return (dessert ? "dessert_" : "coffee_") + std::to_string(first + (n - first + 1) % 4);
    }
    // The tap has to follow the wait at once: a client left alone in this state goes to the bar by
    // itself after five seconds.
    void CallClient() {
        ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
        ASSERT_TRUE(eng::testing::TapObject(h, &Client()->gameObject()));
    }
    // Waits for the choice state itself, so it can be called for the second product while the
    // first is still being handled.
    void Choose(const std::string& name) {
        ASSERT_TRUE(WaitState(State::STATE_CHOICE_PRODUCT, 20));
        ASSERT_TRUE(eng::testing::TapObject(h, Icon(name))) << name;
    }
    // One visit from the call-out: the dessert and the coffee as ordered or not.
    void Serve(bool dessertRight, bool coffeeRight) {
        // The call-out comes first, since the order is read from the client now at the bar. The
        // function returns as soon as the coffee is tapped; the check, the eating and the payment
        // are still to come, and each test waits for the part it is about.
        CallClient();
        ASSERT_TRUE(WaitState(State::STATE_CHOICE_PRODUCT, 20));
        AnimalFeedingBehavior* client = Client();
        const std::string dessert = client->activeDessert()->Name(), coffee = client->activeCoffee()->Name();
        Choose(dessertRight ? dessert : Other(dessert));
        // The pivot point reaches 1 when the dessert has taken its place on the salver. Only then
        // is the coffee chosen, so the two products arrive one after the other.
        ASSERT_TRUE(h.StepUntil([&] { return controller->productPivotPoint() == 1; }, 10 * kSecond));
        Choose(coffeeRight ? coffee : Other(coffee));
    }
    // Counts over the recorded audio calls, not just the latest. A test interested in new plays
    // takes the count beforehand and compares. Stops and other kinds of call are left out.
    int Plays(std::string_view clip) {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
        return n;
    }
    bool PopUpShown(int seconds) {
        return h.StepUntil([] { return PopUpController::IsShowing(); }, seconds * kSecond);
    }

    // Both are borrowed from the running scene and are not deleted here.
    ClientsFeedingController* controller = nullptr;
    FeedingClientsSpawner* spawner = nullptr;
};

TEST_F(CafeFeedingTest, FirstVisitCallsOutWithHintStartsCountdownAndClosesInOnTheBar) {
    Open();
    EXPECT_FALSE(spawner->countdownStarted());  // the introduction speaks first
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
    EXPECT_TRUE(spawner->countdownStarted());
    // The tolerance leaves room for the frames that have already run off the 90 seconds when the
    // state is seen.
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), 90, 0.2f);
    EXPECT_TRUE(spawner->fingerPlaying());
    auto* fade = Obj("fade_screen")->GetComponent<eng::SpriteRenderer>();
    EXPECT_NEAR(fade->GetColor().a, 0.55f, 0.01f);
    AnimalFeedingBehavior* client = Client();
    ASSERT_TRUE(eng::testing::TapObject(h, &client->gameObject()));
    // The tap takes effect at once: the state leaves the call-out and the client's collider goes
    // off, so another tap has nothing to hit while the camera moves in.
    EXPECT_EQ(controller->currStateCafe, State::NONE);
    EXPECT_FALSE(client->gameObject().GetComponent<eng::Collider2D>()->Enabled());

    ASSERT_TRUE(WaitState(State::STATE_CHOICE_PRODUCT, 20));
    eng::Camera* camera = eng::Camera::Main();
    EXPECT_NEAR(camera->orthographicSize, 3.9f, 0.01f);
    EXPECT_NEAR(camera->transform().Position().y, -1.11f, 0.01f);
    // The client now hangs under the controller's holder instead of the place where it waited.
    EXPECT_EQ(client->gameObject().transform().Parent(), &controller->clientHolder()->transform());
    // The first client does not speak its order; its tutorial starts with the salver.
    EXPECT_EQ(Plays("cv_qv-5"), 0);
    EXPECT_EQ(Plays("qv-17"), 1);
    // The first and last product of each menu stand for all four.
    for (const char* icon : {"dessert_0", "dessert_3", "coffee_4", "coffee_7"}) {
        ASSERT_TRUE(Icon(icon)->ActiveInHierarchy()) << icon;
        EXPECT_TRUE(Icon(icon)->GetComponent<eng::Collider2D>()->Enabled()) << icon;
    }
    // After the salver and the ordered items have pulsed, the hand shows one machine, then the other.
    auto* tutorial = Pastelle::Tutorials::TutorialController::Instance.Get();
    ASSERT_NE(tutorial, nullptr);
    // The hand is hidden while the spoken part runs, so its showing marks the start of the
    // pointing. From here the timing matters: about 1.4 seconds for each machine, then it hides
    // again.
    ASSERT_TRUE(h.StepUntil([&] { return tutorial->tutorialHand()->ActiveSelf(); }, 15 * kSecond));
    EXPECT_EQ(Plays("qv-18"), 1);
    EXPECT_EQ(Plays("qv-19"), 1);
    EXPECT_NEAR(tutorial->tutorialHand()->transform().Position().x,
                Obj("machines/dessert_machine")->transform().Position().x, 0.01f);
    h.StepSeconds(1.4f);
    EXPECT_NEAR(tutorial->tutorialHand()->transform().Position().x,
                Obj("machines/coffee_machine")->transform().Position().x, 0.01f);
    h.StepSeconds(1.4f);
    EXPECT_FALSE(tutorial->tutorialHand()->ActiveSelf());
}

// As a child arrives: from the level selection through the scene loader, whose fade covers the scene
// start (the test above starts the scene directly, where no transition can silence the introduction).
TEST_F(CafeFeedingTest, TheIntroductionIsHeardWhenTheChildArrivesThroughTheLoader) {
    // Open is not used here, since it starts the cafe directly. The controller and spawner members
    // stay null in this test.
    h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
    h.Start("LevelSelection");
    h.Step();
    Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::CafeFeeding, -1);
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "CafeFeeding"; }, 10 * kSecond));
    // The scene becomes active before the loader has finished, so both are waited for. The few
    // extra steps afterwards let a stop issued at the very end of the transition reach the audio
    // log.
    ASSERT_TRUE(h.StepUntil([] { return !Quillo::SceneLoader::IsLoadingLevel(); }, 10 * kSecond));
    h.Step(5);
    // The first line started and was not cut by the end of the transition.
    const eng::AudioCall* last = nullptr;
    // Keeps the last call made for this clip. A Play followed by a Stop would leave the Stop here,
    // so checking the kind tells a line still running from one that was cut short.
    for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
        if (c.clip == "cv_qv-3") last = &c;
    ASSERT_NE(last, nullptr) << "the introduction never started";
    EXPECT_EQ(last->kind, eng::AudioCallKind::Play) << eng::AudioCallKindName(last->kind);
}

TEST_F(CafeFeedingTest, WithoutATapTheClientGoesToTheBarAfterFiveSeconds) {
    Open();
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
    // Counted before the wait, because the same clip may have been played earlier in the scene.
    const int before = Plays("vubor nyjnux predmetov");
    // The two waits bracket the five seconds: nothing may have happened at 4.9, and the client
    // must have gone at 5.1. The clock starts at the step in which WaitState saw the call-out.
    h.StepSeconds(4.9f);
    EXPECT_EQ(controller->currStateCafe, State::STATE_CHOICE_CLIENT);
    h.StepSeconds(0.2f);
    EXPECT_EQ(controller->currStateCafe, State::NONE);
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), before + 1);
    EXPECT_TRUE(WaitState(State::STATE_CHOICE_PRODUCT, 15));
}

TEST_F(CafeFeedingTest, ChoosingDuringTheTutorialStopsItAndTheSameMenuIsThenShut) {
    Open();
    CallClient();
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_PRODUCT, 20));
    // Half a second lets the tutorial's first line begin. The next check makes sure it is really
    // playing, as otherwise its silence after the choice would prove nothing.
    h.Step(30);
    ASSERT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("qv-17"));
    Choose(Client()->activeDessert()->Name());
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("qv-17"));
    EXPECT_FALSE(Icon("dessert_1")->GetComponent<eng::Collider2D>()->Enabled());
    ASSERT_TRUE(h.StepUntil([&] { return controller->productPivotPoint() == 1; }, 10 * kSecond));
    EXPECT_EQ(controller->currStateCafe, State::STATE_CHOICE_PRODUCT);
    // A second dessert is refused: its menu stays switched off.
    EXPECT_FALSE(Icon("dessert_1")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_TRUE(Icon("coffee_5")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_EQ(Obj("machines/dessert_machine/light")->ActiveSelf(), false);
}

// Dessert first, coffee 2.5 s later: what each answer pays and says.
struct ItemCase {
    // Whether each product given is the ordered one; Serve swaps a false one for its neighbour in
    // the same menu.
    bool dessertRight, coffeeRight;
    // Coins gained by the visit, not the total in the wallet.
    int coins;
    // The clip that must be played exactly once in answer to the items.
    const char* voice;
    // Whether the trash shows something thrown away, which is expected only when both items are
    // wrong.
    bool thrown;
};

class CafeItemCheckTest : public CafeFeedingTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(CafeItemCheckTest, PaysAndSpeaksByTheItemsGiven) {
    const ItemCase c = GetParam();
    Open(1);
    const int start = CoinsController::GetCoins();
    Serve(c.dessertRight, c.coffeeRight);
    // Despite its name, countServedClients runs downwards: it starts at 3 and loses one for each
    // client gone, so 2 means that the first visit is over.
    ASSERT_TRUE(h.StepUntil([&] { return spawner->countServedClients == 2; }, 30 * kSecond));
    // A coin that has left the table may still be flying, so both places must be empty before the
    // wallet is compared. The extra second lets the last one be counted.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            return MoneyController::Instance()->CoinsOnTable().empty() &&
                   MoneyController::Instance()->CoinsOnTheirWay() == 0;
        },
        10 * kSecond));
    h.StepSeconds(1);
    EXPECT_EQ(CoinsController::GetCoins() - start, c.coins);
    EXPECT_EQ(Plays(c.voice), 1);
    EXPECT_EQ(Obj("trash/thrown")->ActiveSelf(), c.thrown);
    // The next client comes with a spoken order and no tap hint.
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
    EXPECT_FALSE(spawner->fingerPlaying());
    ASSERT_TRUE(eng::testing::TapObject(h, &Client()->gameObject()));
    // A total of exactly one also shows that the first client did not speak its order.
    ASSERT_TRUE(h.StepUntil([&] { return Plays("cv_qv-5") == 1; }, 15 * kSecond));
}

// Either mistake costs one coin, whichever item it is, and both together cost three: 4, 3, 3 and
// 1. The voice follows the number of mistakes in the same way.
INSTANTIATE_TEST_SUITE_P(Visits, CafeItemCheckTest,
                         ::testing::Values(ItemCase{true, true, 4, "qv-24", false},
                                           ItemCase{true, false, 3, "qv-25", false},
                                           ItemCase{false, true, 3, "qv-25", false},
                                           ItemCase{false, false, 1, "qv-26", true}));

TEST_F(CafeFeedingTest, AClientOutOfPatienceLeavesSadWithTheSalverEmptied) {
    Open();
    CallClient();
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_PRODUCT, 20));
    // Only the dessert is given. The client goes on waiting for its coffee, and the salver holds
    // something that must be cleared away when it gives up.
    Choose(Client()->activeDessert()->Name());
    ASSERT_TRUE(h.StepUntil([&] { return controller->productPivotPoint() == 1; }, 10 * kSecond));
    AnimalFeedingBehavior* client = Client();
    ASSERT_TRUE(h.StepUntil([&] { return client->patienceAmount() <= 0; }, 45 * kSecond));
    // One step for the game to act on the empty patience; the checks below expect the whole
    // give-up to be done by then.
    h.Step();
    EXPECT_EQ(spawner->countServedClients, 2);
    EXPECT_FALSE(controller->hasNextClient);
    EXPECT_EQ(controller->productPivotPoint(), 0);
    EXPECT_EQ(Plays("qv-27"), 1);
    eng::GameObject* holder = controller->salver()->FindChild("dessert_holder");
    // Every dessert in the holder must be hidden, not just the one that was given, so the next
    // visit starts with an empty salver.
    for (int i = 0; i < holder->ChildCount(); ++i) EXPECT_FALSE(holder->Child(i)->ActiveSelf());
    EXPECT_FALSE(Obj("machines/dessert_machine/light")->ActiveSelf());
    // The camera returns and the next client is called out.
    EXPECT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
    // The full view has an orthographic size of 5, against 3.9 in the close-up.
    EXPECT_NEAR(eng::Camera::Main()->orthographicSize, 5, 0.01f);
}

TEST_F(CafeFeedingTest, StarsCountTheClientsGone) {
    Open();
    // Stars are 3 less the clients left, so 1 left gives 2 stars. A count below zero gives none
    // instead of a fourth star.
    for (auto [left, stars] : {std::pair{3, 0}, {2, 1}, {1, 2}, {0, 3}, {-1, 0}}) {
        spawner->countServedClients = left;
        EXPECT_EQ(controller->SetStarsCount(), stars) << left;
    }
}

TEST_F(CafeFeedingTest, ThreeServedVisitsEndWithThreeStarsOnce) {
    Open(1);
    // An object kept across scenes, like the wallet: the game's collider switches leave it alone.
    eng::GameObject* kept = eng::GameObject::Create("Kept");
    // Far from the cafe, so the extra collider cannot catch a tap meant for the game.
    kept->transform().SetPosition({100, 100, 0});
    auto* keptCollider = kept->AddComponent<eng::BoxCollider2D>();
    kept->MarkPersistent();
    // Serve returns while the client is still being looked after. The wait at the start of the
    // next Serve paces the visits, as it holds until another client is called out.
    for (int visit = 0; visit < 3; ++visit) Serve(true, true);
    ASSERT_TRUE(PopUpShown(120));
    EXPECT_EQ(controller->starsShown(), 3);
    EXPECT_EQ(PopUpController::timesShown(), 1);
    // Three faultless visits at 4 coins each.
    EXPECT_EQ(CoinsController::GetCoins(), 12);
    EXPECT_FALSE(Icon("coffee_4")->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_TRUE(keptCollider->Enabled());
    // The pop-up is given time to come a second time, which must not happen.
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), 1);
    EXPECT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 10 * kSecond));
}

TEST_F(CafeFeedingTest, TimeOverDuringAVisitStillServesAndPaysThenEnds) {
    Open(1);
    Serve(true, true);
    AnimalFeedingBehavior* client = Client();
    // Waits for a point inside the visit, after both products were chosen, so that the time runs
    // out with a client still in the cafe.
    ASSERT_TRUE(h.StepUntil([&] { return client->decreseOff; }, 10 * kSecond));
    // With an argument LeftTime sets the remaining seconds, and without one it reads them.
    TimeController::Instance()->LeftTime(0);
    h.Step(3);
    // The end is noted at once, but the pop-up holds back until the client has eaten, paid and
    // gone.
    EXPECT_TRUE(controller->endOfGame);
    EXPECT_FALSE(PopUpController::IsShowing());
    ASSERT_TRUE(PopUpShown(30));
    EXPECT_FALSE(controller->hasNextClient);
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    EXPECT_EQ(controller->starsShown(), 1);
    h.StepSeconds(1);
    EXPECT_EQ(CoinsController::GetCoins(), 4);
}

TEST_F(CafeFeedingTest, AnIdleChildStillReachesThePopUp) {
    Open();
    // No tap is made in the whole game. The limit is well above the 90 second countdown, to leave
    // room for the introduction before it and a visit still open at its end.
    ASSERT_TRUE(PopUpShown(150));
    // Each client that gave up counts as gone.
    EXPECT_EQ(controller->starsShown(), 3 - spawner->countServedClients);
    // Enough clients must have lost patience within the time for at least two stars.
    EXPECT_GE(controller->starsShown(), 2);
    EXPECT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 10 * kSecond));
}

// A served client counts as gone in the step that frees the scene: the time running out right then
// must not end the game one star short.
TEST_F(CafeFeedingTest, TimeOverAsAServedClientLeavesCountsThatClient) {
    Open();
    Serve(true, true);
    ASSERT_TRUE(
        h.StepUntil([] { return !MoneyController::Instance()->CoinsOnTable().empty(); }, 20 * kSecond));
    // The first coin can be seen before the second lands, so the test waits for both before it
    // takes them.
    ASSERT_TRUE(h.StepUntil([] { return MoneyController::Instance()->CoinsOnTable().size() == 2; }, kSecond));
    MoneyController::Instance()->TakeAllCoins();
    // StepUntil stops in the very step where hasNextClient turns false. No step may be added
    // between here and setting the time to zero, or the test would miss the moment it is about.
    ASSERT_TRUE(h.StepUntil([&] { return !controller->hasNextClient; }, 20 * kSecond));
    ASSERT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    EXPECT_EQ(spawner->countServedClients, 2);
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(PopUpShown(2));
    // The count went from 3 to 2 before the end was reached, which makes one star.
    EXPECT_EQ(controller->starsShown(), 1);
}

// With the game slowed, the first item's eating can end after the second item was handed over: the
// visit still completes once.
TEST_F(CafeFeedingTest, AVisitCompletesOnceWhenBothItemsEndTogether) {
    Open();
    Serve(true, true);
    AnimalFeedingBehavior* client = Client();
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // True once the client has a chair and its salver has risen above -1.5. The salver is
            // checked for null before its position is read.
            return client->chairName().size() && client->clientSalver &&
                   client->clientSalver->transform().Position().y > -1.5f;
        },
        20 * kSecond));
    // Slowed only now, with the client at its table, so that the walk there runs at normal speed.
    h.engine().Time().SetTimeScale(0.25f);
    ASSERT_TRUE(h.StepUntil([&] { return client->visitFinished(); }, 20 * kSecond));
    // The visit has finished once already. The game goes on, first slowed and then at full speed,
    // so a late second completion would have time to show in the checks below.
    h.StepSeconds(8);
    h.engine().Time().SetTimeScale(1);
    h.StepSeconds(6);
    // A second completion would have brought this down to 1.
    EXPECT_EQ(spawner->countServedClients, 2);
    int copies = 0;
    // The salver goes back to the free ones when the visit completes, so it must be listed exactly
    // once.
    for (const auto& salver : controller->avalibleSalvers())
        if (salver == client->clientSalver) ++copies;
    EXPECT_EQ(copies, 1);
}

// A client drawn again is called out where it stood at the start, in view.
TEST_F(CafeFeedingTest, AClientLaunchedAgainStartsBackInView) {
    Open();
    Serve(true, true);
    AnimalFeedingBehavior* first = Client();
    const float authoredScaleX = 1.71f;  // the scene's: the chair's 2.31 less the walk's two steps of 0.3
    eng::Transform* serviced = &controller->servicedClientHolder->transform();
    // Being moved under servicedClientHolder marks the end of the client's visit, after its walk
    // out.
    ASSERT_TRUE(
        h.StepUntil([&] { return first->gameObject().transform().Parent() == serviced; }, 30 * kSecond));
    const eng::Vector3 left = first->gameObject().transform().Position();
    EXPECT_GT(std::abs(left.x), 10);  // walked out of view
    // The same client is launched directly instead of waiting for it to be drawn again. Its
    // position and scale are then those left over from the previous visit, which the launch has to
    // undo.
    first->LaunchClient(Obj("table_centrall/target_chairs/client_chair_left"), 0.001f, false);
    const eng::Vector3 p = first->gameObject().transform().Position();
    EXPECT_NEAR(p.x, first->startClientPos().x, 1e-4f);
    EXPECT_NEAR(p.y, first->startClientPos().y, 1e-4f);
    EXPECT_NEAR(first->gameObject().transform().LocalScale().x, authoredScaleX, 1e-4f);
}

}  // namespace

namespace {

// The world rectangle the main camera shows.
eng::Rect CameraView() {
    // The orthographic size is half the height of the view, and the aspect turns it into half the
    // width. At size 5 on a 4:3 screen, h is 5 and w about 6.67, so the rectangle is about 13.33
    // wide and 10 high around the camera.
    const eng::Camera* camera = eng::Camera::Main();
    const eng::Vector3 c = camera->transform().Position();
    const float h = camera->orthographicSize, w = h * camera->Aspect();
    return {c.x - w, c.y - h, 2 * w, 2 * h};
}
// A missing object or renderer is recorded as a failure and gives empty bounds, so the test can go
// on to its other checks without reading through null.
eng::Bounds SpriteBounds(eng::GameObject* o) {
    const auto* r = o ? o->GetComponent<eng::SpriteRenderer>() : nullptr;
    EXPECT_NE(r, nullptr);
    return r ? r->GetBounds() : eng::Bounds{};
}

// What a child sees of a client: standing on the floor while waiting, the called-out one clear of the
// back button (on a tablet too), and, seated, the animal in its own proportions, eating at the table
// with its wish cloud on screen.
class CafeClientsOnScreenTest : public CafeFeedingTest {
protected:
    // A 4:3 tablet, set before Open starts the scene. It shows less of the width than a phone, so
    // things near the sides are the first to be cut off or to meet the button.
    CafeClientsOnScreenTest() {
        h.engine().App().facts.screenWidth = 1024;
        h.engine().App().facts.screenHeight = 768;
    }
};

TEST_F(CafeClientsOnScreenTest, ClientsWaitOnTheFloorAndTheCalledOutOneIsClearOfTheBackButton) {
    Open();
    h.StepSeconds(0.5f);
    const eng::Bounds floor = SpriteBounds(Obj("floor"));
    eng::GameObject* pool = Obj("clients_pool");
    ASSERT_EQ(pool->ChildCount(), 3);
    for (int i = 0; i < pool->ChildCount(); ++i) {
        // The lower edge of the animal's sprite stands for its feet, which must lie between the
        // bottom and the top of the floor.
        const eng::Bounds animal = SpriteBounds(pool->Child(i)->FindChild("character"));
        EXPECT_LE(animal.Min().y, floor.Max().y) << pool->Child(i)->Name() << " stands on the floor";
        EXPECT_GE(animal.Min().y, floor.Min().y) << pool->Child(i)->Name();
    }
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
    const eng::GameObject* button = h.Find("BackButtonCanvas/BackButton");
    ASSERT_NE(button, nullptr);
    eng::Vector3 corners[4];
    button->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);  // pixels: an overlay canvas
    // The collider is measured because it is what a tap hits. Its bounds are in world units and
    // are turned into screen pixels to be compared with the button.
    const eng::Bounds target = Client()->GetComponent<eng::Collider2D>()->GetBounds();
    const eng::Vector3 low = eng::Camera::Main()->WorldToScreenPoint(target.Min());
    const eng::Vector3 high = eng::Camera::Main()->WorldToScreenPoint(target.Max());
    // Two rectangles are apart when one lies wholly to one side of the other on either axis.
    // Corners 0 and 2 are the button's lower left and upper right. Edges that just touch do not
    // count as apart.
    const bool apart = high.x < corners[0].x || low.x > corners[2].x || high.y < corners[0].y || low.y > corners[2].y;
    EXPECT_TRUE(apart) << "the client at x " << low.x << ".." << high.x << ", y " << low.y << ".." << high.y
                       << "; the back button at x " << corners[0].x << ".." << corners[2].x;
}

TEST_F(CafeClientsOnScreenTest, ASeatedClientKeepsItsShapeAndEatsAtTheTableUnderItsCloud) {
    Open();
    Serve(true, true);
    AnimalFeedingBehavior* client = Client();
    ASSERT_NE(client, nullptr);
    // The chair is not known beforehand, so standing on any of the seats will do, within a
    // thousandth of a unit on both axes.
    const auto seated = [&] {
        const eng::Vector3 p = client->transform().Position();
        for (const eng::Vector2 seat : Pastelle::Settings::CafeSettings::clientSitPos)
            if (std::abs(p.x - seat.x) < 1e-3f && std::abs(p.y - seat.y) < 1e-3f) return true;
        return false;
    };
    ASSERT_TRUE(h.StepUntil(seated, 20 * kSecond));
    h.StepSeconds(0.6f);  // the cloud shows again
    eng::GameObject* character = client->gameObject().FindChild("character");
    // The lossy scale includes that of the parents, where an uneven stretch would come in. The
    // signs are dropped, since a mirrored animal has a negative x scale but the same shape.
    const eng::Vector3 scale = character->transform().LossyScale();
    EXPECT_NEAR(std::abs(scale.x) / std::abs(scale.y), 1.0f, 0.05f) << "the animal keeps its proportions";

    const eng::Bounds animal = SpriteBounds(character);
    const eng::Bounds table = SpriteBounds(Obj("table_centrall"));
    // At least a quarter of the animal's height must be below the table's upper edge. With an
    // animal 4 units high and the edge at -1, its lower edge has to be under -2.
    EXPECT_LT(animal.Min().y, table.Max().y - animal.size.y / 4) << "seated behind the table top, not on it";

    const eng::Bounds cloud = SpriteBounds(client->gameObject().FindChild("helper_cloud/cloud_wish_char/cloud_base"));
    // Taken after the client has sat down, so it is the view the child has at that moment. The
    // whole cloud must fit inside it on all four sides.
    const eng::Rect view = CameraView();
    EXPECT_GE(cloud.Min().x, view.x);
    EXPECT_LE(cloud.Max().x, view.x + view.width);
    EXPECT_GE(cloud.Min().y, view.y);
    EXPECT_LE(cloud.Max().y, view.y + view.height) << "the wish cloud stays on screen at the chair";
}

}  // namespace
