#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics2d/detail/Shape2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace detail {
Shape2D& ScratchShape(int slot);
}

namespace {

struct DrawKey {
    int rank = INT_MIN;
    int order = INT_MIN;
};

// The sorting key of the collider's own renderer, else its nearest ancestor's, else the lowest.
DrawKey KeyOf(const Collider2D& c) {
    const Renderer* r = c.gameObject().GetComponentInParent<Renderer>();
    if (!r) return {};
    return {r->SortingLayerRank(), r->SortingOrder()};
}

bool InMask(const Collider2D& c, int mask) { return (Physics2D::LayerBit(c.gameObject().Layer()) & mask) != 0; }

bool Queryable(const Collider2D& c, int mask) { return !c.isTrigger && c.IsCounted() && InMask(c, mask); }

// The colliders that may meet the query's box: counted, in the mask, and with a box that reaches it. A
// collider's box comes from its world pose now, in a few instructions, so only the few whose box reaches
// the query build their shape for the exact test.
bool Candidate(const Collider2D& c, int mask, const detail::Box2& area) {
    return Queryable(c, mask) && detail::Widened(c.WorldBox()).Meets(area);
}

detail::Box2 PointArea(Vector2 p) { return {p.x, p.y, p.x, p.y}; }

detail::Box2 CircleArea(Vector2 center, float radius) {
    // The shape tests square the radius; one that is not a number leaves the test of the centre.
    float r = std::fabs(radius);
    if (!(r >= 0)) r = 0;
    return {center.x - r, center.y - r, center.x + r, center.y + r};
}

template <class Hit>
Collider2D* Best(const detail::Box2& area, Hit&& hit, int mask) {
    Collider2D* best = nullptr;
    for (Collider2D* c : Collider2D::AllInstances())
        if (Candidate(*c, mask, area) && hit(*c) && (!best || Physics2D::HitsBefore(*c, *best))) best = c;
    return best;
}

template <class Hit>
int All(const detail::Box2& area, Hit&& hit, int mask, std::vector<Collider2D*>& out) {
    out.clear();
    for (Collider2D* c : Collider2D::AllInstances())
        if (Candidate(*c, mask, area) && hit(*c)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return Physics2D::HitsBefore(*a, *b); });
    return static_cast<int>(out.size());
}

auto CircleHit(Vector2 center, float radius) {
    return [center, radius](const Collider2D& c) {
        detail::Shape2D& query = detail::ScratchShape(1);
        query.circle = true;
        query.points.clear();
        query.center = center;
        query.radius = radius;
        detail::Shape2D& shape = detail::ScratchShape(2);
        c.WorldShape(shape);
        return detail::Overlaps(query, shape);
    };
}

}  // namespace

bool Physics2D::HitsBefore(const Collider2D& a, const Collider2D& b) {
    const float za = a.gameObject().transform().Position().z, zb = b.gameObject().transform().Position().z;
    if (za != zb) return za < zb;
    const DrawKey ka = KeyOf(a), kb = KeyOf(b);
    if (ka.rank != kb.rank) return ka.rank > kb.rank;
    if (ka.order != kb.order) return ka.order > kb.order;
    return a.CreationOrder() > b.CreationOrder();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return Best(PointArea(point), [point](const Collider2D& c) { return c.OverlapPoint(point); }, layerMask);
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, int layerMask) {
    return All(PointArea(point), [point](const Collider2D& c) { return c.OverlapPoint(point); }, layerMask, out);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    return Best(CircleArea(center, radius), CircleHit(center, radius), layerMask);
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& out, int layerMask) {
    return All(CircleArea(center, radius), CircleHit(center, radius), layerMask, out);
}

void Physics2D::SceneColliders(std::vector<Collider2D*>& out) {
    out.clear();
    const Scene* active = Engine::Current().Scenes().ActiveScene();
    for (Collider2D* c : Collider2D::AllInstances())
        if (c->IsCounted() && c->gameObject().GetScene() == active) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); });
}

}  // namespace eng
