#pragma once
// A plain multicast event: every subscription is one more call, handlers run in subscription order,
// and a raise walks the handlers as they stood when it began.
#include <memory>
#include <vector>

#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"

namespace eng {

template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    void Add(Handler handler) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(std::move(handler));
        list_ = std::move(next);
    }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }

    // Removes the most recently added subscription equal to `handler`; false when there was none.
    bool Remove(const Handler& handler) {
        if (!list_) return false;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == handler) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return true;
            }
        }
        return false;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Clear() { list_.reset(); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // A handler that throws ends the raise; the exception reaches the raiser. Dead targets are skipped.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_;  // no copy of the list: it is never mutated
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h.Invoke(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    // For the engine's own notices: a handler that throws is logged and the others still run.
    void RaiseIsolated(std::string_view where, Args... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) {
            try {
                h.Invoke(args...);
            } catch (...) {
                ReportCurrentException(where);
            }
        }
    }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> list_;
};

}  // namespace eng
