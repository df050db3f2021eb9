// The cafe lost and found played on its shipped scene: the intro and the call, the walk to the
// counter, things given by tap (two-plus) and by drag (five-plus), right and wrong, the patience, the
// leave and the ways the game ends, and the faults mended on the way (voices never heard, a cloud
// store too small, look-alike names, a thing arriving as the patience runs out, a coin sent "back to
// the shelf").
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "tests/games/finding/CafeFindTest.h"

namespace {

using Pastelle::Settings::CafeSettings;

bool Near(eng::Vector2 a, eng::Vector2 b, float tolerance = 1e-3f) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}
bool ColliderOn(const eng::GameObject* o) {
    return o->GetComponent<eng::Collider2D>()->Enabled();
}

TEST_F(CafeFindTest, TheIntroThenTheFirstClientCallsAboveTheDimmedSceneAndTheCountdownStarts) {
    Open();
    EXPECT_EQ(Plays("qv-40"), 1);
    EXPECT_EQ(Plays("qv-41"), 0);
    EXPECT_FALSE(spawner->countdownStarted());
    // Of the two layouts the first is always drawn; out of view, nothing on it takes a press yet.
    EXPECT_TRUE(Obj("available_things/shelf_a")->ActiveSelf());
    EXPECT_FALSE(Obj("available_things/shelf_b")->ActiveSelf());
    EXPECT_FALSE(ColliderOn(OnShelf("lost_thing_3")));

    ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
    EXPECT_EQ(Plays("qv-41"), 1);
    EXPECT_TRUE(spawner->countdownStarted());
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), 50, 0.05f);
    EXPECT_NEAR(Obj("fade_screen")->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0.55f, 0.01f);
    Client* dog = client();
    ASSERT_EQ(dog->gameObject().Name(), "char_dog_mom");
    EXPECT_TRUE(ColliderOn(&dog->gameObject()));
    EXPECT_FALSE(ColliderOn(Obj("clients_pool/char_cat")));
    // Above the dimming, the dog 10 orders above where the others are called.
    EXPECT_EQ(Order(dog->character()), 2 + 40);
    EXPECT_EQ(Order(Obj("clients_pool/char_cat/character")), 2);

    // Two different things of the store, placed and turned in the cloud as the table says.
    ASSERT_EQ(dog->thingsInCloud().size(), 2u);
    eng::GameObject* first = dog->thingsInCloud()[0].Get();
    eng::GameObject* second = dog->thingsInCloud()[1].Get();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform().Parent()->gameObject().Name(), "lost_things");
    EXPECT_EQ(Obj("things_for_the_cloud")->ChildCount(), 16);
    for (int i = 0; i < 2; ++i) {
        const eng::Transform& t = dog->thingsInCloud()[static_cast<std::size_t>(i)]->transform();
        const eng::Vector3 at = t.LocalPosition(),
                           want = CafeSettings::lostThingsPos[static_cast<std::size_t>(i)];
        EXPECT_TRUE(Near({at.x, at.y}, {want.x, want.y}));
        const eng::Vector3 turn = Client::CloudRotation(t.gameObject().Name());
        EXPECT_NEAR(eng::Quaternion::Angle(t.LocalRotation(), eng::Quaternion::Euler(turn)), 0, 0.1f);
        EXPECT_NEAR(t.LocalScale().x, 0.8f * 1.2f, 1e-4f);
    }
    // A name the rotation table lacks stands upright.
    const eng::Vector3 none = Client::CloudRotation("lost_thing_99");
    EXPECT_TRUE(none.x == 0 && none.y == 0 && none.z == 0);
}

