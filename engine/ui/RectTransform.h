#pragma once
// Rectangles of the UI: anchors in the parent's rect, a pivot, an anchored position and a size delta.
// The object's transform follows them (local x and y), so world positions of UI elements are real.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class RectTransform : public Component {
public:
    // Fractions of the parent rect (0..1), the pivot as a fraction of this rect.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // Pivot offset from the anchor reference point, in parent units.
    Vector2 anchoredPosition{};
    // Size beyond the anchors' span, in parent units (the size itself when the anchors meet).
    Vector2 sizeDelta{100, 100};

    // This rect in its own local space (x, y = bottom left relative to the pivot).
    Rect GetRect() const;
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // World corners: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // True when the world point lies inside this rect (rotation and scale included).
    bool ContainsWorldPoint(Vector3 world) const;

    void SetAnchoredPosition(Vector2 p) { anchoredPosition = p; Apply(); }
    void SetSizeDelta(Vector2 s) { sizeDelta = s; Apply(); }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; Apply(); }
    void SetPivot(Vector2 p) { pivot = p; Apply(); }
    enum class Axis { Horizontal, Vertical };
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 OffsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vector2 OffsetMax() const {
        return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Writes the transform's local x and y from the rect data (the layout pass does this every frame).
    void Apply();
    void Awake() override { Apply(); }

    // The rect of the parent, when the parent has one.
    RectTransform* ParentRect() const;
    // True when the canvas sizes this rect itself (root of a canvas).
    bool drivenByCanvas = false;
};

// Applies every rect of a subtree, parents first.
void ApplyRectsRecursive(GameObject& root);

}  // namespace eng
