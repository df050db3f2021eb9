/*
 * Decides whether world-space shapes contain a point or meet each other, and computes the boxes
 * around them. Overlaps picks its test by the pair: two circles compare centre distances, while a
 * pair with a polygon combines a containment test with a walk over the edges. Touching counts as
 * meeting. The polygon helpers leave the minimum of three points to their callers.
 */
#include "engine/physics2d/detail/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {

bool PolygonContains(const std::vector<Vector2>& poly, Vector2 p) {
    // Even-odd rule; points on an edge count as inside.
    bool inside = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if (SegmentDistance(p, a, b) < 1e-6f) return true;
        // Counting an end at p's height as below makes a shared corner cross once, and rules out a
        // zero divisor. For a (0,0), b (2,2) and p (0.5,1), x is 1, so this edge flips the result.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool SegmentsIntersect(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    const float d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2);
    const float d3 = Cross(p1, p2, q1), d4 = Cross(p1, p2, q2);
    // Strict signs accept only a true crossing; ends that touch and collinear overlaps give zeros
    // and are left to the distances below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return SegmentDistance(p1, q1, q2) < 1e-6f || SegmentDistance(p2, q1, q2) < 1e-6f ||
           SegmentDistance(q1, p1, p2) < 1e-6f || SegmentDistance(q2, p1, p2) < 1e-6f;
}

bool CirclePolygon(const Shape2D& c, const Shape2D& poly) {
    if (PolygonContains(poly.points, c.center)) return true;
    const std::size_t n = poly.points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if (SegmentDistance(c.center, poly.points[j], poly.points[i]) <= c.radius) return true;
    return false;
}

}  // namespace

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrLength();
    float t = len2 > 0 ? Vector2::Dot(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).Length();
}

Box2 BoundsOf(const Shape2D& s) {
    if (s.circle) return {s.center.x - s.radius, s.center.y - s.radius, s.center.x + s.radius, s.center.y + s.radius};
    return BoundsOf(s.points);
}

Box2 BoundsOf(std::span<const Vector2> points) {
    // Minimum above maximum is what Box2::Empty looks for.
    if (points.empty()) return {1, 1, 0, 0};
    Box2 b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vector2& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

bool Shape2D::Contains(Vector2 p) const {
    if (circle) return (p - center).SqrLength() <= radius * radius;
    return points.size() >= 3 && PolygonContains(points, p);
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
    if (a.circle && b.circle) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrLength() <= r * r;
    }
    if (a.circle) return b.points.size() >= 3 && CirclePolygon(a, b);
    if (b.circle) return a.points.size() >= 3 && CirclePolygon(b, a);
    if (a.points.size() < 3 || b.points.size() < 3) return false;
    // One corner of each is enough: if no edges cross, a polygon lies wholly inside the other or
    // wholly outside it.
    if (PolygonContains(b.points, a.points[0]) || PolygonContains(a.points, b.points[0])) return true;
    const std::size_t n = a.points.size(), m = b.points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        for (std::size_t k = 0, l = m - 1; k < m; l = k++)
            if (SegmentsIntersect(a.points[j], a.points[i], b.points[l], b.points[k])) return true;
    return false;
}

}  // namespace eng::detail
