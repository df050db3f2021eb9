/*
 * Drives a clock by hand with chosen frame lengths and checks how stalls, time scale and fixed
 * steps turn into reported times.
 */
#include <gtest/gtest.h>

#include "engine/time/Clock.h"

namespace {

TEST(ClockRules, DeltaIsClampedBeforeScalingAndTheScaleAppliesFromTheNextFrame) {
    eng::Clock c;
    c.BeginFrame(2.0f);  // a long stall
    EXPECT_FLOAT_EQ(c.UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.DeltaTime(), 1.0f / 3.0f);
    c.SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(c.FrameTimeScale(), 1.0f) << "the current frame keeps its scale";
    c.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(c.DeltaTime(), 0.05f);
    EXPECT_NEAR(c.Time(), 1.0 / 3.0 + 0.05, 1e-6);
    EXPECT_NEAR(c.UnscaledTime(), 1.0 / 3.0 + 0.1, 1e-6);
    EXPECT_EQ(c.FrameCount(), 2u);
}

TEST(ClockRules, FixedStepsFollowScaledTimeWithACap) {
    eng::Clock c;
    const struct {
        float scale, delta;
        int steps;
    } frames[] = {{1, 0.02f, 1}, {1, 0.01f, 0}, {1, 0.01f, 1}, {0, 0.25f, 0}, {1, 0.25f, 5}, {2, 0.02f, 2}};
    // The 0.25 frame at scale 1 would fill twelve steps of 0.02, yet only 5 run and some count as
    // dropped, so the next frame gives just its own 2 (0.02 doubled).
    for (const auto& f : frames) {
        c.SetTimeScale(f.scale);
        EXPECT_EQ(c.BeginFrame(f.delta), f.steps) << "scale " << f.scale << " delta " << f.delta;
    }
    EXPECT_GT(c.DroppedFixedSteps(), 0u);
}

}  // namespace
