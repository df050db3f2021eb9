#pragma once
// The framework's multicast event: a handler is listed at most once (same function on the same object),
// handlers run in the order added, and a handler that throws, or whose target object was destroyed, is
// logged and dropped without stopping the others.
#include <exception>
#include <list>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "framework/core/Utils.h"

namespace Quillo {

template <class... Args>
class SafeEvent {
public:
    using Handler = eng::Delegate<Args...>;

    SafeEvent() = default;
    SafeEvent(const SafeEvent&) = delete;
    SafeEvent& operator=(const SafeEvent&) = delete;

    // An empty handler leaves the event unchanged; an equal handler already listed is not added again.
    SafeEvent& operator+=(Handler handler) {
        if (!handler) return *this;
        for (const Node& n : list_)
            if (!n.removed && n.handler == handler) return *this;
        list_.push_back(Node{std::move(handler), false});
        return *this;
    }
    // Removes the first equal handler, if any.
    SafeEvent& operator-=(const Handler& handler) {
        for (auto it = list_.begin(); it != list_.end(); ++it) {
            if (it->removed || !(it->handler == handler)) continue;
            Erase(it);
            break;
        }
        return *this;
    }

    bool Contains(const Handler& handler) const {
        for (const Node& n : list_)
            if (!n.removed && n.handler == handler) return true;
        return false;
    }

    // Calls every handler with the arguments. A handler appended during the walk runs in the same walk
    // (it is appended behind nodes not yet reached), unless it was added by the last handler.
    void Invoke(Args... args) {
        ++depth_;
        auto it = list_.begin();
        while (it != list_.end()) {
            auto next = std::next(it);
            // The successor noted before the call; a node appended by the last handler is not reached.
            const bool last = next == list_.end();
            if (!it->removed) {
                if (!Call(it->handler, "SafeEvent remove with TargetInvocationException: ", args...))
                    Erase(it);
            }
            if (last) break;
            it = next;
        }
        if (--depth_ == 0) Sweep();
    }

    // Calls every current handler once and drops them all; handlers added meanwhile stay.
    void InvokeAndClear(Args... args) {
        if (Count() == 0) return;
        std::vector<Handler> old;
        old.reserve(list_.size());
        for (Node& n : list_)
            if (!n.removed) old.push_back(n.handler);
        Clear();
        for (const Handler& h : old) Call(h, "SafeEvent TargetInvocationException: ", args...);
    }

    void Clear() {
        if (depth_ == 0) {
            list_.clear();
            return;
        }
        for (Node& n : list_) n.removed = true;
        dirty_ = true;
    }

    int Count() const {
        int n = 0;
        for (const Node& node : list_)
            if (!node.removed) ++n;
        return n;
    }
    explicit operator bool() const { return Count() > 0; }

private:
    struct Node {
        Handler handler;
        bool removed = false;
    };
    using Iter = typename std::list<Node>::iterator;

    // Nodes are only unlinked when no walk is running, so a walk's noted successor stays valid.
    void Erase(Iter it) {
        if (depth_ == 0) {
            list_.erase(it);
        } else {
            it->removed = true;
            dirty_ = true;
        }
    }
    void Sweep() {
        if (!dirty_) return;
        dirty_ = false;
        list_.remove_if([](const Node& n) { return n.removed; });
    }

    // False when the handler is to be dropped (empty, threw, or its target died).
    static bool Call(const Handler& h, const char* fallback, Args&... args) {
        try {
            switch (h.Invoke(args...)) {
                case eng::InvokeResult::Called:
                    return true;
                case eng::InvokeResult::Empty:
                    return false;
                case eng::InvokeResult::TargetGone:
                    eng::Log::Error(std::string(fallback) + "the handler's target object was destroyed");
                    return false;
            }
        } catch (const std::exception& e) {
            Utils::LogException(e, "SafeEvent");
        } catch (...) {
            eng::Log::Error(std::string(fallback) + "unknown error");
        }
        return false;
    }

    std::list<Node> list_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Quillo
