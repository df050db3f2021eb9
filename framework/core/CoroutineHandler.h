#pragma once
// Routines that span frames without a scene component of their own: on the persistent host (the agent
// on the service root) or on the per-scene host "CoroutineOnScene", which ends with its scene and stops
// every routine on it without calling back.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/routine/Routine.h"
#include "framework/core/AgentObject.h"

namespace Quillo {

class CoroutineHandler : public AgentObject<CoroutineHandler> {
public:
    // The host component of the per-scene routines, on the object "CoroutineOnScene".
    class ForThisScene : public eng::Component {
    public:
        void OnDestroy() override;
    };

    // Waits on an instruction, then calls back (once, or after every wait when repeating). The first
    // step only waits. A callback whose target object was destroyed is not called and ends the routine.
    class Wait : public eng::IRoutine {
    public:
        Wait(eng::Wait instruction, eng::Delegate<> callback, bool repeating);
        // realtime: unscaled seconds measured from now (a WaitRealtime); else scaled seconds.
        Wait(float delay, eng::Delegate<> callback, bool repeating, bool realtime);
        eng::Wait Step() override;
        void Reset() override;

        eng::Wait instruction;
        eng::Delegate<> callback;
        bool repeating = false;
        bool callAction = false;
    };

    // A nested routine that lasts until the unscaled time reaches `waitTime`.
    class WaitRealtime : public eng::IRoutine {
    public:
        explicit WaitRealtime(float delay);
        eng::Wait Step() override;
        void Reset() override;

        double waitTime = 0;  // seconds of unscaled time
        float delay = 0;      // seconds
    };

    static eng::RoutineHandle Start(std::shared_ptr<eng::IRoutine> routine, bool bindOnScene);
    static eng::RoutineHandle Start(eng::Co routine, bool bindOnScene);
    static eng::RoutineHandle Start(eng::Wait instruction, eng::Delegate<> callback, bool bindOnScene,
                                    bool repeating);
    static eng::RoutineHandle StartOnScene(std::shared_ptr<eng::IRoutine> routine) {
        return Start(std::move(routine), true);
    }
    static eng::RoutineHandle StartOnScene(eng::Co routine) { return Start(std::move(routine), true); }
    static void Stop(eng::RoutineHandle handle);
    static void Stop(const std::shared_ptr<eng::IRoutine>& routine);
    static void StopAllOnScene();
    static std::shared_ptr<Wait> InstructionCallback(eng::Wait instruction, eng::Delegate<> callback,
                                                     bool repeating);

    // The per-scene host, or null. Held as a handle.
    static ForThisScene* coroutinesOnScene() { return onScene_.Get(); }

    static void ResetForNewRun() { onScene_.Reset(); }

private:
    static inline eng::Ref<ForThisScene> onScene_;
};

}  // namespace Quillo
