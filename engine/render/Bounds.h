#pragma once
// An axis-aligned box in world units (renderer and collider bounds).
#include "engine/core/Math.h"

namespace eng {

struct Bounds {
    Vector3 center;
    Vector3 size;

    Vector3 Extents() const { return size * 0.5f; }
    Vector3 Min() const { return center - Extents(); }
    Vector3 Max() const { return center + Extents(); }
    bool Contains(Vector3 p) const {
        const Vector3 a = Min(), b = Max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // The box around the given points (at least one).
    static Bounds Around(const Vector3* points, int count) {
        Vector3 lo = points[0], hi = points[0];
        for (int i = 1; i < count; ++i) {
            lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
            hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
        }
        return {(lo + hi) * 0.5f, hi - lo};
    }
};

}  // namespace eng
