#pragma once
// The main-thread queue of one-time actions: what is queued runs, in order, at the next frame's drain.
// The only hand-over between threads; also how the stored settings are saved at most once per frame.
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Delegate.h"
#include "framework/core/AgentObject.h"

namespace Quillo {

class NextFrameCall : public AgentObject<NextFrameCall> {
public:
    using Action = eng::Delegate<>;

    // Queues the action for the next frame. Any thread. An action whose target object is destroyed
    // before the drain is skipped.
    static void Add(Action action);
    // Queues the action unless an equal one (same function on the same object) is queued already.
    static void AddOneTimeCall(Action action);
    // Whether an equal action is queued and not yet taken by a drain.
    static bool Contains(const Action& action);
    // One save of the stored settings at the next frame, however often this is called before it.
    static void SavePrefs();

    // The drain: every frame, on the main thread.
    void Update() override;

    static void ResetForNewRun();

protected:
    void AgentAwake() override;
    void AgentDestroy(bool wasAgent) override;

private:
    static void EnsureAgent();
    static void SaveStoredSettings();

    // Guarded by `lock_`; both lists keep their capacity and are reused.
    static inline std::recursive_mutex lock_;
    static inline std::vector<Action> queue_ = [] {
        std::vector<Action> v;
        v.reserve(8);
        return v;
    }();
    static inline std::vector<Action> buffer_ = [] {
        std::vector<Action> v;
        v.reserve(8);
        return v;
    }();
    static inline std::atomic<bool> pending_{false};
    // Mirrors whether the agent exists, for callers on other threads (object lookups are main-thread only).
    static inline std::atomic<bool> agentAlive_{false};
};

// The same queue under another name.
class MainThreadDispatcher : public NextFrameCall {
public:
    static void Enqueue(Action action) { NextFrameCall::Add(std::move(action)); }
};

}  // namespace Quillo
