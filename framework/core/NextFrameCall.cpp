/*
 * Hands actions from any thread to the frame update. Add and AddOneTimeCall fill `queue_` under
 * the lock; Update moves the entries to `buffer_` and runs them with the lock released, so a slow
 * action does not block other threads that queue more. `pending_` tells Update whether there is
 * work, and `agentAlive_` tells other threads whether an agent exists.
 */
#include "framework/core/NextFrameCall.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/core/Utils.h"

namespace Quillo {

void NextFrameCall::EnsureAgent() {
    try {
        // Off the main thread a missing agent is only logged, since the throw ends in the catch
        // below; the action stays queued.
        if (!eng::Log::IsMainThread()) {
            // Objects are made on the main thread only: the action waits for a main-thread Add.
            if (!agentAlive_.load(std::memory_order_acquire))
                throw std::runtime_error("the queue's agent can only be created on the main thread");
            return;
        }
        CheckAgent();
    } catch (const std::exception& e) {
        Utils::LogException(e, "NextFrameCall");
    }
}

void NextFrameCall::Add(Action action) {
    if (!action) {
        eng::Log::Error("NextFrameCall Add empty Action");
        return;
    }
    {
        std::lock_guard guard(lock_);
        queue_.push_back(std::move(action));
        pending_.store(true, std::memory_order_release);
    }
    EnsureAgent();
}

void NextFrameCall::AddOneTimeCall(Action action) {
    if (!action) {
        eng::Log::Error("NextFrameCall Add empty Action");
        return;
    }
    std::lock_guard guard(lock_);
    // Check and push share one hold of the lock, or two threads could both find no equal action.
    // Contains locks again, which needs the recursive mutex.
    if (Contains(action)) return;
    queue_.push_back(std::move(action));
    pending_.store(true, std::memory_order_release);
    EnsureAgent();
}

bool NextFrameCall::Contains(const Action& action) {
    std::lock_guard guard(lock_);
    // `buffer_` is not searched, so an action may queue itself again while it runs.
    for (const Action& a : queue_)
        if (a == action) return true;
    return false;
}

void NextFrameCall::SaveStoredSettings() {
    eng::Engine::Current().Settings().Save();
}

void NextFrameCall::SavePrefs() {
    AddOneTimeCall(Action(&NextFrameCall::SaveStoredSettings));
}

void NextFrameCall::Update() {
    if (!IsAgent()) return;
    // Spares idle frames the lock.
    if (!pending_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard guard(lock_);
        if (queue_.empty()) return;
        for (Action& a : queue_) buffer_.push_back(std::move(a));
        queue_.clear();
        pending_.store(false, std::memory_order_release);
    }
    // The count is read at every step; what the actions queue lands in `queue_` for the next frame.
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        // Caught per action, so one that throws does not stop those after it.
        try {
            buffer_[i].Invoke();  // a destroyed target is skipped
        } catch (...) {
            Utils::LogCurrentException("NextFramecall");
        }
    }
    buffer_.clear();
}

void NextFrameCall::AgentAwake() {
    agentAlive_.store(true, std::memory_order_release);
}

void NextFrameCall::AgentDestroy(bool wasAgent) {
    // Destroying an object that was not the agent leaves the flag alone.
    if (wasAgent) agentAlive_.store(false, std::memory_order_release);
}

void NextFrameCall::ResetForNewRun() {
    std::lock_guard guard(lock_);
    queue_.clear();
    buffer_.clear();
    pending_.store(false);
    agentAlive_.store(false);
}

}  // namespace Quillo
