#pragma once
// The feeding games' component types.
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the feeding games' component types by the names scene data uses.
void RegisterFeedingTypes(eng::Registry& registry);
// The beach feeding game's types (part of the above).
void RegisterBeachFeedingTypes(eng::Registry& registry);
// What the app and the test fixtures call after the game core's set-up.
void SetupFeeding(eng::Engine& engine);

}  // namespace Quillo
