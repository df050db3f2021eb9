#pragma once
// The base of toggles: at creation it binds the object's toggle to OnValueChanged, lets the object's
// animator run in unscaled time and, by default, centres the rect's pivot.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Quillo {

class ToggleButton : public eng::Component {
public:
    // Found on the object at creation; held as handles.
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::RectTransform> rectTransform;
    bool center_pivot = true;  // obsolete, still honoured

    // Subclasses that replace it call it first.
    void Awake() override;
    // Every change of the toggle's state.
    virtual void OnValueChanged(bool isOn) = 0;

    // Sets the toggle's state; a change reaches OnValueChanged through the toggle's change event.
    void SetToggle(bool isOn);
};

}  // namespace Quillo
