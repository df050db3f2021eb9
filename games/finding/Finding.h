#pragma once
// The finding games' component types.
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the finding games' component types by the names scene data uses.
void RegisterFindingTypes(eng::Registry& registry);
// What the app and the test fixtures call after the game core's set-up.
void SetupFinding(eng::Engine& engine);

}  // namespace Quillo
