#pragma once
// Layout groups place their active children in a row, a column or a grid. They lay out once a frame
// when something changed (children added, removed, switched on or off, or SetDirty), so a child moved
// by a tween stays where it is until then. A child with a LayoutElement set to ignore is left alone.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace eng {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void SetDirty() { dirty_ = true; }
    // Lays out now when something changed (or always, when forced).
    void Rebuild(bool force = false);

protected:
    virtual void Arrange() = 0;
    // Calls f(child rect) for every child taking part, in sibling order.
    template <class F>
    void ForEachChild(F&& f);
    std::uint64_t Signature();
    void Place(RectTransform& child, Vector2 topLeft);  // top-left corner within this rect, y down

private:
    bool dirty_ = true;
    std::uint64_t signature_ = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    void ArrangeAxis(bool horizontal);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    void Arrange() override { ArrangeAxis(true); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    void Arrange() override { ArrangeAxis(false); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

protected:
    void Arrange() override;
};

}  // namespace eng
