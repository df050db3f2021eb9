/*
 * Update multiplies the local rotation by the step cached in SetSpeed; writing `current_speed`
 * alone does not change that step.
 */
#include "framework/widgets/EndlessRotation.h"

#include "engine/scene/GameObject.h"

namespace Quillo {

void EndlessRotation::Update() {
    eng::Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * rotate_per_frame);
}

}  // namespace Quillo
