#pragma once
namespace eng {
class Registry;
// Box, circle and polygon colliders, as scene data names them.
void RegisterPhysicsTypes(Registry& registry);
}  // namespace eng
