// The cupid's shot, the dolphins and the circus decorations.
#include <gtest/gtest.h>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/data/SceneData.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/testing/Touch.h"
#include "engine/tween/TweenManager.h"
#include "game_core/GameCoreTest.h"
#include "game_core/decor/CircusBaloonFanElement.h"
#include "game_core/decor/DolphinsController.h"
#include "game_core/decor/LumoCupidController.h"

namespace {

using nlohmann::json;
using Cupid = LumoCupidController;

// The shipped cupid template in a scene with a target character.
class CupidTest : public GameCoreTest {
protected:
    // The scene is started and stepped before the template is instantiated, so the cupid is
    // created beside an existing Client. ASSERT_NE leaves SetUp before a null root is used.
    void SetUp() override {
        h.DefineScene("Beach", {{"objects", json::array({{{"name", "Client"}, {"position", {4, -2, 0}}}})}});
        h.Start("Beach");
        h.Step();
        root = eng::InstantiateTemplate("Game/Prefabs/LumoCupid");
        ASSERT_NE(root, nullptr);
        cupid = root->GetComponent<Cupid>();
        body = root->FindChild("Body");
        arrow = root->FindChild("Arrow");
        target = h.Find("Client");
    }
    // The path is 7 units long and the speed 3.5, so the flight out takes 7 / 3.5 = 2 s; the waits
    // in the tests are built on that number. The misspelt layer name is needed, because the first
    // test checks the fallback to Default with it.
    void Shoot(std::optional<eng::Vector3> rotation = std::nullopt,
               Cupid::ShotDirrection dir = Cupid::ShotDirrection::BOTTOM) {
        cupid->MakeLoveShot({-7, 0, 0}, {0, 0, 0}, &target->transform(), 10, "Deffault", rotation, 3.5f,
                            Cupid::ParticleType::RED_SHOT_PARTICLE, dir);
    }
    bool Sounding(const char* clip) { return AudioPlayer::Instance()->IsSoundPlaying(clip); }
    eng::GameObject* root = nullptr;
    Cupid* cupid = nullptr;
    eng::GameObject* body = nullptr;
    eng::GameObject* arrow = nullptr;
    eng::GameObject* target = nullptr;
};

TEST_F(CupidTest, AShotFliesInShootsHitsWithABurstAndFliesBack) {
    Shoot();
    EXPECT_EQ(body->transform().Position(), (eng::Vector3{-7, 0, 0}));
    EXPECT_NEAR(body->transform().EulerAngles().z, 21, 0.01f) << "the default start rotation";
    EXPECT_TRUE(Sounding("angels_appear"));
    h.StepSeconds(1.0f);
    EXPECT_NEAR(body->transform().Position().x, -3.5f, 0.1f);
    // The arrow flies to where the target stood when the shot was ordered.
    target->transform().SetPosition({6, 5, 0});
    // 1.0 + 1.02 = 2.02 s, just past the 2 s flight, so the body must sit exactly on the end point
    // and the shot clip has begun.
    h.StepSeconds(1.02f);
    EXPECT_EQ(body->transform().Position(), eng::Vector3::Zero());
    auto* arrowSprite = arrow->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(arrowSprite->SortingLayerId(), eng::SortingLayer::kDefault)
        << "a misspelt layer falls back to Default";
    EXPECT_EQ(arrowSprite->SortingOrder(), 10);
    EXPECT_EQ(root->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().name, "love_shot");
    // The clip's events: the sound, then the arrow loosed from the hand.
    h.StepSeconds(0.4f);
    EXPECT_TRUE(Sounding("shot"));
    // The arrow is still hidden about 0.4 s after arrival and visible 0.35 s later, so the clip
    // event that looses it must fall between these two checks.
    EXPECT_FALSE(arrow->ActiveSelf());
    h.StepSeconds(0.35f);
    EXPECT_TRUE(arrow->ActiveSelf());
    // Client was moved to (6, 5, 0) during the flight, yet the arrow keeps (4, -2, 0): the aim
    // point is fixed when the shot is ordered, while the look-ats hold the live transform.
    EXPECT_EQ(cupid->arrowTarget(), (eng::Vector3{4, -2, 0}));
    // Both look-ats face the target as it is now.
    EXPECT_EQ(root->GetComponent<eng::LookAtConstraint>()->target.Get(), &target->transform());
    EXPECT_EQ(arrow->GetComponent<eng::LookAtConstraint>()->target.Get(), &target->transform());
    eng::GameObject* burst = root->FindChild("RedHearts");
    // The arrow is switched off when it hits, so its becoming inactive marks the impact; the limit
    // of 120 turns an arrow that never lands into a failure instead of an endless wait.
    ASSERT_TRUE(h.StepUntil([&] { return !arrow->ActiveSelf(); }, 120));
    EXPECT_NEAR(arrow->transform().Position().x, 4, 0.01f);
    EXPECT_TRUE(burst->ActiveSelf());
    EXPECT_TRUE(burst->GetComponent<eng::ParticleSystem>()->IsPlaying());
    EXPECT_EQ(burst->GetComponent<eng::ParticleSystemRenderer>()->SortingOrder(), 10);
    EXPECT_TRUE(Sounding("love_hit"));
    EXPECT_FALSE(root->FindChild("PinkHearts")->ActiveSelf());
    // The return starts 1.4 / 1.4 = 1 s after arrival and takes 2 s: back at 5 s.
    h.StepSeconds(5.05f - 2.0f - 0.4f - 0.35f - 0.3f);
    // The timeline is 2 s out, 1 s of waiting and 2 s back. The step above subtracts the 3.05 s
    // already counted, 0.3 s of it for the arrow's flight, and so advances 2 s to about 5.05 s.
    EXPECT_EQ(body->transform().Position(), (eng::Vector3{-7, 0, 0}));
    h.StepSeconds(1.5f);
    EXPECT_FALSE(burst->ActiveSelf()) << "hidden after the burst's duration";
}

TEST_F(CupidTest, TheTopShotUsesItsOwnClipAndAGivenRotation) {
    Shoot(eng::Vector3{0, 0, -10}, Cupid::ShotDirrection::TOP);
    // Euler angles read back between 0 and 360, so the given -10 appears as 350; the default of 21
    // must not be applied when a rotation is passed.
    EXPECT_NEAR(body->transform().EulerAngles().z, 350, 0.01f);
    h.StepSeconds(2.05f);
    EXPECT_EQ(root->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().name, "love_shot_45");
}

TEST_F(CupidTest, AShotWithoutASpeedIsRefused) {
    // At speed 0 the 7 unit path has no finite flight time, so the whole shot is turned down: the
    // body still stands at (-12, 3, 0) a second later and was not even moved to the ordered start.
    h.ExpectError("a positive speed");
    cupid->MakeLoveShot({-7, 0, 0}, {0, 0, 0}, &target->transform(), 0, "Default", std::nullopt, 0,
                        Cupid::ParticleType::PINK_SHOT_PARTICLE, Cupid::ShotDirrection::BOTTOM);
    h.StepSeconds(1);
    EXPECT_EQ(body->transform().Position(), (eng::Vector3{-12, 3, 0}));
}

TEST_F(CupidTest, DestroyingTheCupidMidShotRunsNothingLeft) {
    const int before = eng::Tweens().ActiveCount();
    Shoot();
    h.StepSeconds(2.05f);
    ASSERT_GT(eng::Tweens().ActiveCount(), before) << "the shot's steps are under way";
    eng::Destroy(root);
    h.Step();
    // Its pending delays go with it, not only the tweens of its objects.
    EXPECT_EQ(eng::Tweens().ActiveCount(), before);
    h.StepSeconds(4);  // nothing touches the gone cupid (the sanitizer build sees it)
    EXPECT_EQ(h.Find("LumoCupid"), nullptr);
}

class DolphinsTest : public GameCoreTest {
protected:
    // Dolphin0 starts at x = 10 and any other at -10, so a pair faces each other. The controller
    // gets them by name, and the final step lets it send one off before a test looks.
    void Make(int count) {
        json dolphins = json::array();
        json refs = json::array();
        for (int i = 0; i < count; ++i) {
            const std::string name = "Dolphin" + std::to_string(i);
            dolphins.push_back(
                {{"name", name},
                 {"position", {i == 0 ? 10 : -10, -3, 0}},
                 {"children",
                  json::array(
                      {{{"name", "Art"},
                        {"components",
                         json::array({{{"type", "Animator"},
                                       {"fields", {{"controller", "animations/Decorations"}}}}})}}})}});
            refs.push_back({{"path", name}});
        }
        dolphins.push_back({{"name", "Sea"},
                            {"components", json::array({{{"type", "DolphinsController"},
                                                         {"fields", {{"_dolphinsOnScene", refs}}}}})}});
        h.DefineScene("Sea", {{"objects", dolphins}});
        h.Start("Sea");
        h.Step();
    }
    float X(int i) { return h.Find("Dolphin" + std::to_string(i))->transform().Position().x; }
};

TEST_F(DolphinsTest, TwoDolphinsCrossInStrictAlternationAndReturn) {
    Make(2);
    // Exactly one dolphin has set off, towards the other side.
    const int first = X(0) != 10 ? 0 : 1;
    // Which dolphin starts is not fixed, so the test works it out from whether Dolphin0 has left x
    // = 10, and the expectations below are written for either case.
    const int second = 1 - first;
    EXPECT_EQ(h.Find("Dolphin" + std::to_string(first) + "/Art")
                  ->GetComponent<eng::Animator>()
                  ->GetCurrentAnimatorStateInfo()
                  .name,
              "delfin 0001");
    h.StepSeconds(10.1f);
    EXPECT_NEAR(X(first), first == 0 ? -10 : 10, 0.01f);
    EXPECT_EQ(X(second), second == 0 ? 10 : -10);
    h.StepSeconds(10.0f);  // past the longest pause: the first is back, the other one swims
    EXPECT_EQ(X(first), first == 0 ? 10 : -10);
    EXPECT_NE(X(second), second == 0 ? 10 : -10);
    h.StepSeconds(20.0f);
    EXPECT_NE(X(first), first == 0 ? 10 : -10) << "and then the first again";
}

TEST_F(DolphinsTest, OneDolphinIsASceneErrorAndNothingSwims) {
    // A single entry cannot alternate, so nothing is started. The error comes up while Make runs
    // the scene, hence the expectation before it.
    h.ExpectError("Received list contains one or none elements.");
    Make(1);
    h.StepSeconds(1);
    EXPECT_EQ(X(0), 10);
}

class CircusDecorTest : public GameCoreTest {
protected:
    // A tap goes through the main camera to the 1 x 1 collider at the origin, so the scene needs
    // both. shakingTime 1 is the length the shake test counts with.
    eng::GameObject* Make(const char* actionName) {
        h.DefineScene(
            "Circus",
            {{"objects",
              json::array({{{"name", "Main Camera"},
                            {"tag", "MainCamera"},
                            {"position", {0, 0, -10}},
                            {"components", json::array({{{"type", "Camera"}}})}},
                           {{"name", "Deco"},
                            {"components",
                             json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 1}}}}},
                                          {{"type", "Animator"},
                                           {"fields", {{"controller", "animations/Decorations"}}}},
                                          {{"type", "CircusBaloonFanElement"},
                                           {"fields", {{"action", actionName}, {"shakingTime", 1}}}}})}}})}});
        h.Start("Circus");
        h.Step();
        return h.Find("Deco");
    }
    void Touch() { eng::testing::TapObject(h, h.Find("Deco")); }
};

