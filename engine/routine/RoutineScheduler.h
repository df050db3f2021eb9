#pragma once
// Runs routines: each frame, in start order, resumes those whose wait is over.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class Component;
class GameObject;
class Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}

    // Refused (error, empty handle) when the host is destroyed or its object inactive.
    RoutineHandle Start(Component& host, std::shared_ptr<IRoutine> routine);
    // A coroutine is held as it is (no shared object made for it).
    RoutineHandle Start(Component& host, Co routine);
    // Stopping an ended routine, or one of another host, does nothing. No callbacks run.
    void Stop(RoutineHandle handle);
    void Stop(const Component& host, RoutineHandle handle);
    void Stop(const Component& host, const std::shared_ptr<IRoutine>& routine);
    void StopAll(const Component& host);
    void StopAllOn(const GameObject& object);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // Frame loop.
    void ResumeFrame();       // routines phase
    void ResumeFixedStep();   // after a physics step
    void ResumeEndOfFrame();  // after rendering

private:
    struct Frame {
        std::shared_ptr<IRoutine> routine;  // or, when empty, the coroutine
        Co co;
        Wait wait;
        double resumeAt = 0;           // seconds waits: the clock value at which to resume
        std::uint64_t waitFrame = 0;   // frame in which the wait was returned
        Wait Step() { return routine ? routine->Step() : co.Step(); }
    };
    struct Entry {
        std::uint64_t id = 0;
        Handle host;
        Handle hostObject;
        std::vector<Frame> stack;  // nested routines on top
        bool stopped = false;
        bool stepping = false;
    };
    enum class Phase { Frame, Fixed, EndOfFrame };

    // Takes a spare entry (or a new one) for a routine being started, or refuses the host.
    Entry* Begin(Component& host);
    RoutineHandle Launch(Entry& entry);
    // Steps the top of the stack and keeps stepping while nested routines end within the same pass.
    void Advance(Entry& entry);
    // Ended and stopped entries leave the list; their routines are let go and the entries kept.
    void Sweep();
    bool Due(const Frame& frame, Phase phase) const;
    void Arm(Frame& frame, Wait wait);
    void Resume(Phase phase);
    bool HostAlive(const Entry& entry) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // Entries kept for the next starts, with their stacks' room: a start allocates nothing once warm.
    std::vector<std::unique_ptr<Entry>> spare_;
    std::vector<std::unique_ptr<Entry>> retiring_;
    std::uint64_t nextId_ = 1;
};

}  // namespace eng
