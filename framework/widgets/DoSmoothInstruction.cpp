/*
 * Advances a value by a fixed speed times the frame's delta time and reports it through whichever
 * change delegate was given. The constructors turn distance and duration into that speed, the
 * fluent setters adjust the run, and MoveNext then does one step per frame. A pass ends when
 * `current` equals `target`; MoveNext then either sets up the next pass or raises `complete` and
 * returns false. Both forms share the same vector fields, with numbers kept in x.
 */
#include "framework/widgets/DoSmoothInstruction.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/Engine.h"

namespace Quillo {

namespace {

// Returns `to` itself once within reach, so the equality test in MoveNext can succeed: 9.5 towards
// 10 by 1 gives 10, not 10.5.
float MoveTowards(float from, float to, float maxDelta) {
    if (std::fabs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

eng::Vector3 MoveTowards(eng::Vector3 from, eng::Vector3 to, float maxDelta) {
    const eng::Vector3 d = to - from;
    const float distance = d.Length();
    // The second test holds only for a distance of 0 and keeps the division below from dividing by
    // it.
    if (distance <= maxDelta || distance < std::numeric_limits<float>::denorm_min()) return to;
    return from + d / distance * maxDelta;
}

}  // namespace

DoSmoothInstruction::DoSmoothInstruction(float current_, float target_, float duration,
                                         eng::Delegate<float> onChange)
    : startValue(current_, 0, 0), target(target_, 0, 0), changeFloat(std::move(onChange)) {
    if (duration > 0) {
        current = startValue;
        // Going from 0 to 10 in 2 seconds gives 5 units per second. Equal ends give 0, which makes
        // MoveNext skip the movement.
        multiplier = std::fabs(target_ - current_) / duration;
    } else {
        current = target;
    }
}

DoSmoothInstruction::DoSmoothInstruction(eng::Vector3 current_, eng::Vector3 target_, float duration,
                                         eng::Delegate<eng::Vector3> onChange)
    : startValue(current_), target(target_), changeVector(std::move(onChange)) {
    if (duration > 0) {
        current = startValue;
        multiplier = eng::Vector3::Distance(current_, target_) / duration;
        // Stays false for a duration of 0 or less; the speed is then 0 too, so MoveNext never
        // reads it.
        likeVector = true;
    } else {
        current = target;
    }
}

DoSmoothInstruction& DoSmoothInstruction::SetUnscaleTime(bool unscaled) {
    unscaledTime = unscaled;
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::OnComplete(eng::Delegate<> callback) {
    complete += std::move(callback);
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetLoop(int count, bool yoyo) {
    // Stores the passes left after the first: 3 becomes 2, 1 becomes 0, and -1 stays -1.
    loopCount = count > 0 ? count - 1 : count;
    likeYoyo = yoyo;
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::From() {
    std::swap(current, target);
    return *this;
}

bool DoSmoothInstruction::MoveNext() {
    if (multiplier != 0) {
        eng::Clock& clock = eng::Time();
        const float step = multiplier * (unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
        if (likeVector)
            current = MoveTowards(current, target, step);
        else
            current.x = MoveTowards(current.x, target.x, step);
    }
    // Reported before the arrival test, so listeners receive the final value before `complete` is
    // raised.
    if (changeFloat) changeFloat(current.x);
    if (changeVector) changeVector(current);
    if (!(current == target)) return true;

    if (loopCount == 0) {
        complete.Raise();
        return false;
    }
    if (likeYoyo) {
        // Swaps the ends for the way back: after a pass from 0 to 10, `target` is 0 and
        // `startValue` is 10.
        target = startValue;
        startValue = current;
    } else {
        current = startValue;
    }
    // A negative count is left alone, which is what makes the loop endless.
    if (loopCount > 0) --loopCount;
    return true;
}

}  // namespace Quillo
