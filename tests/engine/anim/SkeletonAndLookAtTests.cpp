/*
 * Tests two components that act on their object over time: a skeleton animation, which plays named
 * animations on a track with a queue, and a constraint that turns its object towards a target. The
 * skeleton tests step in frames of 0.25 s and collect each completion with its frame number, so
 * order and timing are checked together. The constraint tests put a component that sets its own
 * rotation beside the constraint, which shows whose rotation is left at the end of the frame.
 */
#include <gmock/gmock.h>

#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/data/SceneData.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

using ::testing::ElementsAre;
using nlohmann::json;

// Names and lengths are all these tests need. The 0.3 s press is no multiple of the 0.25 s frame,
// so it ends inside a frame and the time left over has to pass to its follower.
const char* kFingerData = R"({"animations": [
    {"name": "Tap", "length": 1.0}, {"name": "Tap_Down", "length": 0.3},
    {"name": "Tap_Down_Idle", "length": 0.5}, {"name": "Idle", "length": 1.0}, {"name": "Empty", "length": 0}]})";

eng::testing::HarnessOptions Coarse() {
    eng::testing::HarnessOptions o;
    o.delta = 0.25f;
    return o;
}

class SkeletonTest : public EngineTest {
protected:
    SkeletonTest() : EngineTest(Coarse()) {
        h.engine().Assets().Override("animations/Finger", kFingerData);
        h.DefineScene("S", {{"objects",
                             {{{"name", "finger"},
                               {"components",
                                {{{"type", "SkeletonAnimation"}, {"fields", {{"skeletonData", "animations/Finger"}}}}}}}}}});
        h.Start("S");
        skeleton = h.Find("finger")->GetComponent<eng::SkeletonAnimation>();
        // The handler holds `this`, so the fixture must outlive any step that can complete an
        // animation. It is added after the start, before a test sets its first animation.
        skeleton->complete.Add([this](const std::string& name) {
            completed.push_back(std::to_string(eng::Time().FrameCount()) + ":" + name);
        });
    }
    // Not owned: the component belongs to the scene's object "finger".
    eng::SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> completed;
};

TEST_F(SkeletonTest, AQueuedAnimationFollowsTheFirstAtItsEnd) {
    // The press once, then the pressed pose held in a loop.
    ASSERT_TRUE(skeleton->SetAnimation("Tap_Down", false));
    ASSERT_TRUE(skeleton->AddAnimation("Tap_Down_Idle", true));
    h.Step(1);
    EXPECT_EQ(skeleton->CurrentAnimation(), "Tap_Down");
    h.Step(1);
    // 0.5 s in: the 0.3 s press ended, the hold has played the remaining 0.2 s.
    EXPECT_EQ(skeleton->CurrentAnimation(), "Tap_Down_Idle");
    EXPECT_NEAR(skeleton->TrackTime(), 0.2f, 1e-5f);
    EXPECT_TRUE(skeleton->CurrentLoops());
    EXPECT_EQ(skeleton->QueuedCount(), 0u);
    // Since the start of the press, the hold's loops end at 0.8 s and 1.3 s; the frames that reach
    // 1.0 s and 1.5 s report them.
    h.Step(4);
    // The hold ends at 0.7 s and 1.2 s of its own time: frames 4 and 6.
    EXPECT_THAT(completed, ElementsAre("2:Tap_Down", "4:Tap_Down_Idle", "6:Tap_Down_Idle"));
}

TEST_F(SkeletonTest, AFollowerOfALoopWaitsForTheEndOfTheCurrentLoop) {
    skeleton->SetAnimation("Tap", true);
    h.Step(1);
    // Queued 0.25 s into the loop. A delay counted from this call would start Idle at 0.5 s; it is
    // counted from the loop's end instead.
    skeleton->AddAnimation("Idle", false, 0.25f);
    h.Step(4);
    // The loop ends at 1.0 s (frame 4); the follower starts 0.25 s later, at frame 5.
    EXPECT_EQ(skeleton->CurrentAnimation(), "Idle");
    EXPECT_NEAR(skeleton->TrackTime(), 0.0f, 1e-5f);
    EXPECT_THAT(completed, ElementsAre("4:Tap"));
}

