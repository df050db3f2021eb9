#pragma once
// The fair feeding game's component types.
namespace eng {
class Registry;
}

namespace Quillo {

// Lists the fair feeding game's component types by the names scene data uses.
void RegisterFairFeedingTypes(eng::Registry& registry);

}  // namespace Quillo
