#pragma once
// Queries over the colliders as they are now (transforms and enable flags changed a moment ago
// count). Point and circle queries skip trigger colliders. When several colliders qualify, the
// first is the one with the lowest z; among equal z, the one drawn on top (sorting layer, then
// order in layer, of its own renderer, else its nearest ancestor's); then the one created last.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics2d/Collider2D.h"

namespace eng {

class Physics2D {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultLayer = 0;

    // The first collider (rule above) containing the world point (x, y; z ignored), or null.
    // Pointers are valid for the calling step only.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
    // Every collider containing the point, first first. Returns the count.
    static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, int layerMask = kAllLayers);
    // The first collider overlapping the circle (centre, radius in world units), or null.
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
    static int OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& out, int layerMask = kAllLayers);

    // Every counted collider of the active game scene (never the objects kept across scene loads),
    // triggers included, in creation order.
    static void SceneColliders(std::vector<Collider2D*>& out);

    // True when `a` comes before `b` under the rule above.
    static bool HitsBefore(const Collider2D& a, const Collider2D& b);

    // Only its length is read by game code.
    static Vector2 Gravity() { return {0, -9.81f}; }

    static constexpr int LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
};

}  // namespace eng
