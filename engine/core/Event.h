#pragma once
// A plain multicast event: every subscription is one more call, handlers run in subscription order,
// and a raise walks the handlers as they stood when it began. Once warm, subscribing, unsubscribing and
// raising allocate nothing: handlers are held inline and the lists come from the block pool.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"

namespace eng {

template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    Event() = default;
    Event(const Event& o) {
        if (!o.Empty()) {
            list_ = NewList();
            list_->handlers = o.list_->handlers;
        }
    }
    Event& operator=(const Event& o) {
        if (this != &o) *this = Event(o);
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    void Add(Handler handler) { Writable().push_back(std::move(handler)); }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }

    // Removes the most recently added subscription equal to `handler`; false when there was none.
    bool Remove(const Handler& handler) {
        if (!list_) return false;
        for (std::size_t i = list_->handlers.size(); i-- > 0;) {
            if (list_->handlers[i] == handler) {
                Handlers& handlers = Writable();
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Clear() {
        if (!list_) return;
        if (list_.use_count() == 1)
            list_->handlers.clear();  // keeps its room for the next subscriptions
        else
            Retire();  // a raise under way keeps walking what it began with
    }
    // Room for `handlers` subscriptions, so that the first ones made later in play allocate nothing.
    void Reserve(std::size_t handlers) { Writable().reserve(handlers); }
    std::size_t Count() const { return list_ ? list_->handlers.size() : 0; }
    bool Empty() const { return Count() == 0; }

    // A handler that throws ends the raise; the exception reaches the raiser. Dead targets are skipped.
    void Raise(Args... args) const {
        if (!list_) return;
        const Walk walk{list_};
        for (const Handler& h : walk.list->handlers) h.Invoke(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    // For the engine's own notices: a handler that throws is logged and the others still run.
    void RaiseIsolated(std::string_view where, Args... args) const {
        if (!list_) return;
        const Walk walk{list_};
        for (const Handler& h : walk.list->handlers) {
            try {
                h.Invoke(args...);
            } catch (...) {
                ReportCurrentException(where);
            }
        }
    }

private:
    using Handlers = std::vector<Handler, BlockAllocator<Handler>>;
    struct List {
        Handlers handlers;
        bool retired = false;  // replaced while a raise walked it; kept as the event's spare
    };

    // A raise holds the list it walks, so that a handler which subscribes or unsubscribes changes a
    // copy instead (and a handler may destroy the event). When the last raise of a replaced list ends,
    // its handlers are let go; the event keeps the list for the next such change, so subscribing from
    // inside a handler allocates only the first time.
    struct Walk {
        ~Walk() {
            if (list->retired && list.use_count() == 2) list->handlers.clear();  // the other holder: spare_
        }
        std::shared_ptr<List> list;
    };

    static std::shared_ptr<List> NewList() { return std::allocate_shared<List>(BlockAllocator<List>{}); }
    void Retire() {
        list_->retired = true;
        spare_ = std::move(list_);
    }
    // The handlers to change: this event's own while no raise holds them, else a copy that replaces them.
    Handlers& Writable() {
        if (list_ && list_.use_count() == 1) return list_->handlers;
        std::shared_ptr<List> next = spare_ && spare_.use_count() == 1 ? std::move(spare_) : NewList();
        next->retired = false;
        if (list_)
            next->handlers.assign(list_->handlers.begin(), list_->handlers.end());
        else
            next->handlers.clear();
        if (list_) Retire();
        list_ = std::move(next);
        return list_->handlers;
    }

    std::shared_ptr<List> list_;
    std::shared_ptr<List> spare_;
};

}  // namespace eng