TEST_F(CafeFindTest, TheChosenClientWalksToTheCounterAndWaitsWithItsPatienceBar) {
    Open();
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
    Client* dog = client();
    const int choice = Plays("vubor nyjnux predmetov");
    ASSERT_TRUE(eng::testing::TapObject(h, &dog->gameObject()));
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), choice + 1);
    EXPECT_EQ(controller->currStateCafeFind, State::NONE);
    EXPECT_FALSE(ColliderOn(&dog->gameObject()));

    ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 10));
    h.Step();
    EXPECT_TRUE(Near(Where(&dog->gameObject()), {4.05f, -2.35f}));
    EXPECT_NEAR(eng::Camera::Main()->transform().Position().x, 9.85f, 1e-3f);
    EXPECT_EQ(Plays("qv-42"), 1);
    EXPECT_NEAR(Obj("fade_screen")->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0, 0.01f);
    EXPECT_EQ(Order(dog->character()), 2 + 10);
    EXPECT_TRUE(dog->gameObject().FindChild("helper_cloud/cloud_wish_char/cloud_base")->ActiveInHierarchy());
    eng::GameObject* bar = dog->gameObject().FindChild("patience_bar");
    EXPECT_TRUE(Near(Where(bar), {10.9f, 5.5f}));
    EXPECT_NEAR(bar->transform().LocalScale().x, -0.5f, 1e-4f);
    EXPECT_NEAR(bar->transform().LocalScale().y, 0.25f, 1e-4f);
    // The shelf is in view and takes presses; the first wanted thing stands out.
    EXPECT_TRUE(ColliderOn(Wanted(0)));
    EXPECT_EQ(Order(Wanted(0)), 1);
    EXPECT_TRUE(dog->clientIsActive);
    EXPECT_LT(dog->patienceAmount(), 1);
}

TEST_F(CafeFindTest, TappedRightThingsFlyToTheClientIntoItsHandsAndPayACoinEach) {
    Open();
    ClientWaits();
    Client* dog = client();
    const int coins = CoinsController::GetCoins();
    eng::GameObject* thing = Wanted(0);
    const std::string picture = thing->GetComponent<eng::SpriteRenderer>()->GetSprite()->Name();
    ASSERT_TRUE(eng::testing::TapObject(h, thing));
    EXPECT_EQ(controller->currStateCafeFind, State::NONE);
    EXPECT_EQ(Order(thing), 25);
    const float before = dog->patienceAmount();
    ASSERT_TRUE(h.StepUntil([&] { return dog->receivedThings() == 1; }, kSecond));
    EXPECT_FALSE(thing->ActiveSelf());
    EXPECT_EQ(controller->currStateCafeFind, State::STATE_MOVE_THING_TO_CLIENT);
    // The patience went on from where it stood.
    EXPECT_LT(dog->patienceAmount(), before);
    EXPECT_FALSE(dog->decreseOff);
    // In the right hand, at the hand's scale for that picture; the handed cloud thing is put away.
    ASSERT_NE(dog->rightHand()->GetSprite(), nullptr);
    EXPECT_EQ(dog->rightHand()->GetSprite()->Name(), picture);
    EXPECT_NEAR(dog->rightHand()->transform().LocalScale().x, Client::ThingsInHandScale().at(picture), 1e-4f);
    EXPECT_EQ(dog->thingsInCloud().size(), 1u);
    EXPECT_EQ(Obj("used_things")->ChildCount(), 1);
    // A two-plus child's coin flies on into the wallet.
    ASSERT_TRUE(h.StepUntil([&] { return CoinsController::GetCoins() == coins + 1; }, 3 * kSecond));
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());

    ASSERT_TRUE(eng::testing::TapObject(h, Wanted(0)));
    ASSERT_TRUE(h.StepUntil([&] { return dog->receivedThings() == 2; }, kSecond));
    EXPECT_EQ(spawner->countServedClients, 1);
    EXPECT_NE(dog->leftHand()->GetSprite(), nullptr);
    EXPECT_EQ(Plays("Smex 1") + Plays("smex 2"), 1);
    EXPECT_EQ(Plays("qv-44") + Plays("qv-45") + Plays("qv-46"), 2);
    EXPECT_TRUE(h.log().Contains("char_dog_mom leaves happy"));
    // It walks out, the camera pans back and the next client calls.
    ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 10));
    EXPECT_FALSE(dog->gameObject().ActiveSelf());
    EXPECT_EQ(controller->countRealeasedClient, 1);
    EXPECT_NEAR(eng::Camera::Main()->transform().Position().x, 0, 1e-3f);
    EXPECT_EQ(client()->gameObject().Name(), "char_cat");
    EXPECT_EQ(CoinsController::GetCoins(), coins + 2);
}

