/*
 * Fills a forest part by showing random children of its pools and empties it by hiding them again.
 * ActivateObjects gives each pool one draw per call; a draw that hits a shown or crowded child is
 * dropped without a retry, so a pool may add nothing.
 */
#include "games/finding/forest/ForestPart.h"

#include <string>

#include "engine/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "game_core/common/Extensions.h"

namespace {

// One child of `pool` drawn uniformly; null for an empty pool.
eng::GameObject* DrawChild(eng::GameObject& pool) {
    if (pool.ChildCount() == 0) return nullptr;
    return pool.Child(eng::Rng().RangeExclusive(0, pool.ChildCount()));
}

// Any collider within the radius of the object's x and y position means no room; z is ignored.
bool HasRoom(const eng::GameObject& object, float radius) {
    const eng::Vector3 p = object.transform().Position();
    return eng::Physics2D::OverlapCircle({p.x, p.y}, radius) == nullptr;
}

void SetActiveWithChildren(eng::GameObject& object, bool active) {
    object.SetActive(active);
    for (int i = 0; i < object.ChildCount(); ++i) object.Child(i)->SetActive(active);
}

}  // namespace

void ForestPart::ActivateObjects() {
    // Reorders the member list itself. A child shown by an earlier pool can take a later one's
    // room, so the order is varied.
    Extensions::Extensions::Shuffle(_mushrooms);
    for (const auto& pool : _mushrooms) {
        eng::GameObject* child = pool ? DrawChild(*pool) : nullptr;
        if (child && !child->ActiveSelf() && HasRoom(*child, kMushroomRoom)) child->SetActive(true);
    }
    Extensions::Extensions::Shuffle(_barries);
    for (const auto& pool : _barries) {
        eng::GameObject* child = pool ? DrawChild(*pool) : nullptr;
        // The name check is case-sensitive: a child called "Bush1" would never be shown.
        if (child && !child->ActiveSelf() && child->Name().find("bush") != std::string::npos &&
            HasRoom(*child, kBushRoom))
            SetActiveWithChildren(*child, true);
    }
}

void ForestPart::ClearPart() {
    for (const auto& pool : _mushrooms)
        for (int i = 0; pool && i < pool->ChildCount(); ++i) pool->Child(i)->SetActive(false);
    for (const auto& pool : _barries)
        for (int i = 0; pool && i < pool->ChildCount(); ++i) SetActiveWithChildren(*pool->Child(i), false);
}
