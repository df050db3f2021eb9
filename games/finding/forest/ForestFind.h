#pragma once
// The forest finding game's component types.
namespace eng {
class Registry;
}

namespace Quillo {

// Lists the forest finding game's component types by the names scene data uses.
void RegisterForestFindTypes(eng::Registry& registry);

}  // namespace Quillo
