/*
 * Moves one scene character by tweens and reports its state to the animator and to listeners. A
 * straight walk sets the state to walking and, on arrival, to waiting; the curved walk leaves the
 * state alone. Each walk begins with StopWalk, because _walkTween holds the one walk that may run
 * at a time. Reset fills the same handles as the constructor, so one object can serve several
 * characters in turn.
 */
#include "games/feeding/circus/CircusFeedingCustomer.h"

#include <cmath>
#include <span>

#include "audio/core/Logger.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/MemberName.h"
#include "game_core/display/SpriteOrderAndLayerController.h"
#include "games/feeding/circus/CircusFeedingController.h"

namespace {
constexpr float kGrowOnApproach = 1.7f;
constexpr int kPathResolution = 10;
constexpr std::size_t kPathRoom = 16;  // way points of a walk across the square
}  // namespace

CircusFeedingCustomer::CircusFeedingCustomer(eng::Transform* character, CircusFeedingController* owner, float speed)
    : transform(character), walkSpeed(speed), controller(owner) {
    _path.reserve(kPathRoom);
    FindHand(character);
    if (character) {
        animator = character->gameObject().GetComponent<eng::Animator>();
        orderController = character->gameObject().GetComponent<SpriteOrderAndLayerController>();
    }
}

// Without an owner the speed is 0, and the curved walk then returns an empty tween instead of
// dividing by it.
CircusFeedingCustomer::CircusFeedingCustomer(eng::Transform* character, CircusFeedingController* owner)
    : CircusFeedingCustomer(character, owner, owner ? owner->walkSpeed : 0) {}

CircusFeedingCustomer::~CircusFeedingCustomer() {
    _walkTween.Kill();
}

// The old walk is killed before the handles change, so its completion cannot set the state of the
// new character. The state is written directly, so neither the animator nor a listener hears of
// it. _path keeps its memory for the next walk.
void CircusFeedingCustomer::Reset(eng::Transform* character, CircusFeedingController* owner) {
    _walkTween.Kill();
    _walkTween = {};
    OnStateChanged.Clear();
    _state = CircusFeedingCustomerState::STATE_WALKING;
    transform = character;
    walkSpeed = owner ? owner->walkSpeed : 0;
    controller = owner;
    FindHand(character);
    animator = character ? character->gameObject().GetComponent<eng::Animator>() : nullptr;
    orderController = character ? character->gameObject().GetComponent<SpriteOrderAndLayerController>() : nullptr;
}

void CircusFeedingCustomer::FindHand(eng::Transform* characterTransform) {
    hand = characterTransform ? characterTransform->Find("Telo/Ruka_2/stuff_ctrlr") : nullptr;
}

void CircusFeedingCustomer::State(CircusFeedingCustomerState value) {
    if (Extensions::MemberName(value).empty()) {
        Logger::Warning("Chosen state isn't defined in enum.");
        return;
    }
    _state = value;
    // A missing animator skips only the triggers; the state is still stored and the event still
    // raised.
    if (eng::Animator* a = animator.Get()) {
        if (value == CircusFeedingCustomerState::STATE_WAITING_ORDER) {
            a->SetTrigger("idle");
            a->ResetTrigger("walking");
        } else if (value == CircusFeedingCustomerState::STATE_WALKING) {
            a->SetTrigger("walking");
            a->ResetTrigger("idle");
        }
    }
    // Raised last, so a listener that calls State() already reads the new value.
    OnStateChanged.Raise(value);
}

void CircusFeedingCustomer::StopWalk() {
    if (_walkTween.IsActive() && _walkTween.IsPlaying()) _walkTween.Kill(false);
}

