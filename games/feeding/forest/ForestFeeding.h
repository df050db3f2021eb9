#pragma once
// The forest feeding game's component types.
namespace eng {
class Registry;
}

namespace Quillo {

// Lists the forest feeding game's component types by the names scene data uses.
void RegisterForestFeedingTypes(eng::Registry& registry);

}  // namespace Quillo
