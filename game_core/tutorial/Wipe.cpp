/*
 * Plays the looping wipe clip on the tutorial finger at a given point, or nothing without a
 * finger.
 */
#include "game_core/tutorial/Wipe.h"

using Quillo_Tutorials::FingerAnimations;

Wipe::Wipe(eng::Vector3 position) : cleanPosition(position) {}

Wipe::Wipe(const eng::Transform* t) : Wipe(PositionOf(t, "Wipe")) {}

void Wipe::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(FingerAnimations::Wipe, FingerAnimations::None, true);
}
