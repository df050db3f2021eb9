/*
 * Builds the world shapes and boxes of box, circle and polygon colliders from their local fields
 * and the current transform, caching neither. Queries walk the instance list that the constructor
 * and destructor maintain, reject by WorldBox, then test the exact WorldShape. A WorldBox must
 * therefore enclose its WorldShape, or queries would miss hits. Awake fills in a missing size or
 * outline from the sprite.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/detail/Shape2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/Instances.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace detail {
// Shapes reused by the queries so that a steady frame allocates nothing. Slot 0: point tests; 1 and 2:
// circle tests; 3: a polygon's box.
Shape2D& ScratchShape(int slot) {
    // Shared by all callers: the next user of a slot overwrites it, so don't keep a result across
    // such a call. The slot must be 0 to 3.
    static Shape2D shapes[4];
    return shapes[slot];
}
}  // namespace detail

// Disabled colliders are listed too; queries filter them with IsCounted.
Collider2D::Collider2D() { detail::Instances<Collider2D>::Add(this); }
Collider2D::~Collider2D() { detail::Instances<Collider2D>::Remove(this); }

const std::vector<Collider2D*>& Collider2D::AllInstances() { return detail::Instances<Collider2D>::All(); }

Vector2 Collider2D::ToWorld(Vector2 local) const { return gameObject().transform().TransformPoint(local).XY(); }

// Tests the shape alone. Enabled state, trigger flag and layer are left to the caller.
bool Collider2D::OverlapPoint(Vector2 world) const {
    detail::Shape2D& s = detail::ScratchShape(0);
    WorldShape(s);
    return s.Contains(world);
}

Bounds Collider2D::GetBounds() const {
    detail::Shape2D& s = detail::ScratchShape(0);
    WorldShape(s);
    const float z = gameObject().transform().Position().z;
    if (s.circle) return {{s.center.x, s.center.y, z}, {2 * s.radius, 2 * s.radius, 0}};
    // A polygon may still have no points before Awake; it gives an empty box at the object's
    // position.
    if (s.points.empty()) return {{gameObject().transform().Position()}, {}};
    Vector2 lo = s.points[0], hi = s.points[0];
    for (const Vector2& p : s.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Centre and full size, not corners: lo (1,2) and hi (5,4) give centre (3,3) and size (4,2).
    return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, z}, {hi.x - lo.x, hi.y - lo.y, 0}};
}

bool BoxCollider2D::FitToSprite() {
    const auto* sr = GetComponent<SpriteRenderer>();
    if (!sr || !sr->GetSprite()) return false;
    const Rect r = sr->LocalRect();
    size = {r.width, r.height};
    // Keeps the box on a sprite whose rectangle is off the origin: x 0 to 2 and y 0 to 4 give
    // offset (1,2).
    offset = r.Center();
    return true;
}

void BoxCollider2D::Awake() {
    // Fits only when both sides are zero; a size of (0,3) is kept as set.
    if (size.x == 0 && size.y == 0 && !FitToSprite()) size = {1, 1};
}

void BoxCollider2D::WorldShape(detail::Shape2D& out) const {
    out.circle = false;
    out.points.clear();
    // Size (2,4) with offset (1,0) gives local corners (0,-2), (2,-2), (2,2) and (0,2), in outline
    // order.
    const Vector2 h = size * 0.5f;
    out.points.push_back(ToWorld(offset + Vector2{-h.x, -h.y}));
    out.points.push_back(ToWorld(offset + Vector2{h.x, -h.y}));
    out.points.push_back(ToWorld(offset + Vector2{h.x, h.y}));
    out.points.push_back(ToWorld(offset + Vector2{-h.x, h.y}));
}

detail::Box2 BoxCollider2D::WorldBox() const {
    const Vector2 h = size * 0.5f;
    const auto c = gameObject().transform().TransformRectCorners({offset.x - h.x, offset.y - h.y, size.x, size.y});
    // Rotation or negative scale can make any corner the extreme one, so all four are compared.
    return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
            std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

float CircleCollider2D::WorldRadius() const {
    const Vector3 s = gameObject().transform().LossyScale();
    // The shape stays a circle under uneven scale: radius 0.5 at scale (-2,3) gives 1.5.
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleCollider2D::WorldShape(detail::Shape2D& out) const {
    out.circle = true;
    // A reused scratch shape may still hold another collider's corners.
    out.points.clear();
    out.center = WorldCenter();
    out.radius = WorldRadius();
}

detail::Box2 CircleCollider2D::WorldBox() const {
    const Vector2 c = WorldCenter();
    // A negative radius would swap the box's minimum and maximum.
    const float r = std::fabs(WorldRadius());  // the shape test squares the radius
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

bool PolygonCollider2D::FitToSprite() {
    const auto* sr = GetComponent<SpriteRenderer>();
    if (!sr || !sr->GetSprite()) return false;
    const auto& sprite = sr->GetSprite();
    // Fewer than three points enclose no area, so the rectangle is used instead.
    if (sprite->Outline().size() >= 3) {
        points = sprite->Outline();
    } else {
        const Rect r = sprite->LocalRect();
        points = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    }
    // The new points are already placed relative to the object; an old offset would shift them.
    offset = {0, 0};
    return true;
}

void PolygonCollider2D::Awake() {
    if (points.empty() && !FitToSprite()) points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
}

void PolygonCollider2D::WorldShape(detail::Shape2D& out) const {
    out.circle = false;
    out.points.clear();
    for (const Vector2& p : points) out.points.push_back(ToWorld(offset + p));
}

detail::Box2 PolygonCollider2D::WorldBox() const {
    // A polygon has no shortcut, so its box costs a full shape. Its own slot leaves shapes held in
    // slots 0 to 2 intact.
    detail::Shape2D& s = detail::ScratchShape(3);
    WorldShape(s);
    return detail::BoundsOf(s);
}

}  // namespace eng
