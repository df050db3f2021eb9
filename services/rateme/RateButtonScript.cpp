/*
 * Holds the rate button back until a star is pressed, then passes its clicks to the static
 * OnRateClicked event, where the rating module counts the answer. The lock and the star
 * subscription are set up on each enabling.
 */
#include "services/rateme/RateButtonScript.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "services/rateme/RateMeModule.h"
#include "services/rateme/StarScript.h"

namespace RateMePlugin {

void RateButtonScript::Awake() {
    if (auto* button = GetComponent<eng::Button>())
        button->onClick.AddListener(eng::Bind(this, &RateButtonScript::Click));
}

void RateButtonScript::OnEnable() {
    if (ignoreStars) return;
    // Locking again here keeps a star from an earlier showing from counting.
    SetClickable(false);
    StarScript::OnStarClicked += eng::Bind(this, &RateButtonScript::OnStarPressed);
}

void RateButtonScript::OnDisable() {
    StarScript::OnStarClicked -= eng::Bind(this, &RateButtonScript::OnStarPressed);
}

void RateButtonScript::OnStarPressed(bool /*positive*/, float /*x*/) {
    SetClickable(true);
}

void RateButtonScript::SetClickable(bool clickable) {
    if (auto* button = GetComponent<eng::Button>()) button->interactable = clickable;
    if (auto* animator = GetComponent<eng::Animator>()) animator->SetEnabled(clickable);
}

bool RateButtonScript::Clickable() const {
    auto* button = GetComponent<eng::Button>();
    // An object without a button counts as clickable, so a direct call of Click still goes
    // through.
    return !button || button->interactable;
}

void RateButtonScript::Click() {
    // Set before the event, because the module's handler reads it to choose between a positive and
    // a negative rating.
    if (ignoreStars) RateMeModule::positive = true;
    if (Clickable()) OnRateClicked.Invoke();
}

}  // namespace RateMePlugin
