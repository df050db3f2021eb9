#pragma once
// A frame-by-frame move of a number or a 3-vector towards a target at a constant speed, with loops
// (restart or there-and-back) and a completion callback. A routine: whoever runs it advances it once a
// frame; it holds no engine objects itself (callbacks bound to a destroyed object are skipped).
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace Quillo {

class DoSmoothInstruction : public eng::IRoutine {
public:
    // Reaches `target` after `duration` seconds; a duration of 0 or less puts the value there at once
    // (reported at the first step).
    DoSmoothInstruction(float current, float target, float duration, eng::Delegate<float> onChange);
    DoSmoothInstruction(eng::Vector3 current, eng::Vector3 target, float duration,
                        eng::Delegate<eng::Vector3> onChange);

    // Fluent set-up; each returns this instruction.
    DoSmoothInstruction& SetUnscaleTime(bool unscaled);
    DoSmoothInstruction& OnComplete(eng::Delegate<> callback);
    // `count` passes in all (0 or 1: one pass, -1: endless); `likeYoyo` runs every other pass back.
    DoSmoothInstruction& SetLoop(int count, bool likeYoyo);
    // Swaps the current value and the target.
    DoSmoothInstruction& From();

    // One frame's step: true while the instruction keeps running.
    bool MoveNext();
    // Routine form of MoveNext: one step per frame.
    eng::Wait Step() override { return MoveNext() ? eng::Wait::NextFrame() : eng::Wait::Finished(); }
    // Does nothing.
    void Reset() override {}

    eng::Vector3 startValue{};
    eng::Vector3 current{};
    eng::Vector3 target{};  // the number form uses x only
    float multiplier = 0;   // units per second
    bool likeVector = false;
    bool unscaledTime = false;
    int loopCount = 0;  // further passes; -1 endless
    bool likeYoyo = false;
    eng::Event<> complete;
    eng::Delegate<float> changeFloat;
    eng::Delegate<eng::Vector3> changeVector;
};

}  // namespace Quillo
