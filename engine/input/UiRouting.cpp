#include "engine/input/UiRouting.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace eng {

void RouteUiBeforeColliders(Input& input, UiModule& ui) {
    // Both modules belong to the same engine and die with it.
    input.SetUiPointerPass([&ui](const PointerState& p) {
        PointerSample sample;
        sample.position = p.position;
        sample.down = p.down;
        sample.held = p.held;
        sample.up = p.up;
        // UI events come first, but a UI element over a collider does not take the press from it:
        // game scenes hear taps on their colliders whatever the canvas shows.
        ui.ProcessPointer(sample);
        return false;
    });
    input.SetColliderNoticeGate([&ui] { return ui.EventsEnabled(); });
}

}  // namespace eng
