#pragma once
// The engine's own component types and frame modules, listed explicitly (no self-registration).
namespace eng {

class Engine;
class Registry;

// Registers the engine's component types (sprites, cameras, colliders, audio sources, UI...).
void RegisterEngineTypes(Registry& registry);
// Adds the engine's frame modules (tweens, input, physics, rendering, audio...) in frame order.
void InstallEngineModules(Engine& engine);

}  // namespace eng
