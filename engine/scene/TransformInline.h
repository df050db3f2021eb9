#pragma once
// Transform's setters in line, for callers that set a pose every frame (a tween moving its target):
// they need the object's hierarchy, which Transform.h cannot see.
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

inline void Transform::SetLocalPositionInLine(Vector3 p) {
    // Exactly equal (an unchanged value keeps the cache; Vector3's == has a tolerance). Bit for bit: two
    // word compares cost less than three float compares; -0 for 0 then counts as a change, which only
    // costs a recomputation.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    if (std::memcmp(&p, &localPosition_, sizeof p) == 0) return;
    localPosition_ = p;
    if (!stale_ && !owner_->parent_) {
        // A root that only moves keeps its rows: its world translation is its position.
        world_.translation = p;
        for (const auto& child : owner_->children_) child->transform_.Changed();
        return;
    }
    Changed();
}

}  // namespace eng
