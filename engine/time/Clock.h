#pragma once
// The frame clock. Every value is fixed for the whole frame at the frame's start.
#include <cstdint>

namespace eng {

class Clock {
public:
    // Seconds, scaled: unscaled delta times the time scale as it stood at the frame's start.
    float DeltaTime() const { return delta_; }
    // Seconds, independent of the time scale (after the maximum-delta clamp).
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    // Seconds of scaled ("game") time since start.
    double Time() const { return time_; }
    // Seconds of unscaled time since start.
    double UnscaledTime() const { return unscaledTime_; }
    // Seconds of scaled time since the active scene was loaded.
    double TimeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return pendingScale_; }
    // Takes effect at the next frame's start; negative values are taken as 0.
    void SetTimeScale(float scale) { pendingScale_ = scale < 0 ? 0 : scale; }
    // The scale the current frame runs with.
    float FrameTimeScale() const { return frameScale_; }

    float MaximumDelta() const { return maximumDelta_; }
    void SetMaximumDelta(float seconds) { maximumDelta_ = seconds; }

    // Seconds of scaled time per fixed (physics) step, and the cap of steps in one frame.
    float FixedDeltaTime() const { return fixedDelta_; }
    void SetFixedDeltaTime(float seconds) { fixedDelta_ = seconds > 0 ? seconds : fixedDelta_; }
    int MaxFixedStepsPerFrame() const { return maxFixedSteps_; }
    void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n > 0 ? n : 1; }

    // Frame start: clamps the raw delta, applies the scale, advances totals. Returns the number of
    // fixed steps due this frame (none while the scale is 0).
    int BeginFrame(float rawUnscaledDelta);
    void MarkSceneLoaded() { sceneLoadTime_ = time_; }
    // Number of fixed steps dropped because of the cap since start.
    std::uint64_t DroppedFixedSteps() const { return droppedSteps_; }

private:
    float delta_ = 0, unscaledDelta_ = 0;
    double time_ = 0, unscaledTime_ = 0, sceneLoadTime_ = 0;
    std::uint64_t frameCount_ = 0;
    float pendingScale_ = 1, frameScale_ = 1;
    float maximumDelta_ = 1.0f / 3.0f;
    float fixedDelta_ = 0.02f;
    int maxFixedSteps_ = 5;
    double fixedAccumulator_ = 0;
    std::uint64_t droppedSteps_ = 0;
};

}  // namespace eng
