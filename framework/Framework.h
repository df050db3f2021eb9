#pragma once
// The framework layer's entry points: its component types, and its per-run set-up on an engine.
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the framework's component types by the names scene data uses.
void RegisterFrameworkTypes(eng::Registry& registry);
// Per-run set-up: forgets what a previous run left in the framework's static state, adds the
// framework's start-up hooks, and clears that state again when the engine ends.
void InstallFramework(eng::Engine& engine);
// Both of the above; what the app and the test fixtures call.
void SetupFramework(eng::Engine& engine);

}  // namespace Quillo

namespace Quillo {
// Calls `reset` when the engine ends (for static state that lives for one run).
void OnRunEnd(eng::Engine& engine, void (*reset)());
}  // namespace Quillo
