#include "framework/dialogs/OrderedGameObject.h"

#include "engine/scene/GameObject.h"

namespace Quillo {

void OrderedGameObject::OnEnable() {
    if (!ignoreNext) OrderedViewsManager::AddView(this, 0);
    ignoreNext = false;  // the stack may have called back during the join
}

void OrderedGameObject::OnDisable() {
    if (!ignoreNext) OrderedViewsManager::RemoveView(this);
    ignoreNext = false;
}

void OrderedGameObject::OnDestroy() {
    OrderedViewsManager::RemoveView(this);
}

void OrderedGameObject::OnVisibilityChanged(bool visible) {
    // The enable or disable that this causes runs inside SetActive, and is skipped. Cleared right
    // after, so that a change that did not reach this component (an inactive parent) leaves no flag.
    ignoreNext = true;
    gameObject().SetActive(visible);
    ignoreNext = false;
    if (visible)
        OnShown.Invoke();
    else
        OnHide.Invoke();
}

}  // namespace Quillo