eng::Tween CircusFeedingCustomer::Walk(const eng::Transform& endPoint, float speed, const eng::Transform* startPoint) {
    // The old move must go first: were it to finish later, its completion would set the waiting
    // state in the middle of the new walk.
    StopWalk();
    State(CircusFeedingCustomerState::STATE_WALKING);
    eng::Transform* t = transform.Get();
    if (!t) return {};
    // The jump comes before the facing and the time are worked out, since both are measured from
    // where the character stands.
    if (startPoint) t->SetPosition(startPoint->Position());
    const eng::Vector3 end = endPoint.Position();
    eng::Vector3 scale = t->LocalScale();
    // The sign is put on the absolute value, so repeated walks don't flip the character back: a
    // scale of -0.8 becomes 0.8 for a target to the right and stays -0.8 for one to the left or
    // straight above.
    scale.x = end.x > t->Position().x ? std::fabs(scale.x) : -std::fabs(scale.x);
    t->SetLocalScale(scale);
    const float time = (end - t->Position()).Length() / speed;
    _walkTween = eng::tween::Move(*t, end, time)
                     .SetEase(eng::Ease::Linear)
                     .SetLink(&t->gameObject())
                     .OnComplete(eng::Delegate<>::Keyed(
                         this, [this] { State(CircusFeedingCustomerState::STATE_WAITING_ORDER); }, &t->gameObject()));
    // This call is separate from _walkTween: StopWalk ends the move but leaves the call running.
    return eng::tween::DelayedCall(time, {}, eng::TimeMode::Unscaled).SetLink(&t->gameObject());
}

eng::Tween CircusFeedingCustomer::Walk(const eng::Transform& endPoint, const eng::Transform* startPoint) {
    return Walk(endPoint, walkSpeed, startPoint);
}

eng::Tween CircusFeedingCustomer::Walk(const std::vector<eng::Ref<eng::Transform>>& transformList, eng::Vector3 scale,
                                       bool fromStart) {
    StopWalk();
    eng::Transform* t = transform.Get();
    if (!t || transformList.size() < 2 || walkSpeed <= 0) return {};
    if (fromStart) t->SetPosition(transformList.front()->Position());
    const float side = transformList.back()->Position().x > t->Position().x ? 1.0f : -1.0f;
    t->SetLocalScale({std::fabs(scale.x) * side, scale.y, scale.z});
    std::vector<eng::Vector3>& path = _path;  // kept between walks: a walk allocates nothing
    path.clear();
    // With fromStart the character already stands on the first point, so it is left out of the
    // path; otherwise it is the first point to reach.
    if (!fromStart) path.push_back(transformList.front()->Position());
    float length = 0;
    for (std::size_t i = 1; i < transformList.size(); ++i) {
        path.push_back(transformList[i]->Position());
        // Adds up the straight segments between the points, not the curve itself. Points (0,0),
        // (3,4) and (3,10) give 5 + 6 = 11, so a walk speed of 2 makes the tween last 5.5 seconds.
        length += (transformList[i]->Position() - transformList[i - 1]->Position()).Length();
    }
    _walkTween = eng::tween::Path(*t, std::span<const eng::Vector3>(path), length / walkSpeed,
                                  {.type = eng::PathType::CatmullRom,
                                   .mode = eng::PathMode::Sidescroller2D,
                                   .resolution = kPathResolution})
                     .SetEase(eng::Ease::Linear)
                     .SetLink(&t->gameObject());
    return _walkTween;
}

eng::Tween CircusFeedingCustomer::StopWalkingAndGetCloser(const eng::Transform& positionToCome) {
    StopWalk();
    eng::Transform* t = transform.Get();
    if (!t) return {};
    // The delayed call that Walk returns lasts as long as the move, so its duration makes the
    // growing end with the walk.
    const float time = Walk(positionToCome, nullptr).Duration();
    // The scale is read after Walk has turned the character. Read earlier, it could carry the old
    // sign of x and the growing would turn the character away from its target.
    return eng::tween::Scale(*t, t->LocalScale() * kGrowOnApproach, time)
        .SetEase(eng::Ease::Linear)
        .SetLink(&t->gameObject());
}
