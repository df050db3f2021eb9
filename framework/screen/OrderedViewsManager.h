#pragma once
// Overlays with an order number (dialogs, message panels, the banner): only the views of the highest
// order are shown, and none while a full-screen ad is visible. Views are held weakly: a view that is
// destroyed without RemoveView is dropped, with a warning, at the next walk.
#include <cstdint>
#include <list>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"

namespace Quillo {

class IOrderedView {
public:
    virtual ~IOrderedView() = default;
    // Told by the stack when the view's visibility changes.
    virtual void OnVisibilityChanged(bool visible) = 0;
};

class OrderedViewsManager {
public:
    // One registered view. A view must be an engine object (a component), so that it is held by handle.
    struct ViewNode {
        int order = 0;
        eng::Handle handle;            // the view's object
        IOrderedView* view = nullptr;  // used only while `handle` resolves
        bool visible = false;          // the visibility last told
        bool removed = false;          // unlinked during a walk; swept afterwards

        // The view, or null when it no longer exists.
        IOrderedView* value() const;
        bool Equals(const IOrderedView* other) const;
    };

    // Registers the view, or moves it to another order; order 0 means one above the current top.
    static void AddView(IOrderedView* view, int order);
    // Unregisters the view; the view is told nothing.
    static void RemoveView(IOrderedView* view);
    static void SetVisibility(bool visible);
    static void OnFullscreenAdVisibilityChanged(bool adVisible);
    static void Refresh();

    // The node of the highest order, or null; the lowest node, or null.
    static const ViewNode* topNode();
    static const ViewNode* lowestNode();
    static bool global_visible();
    // Registered views from the top down (tests and the debug overlay).
    static int Count();

    static void ResetForNewRun();

private:
    // Nodes from the block pool: the banner that shows and hides with every scene reuses its node.
    using Nodes = std::list<ViewNode, eng::BlockAllocator<ViewNode>>;
    using Iter = Nodes::iterator;
    static void Ensure();
    static Iter Top();
    static bool IsLost(const ViewNode& node);
    static void WarnLost(const ViewNode& node);
    static void Unlink(Iter it);
    static bool TryVisibilityChange(ViewNode& node, bool visible, bool force);
    static void Sweep();

    static inline Nodes nodes_;  // descending order from the top
    static inline bool globalVisible_ = true;
    static inline bool initialised_ = false;
    static inline int walking_ = 0;
    static inline std::uint64_t generation_ = 0;  // bumped by every change of the list
};

}  // namespace Quillo
