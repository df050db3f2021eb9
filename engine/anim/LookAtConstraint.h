#pragma once
// Keeps its object aimed at a target in 2D: rotates about z so that the object's aim axis (local +x by
// default) points at the target, plus an authored angle offset. Applied after LateUpdate, so it wins
// over rotations set earlier in the frame; does nothing while it has no live target.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class LookAtConstraint : public Component {
public:
    // Fields (scene data): "target", "angleOffset", "aimAxis".
    Ref<Transform> target;          // held as a reference, not owned
    float angleOffset = 0;          // degrees, added to the aim
    Vector2 aimAxis{1, 0};          // the local direction that points at the target

    void Awake() override;
    void SetTarget(Transform* t) { target = Ref<Transform>(t); }
    bool HasLiveTarget() const;

    // Called by the animation module after LateUpdate.
    void Apply();
};

}  // namespace eng
