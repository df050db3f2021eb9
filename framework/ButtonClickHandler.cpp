/*
 * Prepares a button component on waking: it caches the rect and button, then sends the button's
 * clicks to OnButtonClick.
 */
#include "framework/ButtonClickHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/scene/GameObject.h"
#include "framework/RectTransformUtils.h"

namespace Quillo {

void ButtonClickHandler::Awake() {
    rectTransform = GetComponent<eng::RectTransform>();
    button = GetComponent<eng::Button>();
    if (eng::Button* b = button.Get()) b->onClick.AddListener(eng::Bind(this, &ButtonClickHandler::OnButtonClick));
    // Unscaled time keeps the button's animation running while the game's time scale is zero.
    if (auto* animator = GetComponent<eng::Animator>()) animator->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    if (center_pivot)
        if (eng::RectTransform* rect = rectTransform.Get()) RectTransformUtils::CenterPivot(*rect);
}

}  // namespace Quillo
