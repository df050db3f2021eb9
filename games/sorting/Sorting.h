#pragma once
// The sorting games' component types.
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the sorting games' component types by the names scene data uses.
void RegisterSortingTypes(eng::Registry& registry);
// What the app and the test fixtures call after the game core's set-up.
void SetupSorting(eng::Engine& engine);

}  // namespace Quillo
