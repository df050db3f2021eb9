/*
 * Keeps a list of entries, one per started routine, each with a stack whose top is the innermost
 * nested routine. Starting picks a recycled entry and runs the first step inside the call; the
 * frame loop then walks the list once per phase, and an entry whose top wait is due is stepped
 * until it waits again or its stack is empty. Stopping only sets a flag, because the routine may
 * be executing at that moment; removal is left to the sweep at the end of a walk. List order is
 * start order.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace eng {

// The cast down to Component holds because Begin stores handles taken from components only. The
// handle is resolved afresh at each call, so a host that has gone reads as not alive.
bool RoutineScheduler::HostAlive(const Entry& e) const {
    auto* host = static_cast<Component*>(ObjectTable::Instance().Resolve(e.host));
    return host && host->gameObject().ActiveInHierarchy();
}

void RoutineScheduler::Arm(Frame& frame, Wait wait) {
    frame.wait = std::move(wait);
    frame.waitFrame = clock_.FrameCount();
    if (frame.wait.kind == Wait::Kind::Seconds) frame.resumeAt = clock_.Time() + frame.wait.seconds;
    if (frame.wait.kind == Wait::Kind::SecondsRealtime) frame.resumeAt = clock_.UnscaledTime() + frame.wait.seconds;
}

// Kinds that test laterFrame cannot resume in the frame that armed them, even with zero seconds.
// EndOfFrame and FixedStep skip that test, so a wait armed early in a frame can end in the same
// frame, and several physics steps in one frame can each resume a routine.
bool RoutineScheduler::Due(const Frame& f, Phase phase) const {
    const bool laterFrame = clock_.FrameCount() > f.waitFrame;
    switch (f.wait.kind) {
        case Wait::Kind::NextFrame: return phase == Phase::Frame && laterFrame;
        // The small tolerance lets a clock sum that lands a rounding error short of resumeAt count
        // as reached, instead of costing one more frame.
        case Wait::Kind::Seconds: return phase == Phase::Frame && laterFrame && clock_.Time() >= f.resumeAt - 1e-9;
        case Wait::Kind::SecondsRealtime:
            return phase == Phase::Frame && laterFrame && clock_.UnscaledTime() >= f.resumeAt - 1e-9;
        case Wait::Kind::EndOfFrame: return phase == Phase::EndOfFrame;
        case Wait::Kind::FixedStep: return phase == Phase::Fixed;
        case Wait::Kind::Until: return phase == Phase::Frame && laterFrame && f.wait.predicate && f.wait.predicate();
        case Wait::Kind::Operation:
            // A wait without an operation counts as finished.
            return phase == Phase::Frame && (!f.wait.operation || f.wait.operation->IsDone());
        case Wait::Kind::Nested: return false;  // the nested routine is on top of the stack
        case Wait::Kind::Done: return true;
    }
    return false;
}

// Runs until a step returns a real wait, the stack empties or the entry is stopped. While stepping
// is set, Sweep leaves the entry alone and Resume does not step it again, which matters when a
// step calls back into the scheduler.
void RoutineScheduler::Advance(Entry& e) {
    auto* host = static_cast<Component*>(ObjectTable::Instance().Resolve(e.host));
    e.stepping = true;
    while (!e.stack.empty() && !e.stopped) {
        Frame& top = e.stack.back();
        Wait next;
        bool failed = false;
        try {
            next = top.Step();
        } catch (...) {
            // The exception ends here, so one failing routine does not cut short the walk over the
            // others.
            ReportCurrentException("Routine", host ? host->gameObject().Name() : std::string_view{},
                                   host ? host->TypeName() : std::string_view{});
            failed = true;
        }
        // The step may have stopped its own entry. The stack is left as it is and Sweep destroys
        // it later, when no frame of it is executing.
        if (e.stopped) break;
        if (failed || next.kind == Wait::Kind::Done) {
            // An ended (or failed) nested routine hands control back to its parent in the same pass.
            e.stack.pop_back();
            continue;
        }
        if (next.kind == Wait::Kind::Nested) {
            // An empty nested routine counts as already ended, so the parent is stepped again at
            // once.
            if (!next.nested) continue;
            // Copied out before next is moved into the parent's frame. The parent is armed before
            // the push, since push_back may reallocate the stack and invalidate references into
            // it.
            std::shared_ptr<IRoutine> nested = next.nested;
            Arm(e.stack.back(), std::move(next));
            e.stack.push_back(Frame{std::move(nested), {}, {}, 0, 0});
            continue;  // its first step runs now
        }
        Arm(e.stack.back(), std::move(next));
        break;
    }
    e.stepping = false;
}

RoutineScheduler::Entry* RoutineScheduler::Begin(Component& host) {
    if (!host.IsAlive() || !host.gameObject().ActiveInHierarchy()) {
        Log::Error("StartRoutine: the host '" + host.gameObject().Name() + "' (" + host.TypeName() +
                   ") is inactive or destroyed; the routine was not started");
        return nullptr;
    }
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    // Each start takes a new id, so an old handle cannot match a recycled entry.
    entry->id = nextId_++;
    entry->host = host.GetHandle();
    entry->hostObject = host.gameObject().GetHandle();
    entry->stopped = false;
    entry->stepping = false;
    // The entry lives on the heap, so this reference survives the move into entries_ and later
    // growth of that vector.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    return &e;
}

RoutineHandle RoutineScheduler::Launch(Entry& e) {
    Advance(e);
    // A routine that ended in its first step yields an empty handle. Its entry stays listed,
    // flagged as stopped, until a walk sweeps it.
    if (e.stack.empty() || e.stopped) {
        e.stopped = true;
        return {};
    }
    return {e.id};
}

RoutineHandle RoutineScheduler::Start(Component& host, std::shared_ptr<IRoutine> routine) {
    if (!routine) return {};
    Entry* e = Begin(host);
    if (!e) return {};
    e->stack.push_back(Frame{std::move(routine), {}, {}, 0, 0});
    return Launch(*e);
}

RoutineHandle RoutineScheduler::Start(Component& host, Co routine) {
    Entry* e = Begin(host);
    if (!e) return {};
    e->stack.push_back(Frame{{}, std::move(routine), {}, 0, 0});
    return Launch(*e);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
}

void RoutineScheduler::Stop(const Component& host, RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id && e->host == host.GetHandle()) e->stopped = true;
}

// Compares with the bottom of the stack only: a routine running nested inside another is not found
// by its pointer.
void RoutineScheduler::Stop(const Component& host, const std::shared_ptr<IRoutine>& routine) {
    if (!routine) return;  // a started coroutine is held without one
    for (auto& e : entries_)
        if (e->host == host.GetHandle() && !e->stack.empty() && e->stack.front().routine == routine) e->stopped = true;
}

void RoutineScheduler::StopAll(const Component& host) {
    for (auto& e : entries_)
        if (e->host == host.GetHandle()) e->stopped = true;
}

void RoutineScheduler::StopAllOn(const GameObject& object) {
    for (auto& e : entries_)
        if (e->hostObject == object.GetHandle()) e->stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // Checks the host too, because an entry whose host has gone stays unflagged until the next
    // walk reaches it.
    for (const auto& e : entries_)
        if (e->id == handle.id) return !e->stopped && !e->stack.empty() && HostAlive(*e);
    return false;
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (!e->stopped && !e->stack.empty()) ++n;
    return n;
}

void RoutineScheduler::Resume(Phase phase) {
    // Routines started during this walk are not resumed in it (their first step already ran).
    const std::size_t n = entries_.size();
    bool sweep = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Entries are reached by index, since a step may start routines and reallocate entries_;
        // the Entry itself does not move.
        Entry& e = *entries_[i];
        if (e.stopped || e.stack.empty()) {
            sweep = true;
            continue;
        }
        if (!HostAlive(e)) {
            e.stopped = true;  // host destroyed or deactivated: ends without callbacks
            sweep = true;
            continue;
        }
        if (e.stepping || !Due(e.stack.back(), phase)) continue;
        Advance(e);
        if (e.stack.empty()) sweep = true;
    }
    if (sweep) Sweep();
}

// Closes the gaps in place and keeps the order: A, B (ended), C becomes A, C with kept at 2.
// Entries still being stepped stay, even when stopped.
void RoutineScheduler::Sweep() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::unique_ptr<Entry>& e = entries_[i];
        if (!e->stepping && (e->stopped || e->stack.empty()))
            retiring_.push_back(std::move(e));
        else
            entries_[kept++] = std::move(e);
    }
    entries_.resize(kept);
    // The list is whole again before the routines go: a routine's destructor may start another.
    while (!retiring_.empty()) {
        std::unique_ptr<Entry> e = std::move(retiring_.back());
        retiring_.pop_back();
        // Clearing destroys the routines but keeps the stack's capacity for reuse. The entry joins
        // spare_ only afterwards, so a start made from a routine's destructor cannot pick it up
        // half cleared.
        e->stack.clear();
        spare_.push_back(std::move(e));
    }
}

void RoutineScheduler::ResumeFrame() { Resume(Phase::Frame); }
void RoutineScheduler::ResumeFixedStep() { Resume(Phase::Fixed); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(Phase::EndOfFrame); }

}  // namespace eng