TEST_F(CafeFindTest, ATappedWrongThingIsRefusedAndStaysOnTheShelf) {
    Open();
    ClientWaits();
    eng::GameObject* wrong = NotWanted();
    ASSERT_NE(wrong, nullptr);
    const eng::Vector2 place = Where(wrong);
    const int choice = Plays("vubor nyjnux predmetov");
    ASSERT_TRUE(eng::testing::TapObject(h, wrong));
    EXPECT_EQ(Plays("qv-48"), 1);
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), choice + 2);
    EXPECT_EQ(controller->currStateCafeFind, State::STATE_MOVE_THING_TO_CLIENT);
    EXPECT_EQ(Order(wrong), 25);
    // Again while the refusal still speaks: it is not started over; the release only whooshes.
    const int whoosh = Plays("Zvyk zaleta");
    ASSERT_TRUE(eng::testing::TapObject(h, wrong));
    EXPECT_EQ(Plays("qv-48"), 1);
    EXPECT_EQ(Plays("Zvyk zaleta"), whoosh + 1);
    h.StepSeconds(1);
    EXPECT_TRUE(Near(Where(wrong), place));
    EXPECT_EQ(client()->receivedThings(), 0);
}

TEST_F(CafeFindTest, WithLittlePatienceLeftAPressOnlySoundsThenDoesNothing) {
    Open();
    ClientWaits();
    Client* dog = client();
    ASSERT_TRUE(h.StepUntil([&] { return dog->patienceAmount() <= 0.025f; }, 45 * kSecond));
    ASSERT_GT(dog->patienceAmount(), 0.015f);
    eng::GameObject* thing = Wanted(0);
    const eng::Vector2 place = Where(thing);
    const int choice = Plays("vubor nyjnux predmetov");
    ASSERT_TRUE(eng::testing::TapObject(h, thing));
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), choice + 1);
    EXPECT_EQ(Order(thing), 25);
    EXPECT_EQ(controller->currStateCafeFind, State::STATE_MOVE_THING_TO_CLIENT);
    h.StepSeconds(0.1f);
    EXPECT_TRUE(Near(Where(thing), place));

    ASSERT_TRUE(h.StepUntil([&] { return dog->patienceAmount() <= 0.015f; }, 2 * kSecond));
    eng::GameObject* other = Wanted(1);
    ASSERT_TRUE(eng::testing::TapObject(h, other));
    EXPECT_EQ(Plays("vubor nyjnux predmetov"), choice + 1);
    EXPECT_EQ(Order(other), 0);
}

