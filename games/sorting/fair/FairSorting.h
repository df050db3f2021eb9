#pragma once
// The fair cake game's component types.
namespace eng {
class Registry;
}

namespace Quillo {
// Lists the fair cake scenes' component types by the names scene data uses.
void RegisterFairSortingTypes(eng::Registry& registry);
}  // namespace Quillo
