/*
 * A touch sets off one of three reactions, picked by the `action` field. The blow is a chain:
 * turning, shaking and swelling start together, the end of the swelling starts the rise, and the
 * end of the rise destroys the object, while Update drifts it sideways from the touch on. The
 * other two start a tween or a clip and leave the object in the scene.
 */
#include "game_core/decor/CircusBaloonFanElement.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

using Element = CircusBaloonFanElement;

const std::vector<std::pair<Element::Action, std::string_view>>& eng::EnumNames<Element::Action>::Get() {
    static const std::vector<std::pair<Element::Action, std::string_view>> names = {
        {Element::Action::ACTION_BLOW, "ACTION_BLOW"},
        {Element::Action::ACTION_SHAKE, "ACTION_SHAKE"},
        {Element::Action::ACTION_ANIMATION, "ACTION_ANIMATION"}};
    return names;
}

void CircusBaloonFanElement::SetColliderEnabled(bool enabled) {
    if (auto* collider = GetComponent<eng::Collider2D>()) collider->SetEnabled(enabled);
}

void CircusBaloonFanElement::OnMouseDown() {
    eng::Transform& t = transform();
    switch (action) {
        case Action::ACTION_BLOW:
            // Goes off first, so that a further touch cannot start a second chain on the same
            // balloon.
            SetColliderEnabled(false);
            _flyingAway = true;
            eng::tween::Rotate(t, {0, 0, 5}, blowingTime);
            // Spans swelling and rise together: 2 + 10 = 12 seconds with the default times.
            eng::tween::ShakeRotation(t, flyingOutTime + blowingTime, {10, 10, 10},
                                      {.vibrato = 2, .randomness = 90});
            eng::tween::Scale(t, 1.5f, blowingTime)
                .OnComplete(eng::Bind(this, &CircusBaloonFanElement::FlyOut));
            break;
        case Action::ACTION_SHAKE:
            // A punch ends at the angle it began with, so finishing the running one first keeps
            // repeated touches from adding up to a lasting tilt.
            if (_shakerTween.IsActive()) _shakerTween.Complete();
            _shakerTween =
                eng::tween::PunchRotation(t, {0, 0, 15}, shakingTime, {.vibrato = 1, .elasticity = 1});
            break;
        case Action::ACTION_ANIMATION:
            SetColliderEnabled(false);
            if (auto* animator = GetComponent<eng::Animator>()) animator->Play("fanAnim");
            break;
    }
}

void CircusBaloonFanElement::FlyOut() {
    eng::tween::MoveY(transform(), 7, flyingOutTime)
        .SetEase(eng::Ease::InCubic)
        .OnComplete(eng::Bind(this, &CircusBaloonFanElement::DestroySelf));
}

void CircusBaloonFanElement::DestroySelf() {
    eng::Destroy(&gameObject());
}

void CircusBaloonFanElement::Update() {
    if (!_flyingAway) return;
    // A slight steady drift to the right: a tenth of the way towards x + 0.2 sin(5 dt).
    const float dt = eng::Time().DeltaTime();
    eng::Vector3 p = transform().Position();
    // For small frame times this is about 0.1 units a second at any frame rate; y is written back
    // as read.
    p.x += 0.1f * 0.2f * std::sin(5 * dt);
    transform().SetPosition(p);
}
