/*
 * Sets up the shaking gesture with one fixed looping animation; a transform only supplies the
 * position it has at construction.
 */
#include "game_core/tutorial/Shake.h"

using Quillo_Tutorials::FingerAnimations;

Shake::Shake(eng::Vector3 position) : shakePosition(position) {}

Shake::Shake(const eng::Transform* t) : Shake(PositionOf(t, "Shake")) {}

void Shake::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(FingerAnimations::Shake, FingerAnimations::None, true);
}