// How long a full patience lasts: 1 / (50 d) seconds of play.
class CafeFindPatienceTest : public CafeFindTest,
                             public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(CafeFindPatienceTest, APatienceRunsOutAfterItsTimeAndTheClientLeavesSad) {
    const auto [decrease, seconds] = GetParam();
    Open();
    ClientWaits();
    Client* dog = client();
    dog->patienceDecrease(decrease);
    const float start = dog->patienceAmount();
    int frames = 0;
    while (dog->patienceAmount() > 0 && frames < 60 * kSecond) {
        h.Step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, start * seconds, 2.0f / 60);
    h.Step();
    EXPECT_EQ(controller->currStateCafeFind, State::NONE);
    EXPECT_TRUE(h.log().Contains("char_dog_mom leaves sad"));
    ASSERT_TRUE(h.StepUntil([&] { return Plays("qv-43") == 1; }, 2 * kSecond));
    EXPECT_EQ(spawner->countServedClients, 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, CafeFindPatienceTest,
                         ::testing::Values(std::pair{0.0005f, 40.0f}, std::pair{0.001f, 20.0f}));

TEST_F(CafeFindTest, ADraggedThingLetGoAwayFromTheClientFliesBackOutOfReachAndIsMarkedAgain) {
    Open(Age::AGE_FIVE_PLUS);
    ClientWaits();
    eng::GameObject* thing = Wanted(0);
    const eng::Vector2 place = Where(thing);
    eng::Vector2 away;
    ASSERT_TRUE(eng::testing::WorldToScreen({13, -3.5f, 0}, away));
    const int whoosh = Plays("Zvyk zaleta");
    ASSERT_TRUE(eng::testing::DragObject(h, thing, away, 10));
    EXPECT_EQ(Plays("Zvyk zaleta"), whoosh + 1);
    EXPECT_EQ(controller->currStateCafeFind, State::NONE);
    EXPECT_FALSE(ColliderOn(thing));
    h.StepSeconds(0.2f);
    EXPECT_FALSE(Near(Where(thing), place, 0.05f)) << "on its way back";
    ASSERT_TRUE(h.StepUntil(
        [&] { return controller->currStateCafeFind == State::STATE_MOVE_THING_TO_CLIENT; }, kSecond));
    EXPECT_TRUE(Near(Where(thing), place));
    EXPECT_TRUE(ColliderOn(thing));
    EXPECT_EQ(Order(thing), 1) << "the wanted thing stands out again";
    EXPECT_EQ(client()->receivedThings(), 0);
}

TEST_F(CafeFindTest, ADraggedWrongThingIsRefusedAndARightOnePaysACoinOnTheCounter) {
    Open(Age::AGE_FIVE_PLUS);
    ClientWaits();
    Client* dog = client();
    eng::GameObject* wrong = NotWanted();
    const eng::Vector2 place = Where(wrong);
    ASSERT_TRUE(eng::testing::DragObject(h, wrong, ClientOnScreen(), 20));
    EXPECT_EQ(Plays("qv-47") + Plays("qv-48") + Plays("qv-49"), 1);
    ASSERT_TRUE(h.StepUntil(
        [&] { return controller->currStateCafeFind == State::STATE_MOVE_THING_TO_CLIENT; }, kSecond));
    EXPECT_TRUE(Near(Where(wrong), place));

    const int coins = CoinsController::GetCoins();
    eng::GameObject* right = Wanted(0);
    Give(right);
    EXPECT_TRUE(controller->thingClientReached);
    ASSERT_TRUE(h.StepUntil([&] { return dog->receivedThings() == 1; }, kSecond));
    EXPECT_FALSE(right->ActiveSelf()) << "handed over at the counter";
    EXPECT_EQ(dog->thingsInCloud().size(), 1u);
    h.StepSeconds(2);
    // An older child's coin waits on the counter for a tap.
    EXPECT_EQ(MoneyController::Instance()->CoinsOnTable().size(), 1u);
    EXPECT_EQ(CoinsController::GetCoins(), coins);
}

TEST_F(CafeFindTest, TheTimeRunningOutDuringADragSendsTheThingBackAndOpensThePopUp) {
    Open(Age::AGE_FIVE_PLUS);
    ClientWaits();
    eng::GameObject* thing = Wanted(0);
    const eng::Vector2 place = Where(thing);
    eng::Vector2 from;
    ASSERT_TRUE(eng::testing::ScreenPointOf(thing, from));
    eng::testing::Press(h, from);
    eng::Input::InjectPointerMove({from.x - 40, from.y - 60});
    h.Step(3);
    ASSERT_FALSE(Near(Where(thing), place, 0.1f)) << "held away from its place";
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(h.StepUntil([] { return PopUpController::IsShowing(); }, kSecond));
    EXPECT_TRUE(controller->endOfGame);
    EXPECT_EQ(controller->starsShown(), 0);
    h.StepSeconds(0.6f);
    EXPECT_TRUE(Near(Where(thing), place));
    eng::testing::Release(h, {from.x - 40, from.y - 60});
}

TEST_F(CafeFindTest, ThreeClientsServedByATwoPlusChildEndTheGameAtTheLastCoinOnce) {
    Open();
    const int coins = CoinsController::GetCoins();
    for (int visit = 0; visit < 3; ++visit) Serve();
    ASSERT_TRUE(h.StepUntil([] { return PopUpController::IsShowing(); }, 3 * kSecond));
    EXPECT_FALSE(controller->endOfGame) << "before the countdown ran out";
    EXPECT_EQ(controller->starsShown(), 3);
    EXPECT_EQ(CoinsController::GetCoins(), coins + 6);
    // The pop-up ends the countdown, whose end calls for the end again; the last client's arrival too.
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), 1);
    EXPECT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 10 * kSecond));
    EXPECT_EQ(CoinsController::GetCoins(), coins + 6) << "the pop-up pays nothing";
}

TEST_F(CafeFindTest, ThreeClientsServedWithTheirCoinsLeftOnTheCounterEndAtTimeOver) {
    Open(Age::AGE_FIVE_PLUS);
    for (int visit = 0; visit < 3; ++visit) Serve();
    h.StepSeconds(5);
    EXPECT_FALSE(PopUpController::IsShowing());
    EXPECT_EQ(MoneyController::Instance()->CoinsOnTable().size(), 6u);
    TimeController::Instance()->LeftTime(0);
    ASSERT_TRUE(h.StepUntil([] { return PopUpController::IsShowing(); }, kSecond));
    EXPECT_EQ(controller->starsShown(), 3);
}

