#pragma once
// World-space shapes for the overlap tests: a circle, or a simple polygon (convex or not).
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace eng::detail {

struct Shape2D {
    bool circle = false;
    Vector2 center;        // circle
    float radius = 0;      // circle
    std::vector<Vector2> points;  // polygon, in order; capacity is kept between uses

    bool Contains(Vector2 p) const;
};

// An axis-aligned world box; empty (meets nothing) when a bound is not a number.
struct Box2 {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    bool Contains(Vector2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    bool Meets(const Box2& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
    bool Empty() const { return !(minX <= maxX) || !(minY <= maxY); }
};
// The box around points (empty without any), and around a shape (also empty for a circle of negative
// radius).
Box2 BoundsOf(std::span<const Vector2> points);
Box2 BoundsOf(const Shape2D& shape);
// The box widened by more than the shape tests' own tolerance, so that a shape that touches a point or
// another shape is still tested.
inline Box2 Widened(Box2 b) {
    const float slack = 1e-4f * (1 + std::max(std::max(std::fabs(b.minX), std::fabs(b.maxX)),
                                              std::max(std::fabs(b.minY), std::fabs(b.maxY))));
    return {b.minX - slack, b.minY - slack, b.maxX + slack, b.maxY + slack};
}

bool Overlaps(const Shape2D& a, const Shape2D& b);
// Distance from p to the segment ab.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b);

}  // namespace eng::detail
