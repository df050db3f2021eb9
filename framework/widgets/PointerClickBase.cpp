#include "framework/widgets/PointerClickBase.h"

#include "engine/scene/GameObject.h"

namespace Quillo {

void PointerClickBase::Awake() {
    selectable = GetComponent<eng::Selectable>();
}

void PointerClickBase::OnPointerClick(eng::PointerEventData& eventData) {
    // A control that was there and is gone (destroyed) no longer vetoes the tap.
    if (eng::Selectable* s = selectable.Get(); s && !s->IsInteractable()) return;
    Click(eventData);
}

}  // namespace Quillo
