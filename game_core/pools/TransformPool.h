#pragma once
// A pool of clones of one example object: all made up front, handed out and taken back by activating,
// deactivating and moving them between lists. Owned by the scene controller that made it; the clones
// are objects of that scene and end with it.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace Pastelle::Common {

class TransformPool {
public:
    // Makes `count` clones named exactly like the example, waiting; then deactivates the example, which
    // stays in the scene as the template.
    TransformPool(eng::Transform* exampleObject, int count, bool spawnLacking);

    // The clone returned last (a new one when none waits and spawnLacking), active, with the
    // example's sorting order; none otherwise.
    eng::Transform* Get();
    // Deactivates it and puts it back under the example's parent at the example's local position,
    // rotation and scale. A clone already waiting is not listed twice.
    void Return(eng::Transform* transform);

    int CountAll() const { return CountLeft() + CountScene(); }
    int CountLeft() const { return static_cast<int>(_inPool.size()); }
    int CountScene() const { return static_cast<int>(_onScene.size()); }
    eng::Transform* exampleObject() const;

private:
    eng::Transform* MakeClone() const;

    std::vector<eng::Ref<eng::GameObject>> _inPool;
    std::vector<eng::Ref<eng::GameObject>> _onScene;
    eng::Ref<eng::GameObject> _exampleObject;
    eng::Ref<eng::SpriteRenderer> exampleSpriteRenderer;
    bool spawnLacking = false;
};

}  // namespace Pastelle::Common
