/*
 * Exercises two object pools through the engine: one that keeps character components in a waiting
 * and an active list, and one that hands out clones of an example transform. Elements leave the
 * waiting side when drawn and come back when returned, and the tests read both sides after such
 * moves. Character pools are built from named child objects, so the order of a list can be checked
 * as a list of names. The clone pool is judged by its counts, by the parent's children and by the
 * placement of what it hands out.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game_core/GameCoreTest.h"
#include "game_core/pools/ABasePool.h"
#include "game_core/pools/TransformPool.h"

using namespace Pastelle::Common;

namespace {

// The smallest element a character pool can hold. Switching it on or off acts on its whole game
// object, not just on this component.
struct Client : eng::Component, IPoolElement {
    void SetActiveObject(bool active) override { gameObject().SetActive(active); }
};

// Opens the pool's camera and its two lists to the tests, and counts the calls of InitStart so
// that a test can tell when and how often it ran.
struct ClientPool : ABasePool {
    void InitStart() override { ++starts; }
    int starts = 0;
    eng::Camera* Camera() const { return mainCamera.Get(); }
    const std::vector<IPoolElement*>& Waiting() const { return _objectsPool; }
    const std::vector<IPoolElement*>& Active() const { return _objectsActive; }
};

class PoolTest : public GameCoreTest {
protected:
    PoolTest() { StartInSceneA(); }

    // The children are made before the pool component is added, because tests read the waiting
    // list right afterwards, without a step in between. The waiting order is the order of the
    // names given.
    ClientPool* MakePool(std::initializer_list<const char*> names) {
        auto* root = eng::GameObject::Create("clients_pool");
        for (const char* n : names) eng::GameObject::Create(n, root)->AddComponent<Client>();
        return root->AddComponent<ClientPool>();
    }
    // The element must be a Client and not null, as the result of the cast is used unchecked.
    static std::string NameOf(IPoolElement* e) { return dynamic_cast<Client*>(e)->gameObject().Name(); }
    std::vector<std::string> Names(const std::vector<IPoolElement*>& list) {
        std::vector<std::string> out;
        for (auto* e : list) out.push_back(NameOf(e));
        return out;
    }
};

}  // namespace

TEST_F(PoolTest, RandomDrawNeverTakesTheLastWaitingElement) {
    std::set<std::string> drawn;
    // The draw is random, so one pool proves little. Over 200 fresh pools, if A and B are equally
    // likely, the chance of missing either one is negligible.
    for (int i = 0; i < 200; ++i) {
        ClientPool* pool = MakePool({"A", "B", "C"});
        IPoolElement* e = pool->GetObjectFromPool();
        drawn.insert(NameOf(e));
        eng::Destroy(&pool->gameObject());
    }
    // The exact set says two things: C, the last in line, was not drawn in any round, and the draw
    // does not simply take the first.
    EXPECT_EQ(drawn, (std::set<std::string>{"A", "B"}));
}

// The spawners are cafe-family components: the main camera is theirs from the moment they are made.
TEST_F(PoolTest, APoolIsACafeFamilyComponentThatCachesTheMainCamera) {
    auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
    cam->gameObject().SetTag("MainCamera");
    ClientPool* pool = MakePool({"A", "B"});
    AMonoScript* base = pool;
    EXPECT_NE(base, nullptr);
    EXPECT_EQ(pool->Camera(), eng::Camera::Main());
    EXPECT_NE(pool->Camera(), nullptr);
    // The camera and the waiting list are there before the first step; only InitStart is counted
    // after it.
    EXPECT_EQ(pool->Waiting().size(), 2u);
    h.Step();
    EXPECT_EQ(pool->starts, 1);
}

TEST_F(PoolTest, ReturnedElementWaitsAtTheBack) {
    ClientPool* pool = MakePool({"A", "B", "C"});
    IPoolElement* a = pool->GetCharFromPool(0);
    EXPECT_EQ(Names(pool->Active()), (std::vector<std::string>{"A"}));
    pool->BackObjectToPool(a);
    EXPECT_EQ(Names(pool->Waiting()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_TRUE(pool->Active().empty());
    // Whenever a draw is made A stands last, so it must be passed over 50 times. The inner loop
    // rotates the line from front to back until A is last again.
    for (int i = 0; i < 50; ++i) {
        IPoolElement* e = pool->GetObjectFromPool();
        EXPECT_NE(NameOf(e), "A");
        pool->BackObjectToPool(e);
        // Put back in the order B, C, A for the next draw.
        while (NameOf(pool->Waiting().back()) != "A") pool->BackObjectToPool(pool->GetCharFromPool(0));
    }
    EXPECT_EQ(NameOf(pool->GetCharFromPool(0)), "B");
}

TEST_F(PoolTest, EdgeCasesOfTheClientPool) {
    ClientPool* single = MakePool({"Only"});
    // A lone element is drawn although it is also the last; after that both ways of taking return
    // null.
    EXPECT_EQ(NameOf(single->GetObjectFromPool()), "Only");
    EXPECT_EQ(single->GetObjectFromPool(), nullptr);
    EXPECT_EQ(single->GetCharFromPool(0), nullptr);

    ClientPool* pool = MakePool({"Cat", "Dog", "Cat", "Fox"});
    // The expected error is announced before the call that logs it. Index 7 lies past the four
    // waiting elements.
    h.ExpectError("no waiting element at 7");
    EXPECT_EQ(pool->GetCharFromPool(7), nullptr);
    IPoolElement* laterCat = pool->Waiting()[2];
    // Of two equal names just the later one goes. Removing the first would have left Dog, Cat,
    // Fox.
    pool->FindAndDeleteItem("Cat");
    EXPECT_EQ(Names(pool->Waiting()), (std::vector<std::string>{"Cat", "Dog", "Fox"}));
    EXPECT_NE(pool->Waiting()[0], laterCat);
    pool->FindAndDeleteItem("Nobody");
    EXPECT_EQ(pool->Waiting().size(), 3u);
    IPoolElement* dog = pool->GetCharFromPool(1);
    // This takes the element out of the active list without putting it back in line, so three
    // waiting become two.
    pool->RemoveClientFromPoll(dog);
    EXPECT_TRUE(pool->Active().empty());
    EXPECT_EQ(pool->Waiting().size(), 2u);
}

TEST_F(PoolTest, TransformPoolHandsOutLastMadeFirstAndCounts) {
    auto* holder = eng::GameObject::Create("Holder");
    auto* example = eng::GameObject::Create("Tray", holder);
    example->AddComponent<eng::SpriteRenderer>()->SetSortingOrder(7);
    TransformPool pool(&example->transform(), 6, false);
    EXPECT_FALSE(example->ActiveSelf());
    EXPECT_EQ(pool.CountLeft(), 6);
    EXPECT_EQ(pool.CountScene(), 0);
    // The example stays under the holder, switched off, beside its six clones: 1 + 6 = 7 children,
    // the newest at index 6.
    EXPECT_EQ(holder->ChildCount(), 7);
    eng::Transform* lastMade = &holder->Child(6)->transform();
    eng::Transform* first = pool.Get();
    pool.Get();
    EXPECT_EQ(first, lastMade);
    EXPECT_EQ(pool.CountLeft(), 4);
    EXPECT_EQ(pool.CountScene(), 2);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_EQ(first->gameObject().Name(), "Tray");
    EXPECT_EQ(first->gameObject().GetComponent<eng::SpriteRenderer>()->SortingOrder(), 7);
}

TEST_F(PoolTest, TransformPoolReturnRestoresPlacementAndIgnoresASecondReturn) {
    auto* holder = eng::GameObject::Create("Holder");
    auto* example = eng::GameObject::Create("Food", holder);
    example->transform().SetLocalPosition({1, 2, 0});
    example->transform().SetLocalScale({0.5f, 0.5f, 1});
    TransformPool pool(&example->transform(), 1, false);
    eng::Transform* t = pool.Get();
    auto* elsewhere = eng::GameObject::Create("Elsewhere");
    t->SetParent(&elsewhere->transform());
    t->SetLocalPosition({9, 9, 9});
    t->SetLocalScale({3, 3, 3});
    pool.Return(t);
    // If the second return counted, CountLeft would be 2 and the same transform could be handed
    // out twice.
    pool.Return(t);
    EXPECT_FALSE(t->gameObject().ActiveSelf());
    EXPECT_EQ(t->gameObject().Parent(), holder);
    EXPECT_EQ(t->LocalPosition(), (eng::Vector3{1, 2, 0}));
    EXPECT_EQ(t->LocalScale(), (eng::Vector3{0.5f, 0.5f, 1}));
    EXPECT_EQ(pool.CountLeft(), 1);
    EXPECT_EQ(pool.Get(), t);
    EXPECT_EQ(pool.Get(), nullptr);  // nothing waits, no spawning
}

TEST_F(PoolTest, TransformPoolSpawnsLackingClonesLikeItsOwn) {
    auto* holder = eng::GameObject::Create("Holder");
    auto* example = eng::GameObject::Create("Cup", holder);
    example->AddComponent<eng::SpriteRenderer>()->SetSortingOrder(3);
    // Nothing is made in advance, so the first Get has to create the clone itself, and it must be
    // as complete and active as a prepared one.
    TransformPool pool(&example->transform(), 0, true);
    eng::Transform* t = pool.Get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_TRUE(t->gameObject().ActiveSelf());
    EXPECT_EQ(t->gameObject().Name(), "Cup");
    EXPECT_EQ(t->gameObject().Parent(), holder);
    EXPECT_EQ(t->gameObject().GetComponent<eng::SpriteRenderer>()->SortingOrder(), 3);
}
