// The circus stand's parts on their own: a customer's straight and curved walks with their facing and
// walking state, a popcorn package's fill timeline, a sugar package's pour and the tray's places.
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/games/feeding/CircusFeedingTest.h"

namespace {

using State = CircusFeedingCustomerState;

// A character alone on a scene, with points to walk to.
class CircusCustomerTest : public GameCoreTest {
protected:
    CircusCustomerTest() {
        h.DefineScene("Walk", nlohmann::json::parse(R"({"objects": [
          {"name": "Walker", "position": [0, 0, 0], "scale": [0.5, 0.5, 0.5],
           "children": [{"name": "Telo", "children": [{"name": "Ruka_2", "children": [{"name": "stuff_ctrlr"}]}]}]},
          {"name": "A", "position": [-6, 0, 0]}, {"name": "B", "position": [0, 3, 0]},
          {"name": "C", "position": [6, 0, 0]}, {"name": "Above", "position": [0, 4, 0]}]})"));
        h.Start("Walk");
        h.Step();
        walker = &h.Find("Walker")->transform();
    }
    eng::Transform& Point(const char* name) { return h.Find(name)->transform(); }
    eng::Transform* walker = nullptr;
};

TEST_F(CircusCustomerTest, AStraightWalkFacesItsEndArrivesAndWaits) {
    CircusFeedingCustomer customer(walker, nullptr, 3);
    EXPECT_NE(customer.hand.Get(), nullptr);
    std::vector<State> states;
    customer.OnStateChanged.Add(eng::Delegate<State>([&](State s) { states.push_back(s); }));
    // The end straight above: not to the right, so the walker faces left.
    eng::Tween done = customer.Walk(Point("Above"), nullptr);
    EXPECT_LT(walker->LocalScale().x, 0);
    EXPECT_NEAR(done.Duration(), 4.0f / 3, 1e-4f);
    EXPECT_EQ(customer.State(), State::STATE_WALKING);
    h.StepSeconds(1.4f);
    EXPECT_NEAR(walker->Position().y, 4, 1e-3f);
    EXPECT_EQ(customer.State(), State::STATE_WAITING_ORDER);
    // To the right, from a start point it jumps to.
    customer.Walk(Point("C"), 6, &Point("A"));
    EXPECT_NEAR(walker->Position().x, -6, 1e-4f);
    EXPECT_GT(walker->LocalScale().x, 0);
    EXPECT_THAT(states, ::testing::ElementsAre(State::STATE_WALKING, State::STATE_WAITING_ORDER, State::STATE_WALKING));
    // The same state twice is raised twice; a value that is no member changes nothing.
    customer.State(State::STATE_WALKING);
    customer.State(static_cast<State>(9));
    EXPECT_EQ(states.size(), 4u);
    EXPECT_EQ(customer.State(), State::STATE_WALKING);
}

TEST_F(CircusCustomerTest, TheDelayedCallOfAStraightWalkTakesItsRealTimeWhateverTheTimeScale) {
    CircusFeedingCustomer customer(walker, nullptr, 3);
    eng::Time().SetTimeScale(0.5f);
    bool done = false;
    customer.Walk(Point("C"), nullptr).OnComplete(eng::Delegate<>([&] { done = true; }));  // 6 units, 2 s
    h.StepSeconds(1.9f);
    EXPECT_FALSE(done);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(done);
    // The move itself follows the time scale: at half speed.
    EXPECT_NEAR(walker->Position().x, 1.5f * 2.1f, 0.05f);
    eng::Time().SetTimeScale(1);
}

TEST_F(CircusCustomerTest, APathWalkCurvesThroughItsPointsAndASecondWalkStopsItWithoutItsEnd) {
    CircusFeedingCustomer customer(walker, nullptr, 3);
    const std::vector<eng::Ref<eng::Transform>> path{&Point("A"), &Point("B"), &Point("C")};
    eng::Tween walk = customer.Walk(path, {0.4f, 0.4f, 0.4f}, true);
    // Straight segments of length sqrt(45) each, at 3 units a second.
    EXPECT_NEAR(walk.Duration(), 2 * std::sqrt(45.0f) / 3, 1e-3f);
    EXPECT_NEAR(walker->Position().x, -6, 1e-4f);
    EXPECT_NEAR(walker->LocalScale().x, 0.4f, 1e-5f);
    EXPECT_EQ(customer.State(), State::STATE_WALKING);  // a path walk leaves the state alone
    bool ended = false;
    walk.OnComplete(eng::Delegate<>([&] { ended = true; }));
    h.StepSeconds(walk.Duration() / 2);
    EXPECT_NEAR(walker->Position().y, 3, 0.15f);  // through the middle point, on a curve
    // Facing left, he leaves the path for the point to come and grows 1.7 times on the way.
    customer.Walk(path, {0.4f, 0.4f, 0.4f}, false);
    walker->SetLocalScale({-0.4f, 0.4f, 0.4f});
    eng::Tween grow = customer.StopWalkingAndGetCloser(Point("A"));
    EXPECT_LT(walker->LocalScale().x, 0);
    h.StepSeconds(grow.Duration() + 0.1f);
    EXPECT_NEAR(walker->LocalScale().x, -0.68f, 1e-3f);
    EXPECT_NEAR(walker->Position().x, -6, 1e-3f);
    h.StepSeconds(5);
    EXPECT_FALSE(ended);
}

