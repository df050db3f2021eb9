#pragma once
// Routines: step functions that span frames, hosted by a component.
//
// A routine is an IRoutine whose Step() returns the wait before its next step. Write one as a C++
// coroutine returning eng::Co (`co_yield Wait::Seconds(1);`), as a lambda (eng::StepRoutine), or as a class.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/BlockPool.h"

namespace eng {

class IRoutine;

struct Wait {
    enum class Kind : std::uint8_t {
        NextFrame,        // resume at the next frame
        Seconds,          // seconds of scaled time
        SecondsRealtime,  // seconds of unscaled time
        EndOfFrame,       // after this frame was drawn
        FixedStep,        // after the next physics step
        Nested,           // until a nested routine ends
        Until,            // until the predicate is true (polled once a frame)
        Operation,        // until an asynchronous operation is done
        Done              // the routine has ended
    };
    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::shared_ptr<IRoutine> nested;
    InlineFunction<bool()> predicate;
    std::shared_ptr<const IAsyncOperation> operation;

    static Wait NextFrame() { return {}; }
    static Wait Seconds(float s) { return {Kind::Seconds, s, {}, {}, {}}; }
    static Wait Realtime(float s) { return {Kind::SecondsRealtime, s, {}, {}, {}}; }
    static Wait EndOfFrame() { return {Kind::EndOfFrame, 0, {}, {}, {}}; }
    static Wait FixedStep() { return {Kind::FixedStep, 0, {}, {}, {}}; }
    static Wait For(std::shared_ptr<IRoutine> routine) { return {Kind::Nested, 0, std::move(routine), {}, {}}; }
    static Wait Until(InlineFunction<bool()> p) { return {Kind::Until, 0, {}, std::move(p), {}}; }
    // Takes the callable itself, so that a small one stays inline once wrapped.
    template <class P>
    static Wait While(P p) {
        return Until([p = std::move(p)]() mutable { return !p(); });
    }
    static Wait For(std::shared_ptr<const IAsyncOperation> op) { return {Kind::Operation, 0, {}, {}, std::move(op)}; }
    static Wait Finished() { return {Kind::Done, 0, {}, {}, {}}; }
};

class IRoutine {
public:
    virtual ~IRoutine() = default;
    // Runs up to the next wait. Returning Wait::Finished() ends the routine.
    virtual Wait Step() = 0;
    // Re-arms the routine so that it can be run again (custom waits use this).
    virtual void Reset() {}
};

// A routine written as a lambda: each call is one step.
class StepRoutine : public IRoutine {
public:
    explicit StepRoutine(InlineFunction<Wait()> step) : step_(std::move(step)) {}
    Wait Step() override { return step_(); }

private:
    InlineFunction<Wait()> step_;
};

// The coroutine type: `eng::Co Fade() { ...; co_yield eng::Wait::Seconds(0.5f); ... }`.
class Co : public IRoutine {
public:
    struct promise_type {
        Wait pending;
        std::exception_ptr error;
        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Wait w) {
            pending = std::move(w);
            return {};
        }
        // `co_yield OtherCoroutine();` waits for it as a nested routine.
        std::suspend_always yield_value(Co&& nested);
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the block pool: starting a routine that ran before allocates nothing.
        static void* operator new(std::size_t bytes) { return AllocateBlock(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { FreeBlock(frame, bytes); }
    };

    Co() noexcept = default;  // ended: a step finishes it
    Co(Co&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Co& operator=(Co&& o) noexcept;
    Co(const Co&) = delete;
    ~Co() override;

    Wait Step() override;
    bool IsDone() const { return !h_ || h_.done(); }

private:
    explicit Co(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

// Handle of a running routine. Empty when the routine ended within its first step.
struct RoutineHandle {
    std::uint64_t id = 0;
    constexpr bool IsNone() const { return id == 0; }
    constexpr explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng
