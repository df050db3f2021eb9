/*
 * Positions child rects in a row, column or grid. Rebuild hashes the participating children and
 * calls Arrange if the hash changed, the group is dirty or the call is forced. Arrange walks the
 * children once to measure or count them, then again to hand each one's top-left corner to Place.
 * Rows and columns keep the children's sizes, while the grid sets them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

template <class F>
void LayoutGroup::ForEachChild(F&& f) {
    GameObject& self = gameObject();
    for (int i = 0; i < self.ChildCount(); ++i) {
        GameObject* c = self.Child(i);
        if (!c->IsAlive() || !c->ActiveSelf()) continue;
        if (const LayoutElement* e = c->GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
        if (RectTransform* rt = c->GetComponent<RectTransform>()) f(*rt);
    }
}

// Mixes each child's handle in sibling order, so reordering changes the result as well. Sizes,
// padding and spacing are not included: after changing those, call SetDirty or force the rebuild.
std::uint64_t LayoutGroup::Signature() {
    std::uint64_t h = 1469598103934665603ULL;
    ForEachChild([&](RectTransform& rt) {
        const Handle handle = rt.gameObject().GetHandle();
        h = (h ^ handle.index) * 1099511628211ULL;
        h = (h ^ handle.generation) * 1099511628211ULL;
    });
    return h;
}

void LayoutGroup::Rebuild(bool force) {
    const std::uint64_t s = Signature();
    if (!force && !dirty_ && s == signature_) return;
    signature_ = s;
    // Cleared before Arrange, so a SetDirty made during the layout still counts for the next
    // Rebuild.
    dirty_ = false;
    Arrange();
}

void LayoutGroup::Place(RectTransform& child, Vector2 topLeft) {
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const Vector2 size = child.Size();
    // Both anchors go to the parent's top-left corner, where y points up, hence the negated y. A
    // 100x40 child with a centred pivot placed at (10, 20) gets the anchored position (60, -40).
    child.anchorMin = child.anchorMax = {0, 1};
    // anchoredPosition is the child's pivot relative to our top-left corner.
    child.SetAnchoredPosition({topLeft.x + size.x * child.pivot.x, -topLeft.y - size.y * (1 - child.pivot.y)});
}

namespace {
// The offset that aligns content of a size inside space, by an anchor (0, 0.5 or 1 per axis).
Vector2 AlignmentFactors(TextAnchor a) {
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving 5 % 3 = 2 and 5
    // / 3 = 1, so (1, 0.5).
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) / 2.0f, static_cast<float>(i / 3) / 2.0f};
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(bool horizontal) {
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const Vector2 inner{self->Width() - padding.left - padding.right, self->Height() - padding.top - padding.bottom};
    float total = 0;
    int count = 0;
    ForEachChild([&](RectTransform& rt) {
        total += horizontal ? rt.Width() : rt.Height();
        ++count;
    });
    if (count == 0) return;
    total += spacing * static_cast<float>(count - 1);
    const Vector2 align = AlignmentFactors(childAlignment);
    // Spare space is clamped at zero, so children that don't fit start at the padding and run past
    // the far edge.
    float along = horizontal ? padding.left + std::max(0.0f, inner.x - total) * align.x
                             : padding.top + std::max(0.0f, inner.y - total) * align.y;
    ForEachChild([&](RectTransform& rt) {
        const Vector2 size = rt.Size();
        if (horizontal) {
            const float across = padding.top + (inner.y - size.y) * align.y;
            Place(rt, {along, across});
            along += size.x + spacing;
        } else {
            const float across = padding.left + (inner.x - size.x) * align.x;
            Place(rt, {across, along});
            along += size.y + spacing;
        }
    });
}

void GridLayoutGroup::Arrange() {
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    int count = 0;
    ForEachChild([&](RectTransform&) { ++count; });
    if (count == 0) return;
    int columns;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up so that no child needs an extra row: 7 children in 3 rows take 3 columns.
        columns = (count + rows - 1) / rows;
    } else {
        const float width = self->Width() - padding.left - padding.right;
        // The last cell has no spacing after it, so one spacing is added to the width: 320 wide
        // with 100 wide cells and spacing 10 gives 330 / 110 = 3.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
    }
    int i = 0;
    ForEachChild([&](RectTransform& rt) {
        rt.sizeDelta = cellSize;
        const int col = i % columns, row = i / columns;
        Place(rt, {padding.left + static_cast<float>(col) * (cellSize.x + spacing.x),
                   padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)});
        ++i;
    });
}

}  // namespace eng
