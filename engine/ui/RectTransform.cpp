/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local position. Sizes
 * are worked out on demand by walking up the parent rects, while positions reach the transform
 * only through Apply. The setters here therefore finish with Apply, and ApplyRectsRecursive does
 * it for a whole active subtree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace eng {

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = gameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// The anchors' share of the parent plus sizeDelta: anchors 0 to 1 in a 200 wide parent with
// sizeDelta -20 give 180. Without a parent rect, or when driven by the canvas, sizeDelta is the
// whole size.
Vector2 RectTransform::Size() const {
    const RectTransform* p = drivenByCanvas ? nullptr : ParentRect();
    if (!p) return sizeDelta;
    const Vector2 ps = p->Size();
    return {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
}

Rect RectTransform::GetRect() const {
    const Vector2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Apply() {
    if (drivenByCanvas) return;
    const RectTransform* p = ParentRect();
    if (!p) return;  // a rect without a parent rect keeps its transform as it is
    const Rect pr = p->GetRect();
    const Vector2 aMin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    const Vector2 aMax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    // The pivot picks the point between the two anchors that anchoredPosition is measured from;
    // when the anchors coincide, the pivot makes no difference here.
    const Vector2 reference{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    Transform& t = transform();
    const Vector3 lp = t.LocalPosition();
    t.SetLocalPosition({reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, lp.z});
}

// Solves the formula in Size for sizeDelta, leaving the anchors alone.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* p = ParentRect();
    const Vector2 ps = p ? p->Size() : Vector2{};
    if (axis == Axis::Horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * ps.x;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * ps.y;
    Apply();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    sizeDelta = sizeDelta - offset;
    // Keeps the upper right corner in place: with a centred pivot, moving the left edge by 10
    // shrinks the width by 10 and shifts the pivot by 5.
    anchoredPosition = anchoredPosition + Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
    Apply();
}

// Corners run from lower left through upper left and upper right to lower right.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

// Edges count as inside, and depth off the rect's plane is ignored.
bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    const Vector3 local = transform().InverseTransformPoint(world);
    const Rect r = GetRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void ApplyRectsRecursive(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    if (RectTransform* rt = root.GetComponent<RectTransform>()) rt->Apply();
    for (int i = 0; i < root.ChildCount(); ++i) ApplyRectsRecursive(*root.Child(i));
}

}  // namespace eng
