#pragma once
// Connects the UI module's pointer handling to the input module's routing: UI first, then colliders.
namespace eng {
class Input;
class UiModule;
void RouteUiBeforeColliders(Input& input, UiModule& ui);
}  // namespace eng
