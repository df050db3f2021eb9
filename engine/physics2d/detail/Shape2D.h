#pragma once
// World-space shapes for the overlap tests: a circle, or a simple polygon (convex or not).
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

bool Overlaps(const Shape2D& a, const Shape2D& b);
// Distance from p to the segment ab.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b);

}  // namespace eng::detail
