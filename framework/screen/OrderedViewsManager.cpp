/*
 * Keeps registered views in a list sorted from the highest order down and tells them when to show
 * or hide. AddView and RemoveView edit the list; when the top is affected, Refresh walks it and
 * notifies the views whose state differs from what they were last told. A notice may call back
 * into this class, so during a walk nodes are just marked, Sweep erases them once no walk is left,
 * and generation_ tells the walk that the list has changed under it.
 */
#include "framework/screen/OrderedViewsManager.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "framework/core/Utils.h"
#include "framework/core/AdsInterop.h"

namespace Quillo {

namespace {
const eng::Object* AsObject(const IOrderedView* view) {
    return dynamic_cast<const eng::Object*>(view);
}
}  // namespace

// The handle is resolved first because the raw pointer may dangle once the object is destroyed.
IOrderedView* OrderedViewsManager::ViewNode::value() const {
    return eng::ObjectTable::Instance().Resolve(handle) ? view : nullptr;
}

bool OrderedViewsManager::ViewNode::Equals(const IOrderedView* other) const {
    const eng::Object* o = AsObject(other);
    return o && o->GetHandle() == handle;
}

void OrderedViewsManager::Ensure() {
    if (initialised_) return;
    initialised_ = true;
    globalVisible_ = true;
    ADS::Core::AdsInterop::OnFullscreenAdVisibilityChanged() +=
        eng::Delegate<bool>(&OrderedViewsManager::OnFullscreenAdVisibilityChanged);
}

OrderedViewsManager::Iter OrderedViewsManager::Top() {
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it)
        if (!it->removed) return it;
    return nodes_.end();
}

bool OrderedViewsManager::IsLost(const ViewNode& node) {
    return node.value() == nullptr;
}

void OrderedViewsManager::WarnLost(const ViewNode& node) {
    eng::Log::Warning(
        "Ordered Views: The view with order " + std::to_string(node.order) +
        " was removed from memory before `this.RemoveView()` was called.\nPlease check if you forgot "
        "to call `this.RemoveView()` in the view's life cycle.");
}

// During a walk the node must stay in place, since Refresh, possibly at several nested levels,
// still holds iterators into the list.
void OrderedViewsManager::Unlink(Iter it) {
    ++generation_;
    if (walking_ > 0)
        it->removed = true;
    else
        nodes_.erase(it);
}

void OrderedViewsManager::Sweep() {
    if (walking_ == 0) nodes_.remove_if([](const ViewNode& n) { return n.removed; });
}

// Returns false when the view is gone or its notice threw, and the callers then drop the node.
// Without `force`, a view already told this state is left alone and counts as a success.
bool OrderedViewsManager::TryVisibilityChange(ViewNode& node, bool visible, bool force) {
    IOrderedView* view = node.value();
    if (!view) return false;
    if (!force && visible == node.visible) return true;
    // Stored before the call, so a Refresh nested in the notice does not tell the view the same
    // thing again.
    node.visible = visible;
    // Keeps the caller's iterator valid when the view removes itself inside its notice.
    ++walking_;
    bool ok = true;
    try {
        view->OnVisibilityChanged(visible);
    } catch (...) {
        Utils::LogCurrentException("Ordered View");
        ok = false;
    }
    --walking_;
    return ok;
}

// Repeats the pass until one ends undisturbed. With orders 5, 5, 3 and global visibility on, both
// fives should show and the three should not; after a restart, views already told are skipped.
void OrderedViewsManager::Refresh() {
    Ensure();
    ++walking_;
    for (;;) {
        Iter top = Top();
        if (top == nodes_.end()) break;
        const int topOrder = top->order;
        bool again = false;
        for (Iter it = top; it != nodes_.end(); ++it) {
            if (it->removed) continue;
            if (IsLost(*it)) {
                WarnLost(*it);
                const bool wasTop = it == Top();
                Unlink(it);
                // topOrder is stale once the top is gone, so the pass starts over; losing a lower
                // node changes nothing for the others.
                if (wasTop) {
                    again = true;
                    break;
                }
                continue;
            }
            const bool visible = globalVisible_ && it->order == topOrder;
            const std::uint64_t before = generation_;
            if (!TryVisibilityChange(*it, visible, false)) {
                Unlink(it);
                // The failed view may have been the only one of the top order, in which case the
                // next order has to show.
                if (visible) {
                    again = true;
                    break;
                }
                continue;
            }
            // A view that changed the stack from its notice: walk again from the new top.
            if (generation_ != before) {
                again = true;
                break;
            }
        }
        if (!again) break;
    }
    --walking_;
    Sweep();
}