TEST_F(SkeletonTest, TimeScaleZeroFreezesTheTrack) {
    skeleton->SetAnimation("Tap", false);
    h.Step(2);
    // This scale belongs to the component, so the engine's frames count on: frames 3 to 12 add
    // nothing, and frames 13 and 14 play the missing 0.5 s.
    skeleton->timeScale = 0;
    h.Step(10);
    EXPECT_FLOAT_EQ(skeleton->TrackTime(), 0.5f);
    EXPECT_TRUE(completed.empty());
    skeleton->timeScale = 1;
    h.Step(2);
    EXPECT_THAT(completed, ElementsAre("14:Tap"));
}

TEST_F(SkeletonTest, ZeroLengthAnimationsCompleteOnceEvenWhenLooping) {
    // A loop of length 0 reaches its end again without any time passing, so it must complete once
    // and not repeat within the frame or in later ones.
    skeleton->SetAnimation("Empty", true);
    h.Step(5);
    EXPECT_THAT(completed, ElementsAre("1:Empty"));
}

TEST_F(SkeletonTest, LengthsComeFromTheDataAndMissingNamesAreLoggedOnce) {
    h.ExpectError("animation 'Tap_Dwon' is not in the skeleton data");
    EXPECT_FLOAT_EQ(skeleton->AnimationLength("Tap_Down"), 0.3f);
    // SetAnimation changes the track at once; the name is checked below without a step. The three
    // uses of the missing name after it share one log line.
    skeleton->SetAnimation("Tap", true);
    EXPECT_FALSE(skeleton->SetAnimation("Tap_Dwon", false));
    EXPECT_FALSE(skeleton->AddAnimation("Tap_Dwon", false));
    EXPECT_FLOAT_EQ(skeleton->AnimationLength("Tap_Dwon"), 0.0f);
    EXPECT_EQ(h.log().Count("Tap_Dwon"), 1u);
    EXPECT_EQ(skeleton->CurrentAnimation(), "Tap") << "a failed set leaves the track as it was";
}

TEST_F(SkeletonTest, ARandomStartLiesWithinTheAnimationAndFollowsTheSeed) {
    std::vector<float> starts;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(skeleton->SetAnimationAtRandomTime("Tap_Down_Idle", true));
        starts.push_back(skeleton->TrackTime());
        EXPECT_GE(starts.back(), 0.0f);
        EXPECT_LE(starts.back(), 0.5f);
    }
    // A second harness with the same options must draw the same first start, so the random time
    // comes from the engine's seeded generator.
    eng::testing::Harness again(Coarse());
    again.engine().Assets().Override("animations/Finger", kFingerData);
    auto* other = eng::GameObject::Create("f")->AddComponent<eng::SkeletonAnimation>();
    other->skeletonData.path = "animations/Finger";
    other->SetAnimationAtRandomTime("Tap_Down_Idle", true);
    EXPECT_FLOAT_EQ(other->TrackTime(), starts[0]);
    // A constant start would pass the range checks above; the spread rules it out.
    EXPECT_GT(*std::max_element(starts.begin(), starts.end()) - *std::min_element(starts.begin(), starts.end()), 0.1f);
}

TEST_F(SkeletonTest, LengthsCanBeReadFromATemplateThatWasNeverCopied) {
    h.engine().Templates().Define(
        "Finger", {{"objects",
                    {{{"name", "Finger"},
                      {"components",
                       {{{"type", "SkeletonAnimation"}, {"fields", {{"skeletonData", "animations/Finger"}}}}}}}}}});
    eng::GameObject* prototype = h.engine().Templates().Get("Finger");
    ASSERT_NE(prototype, nullptr);
    EXPECT_FLOAT_EQ(prototype->GetComponent<eng::SkeletonAnimation>()->AnimationLength("Tap_Down_Idle"), 0.5f);
}

// Turns its object in LateUpdate, as game code does before giving a constraint its target.
class Spinner : public eng::Component {
public:
    // 21 differs from each angle the aim tests expect, so a rotation left by this component cannot
    // pass for an aimed one.
    void LateUpdate() override { transform().SetEulerAngles({0, 0, 21}); }
};

