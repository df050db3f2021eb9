/*
 * Shows one game's star and leads into that game, by a tap or after a delay. StartBounce sets up
 * two endless punches, one for position and one for scale, plus a delayed call that goes through
 * the controller. StopBounce merely raises a flag, which OnBounceLoopEnd reads when a loop is
 * over. OnClicked and KillTweens do not wait for that: they end the punches at once.
 */
#include "game_core/hub/Star.h"

#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/hub/LevelSelectionController.h"
#include "game_core/hub/Location.h"

namespace {
constexpr eng::PunchOptions kBounce{.vibrato = 1, .elasticity = 1};
constexpr eng::PunchOptions kTapPunch{.vibrato = 10, .elasticity = 1};
}  // namespace

void Star::SetActive(bool lit) {
    isActive = lit;
    if (collider2d) collider2d->SetEnabled(lit);
    if (spriteRenderer) spriteRenderer->SetSpriteByName(lit ? activeSprite : inActiveSprite);
}

// One running punch is enough, so StartBounce never lays a second pair over the first.
bool Star::IsBouncing() const {
    return (_scalingTween.IsActive() && _scalingTween.IsPlaying()) ||
           (_movingTween.IsActive() && _movingTween.IsPlaying());
}

bool Star::IsAutoTransitionPending() const {
    return _autoTransitionTween.IsActive();
}

void Star::StartBounce() {
    _isInStopBounceQueue = false;
    if (IsBouncing() || !transform) return;
    // Comes after the early return, so a repeated call on a bouncing star does not raise it again.
    if (spriteRenderer) spriteRenderer->SetSortingOrder(spriteRenderer->SortingOrder() + 1);
    // Scripts and testers follow the wheel by this line: the game it points the child to.
    eng::Log::Info(std::string(Quillo::SceneName(scene)) + " bounces", "LevelSelection");
    LevelSelectionController* owner = locationController ? locationController->levelsController : nullptr;
    // The callbacks are tied to the controller: they are skipped once the scene is gone.
    const auto loopEnd = eng::Delegate<>::Keyed(
        this, [this] { OnBounceLoopEnd(); }, owner);
    // With the default punchTime the handler is called every 0.9 seconds, so a requested stop
    // takes effect within that time.
    _movingTween = eng::tween::PunchPosition(*transform, punchPositionAmount, punchTime, kBounce)
                       .SetLoops(-1)
                       .OnStepComplete(loopEnd);
    _scalingTween = eng::tween::PunchScale(*transform, punchScaleAmount, punchTime, kBounce)
                        .SetLoops(-1)
                        .OnStepComplete(loopEnd);
    // Without a controller the star still bounces, but it never enters its game by itself.
    if (!owner) return;
    _autoTransitionTween =
        eng::tween::DelayedCall(kAutoTransitionDelay,
                                eng::Delegate<>::Keyed(
                                    this, [this, owner] { owner->EnterByItself(*this); }, owner),
                                eng::TimeMode::Scaled)
            .SetLink(&owner->gameObject());
    owner->destroyableTweens().push(_autoTransitionTween);
}

void Star::OnBounceLoopEnd() {
    if (!_isInStopBounceQueue) return;
    // At the end of a loop both punches are back at rest.
    _movingTween.Kill(true);
    // Both punches share this handler, so whichever ends its loop first stops the pair.
    _scalingTween.Kill(true);
}

void Star::StopBounce() {
    _isInStopBounceQueue = true;
}

void Star::OnClicked() {
    // The tap replaces the pending entry, which must not ask for the same switch a second time.
    Extensions::Extensions::KillIfPlaying(_autoTransitionTween, false);
    if (!transform) return;
    // Completing the bounce first brings the star back to rest; a punch begun in mid-bounce would
    // take the swollen scale as its base.
    eng::TweenManager::Current()->KillByTarget(transform.Get(), true);
    _tapTween = eng::tween::PunchScale(*transform, punchScaleAmount, punchTime, kTapPunch);
    Quillo::SceneLoader::SwitchToScene(scene, -1);
}

void Star::KillTweens() {
    // Dropped without completing, since its completion is what enters the game; the punches below
    // are completed to leave the star at rest.
    _autoTransitionTween.Kill(false);
    _movingTween.Kill(true);
    _scalingTween.Kill(true);
    _tapTween.Kill(true);
}
