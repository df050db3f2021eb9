/*
 * Gives two kinds of hint: a hand made from a template that slides between two points, and a
 * routine that pulses an object's scale. The routine starts one tween per leg and then checks
 * every frame; the tween's completion flips the direction and clears the busy flag, which lets the
 * next leg start. That flag, the tween and the leg's target are shared by all pulses of one
 * controller, so a second pulse waits while another's leg runs.
 */
#include "game_core/tutorial/TutorialController.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"

namespace Pastelle::Tutorials {

void TutorialController::Awake() {
    Instance = eng::Ref<TutorialController>(this);
}

void TutorialController::Start() {
    _tuttorialPref = eng::Ref<eng::GameObject>(eng::Engine::Current().Templates().Get(kHandTemplate));
    // Without the template the hand stays null and MoveHand only logs an error; pulses do not use
    // the hand and still work.
    if (!_tuttorialPref) {
        eng::Log::Error(std::string("TutorialController: the hand template \"") + kHandTemplate +
                        "\" is missing");
        return;
    }
    _tutorialHand = eng::Ref<eng::GameObject>(eng::Instantiate(_tuttorialPref.Get()));
    _tutorialHand->SetActive(false);
}

// The pulse's direction lives in its routine; the running leg's completion flips it through the
// controller, which forgets it when the routine ends (however it ends), so a completion that
// outlasts the routine writes nothing.
struct TutorialController::LegDirection {
    eng::Ref<TutorialController> self;
    bool towardsTarget = true;
    ~LegDirection() {
        // The address is compared because another pulse may have started a leg since; its pointer
        // must not be cleared by this routine's end.
        if (TutorialController* c = self.Get(); c && c->_legDirection == &towardsTarget) c->_legDirection = nullptr;
    }
};

eng::Co TutorialController::ScaleTargetObject(eng::GameObject* targetObject, float targetScale,
                                              float startScale, float timeScale) {
    // Held as references, not raw pointers, because either object may be destroyed while the
    // routine waits between frames.
    const eng::Ref<TutorialController> self(this);
    const eng::Ref<eng::GameObject> target(targetObject);
    LegDirection direction{self};
    while (self && target && self->isScalingAvalible) {
        if (!self->_endOfScale) {
            self->_endOfScale = true;
            self->_legTarget = target.GetHandle();
            self->_legDirection = &direction.towardsTarget;
            // With targetScale 1.2, startScale 1 and timeScale 0.5, the first leg grows to 1.2 in
            // half a second; its completion flips the flag, so this pulse's next leg returns to 1.
            const float goal = direction.towardsTarget ? targetScale : startScale;
            self->_tweenCallback = eng::tween::Scale(target->transform(), goal, timeScale)
                                       .SetEase(eng::Ease::Linear)
                                       .SetLink(&self->gameObject())
                                       .OnComplete(eng::Bind(self.Get(), &TutorialController::OnLegComplete));
        }
        co_yield eng::Wait::NextFrame();
    }
    if (!self) co_return;
    if (!target) {
        // Its leg died with the target, without completing: the flag would hold every later pulse.
        if (self->_legTarget == target.GetHandle()) {
            // Done only if the running leg was this pulse's own; a leg scaling another object goes
            // on.
            self->KillTween();
            self->_endOfScale = false;
        }
        co_return;
    }
    // The leg is stopped before the scale is written, or it would overwrite the reset. A killed
    // leg skips OnLegComplete, so the busy flag is cleared by hand.
    self->KillTween();
    self->_endOfScale = false;
    target->transform().SetLocalScale({startScale, startScale, 0});
}

void TutorialController::OnLegComplete() {
    // Null when the routine ended while its leg ran on; the busy flag is still cleared, so other
    // pulses can proceed.
    if (_legDirection) *_legDirection = !*_legDirection;
    _endOfScale = false;
}

void TutorialController::KillTween() {
    Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
}

void TutorialController::MoveHand(eng::Vector2 from, eng::Vector2 to) {
    eng::GameObject* hand = _tutorialHand.Get();
    if (!hand || hand->ChildCount() == 0) {
        eng::Log::Error("TutorialController: MoveHand needs the hand with its sprite child");
        return;
    }
    eng::GameObject* child = hand->Child(0);
    eng::Animator* animator = child->GetComponent<eng::Animator>();
    // Off during the slide and on again at its completion. The slide's tween is not stored, so
    // KillTween does not affect it.
    if (animator) animator->SetEnabled(false);
    if (auto* sprite = child->GetComponent<eng::SpriteRenderer>()) sprite->SetColor(eng::Color::White());
    hand->transform().SetPosition(eng::Vector3(from));
    hand->SetActive(true);
    // The completion runs 0.9 s later, when the hand or its animator may already be gone, so both
    // are checked again there.
    const eng::Ref<eng::GameObject> handRef(hand);
    const eng::Ref<eng::Animator> animatorRef(animator);
    eng::tween::Move(hand->transform(), eng::Vector3(to), 0.9f)
        .SetEase(eng::Ease::Linear)
        .OnComplete([handRef, animatorRef] {
            if (handRef) handRef->SetActive(false);
            if (animatorRef) animatorRef->SetEnabled(true);
        });
}

}  // namespace Pastelle::Tutorials
