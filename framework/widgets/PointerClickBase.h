#pragma once
// The base of tap targets: a completed tap on the object calls Click, unless the object's selectable
// control exists and is switched to not interactable (then the tap is ignored silently).
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace Quillo {

class PointerClickBase : public eng::Component, public eng::IPointerClickHandler {
public:
    // The selectable control on the same object, if any; held as a handle.
    eng::Ref<eng::Selectable> selectable;

    // Subclasses that replace it call it first.
    void Awake() override;
    void OnPointerClick(eng::PointerEventData& eventData) override;
    // The tap's pointer data; valid for the call only.
    virtual void Click(eng::PointerEventData& eventData) = 0;
};

}  // namespace Quillo
