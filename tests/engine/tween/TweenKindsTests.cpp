// The kinds of tween: transform properties, rotation modes, punches, shakes, paths, plain values.
#include "TweenTestSupport.h"

#include <array>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using ::testing::ElementsAre;
using eng::Ease;
using eng::LoopType;
using eng::PathOptions;
using eng::Vector3;
namespace tween = eng::tween;

TEST_F(TweenTest, AxisMovesLeaveTheOtherAxesLiveAndLocalMovesWorkInTheParentSpace) {
    tween::MoveX(ta(), 4, 0.5f);
    tween::MoveY(ta(), 2, 0.5f);
    // Set after both tweens were made. z keeps its 3 because each tween writes one axis and takes
    // the other axes from the current position; writing a whole stored vector would also make the
    // two tweens undo each other.
    ta().SetPosition({0, 0, 3});
    StepQuarter(2);
    EXPECT_THAT(ta().Position(), Near({4, 2, 3}));

    tb().SetParent(&ta(), false);
    tb().SetLocalPosition({0, 0, 0});
    ta().SetLocalScale({2, 2, 1});
    tween::LocalMove(tb(), {1, 1, 0}, 0.25f);
    StepQuarter();
    EXPECT_THAT(tb().LocalPosition(), Near({1, 1, 0}));
    // The parent sits at {4, 2, 3} with scale 2 in x and y, so the local {1, 1, 0} becomes {4 + 2,
    // 2 + 2, 3}.
    EXPECT_THAT(tb().Position(), Near({6, 4, 3}));
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedToGoBeyond360) {
    struct Case {
        // Degrees about z. The last case is exactly half a turn, where both ways are equally
        // short; the expected 180 fixes the direction as the rising one.
        float from, to;
        eng::RotateMode mode;
        float halfway;  // z at half time (linear)
    } cases[] = {
        {350, 10, eng::RotateMode::Shortest, 0},     // through 0, not back through 180
        {10, 350, eng::RotateMode::Shortest, 0},
        {0, 370, eng::RotateMode::Shortest, 5},      // 370 is 10 away the short way
        {0, 370, eng::RotateMode::Beyond360, 185},   // more than a full turn
        {90, 270, eng::RotateMode::Shortest, 180},
    };
    for (const Case& c : cases) {
        ta().SetEulerAngles({0, 0, c.from});
        auto t = tween::Rotate(ta(), {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
        // Half of the 1 s duration, which with a linear ease is also half of the angle.
        StepQuarter(2);
        // The small offset keeps a result a hair below 0 from being normalised to almost 360, a
        // whole turn away from the expected 0. It is well inside the tolerance of 0.01.
        EXPECT_NEAR(eng::math::NormalizeAngle(ta().EulerAngles().z + 0.001f), eng::math::NormalizeAngle(c.halfway), 0.01f)
            << c.from << " -> " << c.to;
        // Ends the tween on its target, so that the next case does not share the transform with
        // it.
        t.Kill(true);
        EXPECT_NEAR(eng::math::NormalizeAngle(ta().EulerAngles().z + 0.001f), eng::math::NormalizeAngle(c.to), 0.01f);
    }
    // Relative: turned by the amount given, unreduced.
    tb().SetLocalEulerAngles({0, 0, 0});
    // Half of 540 is 270. Reduced to the short way, 540 would be 180 and its half 90.
    tween::LocalRotate(tb(), {0, 0, 540}, 1).SetRelative().SetEase(Ease::Linear);
    StepQuarter(2);
    EXPECT_NEAR(eng::math::NormalizeAngle(tb().LocalEulerAngles().z), 270, 0.01f);
}

TEST_F(TweenTest, PunchOscillatesAboutTheStartAndEndsExactlyOnIt) {
    // Vibrato 0: one out-and-back; the peak is the amount.
    ta().SetLocalScale({1, 1, 1});
    // Collected in OnUpdate because the peak lies somewhere inside the tween and is gone again by
    // the time it ends.
    float peak = 0;
    tween::PunchScale(ta(), {0.2f, 0.2f, 0.2f}, 1, {.vibrato = 0}).SetEase(Ease::Linear).OnUpdate([&] {
        peak = std::max(peak, ta().LocalScale().x);
    });
    h.Step(60);
    EXPECT_NEAR(peak, 1.2f, 0.01f);
    EXPECT_THAT(ta().LocalScale(), Near({1, 1, 1}));

    // Vibrato 10 over 1 s: a wobble that swings both ways, smaller each time.
    int crossings = 0;
    float last = 0;
    tween::PunchPosition(tb(), {0, 1, 0}, 1, {.vibrato = 10, .elasticity = 1}).SetEase(Ease::Linear).OnUpdate([&] {
        const float y = tb().LocalPosition().y;
        // A change of sign counts when the new value is clearly off zero. Since last is updated in
        // any case, a sample too close to zero can lose a crossing but not add one, which is why
        // the check below is a lower bound.
        if ((y > 0) != (last > 0) && std::fabs(y) > 1e-4f) ++crossings;
        last = y;
    });
    // One frame more than the 60 that make up a second, so that rounding in the frame times cannot
    // leave the tween unfinished.
    h.Step(61);
    EXPECT_GE(crossings, 6);
    EXPECT_THAT(tb().LocalPosition(), Near({0, 0, 0}));
}

TEST_F(TweenTest, ShakeIsRepeatableFromTheSeedAndComesBackToRest) {
    auto run = [&](std::uint64_t seed) {
        // The shake draws from the engine's random generator. Without a new seed here the second
        // run would continue the number stream of the first and differ from it.
        h.engine().Rng().Seed(seed);
        ta().SetLocalPosition({5, 5, 0});
        std::vector<Vector3> seen;
        tween::ShakePosition(ta(), 0.5f, {1, 1, 0}, {.vibrato = 10, .randomness = 90}).OnUpdate([&] {
            seen.push_back(ta().LocalPosition());
        });
        // The 0.5 s take 30 frames, and the extra one ensures the end. The tween has to be over
        // before the lambda returns, because its callback writes into the local vector seen.
        h.Step(31);
        EXPECT_THAT(ta().LocalPosition(), Near({5, 5, 0}));
        return seen;
    };
    const auto first = run(42);
    const auto again = run(42);
    // An ASSERT, since the loop below indexes the second list by the length of the first.
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_THAT(first[i], Near(again[i]));
    // Two runs that stood still would also be equal, so at least one sample has to be clearly away
    // from rest.
    bool moved = false;
    for (const Vector3& p : first) moved |= Vector3::Distance(p, {5, 5, 0}) > 0.1f;
    EXPECT_TRUE(moved);
}

TEST_F(TweenTest, ShakeWithoutRandomnessGoesStrictlyBackAndForth) {
    // Rotation about z: strength on z alone; randomness 0 alternates the sign; snap gives whole degrees.
    std::vector<float> angles;
    ta().SetLocalEulerAngles({0, 0, 0});
    tween::ShakeRotation(ta(), 1, {0, 0, 10}, {.vibrato = 4, .randomness = 0, .snap = true, .fadeOut = false})
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            float z = ta().LocalEulerAngles().z;
            // The angle reads back as 0 to 360; 350 is turned into -10 so that the two sides of
            // the swing can be told apart by sign.
            angles.push_back(z > 180 ? z - 360 : z);
        });
    h.Step(61);
    float maxPos = 0, minNeg = 0;
    for (float z : angles) {
        EXPECT_NEAR(z, std::round(z), 1e-3f);
        maxPos = std::max(maxPos, z);
        minNeg = std::min(minNeg, z);
    }
    // Without a fade-out the strength stays at 10 for the whole second, so at least one side has
    // to reach it.
    EXPECT_NEAR(std::max(maxPos, -minNeg), 10, 0.5f);
    // Both extremes start at 0, so a shake that stays on one side gives a product of 0 and fails.
    EXPECT_LT(minNeg * maxPos, 0);  // both sides visited
    EXPECT_NEAR(angles.back(), 0, 1e-3f);
}

