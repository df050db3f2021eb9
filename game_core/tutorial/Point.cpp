/*
 * Sets up the pointing gesture: a transform's position is read once, in the constructor, while the
 * direction is looked up at each animation setup.
 */
#include "game_core/tutorial/Point.h"

using Quillo_Tutorials::FingerAnimations;

Point::Point(eng::Vector3 position, Quillo_Tutorials::Directions d) : pointPosition(position), direction(d) {}

Point::Point(const eng::Transform* t, Quillo_Tutorials::Directions d) : Point(PositionOf(t, "Point"), d) {}

void Point::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(Quillo_Tutorials::PointAnimation(direction), FingerAnimations::None, true);
}
