/*
 * Awake builds the bag and Start launches the endless loop only if that succeeded. Each pass of
 * Swim draws a dolphin, sends it across, waits, and puts it back.
 */
#include "game_core/decor/DolphinsController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void DolphinsController::Awake() {
    // Fewer than two dolphins throws here, which ends the set-up with its message: no dolphins swim.
    _dolphins = std::make_unique<Extensions::RandomList<eng::Ref<eng::Transform>>>(_dolphinsOnScene);
}

void DolphinsController::Start() {
    if (_dolphins) StartRoutine(Swim());
}

eng::Co DolphinsController::Swim() {
    for (;;) {
        const eng::Ref<eng::Transform> dolphin = _dolphins->Get();
        if (!dolphin) {
            // Without this wait, a bag of destroyed dolphins would keep the loop running inside a
            // single frame.
            co_yield eng::Wait::NextFrame();
            continue;
        }
        const eng::Vector3 start = dolphin->Position();
        // Swims towards the other side: with a distance of 20, a start at 8 ends at -12, one at 0
        // at 20.
        const float x = start.x > 0 ? start.x - _distance : start.x + _distance;
        eng::tween::MoveX(*dolphin, x, _time).SetEase(eng::Ease::Linear);
        eng::Animator* animator = dolphin->gameObject().GetComponent<eng::Animator>();
        if (!animator) {
            std::vector<eng::Animator*> below;
            dolphin->gameObject().GetComponentsInChildren(below);
            if (!below.empty()) animator = below.front();
        }
        if (animator) animator->Play("delfin 0001", 0, 0);
        co_yield eng::Wait::Seconds(eng::Rng().RangeFloat(_minDelay, _maxDelay));
        // Checked again, since the dolphin may have been destroyed during the wait.
        if (dolphin) dolphin->SetPosition(start);
    }
}
