/*
 * Takes a popcorn package from the tap to the tray in a chain of timed steps: Fill opens the lid,
 * OnCoverOpen pours while the corn rises, and OnFull closes the lid and offers the package to the
 * controller's current tray. A step normally starts when the tween before it completes, and each
 * looks the package up again and stops if it is gone. The collider is off from Fill to OnFull,
 * while isFilled turns true only at the end.
 */
#include "games/feeding/circus/CircusFeedingPopcornPackage.h"

#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "games/feeding/circus/CircusFeedingController.h"
#include "games/feeding/circus/CircusFeedingTray.h"
#include "game_core/common/LogLine.h"

namespace {
constexpr int kOrderRaise = 10;  // over the machine while it pours
}  // namespace

CircusFeedingPopcornPackage::CircusFeedingPopcornPackage(CircusFeedingController* owner, eng::ParticleSystem* particles,
                                                         eng::Transform* package, eng::Transform* lid,
                                                         eng::Vector3 coverStartPos, eng::Vector3 coverEndPos,
                                                         eng::Transform* corn, CircusFeedingPopCorn color,
                                                         eng::Collider2D* collider, eng::Animator* packageAnimator)
    : controller(owner),
      cornDropParticleSystem(particles),
      transform(package),
      cover(lid),
      cornTransform(corn),
      packageColor(color),
      collider2d(collider),
      animator(packageAnimator),
      _coverStartPos(coverStartPos),
      _coverEndPos(coverEndPos) {
    if (corn) _cornStartPos = corn->LocalPosition();
    // The rise is added to the corn's own local start: a start height of -0.8 ends at 0.4. Without
    // corn both positions stay unused.
    _cornEndPos = _cornStartPos + eng::Vector3{0, kCornRise, 0};
    // Must come after _cornStartPos is stored, because Reset moves the corn there; earlier it
    // would send the corn to the local origin.
    Reset();
}

// Running tweens, the lid and the sorting order are left as they are.
void CircusFeedingPopcornPackage::Reset() {
    isFilled = false;
    if (eng::Collider2D* c = collider2d.Get()) c->SetEnabled(true);
    if (eng::Transform* corn = cornTransform.Get()) corn->SetLocalPosition(_cornStartPos);
}

void CircusFeedingPopcornPackage::Fill() {
    eng::Transform* package = transform.Get();
    if (isFilled || !package) return;
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Play("vubor nyjnux predmetov");
    audio->Play("popkorm");
    if (eng::Collider2D* c = collider2d.Get()) c->SetEnabled(false);
    // Wraps a member function as a completion tied to the package's object, so that the next step
    // can be named by its pointer.
    const auto step = [this, package](void (CircusFeedingPopcornPackage::*next)()) {
        return eng::Delegate<>::Keyed(this, [this, next] { (this->*next)(); }, &package->gameObject());
    };
    // Without a lid the pouring starts at once, which makes the whole run 2.5 seconds instead of
    // 0.5 + 2.5 = 3.
    if (eng::Transform* lid = cover.Get())
        eng::tween::LocalMove(*lid, _coverEndPos, kCoverMove)
            .SetLink(&package->gameObject())
            .OnComplete(step(&CircusFeedingPopcornPackage::OnCoverOpen));
    else
        OnCoverOpen();
}

void CircusFeedingPopcornPackage::OnCoverOpen() {
    eng::Transform* package = transform.Get();
    if (!package) return;
    if (eng::ParticleSystem* p = cornDropParticleSystem.Get()) p->Play();
    Extensions::Extensions::ChangeOrder(*package, kOrderRaise);
    // The particles stop one second before the corn is up: 2.5 - 1 = 1.5 seconds after the lid has
    // opened, or 2 seconds after the tap. The "love_small" child, if there is one, is shown at the
    // same moment.
    eng::tween::DelayedCall(_fillDuration - 1,
                            eng::Delegate<>::Keyed(
                                this,
                                [this] {
                                    if (eng::ParticleSystem* p = cornDropParticleSystem.Get()) p->Stop();
                                    if (eng::Transform* t = transform.Get())
                                        if (eng::Transform* love = t->Find("love_small"))
                                            love->gameObject().SetActive(true);
                                },
                                &package->gameObject(), 1),
                            eng::TimeMode::Scaled)
        .SetLink(&package->gameObject());
    // The rising corn doubles as the timer for OnFull. Without corn a plain delayed call of the
    // same length takes over, so the hand-off comes at the same time.
    if (eng::Transform* corn = cornTransform.Get())
        eng::tween::LocalMove(*corn, _cornEndPos, _fillDuration)
            .SetLink(&package->gameObject())
            .OnComplete(eng::Delegate<>::Keyed(this, [this] { OnFull(); }, &package->gameObject(), 2));
    else
        eng::tween::DelayedCall(_fillDuration, eng::Delegate<>::Keyed(this, [this] { OnFull(); }, &package->gameObject(), 2),
                                eng::TimeMode::Scaled)
            .SetLink(&package->gameObject());
}

void CircusFeedingPopcornPackage::OnFull() {
    eng::Transform* package = transform.Get();
    if (!package) return;
    // The lid is the machine's, not the package's: it closes even when the package goes away.
    if (eng::Transform* lid = cover.Get())
        eng::tween::LocalMove(*lid, _coverStartPos, kCoverMove).SetLink(&lid->gameObject());
    if (eng::Collider2D* c = collider2d.Get()) c->SetEnabled(true);
    // Set before the hand-off, so the tray receives a package that already counts as filled, and a
    // later Fill does nothing.
    isFilled = true;
    // Owner and colour are copied before the hand-off, so the log line and the request for a
    // replacement don't read them from this record afterwards.
    CircusFeedingController* owner = controller;
    const CircusFeedingPopCorn color = packageColor;
    const bool taken = owner->currentTray()->ReceivePopcorn(package, this);
    Quillo::LogInfoLine("CircusFeeding", "CircusFeeding: the {} popcorn {}", CircusFeeding::ColorWord(color),
                        taken ? "is on the tray" : "is refused by a full tray");
    // Asked for whether or not the tray took the package, since the stand needs a new one of this
    // colour in both cases.
    owner->GetPopCorn(color);
    // A package the tray refuses would stay at the stand as a dead twin of the replacement flying in
    // to the same place (a tap does nothing on a filled package, yet the hint could point at it).
    if (!taken) owner->ReturnPackage(this);  // last: this record is gone afterwards
}
