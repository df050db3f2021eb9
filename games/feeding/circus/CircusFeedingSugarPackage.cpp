/*
 * Carries a sugar package to the maker, tips it, and brings it home in a chain of tweens:
 * PlaySpreadAnim leads to Pour, Pour to TipBack, and TipBack to the move home. The sugar itself
 * runs on a separate delayed call started in Pour, alongside the tipping. The collider is off for
 * the whole trip, so the package can't be touched again until it is back.
 */
#include "games/feeding/circus/CircusFeedingSugarPackage.h"

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "games/feeding/circus/CircusFeedingController.h"

namespace {
// The trip is the sum 1 + 0.35 + 0.25 + 0.25 + 1 = 2.85 seconds. kSugarDrops is not part of it,
// because it runs beside the tip; changing it moves only the moment the maker is ready.
constexpr float kToMaker = 1;         // seconds
constexpr float kSugarDrops = 0.3f;   // after arriving over the maker
constexpr float kTip = 0.35f;
constexpr float kHold = 0.25f;
constexpr float kTipBack = 0.25f;
constexpr float kHome = 1;
constexpr float kTipAngle = -35;      // degrees about z
constexpr float kDummyShow = 0.5f;
}  // namespace

CircusFeedingSugarPackage::CircusFeedingSugarPackage(CircusFeedingController* owner, eng::ParticleSystem* particles,
                                                     eng::Transform* package, CircusFeedingSugar color,
                                                     eng::Collider2D* collider, eng::Animator* sugarAnimator,
                                                     eng::Color sugarColor)
    : sugarDropParticleSystem(particles),
      transform(package),
      packageColor(color),
      collider2d(collider),
      animator(sugarAnimator),
      controller(owner),
      sugarParticlesColor(sugarColor) {
    // Home is the world position at creation, so the package must already stand in its place when
    // this object is made.
    if (package) _startPos = {package->Position().x, package->Position().y};
    if (sugarAnimator)
        if (auto* sprite = sugarAnimator->gameObject().GetComponent<eng::SpriteRenderer>())
            sprite->SetColor(sugarColor);
}

void CircusFeedingSugarPackage::PlaySpreadAnim(std::function<void()> /*onSpreadComplete*/) {
    eng::Transform* package = transform.Get();
    if (!package) return;
    if (eng::Collider2D* c = collider2d.Get()) c->SetEnabled(false);
    const eng::Transform* end = controller->SugarEndPosition();
    // Without an end position the package tweens to where it already is, which keeps the
    // one-second step and the timing of all that follows.
    eng::tween::Move(*package, end ? end->Position() : package->Position(), kToMaker)
        .SetLink(&package->gameObject())
        .OnComplete(eng::Delegate<>::Keyed(this, [this] { Pour(); }, &package->gameObject()));
}

void CircusFeedingSugarPackage::Pour() {
    eng::Transform* package = transform.Get();
    if (!package) return;
    eng::GameObject* owner = &package->gameObject();
    // Fires 0.3 seconds into a tip of 0.35, so the sugar starts to fall just before the package is
    // fully tilted.
    eng::tween::DelayedCall(kSugarDrops,
                            eng::Delegate<>::Keyed(
                                this,
                                [this] {
                                    controller->ShowDummy(kDummyShow);
                                    controller->sugarReady(true);
                                    if (eng::Animator* a = animator.Get()) a->Play("drop");
                                    AudioPlayer::Instance()->Play("Saxar");
                                },
                                owner, 1),
                            eng::TimeMode::Scaled)
        .SetLink(owner);
    eng::tween::Rotate(*package, {0, 0, kTipAngle}, kTip)
        .SetLink(owner)
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, owner] {
                eng::tween::DelayedCall(kHold, eng::Delegate<>::Keyed(this, [this] { TipBack(); }, owner, 3),
                                        eng::TimeMode::Scaled)
                    .SetLink(owner);
            },
            owner, 2));
}

void CircusFeedingSugarPackage::TipBack() {
    eng::Transform* package = transform.Get();
    if (!package) return;
    eng::GameObject* owner = &package->gameObject();
    // The shortest turn takes the package back through the same 35 degrees rather than the long
    // way round.
    eng::tween::Rotate(*package, {0, 0, 0}, kTipBack, eng::RotateMode::Shortest)
        .SetLink(owner)
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, owner] {
                eng::Transform* t = transform.Get();
                if (!t) return;
                // _startPos holds only x and y, so the package always comes home to z 0.
                eng::tween::Move(*t, {_startPos.x, _startPos.y, 0}, kHome)
                    .SetLink(owner)
                    .OnComplete(eng::Delegate<>::Keyed(
                        this,
                        [this] {
                            // Touch returns only here, at the very end; a chain cut short before
                            // this point leaves the collider off.
                            if (eng::Collider2D* c = collider2d.Get()) c->SetEnabled(true);
                        },
                        owner, 5));
            },
            owner, 4));
}
