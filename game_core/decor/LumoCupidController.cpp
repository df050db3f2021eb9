/*
 * One shot runs as a chain of callbacks that hand over through the fields MakeLoveShot fills in.
 * The cupid's flight ends in OnArrived, which triggers the shot clip and schedules FlyBack. The
 * clip's event calls FlightArrowToTarget, whose tween ends in OnArrowHit, and that shows the burst
 * and schedules HideBurst. The way back and the arrow's flight thus run independently of each
 * other, and a new shot overwrites the fields they share.
 */
#include "game_core/decor/LumoCupidController.h"

#include <cmath>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"

using Cupid = LumoCupidController;

const std::vector<std::pair<Cupid::ParticleType, std::string_view>>&
eng::EnumNames<Cupid::ParticleType>::Get() {
    static const std::vector<std::pair<Cupid::ParticleType, std::string_view>> names = {
        {Cupid::ParticleType::PINK_SHOT_PARTICLE, "PINK_SHOT_PARTICLE"},
        {Cupid::ParticleType::RED_SHOT_PARTICLE, "RED_SHOT_PARTICLE"}};
    return names;
}

const std::vector<std::pair<Cupid::ShotDirrection, std::string_view>>&
eng::EnumNames<Cupid::ShotDirrection>::Get() {
    static const std::vector<std::pair<Cupid::ShotDirrection, std::string_view>> names = {
        {Cupid::ShotDirrection::TOP, "TOP"}, {Cupid::ShotDirrection::BOTTOM, "BOTTOM"}};
    return names;
}

void LumoCupidController::Awake() {
    _animator = eng::Ref<eng::Animator>(GetComponent<eng::Animator>());
    if (_arrow)
        _arrowSprite =
            eng::Ref<eng::SpriteRenderer>(_arrow->gameObject().GetComponent<eng::SpriteRenderer>());
    // A shot adds two delays, one for the way back and one for hiding the burst, so this room
    // normally suffices without growing.
    _destroyableTweens.reserve(4);
}

void LumoCupidController::OnDestroy() {
    // Stopped without completing: running the completion here would call FlyBack or HideBurst on a
    // component that is going away.
    for (const eng::Tween& t : _destroyableTweens) Extensions::Extensions::KillIfPlaying(t, false);
    _destroyableTweens.clear();
}

