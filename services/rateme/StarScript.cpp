/*
 * A pressed star raises the shared static event; each enabled star, the pressed one included,
 * compares positions and lights or dims itself.
 */
#include "services/rateme/StarScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace RateMePlugin {

void StarScript::OnEnable() {
    SetActive(false);
    OnStarClicked += eng::Bind(this, &StarScript::CheckIfActive);
}

void StarScript::OnDisable() {
    // The static event outlives the star, so a binding left here would still reach it after
    // disabling.
    OnStarClicked -= eng::Bind(this, &StarScript::CheckIfActive);
}

void StarScript::OnPointerDown(eng::PointerEventData& /*data*/) {
    OnStarClicked.Invoke(positive, transform().Position().x);
}

void StarScript::CheckIfActive(bool /*star_positive*/, float x) {
    SetActive(x >= transform().Position().x);
}

void StarScript::SetActive(bool lit) {
    lit_ = lit;
    if (auto* image = GetComponent<eng::Image>()) image->SetAlpha(lit ? 1.0f : kDimAlpha);
}

}  // namespace RateMePlugin
