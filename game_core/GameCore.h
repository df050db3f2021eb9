#pragma once
// The game core's entry points: its component types, and its per-run set-up on an engine.
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the game core's component types by the names scene data uses.
void RegisterGameCoreTypes(eng::Registry& registry);
// Registration and per-run set-up: forgets what a previous run left in the game core's static stores
// (progress, age, buffer, cafe state), has the buffer listen to scene loads, and clears that state
// again when the engine ends. What the app and the test fixtures call after the audio layer's.
void SetupGameCore(eng::Engine& engine);

}  // namespace Quillo
