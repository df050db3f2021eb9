#pragma once
namespace eng {
class Registry;
// Sprite renderers, cameras, particle systems, as scene data names them.
void RegisterRenderTypes(Registry& registry);
}  // namespace eng
