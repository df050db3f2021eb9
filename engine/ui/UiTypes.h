#pragma once
namespace eng {
class Registry;
// Registers the UI component types under the names scene data uses.
void RegisterUiTypes(Registry& registry);
}  // namespace eng
