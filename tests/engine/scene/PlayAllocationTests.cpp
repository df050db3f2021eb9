// What a game does to a loaded scene in the middle of play costs no heap allocation: switching on
// objects whose colliders, animators and look-at constraints then join their modules, asking
// components about types first named in play, walking and searching the scene, reparenting, playing
// a tree of particle systems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/BlockPool.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/HeapCount.h"

namespace {

using nlohmann::json;

class PlayAllocationTest : public EngineTest {
protected:
    void SetUp() override {
        if (!eng::kBlockPoolKeepsBlocks)
            GTEST_SKIP() << "the address-sanitizer build takes every block from the heap";
        // A controller with parameters, so that a waking animator has lists to make.
        h.engine().Assets().Override("animations/AWalkingCustomerWithALongName",
                                     json({{"clips", {{{"name", "walk"}, {"length", 1.0f}, {"loop", true}}}},
                                           {"parameters", {{{"name", "Walking"}, {"type", "bool"}}}},
                                           {"states", {"walk"}}})
                                         .dump());
        h.DefineScene("Play", {{"objects", json::array()}});
        h.Start("Play");
        h.Step();
    }
    // A frame of play after `change`, with everything the change made already in place.
    std::uint64_t AllocationsOfAFrameAfter(const std::function<void()>& change) {
        return heapcount::During([&] {
            change();
            h.Step();
        });
    }
};

// Tests' own types, asked about nowhere else.
struct Fresh : eng::Component {};
struct NeverAskedBefore {
    virtual ~NeverAskedBefore() = default;
};

TEST_F(PlayAllocationTest, ObjectsSwitchedOffAndOnInPlayAllocateNothing) {
    eng::GameObject* trigger = eng::GameObject::Create("trigger");
    trigger->AddComponent<eng::BoxCollider2D>()->isTrigger = true;
    // A crowd of colliders over the trigger, an animator and a look-at, all asleep until switched on.
    eng::GameObject* crowd = eng::GameObject::Create("crowd");
    crowd->SetActive(false);
    for (int i = 0; i < 3; ++i) eng::GameObject::Create("guest", crowd)->AddComponent<eng::BoxCollider2D>();
    eng::GameObject* walker = eng::GameObject::Create("walker", crowd);
    walker->AddComponent<eng::Animator>()->controller.path = "animations/AWalkingCustomerWithALongName";
    walker->AddComponent<eng::LookAtConstraint>();
    // As a scene's load prepares the controllers its animators name.
    eng::AnimationModule::Current()->LoadController("animations/AWalkingCustomerWithALongName");
    h.Step(3);

    // The first wake still costs a few allocations outside these modules (the scene's per-type
    // instance and hook lists); from then on the trigger pass and the modules keep their room.
    crowd->SetActive(true);
    h.Step();
    EXPECT_TRUE(walker->GetComponent<eng::Animator>()->HasController());
    EXPECT_EQ(AllocationsOfAFrameAfter([&] { crowd->SetActive(false); }), 0u);
    EXPECT_EQ(AllocationsOfAFrameAfter([&] { crowd->SetActive(true); }), 0u);
}

TEST_F(PlayAllocationTest, LookupsWalksAndMovesInPlayAllocateNothing) {
    eng::GameObject* holder = eng::GameObject::Create("holder");
    auto* fresh = holder->AddComponent<Fresh>();
    eng::GameObject* shelf = eng::GameObject::Create("shelf");
    eng::GameObject* cup = eng::GameObject::Create("cup");
    eng::GameObject::Create("handle", cup);
    h.Step();
    const eng::SceneManager& scenes = h.engine().Scenes();
    const auto lookups = [&] {
        // A type first asked about now, on a class attached before.
        EXPECT_EQ(holder->GetComponent<NeverAskedBefore>(), nullptr);
        EXPECT_EQ(eng::ComponentCast<Fresh>(static_cast<eng::Component*>(fresh)), fresh);
        EXPECT_EQ(scenes.FindComponent<Fresh>(eng::FindScope::ActiveScene), fresh);
        EXPECT_NE(scenes.Find("cup/handle"), nullptr);
        int roots = 0, a = 0, b = 0, c = 0, d = 0;
        // A capture of five references: too large for std::function's own buffer.
        scenes.ForEachRoot(eng::FindScope::ActiveScene,
                           [&roots, &a, &b, &c, &d](eng::GameObject*) { roots += 1 + a + b + c + d; });
        EXPECT_EQ(roots, 3);
    };
    EXPECT_EQ(heapcount::During(lookups), 0u);
    // The first child of a parent that had none: its list takes a block the load left waiting.
    EXPECT_EQ(AllocationsOfAFrameAfter([&] { cup->SetParent(shelf); }), 0u);
    EXPECT_EQ(shelf->ChildCount(), 1);
}

TEST_F(PlayAllocationTest, ParticlesPlayedWithTheirTreeAllocateNothing) {
    eng::GameObject* fx = eng::GameObject::Create("fx");
    auto* smoke = fx->AddComponent<eng::ParticleSystem>();
    auto* sparks = eng::GameObject::Create("sparks", fx)->AddComponent<eng::ParticleSystem>();
    smoke->playOnAwake = sparks->playOnAwake = false;
    h.Step(3);

    EXPECT_EQ(AllocationsOfAFrameAfter([&] { smoke->Play(true); }), 0u);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(
        AllocationsOfAFrameAfter([&] { smoke->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear); }),
        0u);
    EXPECT_FALSE(sparks->IsPlaying());
}

}  // namespace