// The third client leaving sad, with no coin on the counter, ends the game at once; a client that got
// one thing before its patience ran out keeps that coin and is not counted as served.
TEST_F(CafeFindTest, TheThirdClientLeavingEndsTheGameAtOnceWithTheClientsServedAsStars) {
    Open();
    const int coins = CoinsController::GetCoins();
    ClientWaits();
    Client* dog = client();
    Give(Wanted(0));
    ASSERT_TRUE(h.StepUntil([&] { return dog->receivedThings() == 1; }, kSecond));
    dog->patienceDecrease(0.05f);
    for (int visit = 1; visit < 3; ++visit) {
        ClientWaits();
        client()->patienceDecrease(0.05f);
    }
    ASSERT_TRUE(h.StepUntil([] { return PopUpController::IsShowing(); }, 10 * kSecond));
    EXPECT_FALSE(controller->endOfGame) << "before the countdown ran out";
    EXPECT_EQ(controller->countRealeasedClient, 3);
    EXPECT_EQ(controller->starsShown(), 0);
    // The camera still pans back; no client is left to come.
    h.StepSeconds(2);
    EXPECT_NEAR(eng::Camera::Main()->transform().Position().x, 0, 1e-3f);
    EXPECT_EQ(h.log().Count("is called out"), 3u);
    EXPECT_EQ(PopUpController::timesShown(), 1);
    EXPECT_EQ(CoinsController::GetCoins(), coins + 1);
}

// --- faults mended ---

TEST_F(CafeFindTest, EveryVoiceOfARandomListIsHeard) {
    std::set<std::string_view> heard;
    for (int i = 0; i < 300; ++i) heard.insert(Client::RandomVoice({"qv-44", "qv-45", "qv-46"}));
    EXPECT_THAT(heard, ::testing::UnorderedElementsAre("qv-44", "qv-45", "qv-46"));
}

// A store with only the two look-alikes left: the draws it no longer has fall back to the things it
// holds (logged), the client wants both, and the two shelf copies serve it, each matched by name and
// by picture alike.
TEST_F(CafeFindTest, ASmallStoreStillGivesTwoThingsAndLookAlikesAreServedByBothShelfCopies) {
    Open();
    h.ExpectError("fewer than a client draws from");
    eng::GameObject* store = Obj("things_for_the_cloud");
    eng::GameObject* used = Obj("used_things");
    while (store->ChildCount() > 2) store->Child(0)->SetParent(used, false);
    ASSERT_EQ(store->Child(0)->Name(), "lost_thing_16");
    ClientWaits();
    Client* dog = client();
    ASSERT_EQ(dog->thingsInCloud().size(), 2u);
    EXPECT_EQ(dog->thingsInCloud()[0]->Name(), "lost_thing_16");
    EXPECT_EQ(dog->thingsInCloud()[1]->Name(), "lost_thing_16");
    EXPECT_NE(dog->thingsInCloud()[0].Get(), dog->thingsInCloud()[1].Get());
    eng::GameObject* copyA = OnShelf("lost_thing_16");
    ASSERT_TRUE(eng::testing::TapObject(h, copyA));
    ASSERT_TRUE(h.StepUntil([&] { return dog->receivedThings() == 1; }, kSecond));
    ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 1));
    eng::GameObject* copyB = OnShelf("lost_thing_16");
    ASSERT_NE(copyB, nullptr);
    EXPECT_NE(copyB, copyA);
    ASSERT_TRUE(eng::testing::TapObject(h, copyB));
    ASSERT_TRUE(h.StepUntil([&] { return dog->receivedThings() == 2; }, kSecond));
    EXPECT_EQ(spawner->countServedClients, 1);
}

