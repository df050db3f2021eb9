/*
 * Keeps the panel in the ordered view stack while it is enabled and moves its background's alpha
 * to the target a little each frame.
 */
#include "services/rateme/PanelScript.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "services/rateme/RateMeModule.h"

namespace RateMePlugin {

void PanelScript::OnEnable() {
    if (auto* img = GetComponent<eng::Image>()) {
        // Any alpha up to the target starts from nothing.
        const float a = img->color.a;
        // With a target of about 0.39, an alpha of 0.2 starts at 0 and rises, while an alpha of 1
        // starts at about 0.61 and falls.
        img->SetAlpha(std::max(0.0f, a - std::min(a, target_alpha)));
        animate = true;
    }
    Quillo::OrderedViewsManager::AddView(this, order);
    RateMeModule::PlaySound(true);
}

void PanelScript::OnDisable() {
    Quillo::OrderedViewsManager::RemoveView(this);
    animate = false;
}

void PanelScript::Update() {
    if (!animate) return;
    auto* img = GetComponent<eng::Image>();
    if (!img) {
        animate = false;
        return;
    }
    const float step = eng::Time().UnscaledDeltaTime();
    const float a = img->color.a;
    // Clamping lands exactly on the target, so the equality test below is reached and ends the
    // fade.
    const float next = a < target_alpha ? std::min(target_alpha, a + step) : std::max(target_alpha, a - step);
    img->SetAlpha(next);
    if (next == target_alpha) animate = false;
}

void PanelScript::OnVisibilityChanged(bool visible) {
    // Scaling to zero hides the panel without disabling it, so OnDisable doesn't take it off the
    // stack.
    const float s = visible ? 1.0f : 0.0f;
    transform().SetLocalScale({s, s, s});
}

}  // namespace RateMePlugin