TEST_F(CircusDecorTest, ABlownBalloonGrowsRisesDriftsAndIsDestroyed) {
    eng::GameObject* deco = Make("ACTION_BLOW");
    Touch();
    auto* element = deco->GetComponent<CircusBaloonFanElement>();
    EXPECT_TRUE(element->flyingAway());
    EXPECT_FALSE(deco->GetComponent<eng::Collider2D>()->Enabled());
    h.StepSeconds(2.05f);
    EXPECT_NEAR(deco->transform().LocalScale().x, 1.5f, 0.01f);
    EXPECT_GT(deco->transform().Position().x, 0) << "the steady drift to the right";
    h.StepSeconds(5);
    // This is 2.05 + 5 = 7.05 s after the tap. A cubic ease-in covers little early on, for example
    // 0.5 * 0.5 * 0.5 = 0.125 of the way at half time, so the height is above 0 but still small.
    const float midway = deco->transform().Position().y;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 3.5f) << "a cubic ease-in rises slowly first";
    h.StepSeconds(5.1f);
    EXPECT_EQ(h.Find("Deco"), nullptr);
}

TEST_F(CircusDecorTest, AShakeRestartsFromTheCompletedOneAndStaysTouchable) {
    eng::GameObject* deco = Make("ACTION_SHAKE");
    const int before = eng::Tweens().ActiveCount();
    Touch();
    h.StepSeconds(0.1f);
    EXPECT_NE(deco->transform().EulerAngles().z, 0);
    // The first shake would end at 1.0 s; this tap at 0.1 s completes it at once and starts
    // another that runs until 1.1 s.
    Touch();
    EXPECT_TRUE(deco->GetComponent<eng::Collider2D>()->Enabled());
    // Past the first shake's end: the second, started from rest, still runs.
    h.StepSeconds(0.95f);
    EXPECT_EQ(eng::Tweens().ActiveCount(), before + 1) << "the second shake runs its whole time";
    h.StepSeconds(0.15f);
    EXPECT_EQ(eng::Tweens().ActiveCount(), before);
    // Had the second shake started from the tilted angle, it would have come to rest at that tilt
    // instead of 0.
    EXPECT_NEAR(deco->transform().EulerAngles().z, 0, 0.01f) << "a punch ends at rest";
}

TEST_F(CircusDecorTest, AFanPlaysItsAnimationOnce) {
    eng::GameObject* deco = Make("ACTION_ANIMATION");
    Touch();
    h.Step();
    EXPECT_EQ(deco->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().name, "fanAnim");
    EXPECT_FALSE(deco->GetComponent<eng::Collider2D>()->Enabled());
}

}  // namespace
