/*
 * Awake finds the toggle and rect on the object, replacing whatever the two handles held, and
 * subscribes OnValueChanged. SetToggle works through the same handle and does nothing while it is
 * empty.
 */
#include "framework/widgets/ToggleButton.h"

#include "engine/core/Delegate.h"
#include "engine/scene/GameObject.h"
#include "framework/widgets/RectTransformUtils.h"

namespace Quillo {

void ToggleButton::Awake() {
    rectTransform = GetComponent<eng::RectTransform>();
    toggle = GetComponent<eng::Toggle>();
    if (eng::Toggle* t = toggle.Get())
        t->onValueChanged.AddListener(eng::Bind(this, &ToggleButton::OnValueChanged));
    RectTransformUtils::PrepareControl(gameObject(), rectTransform.Get(), center_pivot);
}

void ToggleButton::SetToggle(bool isOn) {
    if (eng::Toggle* t = toggle.Get()) t->SetIsOn(isOn);
}

}  // namespace Quillo
