/*
 * Checks when a particle system counts as playing, emitting or drawn as engine time moves on. The
 * fixture loads a scene with a parent system and a child system, and each test then steps the
 * harness and reads the state back. Time moves in frames of 0.1 s, so the moments checked sit a
 * little away from the exact ends of duration and lifetime.
 */
#include <gmock/gmock.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/RenderModule.h"
#include "support/EngineTest.h"

namespace {

using eng::ParticleStopBehavior;
using eng::ParticleSystem;
using nlohmann::json;

class ParticleTest : public EngineTest {
protected:
    ParticleTest() : EngineTest(Options()) {}
    static eng::testing::HarnessOptions Options() {
        eng::testing::HarnessOptions o;
        o.delta = 0.1f;
        return o;
    }
    ParticleSystem* Make(json fields, const std::string& name = "smoke") {
        // The given fields go to the parent alone. The child neither plays on awake nor loops, so
        // it stays silent until a Play call on the parent reaches it.
        h.DefineScene("S", {{"objects",
                             {{{"name", name},
                               {"components", {{{"type", "ParticleSystem"}, {"fields", fields}}}},
                               {"children",
                                {{{"name", "sparks"},
                                  {"components",
                                   {{{"type", "ParticleSystem"}, {"fields", {{"playOnAwake", false}, {"looping", false}}}}}}}}}}}}});
        h.LoadScene("S");
        return h.Find(name)->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleTest, NonLoopingPlaysForDurationPlusLifetime) {
    ParticleSystem* ps = Make({{"duration", 1.0}, {"startLifetime", 0.5}, {"looping", false}});
    EXPECT_TRUE(ps->IsPlaying());  // play on awake
    h.StepSeconds(0.85f);
    EXPECT_TRUE(ps->IsEmitting());
    h.StepSeconds(0.3f);  // past the duration: no more emission, particles still live
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);
    // 0.85 + 0.3 + 0.4 = 1.55 s, just past the 1.0 s duration plus the 0.5 s lifetime, so even the
    // last particle has died.
    h.StepSeconds(0.4f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, LoopingPlaysUntilStoppedAndLoopingCanBeSwitchedOff) {
    ParticleSystem* ps = Make({{"duration", 1.0}, {"startLifetime", 0.5}});
    h.StepSeconds(5);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsEmitting());
    ps->SetLooping(false);  // ends with the current cycle, then the lifetime
    // At worst a whole 1.0 s cycle is still to run, then 0.5 s of lifetime: 1.5 s, so 1.6 s is
    // enough from any point in the cycle.
    h.StepSeconds(1.6f);
    EXPECT_FALSE(ps->IsPlaying());
    ps->SetLooping(true);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->Time(), 0.0f);
}

TEST_F(ParticleTest, StopEmittingEndsAfterLifetimeClearEndsAtOnce) {
    ParticleSystem* ps = Make({{"duration", 10.0}, {"startLifetime", 0.5}});
    h.Step(3);
    // The 10 s duration cannot run out within this test, so the end seen below comes from Stop.
    ps->Stop(false);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    h.StepSeconds(0.55f);
    EXPECT_FALSE(ps->IsPlaying());

    ps->Play(false);
    h.Step();
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Emission off: playing, but nothing is emitted or drawn.
    ps->emissionEnabled = false;
    ps->Play(false);
    h.Step();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_EQ(eng::Rendering().MainDrawList().items.size(), 0u);
}

TEST_F(ParticleTest, PlayWithChildrenPlaysTheTreeAndHidingClears) {
    ParticleSystem* ps = Make({{"playOnAwake", false}});
    auto* sparks = h.Find("smoke/sparks")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(sparks->IsPlaying());
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(sparks->IsPlaying());
    // The renderer was added with the system and carries its layer; a playing system is drawn.
    ps->Play(false);
    auto* r = h.Find("smoke")->GetComponent<eng::ParticleSystemRenderer>();
    ASSERT_TRUE(r);
    r->SetSortingLayerName("Foreground");
    h.Step();
    eng::GameObject* cam = eng::GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    h.Step();
    const auto& list = eng::Rendering().MainDrawList();
    // One item: sparks was cleared above and Play(false) started the parent alone.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, eng::DrawKind::Particles);
    EXPECT_EQ(list.items[0].sortingLayerId, eng::SortingLayer::kForeground);
    h.Find("smoke")->SetActive(false);
    // Deactivating stops the system at once; no frame runs before this check.
    EXPECT_FALSE(ps->IsPlaying());
}

}  // namespace
