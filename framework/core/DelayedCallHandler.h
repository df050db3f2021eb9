#pragma once
// Delayed and repeating calls in scaled or unscaled time, bound to the current scene (they never run
// once it has ended) unless `undestroyable`.
#include <stdexcept>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/routine/Routine.h"

namespace Quillo {

// Argument errors of the delayed calls, thrown to the caller.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

class DelayedCallHandler {
public:
    // After `t` seconds of scaled time; checks nothing (an empty callback gives a wait without a call).
    static eng::RoutineHandle DelayedCallScaled(eng::Delegate<> callback, float t, bool undestroyable);
    // Once after `time` seconds (unscaled when `realtime`). A time below the last frame's scaled delta
    // queues the call for the next frame instead and returns no handle; a destroyed target is then
    // skipped. `any` is the caller and is not used.
    static eng::RoutineHandle Invoke(const void* any, eng::Delegate<> callback, float time,
                                     bool realtime = false, bool undestroyable = false);
    // Every `repeat_rate` seconds, first after one period, until stopped or its host ends.
    static eng::RoutineHandle InvokeRepeating(const void* any, eng::Delegate<> callback, float repeat_rate,
                                              bool realtime = false, bool undestroyable = false);
};

}  // namespace Quillo
