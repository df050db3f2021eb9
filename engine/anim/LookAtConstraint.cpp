#include "engine/anim/LookAtConstraint.h"

#include "engine/anim/AnimationModule.h"
#include "engine/scene/GameObject.h"

namespace eng {

void LookAtConstraint::Awake() {
    if (AnimationModule* m = AnimationModule::Current()) m->AddLookAt(GetHandle());
}

bool LookAtConstraint::HasLiveTarget() const { return target.IsAlive() && target->gameObject().IsAlive(); }

void LookAtConstraint::Apply() {
    if (!HasLiveTarget()) return;
    Transform& self = transform();
    const Vector3 to = target->Position() - self.Position();
    // On top of the target there is no direction: keep the rotation as it is.
    if (to.x * to.x + to.y * to.y < 1e-12f || aimAxis.SqrLength() < 1e-12f) return;
    const float angle = math::Atan2Deg(to.y, to.x) - math::Atan2Deg(aimAxis.y, aimAxis.x) + angleOffset;
    self.SetRotation(Quaternion::Euler(0, 0, angle));
}

}  // namespace eng
