/*
 * Keeps one seated diner moving: an animation is drawn and played, and a delayed call for the
 * length of its clip draws the next, so the chain feeds itself. Awake has to run first, because it
 * finds the animator and fills the bag the draws come from. The tray methods hide the item on the
 * table while its sprite is given to the hand's renderer, and show it again afterwards.
 */
#include "games/sorting/forest/SorterBgCustomer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "games/sorting/forest/ForestSorterTypes.h"

using forest_sorter::Contains;

void SorterBgCustomer::Awake() {
    eng::GameObject* figure = _characterTransform ? _characterTransform.Get() : &gameObject();
    _animator = figure->GetComponent<eng::Animator>();
    if (!_animator) _animator = gameObject().GetComponentInChildren<eng::Animator>(true);
    if (eng::GameObject* hand = gameObject().FindChild("Telo/Ruka_2/dishes_11"))
        _stuffInHand = hand->GetComponent<eng::SpriteRenderer>();
    // These are indexes into kAnimations; a name added there is drawn only when its index is
    // listed here too.
    _randomAnimations.emplace(std::vector<int>{0, 1, 2, 3, 4});
}

void SorterBgCustomer::SetTray(eng::GameObject* food, eng::GameObject* drink) {
    _foodToEat = food;
    _juiceToDrink = drink;
}

std::string_view SorterBgCustomer::CurrentAnimation() const {
    return _current < 0 ? std::string_view() : kAnimations[_current];
}

void SorterBgCustomer::PlayRandomAnimation() {
    if (!_randomAnimations) return;
    _current = _randomAnimations->Get();
    const std::string_view name = kAnimations[_current];
    if (eng::Animator* animator = _animator.Get()) animator->Play(name);
    const float length = Extensions::Extensions::GetCurrentClipLength(_animator.Get(), name);
    // Each call from outside starts a chain of its own, so a diner is to be started once.
    _next = eng::tween::DelayedCall(length, eng::Delegate<>::Keyed(this, [this] { PlayRandomAnimation(); }, this),
                                    eng::TimeMode::Unscaled)
                .SetLink(&gameObject());
}

void SorterBgCustomer::CheckScaleBeforePutOnMug(std::string_view pointName) {
    eng::GameObject* figure = _characterTransform ? _characterTransform.Get() : &gameObject();
    // At a "left" seat an x scale of -1 becomes 1 and a 1 stays; a seat name with neither word
    // leaves the figure as it is.
    const float x = figure->transform().LocalScale().x;
    if ((Contains(pointName, "left") && x < 0) || (Contains(pointName, "right") && x > 0)) FlipCharachter();
}

void SorterBgCustomer::FlipCharachter() {
    eng::GameObject* figure = _characterTransform ? _characterTransform.Get() : &gameObject();
    eng::Vector3 s = figure->transform().LocalScale();
    s.x = -s.x;
    figure->transform().SetLocalScale(s);
}

void SorterBgCustomer::Take(eng::GameObject* item) {
    if (!item) return;
    item->SetActive(false);
    const auto* sprite = item->GetComponent<eng::SpriteRenderer>();
    // An item without a sprite is still hidden, and the hand then keeps its earlier picture.
    if (eng::SpriteRenderer* hand = _stuffInHand.Get(); hand && sprite) hand->SetSprite(sprite->GetSprite());
}

void SorterBgCustomer::TakeFoodFromTray() { Take(_foodToEat.Get()); }
void SorterBgCustomer::PutFoodBackToTray() {
    if (eng::GameObject* food = _foodToEat.Get()) food->SetActive(true);
}
void SorterBgCustomer::TakeDrinkFromTray() { Take(_juiceToDrink.Get()); }
void SorterBgCustomer::PutDrinkBackToTray() {
    if (eng::GameObject* drink = _juiceToDrink.Get()) drink->SetActive(true);
}
