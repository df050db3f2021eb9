#pragma once
// The cafe pizza game's component types.
namespace eng {
class Registry;
}

namespace Quillo {

// The delivery scene, its clients, the cook, the kitchen and its sauce wipe, by the names scene data uses.
void RegisterCafePizzaTypes(eng::Registry& registry);

}  // namespace Quillo
