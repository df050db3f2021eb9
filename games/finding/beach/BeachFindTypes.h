#pragma once
// The beach finding game's component types.
namespace eng {
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the beach finding game's component types by the names scene data uses.
void RegisterBeachFindTypes(eng::Registry& registry);

}  // namespace Quillo
