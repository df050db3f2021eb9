/*
 * Picks a host component for each routine and starts it there, wrapping callbacks as routines of
 * their own. Wait hands its instruction to the scheduler and calls back on the following step,
 * with callAction marking whether a call is due. WaitRealtime supplies an unscaled delay as a
 * nested routine. Stop asks both hosts, since nothing here records which one started a routine.
 */
#include "framework/core/CoroutineHandler.h"

#include "engine/core/Log.h"
#include "framework/core/Utils.h"

namespace Quillo {

void CoroutineHandler::ForThisScene::OnDestroy() {
    // The reference may already name a newer host, so a dying host clears it only when it is the
    // one named.
    if (onScene_.GetHandle() == GetHandle()) onScene_.Reset();
}

CoroutineHandler::Wait::Wait(eng::Wait instruction_, eng::Delegate<> callback_, bool repeating_)
    : instruction(std::move(instruction_)), callback(std::move(callback_)), repeating(repeating_) {}

CoroutineHandler::Wait::Wait(float delay, eng::Delegate<> callback_, bool repeating_, bool realtime)
    : instruction(realtime ? eng::Wait::For(std::make_shared<WaitRealtime>(delay))
                           : eng::Wait::Seconds(delay)),
      callback(std::move(callback_)),
      repeating(repeating_) {}

eng::Wait CoroutineHandler::Wait::Step() {
    // A repeating wait steps as wait, call and wait, call and wait; a single one steps as wait,
    // then call and finish.
    if (callAction) {
        if (callback) {
            try {
                if (callback.Invoke() == eng::InvokeResult::TargetGone) return eng::Wait::Finished();
            } catch (...) {
                // A throwing callback is logged and counts as called, so a repeating wait carries
                // on.
                Utils::LogCurrentException("CoroutineHandler");
            }
        }
        if (!repeating) return eng::Wait::Finished();
        // A nested routine is spent after one wait. A WaitRealtime, for instance, would still hold
        // its past waitTime and finish at once, so it is re-armed before being returned again.
        if (instruction.kind == eng::Wait::Kind::Nested && instruction.nested) {
            try {
                instruction.nested->Reset();
            } catch (...) {
                // A routine that cannot be re-armed simply waits as it stands.
            }
        }
    }
    callAction = true;
    return instruction;
}

void CoroutineHandler::Wait::Reset() {
    if (instruction.kind == eng::Wait::Kind::Nested && instruction.nested) instruction.nested->Reset();
    callAction = false;
}

CoroutineHandler::WaitRealtime::WaitRealtime(float delay_)
    : waitTime(eng::Time().UnscaledTime() + delay_), delay(delay_) {}

eng::Wait CoroutineHandler::WaitRealtime::Step() {
    return eng::Time().UnscaledTime() < waitTime ? eng::Wait::NextFrame() : eng::Wait::Finished();
}

void CoroutineHandler::WaitRealtime::Reset() {
    // Counted from the reset, not from the old deadline: a 2 s delay due at 10 but re-armed at
    // 10.3 ends at 12.3.
    waitTime = eng::Time().UnscaledTime() + delay;
}

eng::RoutineHandle CoroutineHandler::Start(std::shared_ptr<eng::IRoutine> routine, bool bindOnScene) {
    if (!routine) return {};
    eng::Component* host = nullptr;
    if (bindOnScene) {
        // Made on demand, also after an earlier host was destroyed and cleared the reference.
        if (!onScene_) {
            eng::GameObject* obj = eng::GameObject::Create("CoroutineOnScene");
            onScene_ = obj->AddComponent<ForThisScene>();
        }
        host = onScene_.Get();
    } else {
        host = CheckAgent();
    }
    if (!host) return {};
    return host->StartRoutine(std::move(routine));
}

eng::RoutineHandle CoroutineHandler::Start(eng::Co routine, bool bindOnScene) {
    return Start(std::make_shared<eng::Co>(std::move(routine)), bindOnScene);
}

eng::RoutineHandle CoroutineHandler::Start(eng::Wait instruction, eng::Delegate<> callback, bool bindOnScene,
                                           bool repeating) {
    return Start(std::make_shared<Wait>(std::move(instruction), std::move(callback), repeating), bindOnScene);
}

void CoroutineHandler::Stop(eng::RoutineHandle handle) {
    if (!handle) return;
    // Agent() is used instead of CheckAgent() so that stopping does not create a host.
    if (CoroutineHandler* agent = Agent()) agent->StopRoutine(handle);
    if (ForThisScene* scene = onScene_.Get()) scene->StopRoutine(handle);
}

void CoroutineHandler::Stop(const std::shared_ptr<eng::IRoutine>& routine) {
    if (!routine) return;
    if (CoroutineHandler* agent = Agent()) agent->StopRoutine(routine);
    if (ForThisScene* scene = onScene_.Get()) scene->StopRoutine(routine);
}

void CoroutineHandler::StopAllOnScene() {
    if (ForThisScene* scene = onScene_.Get()) scene->StopAllRoutines();
}

std::shared_ptr<CoroutineHandler::Wait> CoroutineHandler::InstructionCallback(eng::Wait instruction,
                                                                              eng::Delegate<> callback,
                                                                              bool repeating) {
    return std::make_shared<Wait>(std::move(instruction), std::move(callback), repeating);
}

}  // namespace Quillo
