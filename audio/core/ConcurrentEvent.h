#pragma once
// A plain multicast event whose subscriptions may be added and removed from any thread: the handler
// list is an immutable snapshot, replaced by compare-and-swap. Raising happens on the main thread and
// walks the snapshot taken when it began; every subscription is one more call, in subscription order.
#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"

namespace Quillo::Audio {

template <class... Args>
class ConcurrentEvent {
public:
    using Handler = eng::Delegate<Args...>;

    void Add(Handler handler) {
        std::shared_ptr<const List> seen = list_.load();
        std::shared_ptr<const List> next;
        do {
            auto copy = seen ? std::make_shared<List>(*seen) : std::make_shared<List>();
            copy->push_back(handler);
            next = std::move(copy);
        } while (!list_.compare_exchange_weak(seen, next));
    }
    ConcurrentEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }

    // Removes the most recently added subscription equal to `handler`; false when there was none.
    bool Remove(const Handler& handler) {
        std::shared_ptr<const List> seen = list_.load();
        for (;;) {
            if (!seen) return false;
            std::size_t i = seen->size();
            while (i-- > 0 && !((*seen)[i] == handler)) {
            }
            if (i == static_cast<std::size_t>(-1)) return false;
            auto copy = std::make_shared<List>(*seen);
            copy->erase(copy->begin() + static_cast<std::ptrdiff_t>(i));
            if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(copy)))) return true;
        }
    }
    ConcurrentEvent& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Clear() { list_.store(nullptr); }
    std::size_t Count() const {
        const std::shared_ptr<const List> snapshot = list_.load();
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const { return Count() == 0; }

    // A handler that throws ends the raise; the exception reaches the raiser. Dead targets are skipped.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_.load();
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h.Invoke(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    using List = std::vector<Handler>;
    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace Quillo::Audio
