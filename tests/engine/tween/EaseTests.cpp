/*
 * Pins down the easing curves as pure functions of progress, without a scene or a running tween.
 * One test sweeps the enum by integer value for what the curves share at their ends, another
 * compares single points with hand-computed results, and a third samples Back and Elastic finely
 * for how far they swing. The last fixes the default curve, which tween tests elsewhere rely on
 * for their numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using eng::Ease;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The sweep needs the enumerators to run without gaps from 0 to InOutBounce; a curve placed
    // after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        // Compared exactly, not within a tolerance, so that a finished tween can land on its
        // target without a rounding remainder.
        EXPECT_EQ(eng::Evaluate(e, 0), 0.0f) << eng::EaseName(e);
        EXPECT_EQ(eng::Evaluate(e, 1), 1.0f) << eng::EaseName(e);
        // Progress outside 0 to 1 is clamped, for Back and Elastic as well.
        EXPECT_EQ(eng::Evaluate(e, -0.5f), 0.0f) << eng::EaseName(e);
        EXPECT_EQ(eng::Evaluate(e, 2), 1.0f) << eng::EaseName(e);
        // Close to the ends the curve is close to its end values (no jump at 0 or 1), Back and
        // Elastic included (Circ is steep there).
        EXPECT_NEAR(eng::Evaluate(e, 1e-4f), 0.0f, 0.02f) << eng::EaseName(e);
        // InCirc sets the tolerance: 1 - sqrt(1 - 0.9999^2) is about 0.986, which is 0.014 short
        // of 1.
        EXPECT_NEAR(eng::Evaluate(e, 1 - 1e-4f), 1.0f, 0.02f) << eng::EaseName(e);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        // Points are picked where the formula is easy by hand: OutExpo at 0.1 is 1 - 2^-1 = 0.5,
        // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutCubic, 0.5f, 0.5f},      {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::InSine, 2.0f / 3, 0.5f},      {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutExpo, 0.1f, 0.5f},         {Ease::InExpo, 0.9f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},          {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  {Ease::InBounce, 1 - 1 / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.expected, 1e-4f) << eng::EaseName(c.ease);
}

TEST(EaseTest, BackOvershootsByItsParameterAndElasticRings) {
    // OutBack peaks above 1; a larger overshoot swings further; overshoot 0 never passes 1.
    float peakDefault = 0, peakOne = 0, peakZero = 0;
    float elasticMax = 0, elasticMin = 1;
    for (int i = 1; i < 1000; ++i) {
        const float t = i / 1000.0f;
        peakDefault = std::max(peakDefault, eng::Evaluate(Ease::OutBack, t));
        peakOne = std::max(peakOne, eng::Evaluate(Ease::OutBack, t, {.overshoot = 1}));
        peakZero = std::max(peakZero, eng::Evaluate(Ease::OutBack, t, {.overshoot = 0}));
        elasticMax = std::max(elasticMax, eng::Evaluate(Ease::OutElastic, t));
        // After t = 0.3 the distance from the end value is taken, so 0.95 counts as -0.05. Before
        // that the raw value is used, or the first climb from 0 would pass for a ring below 1.
        elasticMin = std::min(elasticMin, eng::Evaluate(Ease::OutElastic, t) - (t > 0.3f ? 1.0f : 0.0f));
    }
    EXPECT_NEAR(peakDefault, 1.1f, 0.01f);  // the usual 10 % swing
    EXPECT_GT(peakOne, 1.0f);
    EXPECT_LT(peakOne, peakDefault);
    EXPECT_LE(peakZero, 1.0f + 1e-6f);
    EXPECT_GT(elasticMax, 1.2f);
    EXPECT_LT(elasticMin, 0.0f);  // rings below the end value too
}

// MoveUsesTheDefaultEaseAndEndsExactlyOnItsTarget expects 0.75 of the way at half time because of
// this default.
TEST(EaseTest, TheDefaultIsOutQuad) { EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad); }

}  // namespace
