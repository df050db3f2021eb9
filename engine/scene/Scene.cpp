/*
 * Appends the live roots in order, leaving the caller's existing entries in place.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace eng {

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& r : roots_)
        if (r->IsAlive()) out.push_back(r.get());
}

}  // namespace eng