class LookAtTest : public EngineTest {
protected:
    static eng::testing::HarnessOptions Options() {
        eng::testing::HarnessOptions o;
        o.setup = [](eng::Engine& e) { e.Types().Add<Spinner>("Spinner"); };
        return o;
    }
    LookAtTest() : EngineTest(Options()) {
        h.DefineScene("S", {{"objects", json::array()}});
        h.Start("S");
    }
};

TEST_F(LookAtTest, TheAimOverridesARotationSetEarlierInTheFrame) {
    struct Case {
        eng::Vector3 target;
        eng::Vector2 aimAxis;
        float offset;
        float parentAngle;
        float expected;  // world degrees about z
    };
    // The expected angle is the target's direction minus the aim axis's direction plus the offset.
    // Up is 90 degrees: with axis (1, 0) and offset 10 that gives 100, with axis (0, 1) it gives
    // 0. The z of (4, 4, 7) plays no part, and a parent turned by 45 leaves the world angle at 90.
    const Case cases[] = {
        {{0, 5, 0}, {1, 0}, 0, 0, 90},    {{-3, 0, 0}, {1, 0}, 0, 0, 180}, {{0, 5, 0}, {1, 0}, 10, 0, 100},
        {{0, 5, 0}, {0, 1}, 0, 0, 0},     {{4, 4, 7}, {1, 0}, 0, 0, 45},   {{0, 5, 0}, {1, 0}, 0, 45, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << "," << c.target.y << " offset " << c.offset
                                        << " parent " << c.parentAngle);
        auto* parent = eng::GameObject::Create("parent");
        parent->transform().SetEulerAngles({0, 0, c.parentAngle});
        auto* self = eng::GameObject::Create("self", parent);
        self->AddComponent<Spinner>();
        auto* target = eng::GameObject::Create("target");
        target->transform().SetPosition(c.target);
        auto* look = self->AddComponent<eng::LookAtConstraint>();
        look->aimAxis = c.aimAxis;
        look->angleOffset = c.offset;
        look->SetTarget(&target->transform());
        h.Step(1);
        // Compares around the circle: for an expected 0 and an actual 359.9995, the sum 539.9995
        // normalises to 179.9995, and taking 180 off leaves -0.0005 and not almost 360.
        EXPECT_NEAR(eng::math::NormalizeAngle(self->transform().EulerAngles().z - c.expected + 180) - 180, 0, 1e-3f);
        eng::Destroy(parent);
        eng::Destroy(target);
        h.Step(1);
    }
}

TEST_F(LookAtTest, WithoutALiveTargetTheConstraintLeavesTheRotationAlone) {
    auto* self = eng::GameObject::Create("self");
    self->AddComponent<Spinner>();
    auto* look = self->AddComponent<eng::LookAtConstraint>();
    h.Step(1);
    EXPECT_NEAR(self->transform().EulerAngles().z, 21, 1e-3f);
    auto* target = eng::GameObject::Create("target");
    target->transform().SetPosition({0, -2, 0});
    look->SetTarget(&target->transform());
    h.Step(1);
    // Straight down is -90 degrees, which the Euler angles report as 270.
    EXPECT_NEAR(self->transform().EulerAngles().z, 270, 1e-3f);
    eng::Destroy(target);
    h.Step(1);
    // The constraint was not told that its target is gone; it has to notice by itself, and then
    // the rotation from LateUpdate stands again.
    EXPECT_FALSE(look->HasLiveTarget());
    EXPECT_NEAR(self->transform().EulerAngles().z, 21, 1e-3f);
}

TEST_F(LookAtTest, TheTargetIsReadFromSceneData) {
    h.DefineScene("T", {{"objects",
                         {{{"name", "target"}, {"position", {3, 3}}},
                          {{"name", "arrow"},
                           {"components",
                            {{{"type", "LookAtConstraint"},
                              {"fields", {{"target", {{"path", "target"}}}, {"angleOffset", -45}}}}}}}}}});
    h.LoadScene("T");
    // From the origin, (3, 3) lies at 45 degrees, and the offset of -45 brings that to 0.
    EXPECT_NEAR(h.Find("arrow")->transform().EulerAngles().z, 0, 1e-3f);
}

}  // namespace
