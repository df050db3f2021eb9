#pragma once
// The base of buttons: at creation it binds the object's button to OnButtonClick, lets the object's
// animator run in unscaled time (so the button animates during a pause) and, by default, centres the
// rect's pivot.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Quillo {

class ButtonClickHandler : public eng::Component {
public:
    bool center_pivot = true;
    // Found on the object at creation; held as handles.
    eng::Ref<eng::Button> button;
    eng::Ref<eng::RectTransform> rectTransform;

    // Subclasses that replace it call it first.
    void Awake() override;
    // Each click of the button.
    virtual void OnButtonClick() = 0;
};

}  // namespace Quillo
