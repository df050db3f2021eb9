/*
 * Runs a coroutine one step at a time: each resume goes on to the next co_yield, whose wait
 * travels through the promise back to Step's caller.
 */
#include "engine/routine/Routine.h"

namespace eng {

std::suspend_always Co::promise_type::yield_value(Co&& nested) {
    pending = Wait::For(std::allocate_shared<Co>(BlockAllocator<Co>{}, std::move(nested)));
    return {};
}

Co& Co::operator=(Co&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Co::~Co() {
    if (h_) h_.destroy();
}

Wait Co::Step() {
    if (!h_ || h_.done()) return Wait::Finished();
    h_.promise().pending = Wait::NextFrame();
    h_.resume();
    // An exception that left the coroutine body was stored in the promise; it reaches Step's
    // caller from here.
    if (auto error = h_.promise().error) {
        h_.promise().error = nullptr;
        std::rethrow_exception(error);
    }
    if (h_.done()) return Wait::Finished();
    return std::move(h_.promise().pending);
}

}  // namespace eng