void LumoCupidController::Remember(eng::Tween tween) {
    // Only the live ones matter; dropping the finished keeps the stack small over many shots.
    std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

void LumoCupidController::MakeLoveShot(eng::Vector3 startMovingPos, eng::Vector3 endMovingPos,
                                       eng::Transform* shotingTarget, int arrowSortingOrder,
                                       std::string_view arrowLayerName,
                                       std::optional<eng::Vector3> lumoStartRotation, float lumoMovingSpeed,
                                       ParticleType particleType, ShotDirrection dirrection) {
    // A flight time from a speed that is not a positive number would be infinite or negative.
    if (!(lumoMovingSpeed > 0) || !std::isfinite(lumoMovingSpeed) || !_mainCupidTransform || !shotingTarget) {
        // Checked before any field or transform changes, so a refused shot leaves the cupid as it
        // was.
        eng::Log::Error("LumoCupidController on '" + gameObject().Name() +
                        "': a shot needs the cupid's body, a target and a positive speed (got " +
                        std::to_string(lumoMovingSpeed) + "); no shot");
        return;
    }
    _startCupidPos = startMovingPos;
    eng::Transform& body = *_mainCupidTransform;
    body.SetPosition(startMovingPos);
    body.SetEulerAngles(lumoStartRotation.value_or(eng::Vector3{0, 0, 21}));
    // Kept for the way back, which covers the same distance: 12 units at speed 4 take 3 seconds
    // each way.
    flightSeconds_ = eng::Vector3::Distance(startMovingPos, endMovingPos) / lumoMovingSpeed;
    // Held in a field because the burst is needed only when the arrow lands and again when it is
    // hidden. Any value other than red gives the pink one.
    _currentShotParticle =
        particleType == ParticleType::RED_SHOT_PARTICLE ? _redLoveParticle : _pinkLoveParticle;
    shotClip_ = ShotClipName(dirrection);
    if (auto* look = GetComponent<eng::LookAtConstraint>()) look->SetTarget(shotingTarget);
    if (_arrow)
        if (auto* look = _arrow->gameObject().GetComponent<eng::LookAtConstraint>())
            look->SetTarget(shotingTarget);
    // The position is read once, here. A target that moves afterwards is still followed by the
    // look-at constraints, but the arrow flies to where it stood now.
    _arrowTarget = shotingTarget->Position();
    // Copied, since the caller's text may be gone by the time the cupid arrives; the clip name can
    // stay a view because it points at a literal.
    arrowLayer_.assign(arrowLayerName);
    arrowOrder_ = arrowSortingOrder;
    AudioPlayer::Instance()->Play("angels_appear", 0, 0.25f);
    eng::tween::Move(body, endMovingPos, flightSeconds_)
        .SetEase(eng::Ease::Linear)
        .OnComplete(eng::Bind(this, &LumoCupidController::OnArrived));
}

void LumoCupidController::OnArrived() {
    // The arrow keeps its former layer and order during the flight in and changes them only now,
    // before the shot clip starts.
    if (_arrowSprite) {
        _arrowSprite->SetSortingLayerName(arrowLayer_);
        _arrowSprite->SetSortingOrder(arrowOrder_);
    }
    // The same name is looked up as a clip and fired as a trigger, so the animator's controller
    // needs both. With no such clip the length is 0 and the way back starts without a pause.
    const float length = Extensions::Extensions::GetCurrentClipLength(_animator.Get(), shotClip_);
    if (_animator) _animator->SetTrigger(shotClip_);
    // The cupid leaves before a clip at normal speed would be over: a clip of 2.8 seconds gives a
    // delay of 2.
    Remember(eng::tween::DelayedCall(length / 1.4f, eng::Bind(this, &LumoCupidController::FlyBack),
                                     eng::TimeMode::Scaled));
}

void LumoCupidController::FlyBack() {
    if (!_mainCupidTransform) return;
    eng::tween::Move(*_mainCupidTransform, _startCupidPos, flightSeconds_).SetEase(eng::Ease::Linear);
}

void LumoCupidController::PlayShotSound() {
    AudioPlayer::Instance()->Play("shot", 0, 1);
}

void LumoCupidController::FlightArrowToTarget() {
    if (!_arrow) return;
    eng::Transform& arrow = *_arrow;
    eng::Transform* formerParent = arrow.Parent();
    // Under the hand, with its local values cleared, the arrow takes the hand's exact place, angle
    // and scale. Going back to the former parent with the world pose kept then frees it from the
    // hand, whose further movement would otherwise drag it along in flight.
    if (_arrowInHand) {
        arrow.SetParent(_arrowInHand.Get(), false);
        arrow.SetLocalRotation(eng::Quaternion::Identity());
        arrow.SetLocalScale(eng::Vector3::One());
        arrow.SetLocalPosition(eng::Vector3::Zero());
        arrow.SetParent(formerParent, true);
    }
    // Shown only once it is in place, so it does not flash up where the last shot ended.
    arrow.gameObject().SetActive(true);
    // Measured after the move to the hand: 30 units at the default speed of 15 take 2 seconds.
    const float seconds = eng::Vector3::Distance(arrow.Position(), _arrowTarget) / _arrowMovingSpeed;
    eng::tween::Move(arrow, _arrowTarget, seconds)
        .SetEase(eng::Ease::Linear)
        .OnComplete(eng::Bind(this, &LumoCupidController::OnArrowHit));
}

void LumoCupidController::OnArrowHit() {
    if (_arrow) _arrow->gameObject().SetActive(false);
    AudioPlayer::Instance()->Play("love_hit", 0, 1);
    eng::ParticleSystem* burst = _currentShotParticle.Get();
    if (!burst) return;
    // The burst takes over the arrow's current layer and order, so it is drawn at the depth the
    // shot was given.
    if (_arrowSprite)
        ChangeParticleSystemRendererRecursively(burst->transform(), _arrowSprite->SortingLayerName(),
                                                _arrowSprite->SortingOrder());
    if (_arrow) burst->transform().SetPosition(_arrow->Position());
    // Activated before Play, as HideBurst left it inactive after the previous shot.
    burst->gameObject().SetActive(true);
    burst->Play();
    Remember(eng::tween::DelayedCall(burst->duration, eng::Bind(this, &LumoCupidController::HideBurst),
                                     eng::TimeMode::Scaled));
}

void LumoCupidController::HideBurst() {
    if (_currentShotParticle) _currentShotParticle->gameObject().SetActive(false);
}

void LumoCupidController::ChangeParticleSystemRendererRecursively(eng::Transform& node,
                                                                  std::string_view layerName,
                                                                  int sortingOrder) {
    // A node without a particle renderer is passed over, but its children are still visited.
    if (auto* renderer = node.gameObject().GetComponent<eng::ParticleSystemRenderer>()) {
        renderer->SetSortingLayerName(layerName);
        renderer->SetSortingOrder(sortingOrder);
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        ChangeParticleSystemRendererRecursively(*node.GetChild(i), layerName, sortingOrder);
}
