/*
 * Plays a looping twist on the tutorial finger, with the clip chosen by direction; without a
 * finger nothing is played.
 */
#include "game_core/tutorial/Twist.h"

using Quillo_Tutorials::FingerAnimations;

Twist::Twist(eng::Vector3 position, RotationType r) : twistPosition(position), rotationType(r) {}

Twist::Twist(const eng::Transform* t, RotationType r) : Twist(PositionOf(t, "Twist"), r) {}

Twist& Twist::SetParent(eng::Transform* p) {
    // The base class learns of the parent only when AttachFinger returns true, so otherwise its
    // parent stays as it was.
    if (AttachFinger(p, "Twist")) TimedGesture::SetParent(p);
    return *this;
}

void Twist::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(rotationType == RotationType::ClockWise ? FingerAnimations::Twist_ClockWise
                                                                : FingerAnimations::Twist_AntiClockWise,
                        FingerAnimations::None, true);
}
