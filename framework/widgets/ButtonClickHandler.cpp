/*
 * Looks up the object's parts first, since both the click binding and the control's preparation
 * use them.
 */
#include "framework/widgets/ButtonClickHandler.h"

#include "engine/core/Delegate.h"
#include "engine/scene/GameObject.h"
#include "framework/widgets/RectTransformUtils.h"

namespace Quillo {

void ButtonClickHandler::Awake() {
    rectTransform = GetComponent<eng::RectTransform>();
    button = GetComponent<eng::Button>();
    // An object without a button gets no listener but is still prepared below.
    if (eng::Button* b = button.Get())
        b->onClick.AddListener(eng::Bind(this, &ButtonClickHandler::OnButtonClick));
    RectTransformUtils::PrepareControl(gameObject(), rectTransform.Get(), center_pivot);
}

}  // namespace Quillo
