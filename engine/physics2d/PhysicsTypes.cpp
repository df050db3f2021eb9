/*
 * Puts the collider types into the registry under their names; the three shapes name Collider2D as
 * their base, so offset and isTrigger are listed once, there, and each shape adds only its own
 * field.
 */
#include "engine/physics2d/PhysicsTypes.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Registry.h"

namespace eng {

void RegisterPhysicsTypes(Registry& registry) {
    registry.Add<Collider2D>("Collider2D").Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
    registry.Add<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
    registry.Add<CircleCollider2D>("CircleCollider2D").Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
    registry.Add<PolygonCollider2D>("PolygonCollider2D").Base<Collider2D>().Field("points", &PolygonCollider2D::points);
}

}  // namespace eng
