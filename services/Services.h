#pragma once
// The services layer's entry points: its component types, and its per-run set-up on an engine. It
// plugs into the framework's registries and hooks (offers, loader seams, start-up hooks).
namespace eng {
class Engine;
class Registry;
}  // namespace eng

namespace Quillo {

// Lists the services' component types by the names scene data uses.
void RegisterServicesTypes(eng::Registry& registry);
// Registration and per-run set-up; what the app and the test fixtures call after the framework's.
void SetupServices(eng::Engine& engine);
// Puts the rating prompt's offer into the loader's offer table (set-up does so when its scene ships).
void MarkRateMeOffer();

}  // namespace Quillo