// A thing named like a wanted one but drawn otherwise passes the tap test by name and fails the
// hand-over by picture: it is refused and flies back, and the child can go on.
TEST_F(CafeFindTest, ATappedThingWhoseNameMatchesButPictureNotFliesBackAndPlayGoesOn) {
    Open();
    ClientWaits();
    eng::GameObject* impostor = Wanted(0);
    const eng::Vector2 place = Where(impostor);
    ASSERT_TRUE(impostor->GetComponent<eng::SpriteRenderer>()->SetSpriteByName("CafeFindHeart"));
    ASSERT_TRUE(eng::testing::TapObject(h, impostor));
    ASSERT_TRUE(h.StepUntil([&] { return Plays("qv-48") == 1; }, kSecond));
    ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 1));
    EXPECT_TRUE(Near(Where(impostor), place));
    EXPECT_TRUE(ColliderOn(impostor));
    EXPECT_EQ(client()->receivedThings(), 0);
    Give(Wanted(1));
    EXPECT_TRUE(h.StepUntil([&] { return client()->receivedThings() == 1; }, kSecond));
}

// A thing still on its way when the patience runs out: the client leaves without it (no coin, one
// leave) and the thing goes back to the shelf. Tap and drag alike.
class CafeFindLateThingTest : public CafeFindTest, public ::testing::WithParamInterface<Age> {};

TEST_P(CafeFindLateThingTest, AThingArrivingAfterThePatienceRanOutGoesBackToTheShelf) {
    Open(GetParam());
    ClientWaits();
    Client* dog = client();
    dog->patienceDecrease(0.002f);  // 0.1 a second: gone during the flight or the hand-over
    // Sent just above the least patience that lets it go: a drag takes a third of a second first.
    const float send = GetParam() == Age::AGE_TWO_PLUS ? 0.03f : 0.06f;
    ASSERT_TRUE(h.StepUntil([&] { return dog->patienceAmount() <= send; }, 20 * kSecond));
    eng::GameObject* thing = Wanted(0);
    const eng::Vector2 place = Where(thing);
    Give(thing);
    if (GetParam() == Age::AGE_FIVE_PLUS) {
        ASSERT_TRUE(controller->thingClientReached) << "handed over in time";
    }
    ASSERT_TRUE(h.StepUntil([&] { return h.log().Contains("is back on the shelf"); }, 2 * kSecond));
    EXPECT_TRUE(thing->ActiveSelf());
    EXPECT_TRUE(Near(Where(thing), place));
    EXPECT_NEAR(thing->transform().LocalScale().x, 1, 1e-4f);
    EXPECT_EQ(dog->receivedThings(), 0);
    h.StepSeconds(3);
    EXPECT_EQ(h.log().Count("leaves sad"), 1u);
    EXPECT_EQ(h.log().Count("leaves happy"), 0u);
    EXPECT_EQ(controller->countRealeasedClient, 1);
    EXPECT_TRUE(MoneyController::Instance()->CoinsOnTable().empty());
    EXPECT_EQ(Plays("qv-44") + Plays("qv-45") + Plays("qv-46"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ages, CafeFindLateThingTest,
                         ::testing::Values(Age::AGE_TWO_PLUS, Age::AGE_FIVE_PLUS));

// A coin on the counter pressed while the client waits goes to the wallet; it is no shelf thing to
// send back.
TEST_F(CafeFindTest, ACoinTappedWhileTheClientWaitsGoesToTheWalletNotToTheShelf) {
    Open(Age::AGE_FIVE_PLUS);
    ClientWaits();
    Client* dog = client();
    const int coins = CoinsController::GetCoins();
    Give(Wanted(0));
    ASSERT_TRUE(h.StepUntil([&] { return dog->receivedThings() == 1; }, kSecond));
    ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 1));
    // A thing picked up and let go where it lies: back on its place, the shelf open again.
    ASSERT_TRUE(eng::testing::TapObject(h, Wanted(0)));
    ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 1));
    h.StepSeconds(1.5f);
    ASSERT_EQ(MoneyController::Instance()->CoinsOnTable().size(), 1u);
    eng::GameObject* coin = MoneyController::Instance()->CoinsOnTable().front().Get();
    const int order = Order(coin);
    ASSERT_TRUE(eng::testing::TapObject(h, coin));
    EXPECT_EQ(Order(coin), order);
    EXPECT_EQ(controller->currStateCafeFind, State::STATE_MOVE_THING_TO_CLIENT);
    ASSERT_TRUE(h.StepUntil([&] { return CoinsController::GetCoins() == coins + 1; }, 3 * kSecond));
    EXPECT_FALSE(h.log().Contains("Coin is back on the shelf"));
}

}  // namespace
