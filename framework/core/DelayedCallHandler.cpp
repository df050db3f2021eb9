/*
 * Turns delayed calls into Wait routines on the scene's host or, when undestroyable, on the
 * persistent one. In Invoke, very short delays bypass routines and go to the next-frame queue.
 */
#include "framework/core/DelayedCallHandler.h"

#include "engine/Engine.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/NextFrameCall.h"

namespace Quillo {

eng::RoutineHandle DelayedCallHandler::DelayedCallScaled(eng::Delegate<> callback, float t,
                                                         bool undestroyable) {
    return CoroutineHandler::Start(eng::Wait::Seconds(t), std::move(callback), !undestroyable, false);
}

eng::RoutineHandle DelayedCallHandler::Invoke(const void* /*any*/, eng::Delegate<> callback, float time,
                                              bool realtime, bool undestroyable) {
    if (!callback) throw ArgumentNullException("callback");
    // With a frame delta of 0.02 s, a time of 0.01, zero or below is queued, while 0.02 itself
    // still starts a routine. The empty handle returned for a queued call cannot be used to stop
    // it.
    if (time < eng::Time().DeltaTime()) {
        NextFrameCall::Add(std::move(callback));
        return {};
    }
    return CoroutineHandler::Start(
        std::make_shared<CoroutineHandler::Wait>(time, std::move(callback), false, realtime), !undestroyable);
}

eng::RoutineHandle DelayedCallHandler::InvokeRepeating(const void* /*any*/, eng::Delegate<> callback,
                                                       float repeat_rate, bool realtime, bool undestroyable) {
    if (!callback) throw ArgumentNullException("callback");
    // Without a positive period there would be no delay between the repeated calls.
    if (repeat_rate <= 0) throw ArgumentException("cannot be zero", "repeat_rate");
    return CoroutineHandler::Start(
        std::make_shared<CoroutineHandler::Wait>(repeat_rate, std::move(callback), true, realtime),
        !undestroyable);
}

}  // namespace Quillo
