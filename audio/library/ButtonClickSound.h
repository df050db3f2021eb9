#pragma once
// Gives a UI element a click: the settings' click clip on FX (heard while the game is paused too),
// then a 20 ms vibration.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Quillo {

class ButtonClickSound : public eng::Component, public eng::IPointerClickHandler {
public:
    void OnPointerClick(eng::PointerEventData& eventData) override;
    void Play();
};

}  // namespace Quillo
