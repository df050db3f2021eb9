/*
 * Sets up the tapping gesture; the scaling flag is read whenever the animation is set, so a change
 * to it shows at the next play.
 */
#include "game_core/tutorial/Tap.h"

using Quillo_Tutorials::FingerAnimations;

Tap::Tap(eng::Vector3 position, bool scale) : tapPosition(position), scaleWhileTap(scale) {}

Tap::Tap(const eng::Transform* tapTransform, bool scale) : Tap(PositionOf(tapTransform, "Tap"), scale) {}

void Tap::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(scaleWhileTap ? FingerAnimations::Tap_Scaling : FingerAnimations::Tap,
                        FingerAnimations::None, true);
}