TEST_F(CircusFeedingTest, AFilledPopcornPackageLandsOnTheTrayAfterThreeSecondsAndIsReplaced) {
    Open();
    CircusFeedingPopcornPackage* package = nullptr;
    for (const auto& p : controller->packagesOnScene())
        if (p->packageColor == CircusFeedingPopCorn::POPCORN_GREEN) package = p.get();
    ASSERT_NE(package, nullptr);
    h.StepSeconds(1.1f);  // it has flown in
    eng::Transform* lid = package->cover.Get();
    eng::GameObject* love = package->transform->Find("love_small") ? &package->transform->Find("love_small")->gameObject() : nullptr;
    ASSERT_NE(love, nullptr);
    const float closed = lid->LocalPosition().y;
    const int before = Plays("popkorm");
    const std::size_t count = controller->packagesOnScene().size();
    package->Fill();
    EXPECT_EQ(Plays("popkorm"), before + 1);
    EXPECT_FALSE(package->collider2d->Enabled());
    h.StepSeconds(0.55f);
    EXPECT_GT(lid->LocalPosition().y, closed + 0.5f);  // open
    EXPECT_TRUE(package->cornDropParticleSystem->IsEmitting());
    h.StepSeconds(1.5f);  // 2.05 s
    EXPECT_FALSE(package->cornDropParticleSystem->IsEmitting());
    EXPECT_TRUE(love->ActiveSelf());
    EXPECT_FALSE(controller->trayOnTable()->containsPopcorn);
    h.StepSeconds(1.0f);  // 3.05 s
    EXPECT_TRUE(package->isFilled);
    EXPECT_TRUE(controller->trayOnTable()->containsPopcorn);
    EXPECT_EQ(controller->trayOnTable()->package, package);
    EXPECT_EQ(package->transform->Parent(), controller->trayOnTable()->popCornPosition.Get());
    EXPECT_EQ(controller->packagesOnScene().size(), count + 1);  // its replacement flies in
    // A filled package does nothing, not even a sound.
    package->Fill();
    EXPECT_EQ(Plays("popkorm"), before + 1);
    h.StepSeconds(0.6f);
    EXPECT_NEAR(lid->LocalPosition().y, closed, 1e-3f);
}

TEST_F(CircusFeedingTest, ASugarPackagePoursAfterOnePointThreeSecondsAndIsBackAfterTwoPointEightFive) {
    Open();
    CircusFeedingSugarPackage* sugar = controller->FindSugar(CircusFeedingSugar::SUGAR_YELLOW);
    ASSERT_NE(sugar, nullptr);
    const eng::Vector3 home = sugar->transform->Position();
    sugar->PlaySpreadAnim({});
    EXPECT_FALSE(sugar->collider2d->Enabled());
    h.StepSeconds(1.25f);
    EXPECT_FALSE(controller->sugarReady());
    h.StepSeconds(0.1f);
    EXPECT_TRUE(controller->sugarReady());
    EXPECT_EQ(Plays("Saxar"), 1);
    h.StepSeconds(1.45f);  // 2.8 s
    EXPECT_FALSE(sugar->collider2d->Enabled());
    h.StepSeconds(0.1f);
    EXPECT_TRUE(sugar->collider2d->Enabled());
    EXPECT_LT((sugar->transform->Position() - home).Length(), 1e-3f);
}

TEST_F(CircusFeedingTest, ATrayStartsEmptyAndRefusesASecondItemOfAKind) {
    Open();
    CircusFeedingTray* tray = controller->trayOnTable();
    EXPECT_EQ(static_cast<int>(tray->candyType), -1);
    EXPECT_FALSE(tray->candyQued || tray->cornQued || tray->containsCandy || tray->containsPopcorn);
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    EXPECT_TRUE(tray->ReceiveCandy(&a->transform(), CircusFeedingSugar::SUGAR_BLUE));
    EXPECT_FALSE(tray->ReceiveCandy(&b->transform(), CircusFeedingSugar::SUGAR_PINK));
    EXPECT_EQ(tray->candyType, CircusFeedingSugar::SUGAR_BLUE);
    EXPECT_EQ(a->transform().Parent(), tray->cottonCandyPosition.Get());
    EXPECT_EQ(b->transform().Parent(), nullptr);
    EXPECT_THROW(controller->GetPopCorn(static_cast<CircusFeedingPopCorn>(7)), std::invalid_argument);
    EXPECT_THROW(controller->ReturnPackage(nullptr), std::invalid_argument);
}

}  // namespace
