/*
 * Wires a toggle's value-change event to OnValueChanged when the component wakes, and lets code
 * set the toggle through the reference cached there.
 */
#include "framework/ToggleButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/scene/GameObject.h"
#include "framework/RectTransformUtils.h"

namespace Quillo {

void ToggleButton::Awake() {
    rectTransform = GetComponent<eng::RectTransform>();
    toggle = GetComponent<eng::Toggle>();
    if (eng::Toggle* t = toggle.Get()) t->onValueChanged.AddListener(eng::Bind(this, &ToggleButton::OnValueChanged));
    // Unscaled time keeps the toggle's animation running while the game's time scale is zero.
    if (auto* animator = GetComponent<eng::Animator>()) animator->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    if (center_pivot)
        if (eng::RectTransform* rect = rectTransform.Get()) RectTransformUtils::CenterPivot(*rect);
}

void ToggleButton::SetToggle(bool isOn) {
    if (eng::Toggle* t = toggle.Get()) t->SetIsOn(isOn);
}

}  // namespace Quillo