void OrderedViewsManager::AddView(IOrderedView* view, int order) {
    Ensure();
    if (!view) {
        eng::Log::Error("Ordered Views: You trying add is NULL");
        return;
    }
    const eng::Object* object = AsObject(view);
    if (!object || !object->IsAlive()) {
        eng::Log::Error("Ordered Views: a view must be a live engine object (a component)");
        return;
    }
    Iter top = Top();
    if (top == nodes_.end()) {
        ++generation_;
        // The first view gets order 1 when asked for 0. Its node starts as not visible, so Refresh
        // notifies it only if it should show.
        nodes_.push_front(ViewNode{order == 0 ? 1 : order, object->GetHandle(), view, false, false});
        Refresh();
        return;
    }
    const int effective = order == 0 ? top->order + 1 : order;
    bool lostTop = false;
    Iter insertBefore = nodes_.end();
    for (Iter it = top; it != nodes_.end(); ++it) {
        if (it->removed) continue;
        if (IsLost(*it)) {
            WarnLost(*it);
            if (it == Top()) lostTop = true;
            Unlink(it);
            continue;
        }
        if (it->Equals(view)) {
            Iter currentTop = Top();
            const bool atTop = it == currentTop;
            // Order 0 keeps a view that already shares the top order in place (also when another
            // view of that order is listed first), so its partners stay visible.
            if (effective == it->order || (order == 0 && it->order == currentTop->order)) {
                if (lostTop) Refresh();
                Sweep();
                return;
            }
            // Moving means unlinking and adding afresh. The second call finds no live node for
            // this view and works out order 0 anew from the remaining top.
            Unlink(it);
            Sweep();
            if (atTop || lostTop) Refresh();
            AddView(view, order);
            return;
        }
        // The new node goes in front of its equals: 5 added to 7, 5, 3 lands right after 7. The
        // loop goes on after finding the place because the view itself may be listed further down.
        if (insertBefore == nodes_.end() && it->order <= effective) insertBefore = it;
    }
    ++generation_;
    Iter added = nodes_.insert(insertBefore, ViewNode{effective, object->GetHandle(), view, false, false});
    Sweep();
    if (added != Top()) {
        if (lostTop) Refresh();
        Iter newTop = Top();
        std::string topName;
        try {
            IOrderedView* topView = newTop != nodes_.end() ? newTop->value() : nullptr;
            topName = topView ? eng::FullTypeNameOf(typeid(*topView)) : std::string();
        } catch (...) {
            Utils::LogCurrentException("");
        }
        eng::Log::Info("Ordered Views: You added new View with low order and call hide.\nYour order: " +
                       std::to_string(effective) + " < top order: " +
                       std::to_string(newTop != nodes_.end() ? newTop->order : 0) + " of " + topName);
        // Forced, since the new node already counts as hidden and the view would otherwise not be
        // told to hide.
        if (!TryVisibilityChange(*added, false, true)) {
            Unlink(added);
            Sweep();
        }
        return;
    }
    Refresh();
}

void OrderedViewsManager::RemoveView(IOrderedView* view) {
    Ensure();
    if (!view) {
        eng::Log::Error("Ordered Views: You trying remove is NULL view");
        return;
    }
    bool refresh = false;
    for (Iter it = Top(); it != nodes_.end(); ++it) {
        if (it->removed) continue;
        // Read before Unlink, after which Top() is another node. Removing a view from below the
        // front leaves the others' visibility as it is.
        const bool atTop = it == Top();
        // First: a view that removes itself while being destroyed (from its disable or destroy step)
        // is not a lost one.
        if (it->Equals(view)) {
            refresh = refresh || atTop;
            Unlink(it);
            break;
        }
        if (IsLost(*it)) {
            WarnLost(*it);
            refresh = refresh || atTop;
            Unlink(it);
            continue;
        }
    }
    Sweep();
    if (refresh) Refresh();
}

void OrderedViewsManager::SetVisibility(bool visible) {
    Ensure();
    if (globalVisible_ == visible) return;
    globalVisible_ = visible;
    Refresh();
}

void OrderedViewsManager::OnFullscreenAdVisibilityChanged(bool adVisible) {
    SetVisibility(!adVisible);
}

const OrderedViewsManager::ViewNode* OrderedViewsManager::topNode() {
    Iter t = Top();
    return t == nodes_.end() ? nullptr : &*t;
}

const OrderedViewsManager::ViewNode* OrderedViewsManager::lowestNode() {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (!it->removed) return &*it;
    return nullptr;
}

bool OrderedViewsManager::global_visible() {
    return globalVisible_;
}

int OrderedViewsManager::Count() {
    int n = 0;
    for (const ViewNode& node : nodes_)
        if (!node.removed) ++n;
    return n;
}

// The next use runs Ensure again, which subscribes to the ad event anew.
void OrderedViewsManager::ResetForNewRun() {
    nodes_.clear();
    globalVisible_ = true;
    initialised_ = false;
    walking_ = 0;
}

}  // namespace Quillo
