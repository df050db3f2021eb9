/*
 * Loops one finger animation at a stored point; the transform constructor copies the position, so
 * later moves of that object do not shift the tap.
 */
#include "game_core/tutorial/DoubleTap.h"

using Quillo_Tutorials::FingerAnimations;

DoubleTap::DoubleTap(eng::Vector3 position, bool) : tapPosition(position) {}

DoubleTap::DoubleTap(const eng::Transform* t, bool scale) : DoubleTap(PositionOf(t, "DoubleTap"), scale) {}

void DoubleTap::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(FingerAnimations::Double_Tap, FingerAnimations::None, true);
}