TEST_F(TweenTest, PathMovesFromTheCurrentPositionThroughThePointsAtConstantSpeed) {
    ta().SetPosition({0, 0, 0});
    std::vector<int> waypoints;
    // The path puts the current position in front of the given points. Waypoint 0 is therefore
    // that start and the three points report as 1 to 3. Lengths are 0 + 3 + 1 = 4 units.
    auto t = tween::Path(ta(), {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}, 1)
                 .SetEase(Ease::Linear)
                 .OnWaypointChange([&](int i) { waypoints.push_back(i); });
    StepQuarter();
    EXPECT_THAT(ta().Position(), Near({1, 0, 0}));  // a quarter of the 4 units
    EXPECT_THAT(waypoints, ElementsAre(0, 1));      // the first point equals the start: no time
    StepQuarter(2);
    // Three quarters of 4 units end exactly at the corner. Equal time per segment would give
    // another position here.
    EXPECT_THAT(ta().Position(), Near({3, 0, 0}));
    StepQuarter();
    EXPECT_THAT(ta().Position(), Near({3, 1, 0}));
    EXPECT_THAT(waypoints, ElementsAre(0, 1, 2, 3));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PathLoopsRestartJumpBackAndYoyoReturnsAlongTheLine) {
    ta().SetPosition({0, 0, 0});
    tween::Path(ta(), {{0, 0, 0}, {2, 0, 0}}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    tb().SetPosition({0, 0, 0});
    tween::Path(tb(), {{0, 0, 0}, {2, 0, 0}}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // 1.25 s is a quarter into the second loop: half a unit from the start after a restart, half a
    // unit back from the end with yoyo.
    StepQuarter(5);
    EXPECT_THAT(ta().Position(), Near({0.5f, 0, 0}));
    EXPECT_THAT(tb().Position(), Near({1.5f, 0, 0}));
    StepQuarter(3);
    EXPECT_THAT(ta().Position(), Near({2, 0, 0}));
    EXPECT_THAT(tb().Position(), Near({0, 0, 0}));
}

TEST_F(TweenTest, LocalPathInTheParentsSpaceAndCatmullRomThroughEveryPoint) {
    tb().SetParent(&ta(), false);
    // The parent is moved away from the origin, so a path wrongly played in world space would end
    // at 1 and not at 11.
    ta().SetPosition({10, 0, 0});
    tb().SetLocalPosition({0, 0, 0});
    tween::LocalPath(tb(), {{1, 0, 0}}, 0.5f).SetEase(Ease::Linear);
    StepQuarter(2);
    EXPECT_THAT(tb().Position(), Near({11, 0, 0}));

    ta().SetPosition({0, 0, 0});
    const std::vector<Vector3> points{{1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    std::vector<Vector3> atWaypoint;
    auto* self = this;
    auto t = tween::Path(ta(), points, 2, {.type = eng::PathType::CatmullRom, .resolution = 10})
                 .SetEase(Ease::Linear)
                 .OnWaypointChange([&](int) { atWaypoint.push_back(self->ta().Position()); });
    h.Step(121);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(ta().Position(), Near({3, 1, 0}));
    // The curve bends through the points (not straight lines): some sample left the segments' line.
    ASSERT_EQ(atWaypoint.size(), 4u);
    // Entry 0 is the start position, so entry i belongs to point i - 1. The callback comes in the
    // frame that passes the point, which allows an error of about one frame's travel: straight
    // lines would be 4.24 units over 120 frames, or 0.035 each. The last point is covered by the
    // exact end position above.
    for (std::size_t i = 1; i < 3; ++i) EXPECT_LT(Vector3::Distance(atWaypoint[i], points[i - 1]), 0.06f);
}

// A path from a fixed array takes memory a finished path left (its points, samples and distances):
// it must move exactly as the same path given as a vector did before it, nothing of that one kept.
TEST_F(TweenTest, APathFromAnArrayMovesExactlyAsOneFromAVectorAfterAnotherPathFinished) {
    const std::array<Vector3, 3> points{{{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}};
    // Plays one path from the origin to its end and records the position after each frame. The
    // caller's make builds the path, so the same code serves both ways of passing the points.
    auto run = [&](eng::Transform& t, auto&& make) {
        t.SetPosition({0, 0, 0});
        std::vector<Vector3> seen;
        auto tw = make(t).SetEase(Ease::InOutSine);
        while (tw.IsActive()) {
            Step();
            seen.push_back(t.Position());
        }
        return seen;
    };
    // First a longer path, so that its buffers are larger and hold other values.
    run(tb(), [](eng::Transform& t) {
        return tween::Path(t, {{5, 5, 0}, {6, 0, 0}, {7, 5, 0}, {9, 9, 0}, {1, 2, 0}}, 0.5f,
                           {.type = eng::PathType::CatmullRom, .resolution = 20});
    });
    const PathOptions catmull{.type = eng::PathType::CatmullRom, .resolution = 10};
    const auto fromVector = run(ta(), [&](eng::Transform& t) {
        return tween::Path(t, std::vector<Vector3>(points.begin(), points.end()), 1, catmull);
    });
    const auto fromArray = run(tb(), [&](eng::Transform& t) { return tween::Path(t, points, 1, catmull); });
    // Guards the comparison: two lists that are empty or cut short could be equal as well. One
    // second is at least 60 frames.
    ASSERT_GE(fromVector.size(), 60u);
    // Exact equality of floats is intended; both runs do the same arithmetic, so even a small
    // difference means other data got in.
    EXPECT_EQ(fromArray, fromVector);
    EXPECT_THAT(fromArray.back(), Near({3, 1, 0}));
}

TEST_F(TweenTest, SpeedBasedPathTakesLengthOverSpeed) {
    ta().SetPosition({0, 0, 0});
    // With SetSpeedBased the 7 is a speed, not a duration. From the origin the length is 3 + 4 = 7
    // units, hence 1 s; it is known once the tween has started, so one Step comes first.
    auto t = tween::Path(ta(), {{3, 0, 0}, {3, 4, 0}}, 7).SetSpeedBased().SetEase(Ease::Linear);
    Step();
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
}

TEST_F(TweenTest, ValueTweensThroughGetterAndSetter) {
    float f = 2;
    eng::Vector2 v{0, 0};
    eng::Color c = eng::Color::White();
    eng::Color faded = eng::Color::Red();
    // A null target means that no object ends this tween early. The lambdas hold references to the
    // locals, which therefore have to outlive it.
    tween::To(nullptr, [&] { return f; }, [&](float x) { f = x; }, 4.0f, 0.5f).SetEase(Ease::Linear);
    tween::To(nullptr, [&] { return v; }, [&](eng::Vector2 x) { v = x; }, eng::Vector2{2, -2}, 0.5f)
        .SetEase(Ease::Linear);
    tween::To(nullptr, [&] { return c; }, [&](eng::Color x) { c = x; }, eng::Color::Black(), 0.5f)
        .SetEase(Ease::Linear);
    tween::FadeAlpha(nullptr, [&] { return faded; }, [&](eng::Color x) { faded = x; }, 0, 0.5f).SetEase(Ease::Linear);
    // Half of each 0.5 s tween. The expected halves are exact in binary, so vectors and colours
    // can be compared with EXPECT_EQ.
    StepQuarter();
    EXPECT_FLOAT_EQ(f, 3);
    EXPECT_EQ(v, (eng::Vector2{1, -1}));
    EXPECT_EQ(c, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(faded, (eng::Color{1, 0, 0, 0.5f}));
    StepQuarter();
    EXPECT_FLOAT_EQ(f, 4);
    EXPECT_EQ(faded, (eng::Color{1, 0, 0, 0}));
}

TEST_F(TweenTest, AValueTweenWithATargetDiesWithIt) {
    float f = 0;
    // The object is passed for its lifetime alone; the values go through the lambdas and do not
    // touch it.
    auto t = tween::To(b, [&] { return f; }, [&](float x) { f = x; }, 1.0f, 1);
    StepQuarter();
    eng::Destroy(b);
    const float at = f;
    StepQuarter(4);
    EXPECT_FALSE(t.IsActive());
    // Compared exactly, so a single further call of the setter after the destruction would show.
    EXPECT_EQ(f, at);
}

TEST_F(TweenTest, SpriteColourAlphaAndCameraSizeShortcuts) {
    auto* sprite = a->AddComponent<eng::SpriteRenderer>();
    auto* camera = b->AddComponent<eng::Camera>();
    sprite->SetColor({1, 0, 0, 1});
    camera->orthographicSize = 5;
    tween::SpriteFade(*sprite, 0, 0.5f).SetEase(Ease::Linear);
    tween::CameraSize(*camera, 3, 0.5f).SetEase(Ease::Linear);
    StepQuarter();
    EXPECT_EQ(sprite->GetColor(), (eng::Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
    // The tweens of the star's image and of its transform go together by object.
    tween::SpriteColor(*sprite, eng::Color::Blue(), 1);
    tween::PunchScale(ta(), {1, 1, 1}, 1);
    // Both sprite tweens count: SpriteFade is only halfway and SpriteColor has just been made. The
    // punch targets the transform, so it survives this and is the one found by object; the camera
    // tween belongs to b.
    EXPECT_EQ(tweens().KillByTarget(sprite), 2);
    EXPECT_EQ(tweens().KillByObject(a), 1);
}

TEST_F(TweenTest, UiImageAlphaAndAnchoredPositionShortcuts) {
    auto* rect = a->AddComponent<eng::RectTransform>();
    auto* image = a->AddComponent<eng::Image>();
    image->color = {0, 1, 0, 0};
    rect->SetAnchoredPosition({10, 20});
    tween::GraphicFade(*image, 1, 0.5f).SetEase(Ease::Linear);
    tween::AnchorPositionX(*rect, 30, 0.5f).SetEase(Ease::Linear);
    tween::AnchorPositionY(*rect, 0, 0.5f).SetEase(Ease::Linear);
    StepQuarter();
    EXPECT_EQ(image->color, (eng::Color{0, 1, 0, 0.5f}));
    // x goes from 10 to 30 and y from 20 to 0 at the same time. Each tween must write its own axis
    // alone, or the later one would put back an old value of the other.
    EXPECT_EQ(rect->anchoredPosition, (eng::Vector2{20, 10}));
    StepQuarter();
    EXPECT_EQ(rect->anchoredPosition, (eng::Vector2{30, 0}));
    tween::GraphicColor(*image, eng::Color::Red(), 1);
    tween::AnchorPosition(*rect, {0, 0}, 1);
    // Just the two new tweens are counted, as the three from before ended at 0.5 s. The image and
    // the rect are different targets on one object.
    EXPECT_EQ(tweens().KillByObject(a), 2);
}

}  // namespace
