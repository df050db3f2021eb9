#include "engine/time/Clock.h"

#include <algorithm>

namespace eng {

int Clock::BeginFrame(float raw) {
    if (!(raw >= 0)) raw = 0;  // also catches NaN
    unscaledDelta_ = std::min(raw, maximumDelta_);
    frameScale_ = pendingScale_;
    delta_ = unscaledDelta_ * frameScale_;
    time_ += delta_;
    unscaledTime_ += unscaledDelta_;
    ++frameCount_;

    if (frameScale_ == 0) return 0;
    fixedAccumulator_ += delta_;
    int steps = 0;
    // A small epsilon so that 0.02 s frames give exactly one step despite rounding.
    while (fixedAccumulator_ + 1e-7 >= fixedDelta_ && steps < maxFixedSteps_) {
        fixedAccumulator_ -= fixedDelta_;
        ++steps;
    }
    if (fixedAccumulator_ >= fixedDelta_) {
        droppedSteps_ += static_cast<std::uint64_t>(fixedAccumulator_ / fixedDelta_);
        fixedAccumulator_ = 0;
    }
    return steps;
}

}  // namespace eng
