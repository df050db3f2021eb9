/*
 * Takes one customer figure through a whole visit as a state machine: each state change raises an
 * event, and the class's own handler answers it with the tweens and delayed calls of that stage.
 * StartCustomer sends the figure from ready to walking in; arrival leads to the order, the order
 * to waiting, and waiting ends when a caller sets one of the two outcome states. Both outcomes
 * hide the bubble and end in WalkOut, whose arrival resets the figure to ready. The controller
 * takes the tweens, and their callbacks capture the customer, so it must outlive them.
 */
#include "games/sorting/beach/SorterCustomer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/LogLine.h"
#include "game_core/common/MemberName.h"
#include "games/sorting/beach/BeachSorterController.h"
#include "games/sorting/beach/ConeParts.h"
#include "games/sorting/beach/SorterBar.h"

namespace {
constexpr const char* kTag = "BeachSorter";
constexpr const char* kFoodPath = "Helper_clouds/Orders/Food/IceCream";
constexpr const char* kCloudPath = "Helper_clouds/Clouds";
constexpr const char* kCharacter = "character";
constexpr int kRaise = 20;
constexpr float kOrderShownAfter = 1;  // seconds in STATE_CREATE_ORDER
// Used for both showing and hiding the bubble food, so either fade is over 1.35 s after it is
// pushed.
constexpr float kFoodFadeDelay = 1;
constexpr float kFoodFade = 0.35f;
constexpr float kCloudStep = 0.25f;
constexpr float kCloudHideDelay = 1.2f;
constexpr float kDanceAfter = 1.6f;
constexpr float kResetPause = 1;
constexpr float kCameraAfterWalkOut = 1;
constexpr float kCameraAfterWalkOutX = -5.26f;
constexpr float kSongVolume = 0.33f;

struct DanceNames {
    Dance dance;
    std::string_view voice, trigger, song;
};
// One row for each dance; the last two share an animation trigger and differ in voice and song.
constexpr DanceNames kDances[] = {{Dance::ROCKNROLL, "cv_qv-22", "rok_rol", "rok-n-roll01"},
                                  {Dance::TANGO, "cv_qv-23", "tango01", "tango01"},
                                  {Dance::SALSA, "cv_qv-24", "salsa01", "salsa01"},
                                  {Dance::RUMBA, "cv_qv-25", "salsa01", "rumba01"}};
// Returns a pointer into the constant table, or null for a dance without a row; the three lookups
// below turn that null into an empty name.
const DanceNames* NamesOf(Dance dance) {
    for (const DanceNames& d : kDances)
        if (d.dance == dance) return &d;
    return nullptr;
}

void SetAlpha(eng::SpriteRenderer& sprite, float alpha) {
    eng::Color c = sprite.GetColor();
    c.a = alpha;
    sprite.SetColor(c);
}
}  // namespace

SorterCustomer::SorterCustomer(BeachSorterController& controller, eng::GameObject& customer)
    : _controller(controller), _customer(&customer) {
    // Added before the first State call at the end of the constructor, so the handler hears every
    // state; it does nothing for the ready state.
    OnStateChangedEvent.Add(eng::Delegate<CustomerBeachState>::Keyed(
        this, [this](CustomerBeachState s) { OnStateChangedHandler(s); }));
    _cloud = customer.FindChild(kCloudPath);
    _food = customer.FindChild(kFoodPath);
    if (eng::GameObject* character = customer.FindChild(kCharacter))
        _customerAnimator = character->GetComponent<eng::Animator>();
    if (!_cloud || !_food)
        eng::Log::Error("the customer '" + customer.Name() + "' has no bubble or no bubble cone", kTag);
    if (_cloud) {
        // The scene's sizes are taken here, before any tween has touched them. ShowCloud and
        // HideCloud work out every scale from this list, so repeated orders cannot make the bubble
        // drift in size.
        for (int i = 0; i < _cloud->ChildCount(); ++i)
            _cloudScales.push_back(_cloud->Child(i)->transform().LocalScale());
        _cloud->SetActive(false);
    }
    // One part name per group; the names are short, so the list's room is all an order needs.
    _order.reserve(_food ? static_cast<std::size_t>(_food->ChildCount()) : 0);
    RaiseOrder(customer.transform(), kRaise);
    State(CustomerBeachState::STATE_CUSTOMER_IS_READY_TO_START);
}

// Returns false, with the state unchanged, when a point is missing or the final point is already
// taken. On success the visit begins before the call returns, since State runs the handler at
// once.
bool SorterCustomer::StartCustomer(eng::GameObject* startPoint, eng::GameObject* finalPoint,
                                   eng::GameObject* endPoint, Dance dance) {
    if (!startPoint || !finalPoint || !endPoint) {
        eng::Log::Error("a customer needs the start, final and end points", kTag);
        return false;
    }
    _startPoint = startPoint;
    _finalPoint = finalPoint;
    _endPoint = endPoint;
    _dance = dance;
    // A place counts as taken when its object's name contains the employed mark, so the name is
    // the shared record between customers. WalkOut releases the place again.
    if (finalPoint->Name().find(BeachSorterController::kEmployed) != std::string::npos) {
        eng::Log::Error("Point already employed", kTag);
        return false;
    }
    BeachSorterController::Employ(*finalPoint);
    State(CustomerBeachState::STATE_MOVING_TO_FINAL_POINT);
    return true;
}

// The state is stored before the event, so a listener that reads it back already sees the new one.
void SorterCustomer::State(CustomerBeachState state) {
    _state = state;
    OnStateChangedEvent.Raise(state);
}

std::string_view SorterCustomer::OrderVoiceOf(Dance dance) {
    const DanceNames* d = NamesOf(dance);
    return d ? d->voice : std::string_view{};
}
std::string_view SorterCustomer::DanceTriggerOf(Dance dance) {
    const DanceNames* d = NamesOf(dance);
    return d ? d->trigger : std::string_view{};
}
std::string_view SorterCustomer::SongOf(Dance dance) {
    const DanceNames* d = NamesOf(dance);
    return d ? d->song : std::string_view{};
}

std::string SorterCustomer::GetIceCreamSoundByDanceName() const {
    Quillo::LogInfoLine(kTag, "Танец {}", Extensions::MemberName(_dance));
    return std::string(OrderVoiceOf(_dance));
}

// Besides returning the trigger it sets the song that DanceStep plays, so it has to run before the
// song is started.
std::string_view SorterCustomer::GetDanceAnimByName(Dance dance) {
    _songForDance = SongOf(dance);
    return DanceTriggerOf(dance);
}

eng::Transform& SorterCustomer::GerCustomerTransform() const {
    return _customer->transform();
}

void SorterCustomer::RaiseOrder(eng::Transform& objectTransform, int raiseDelta) {
    Extensions::Extensions::ChangeOrderRecursively(objectTransform, raiseDelta);
}

void SorterCustomer::Push(eng::Tween tween) {
    _controller.PushTween(tween);
}

// Walks along x only, at constant speed: from x = 2 to x = -4 at speed 3 takes 2 s. A speed of
// zero or less gives a duration of 0 instead of a division by zero.
void SorterCustomer::MoveToPoint(float toPoint, float speed) {
    if (!_customer) return;
    if (_customerAnimator) _customerAnimator->SetTrigger("move");
    eng::Transform& t = _customer->transform();
    const float duration = speed > 0 ? std::fabs(toPoint - t.Position().x) / speed : 0;
    Push(eng::tween::MoveX(t, toPoint, duration).SetEase(eng::Ease::Linear).OnComplete([this] {
        if (_customerAnimator) _customerAnimator->SetTrigger("wait_order");
    }));
}

// Puts the object at the start point first, then moves it in a straight line: an offset of (3, 4,
// 0) at speed 2 takes 5 / 2 = 2.5 s. The tween is already pushed when it is returned, so a caller
// adds its completion step and must not push it again. Animator triggers are left to the caller.
eng::Tween SorterCustomer::MoveToPoint(eng::Vector3 fromPoint, eng::Vector3 toPoint,
                                       eng::Transform& transformObject, float speed) {
    transformObject.SetPosition(fromPoint);
    const float duration = speed > 0 ? (toPoint - fromPoint).Length() / speed : 0;
    eng::Tween move = eng::tween::Move(transformObject, toPoint, duration).SetEase(eng::Ease::Linear);
    Push(move);
    return move;
}

// Null when the bubble is missing, the index is past its last piece or the piece has no sprite;
// callers then animate the scale alone.
eng::SpriteRenderer* SorterCustomer::CloudSprite(int index) const {
    if (!_cloud || index >= _cloud->ChildCount()) return nullptr;
    return _cloud->Child(index)->GetComponent<eng::SpriteRenderer>();
}

void SorterCustomer::OnStateChangedHandler(CustomerBeachState state) {
    using S = CustomerBeachState;
    switch (state) {
        case S::STATE_MOVING_TO_FINAL_POINT:
            MoveToPoint(_startPoint->transform().Position(), _finalPoint->transform().Position(),
                        _customer->transform(), kWalkSpeed)
                .OnComplete([this] {
                    if (_customerAnimator) _customerAnimator->SetTrigger("wait_order");
                    State(S::STATE_CREATE_ORDER);
                });
            break;
        case S::STATE_CREATE_ORDER:
            ShowCloud();
            ChoiseFood();
            ShowFood();
            // The food's fade also waits 1 s, so the parts start to appear about when the waiting
            // state begins and are fully visible some 0.35 s into it.
            Push(eng::tween::DelayedCall(
                kOrderShownAfter, [this] { State(S::STATE_WAITING_ORDER); }, eng::TimeMode::Scaled));
            break;
        case S::STATE_CUSTOMER_RECEIVE_ORDER:
            HideFood();
            HideCloud();
            Push(eng::tween::DelayedCall(
                kDanceAfter, [this] { DanceStep(); }, eng::TimeMode::Scaled));
            break;
        case S::STATE_CUSTOMER_DONT_RECEIVE_ORDER:
            // Left unserved at the end: no dance, straight out.
            HideFood();
            HideCloud();
            Push(eng::tween::DelayedCall(
                kDanceAfter, [this] { WalkOut(false); }, eng::TimeMode::Scaled));
            break;
        case S::STATE_RESET_CUSTOMER:
            if (_startPoint) _customer->transform().SetPosition(_startPoint->transform().Position());
            // The served cone leaves with the customer, so it goes back to the stand only now,
            // after the walk out.
            if (_sorterBar) _sorterBar->ReturnIceCreamToPool();
            _order.clear();
            _isOrderAnounced = false;
            Push(eng::tween::DelayedCall(
                kResetPause, [this] { State(S::STATE_CUSTOMER_IS_READY_TO_START); }, eng::TimeMode::Scaled));
            break;
        default:
            break;
    }
}

// Draws one random variant from each group and keeps its name, in the order of the groups. With
// groups of 3 and 4 variants the draws are 0 to 2 and 0 to 3, and the order holds two names. An
// empty group is skipped, which makes the order shorter.
void SorterCustomer::ChoiseFood() {
    _order.clear();
    if (!_food) return;
    for (int g = 0; g < _food->ChildCount(); ++g) {
        const eng::GameObject* group = _food->Child(g);
        if (group->ChildCount() == 0) {
            eng::Log::Error("the bubble group '" + group->Name() + "' has no variants", kTag);
            continue;
        }
        _order.push_back(group->Child(eng::Rng().RangeExclusive(0, group->ChildCount()))->Name());
    }
}

void SorterCustomer::ShowFood() {
    if (!_food) return;
    ForEachConePart(*_food, [this](eng::GameObject* variant) {
        auto* sprite = variant->GetComponent<eng::SpriteRenderer>();
        // Variants are matched by name alone, whatever their group, so names must differ between
        // groups or an unordered part would show as well.
        if (!sprite || std::find(_order.begin(), _order.end(), variant->Name()) == _order.end()) return;
        // Made transparent before it is switched on; otherwise the part would show at its old
        // alpha during the 1 s delay of the fade.
        SetAlpha(*sprite, 0);
        variant->SetActive(true);
        Push(eng::tween::SpriteFade(*sprite, 1, kFoodFade).SetDelay(kFoodFadeDelay));
    });
}

void SorterCustomer::HideFood() {
    if (!_food) return;
    ForEachConePart(*_food, [this](eng::GameObject* variant) {
        auto* sprite = variant->GetComponent<eng::SpriteRenderer>();
        // Parts that are switched off were not in this order and need no fade.
        if (!variant->ActiveSelf() || !sprite) return;
        // The callback holds a Ref and tests it, since the part may be gone by the time the fade
        // ends.
        eng::Ref<eng::GameObject> ref(variant);
        Push(eng::tween::SpriteFade(*sprite, 0, kFoodFade).SetDelay(kFoodFadeDelay).OnComplete([ref] {
            if (ref) ref->SetActive(false);
        }));
    });
}

// Sets each piece to a third of its scene size and fully transparent, then grows and fades them in
// one after another, 0.25 s each, so three pieces take 0.75 s.
void SorterCustomer::ShowCloud() {
    if (!_cloud) return;
    _cloud->SetActive(true);
    // Bounded by both the children and the recorded scales, so a piece added after construction is
    // never looked up in the list.
    const int n = std::min<int>(_cloud->ChildCount(), static_cast<int>(_cloudScales.size()));
    for (int i = 0; i < n; ++i) {
        eng::Transform& t = _cloud->Child(i)->transform();
        t.SetLocalScale(_cloudScales[static_cast<std::size_t>(i)] / 3.0f);
        if (auto* sprite = CloudSprite(i)) sprite->SetColor({1, 1, 1, 0});
    }
    _cloudSequence = eng::tween::NewSequence();
    // Small, then middle, then main.
    for (int i = n - 1; i >= 0; --i) {
        eng::Transform& t = _cloud->Child(i)->transform();
        _cloudSequence.Append(eng::tween::Scale(t, _cloudScales[static_cast<std::size_t>(i)], kCloudStep));
        if (auto* sprite = CloudSprite(i))
            _cloudSequence.Join(eng::tween::SpriteFade(*sprite, 1, kCloudStep));
    }
    Push(_cloudSequence);
}

// Runs opposite to ShowCloud: after a pause of 1.2 s, child 0 goes first and the later ones follow
// faster. The fade and shrink tables have three entries, so only the first three pieces are
// animated.
void SorterCustomer::HideCloud() {
    if (!_cloud) return;
    const int n = std::min<int>(_cloud->ChildCount(), static_cast<int>(_cloudScales.size()));
    constexpr float kFades[] = {0.35f, 0.18f, 0.1f};
    constexpr float kShrinks[] = {0.3f, 0.18f, 0.1f};
    _cloudSequence = eng::tween::NewSequence();
    _cloudSequence.AppendInterval(kCloudHideDelay);
    for (int i = 0; i < n && i < 3; ++i) {
        eng::Transform& t = _cloud->Child(i)->transform();
        auto* sprite = CloudSprite(i);
        // Join runs beside the step appended last. Without a sprite there is no fade to join, so
        // the shrink is appended itself; joined, it would run with the previous piece's step.
        if (sprite)
            _cloudSequence.Append(eng::tween::SpriteFade(*sprite, 0, kFades[i]))
                .Join(eng::tween::Scale(t, _cloudScales[static_cast<std::size_t>(i)] / 3.0f, kShrinks[i]));
        else
            _cloudSequence.Append(
                eng::tween::Scale(t, _cloudScales[static_cast<std::size_t>(i)] / 3.0f, kShrinks[i]));
    }
    // Back to the scene's sizes, so the next show starts from them; the bubble stays transparent.
    _cloudSequence.AppendCallback([this, n] {
        for (int i = 0; i < n; ++i)
            _cloud->Child(i)->transform().SetLocalScale(_cloudScales[static_cast<std::size_t>(i)]);
    });
    Push(_cloudSequence);
}

// Plays the thanks, the second speech after the length returned for the first, and starts song,
// dance and a random laugh at once. The walk out waits for the length of the dance clip, not for
// the speeches.
void SorterCustomer::DanceStep() {
    if (_customerAnimator) _customerAnimator->SetTrigger("receive_order");
    Quillo::LogInfoLine(kTag, "после заказа: {}", Extensions::MemberName(_dance));
    AudioPlayer* audio = AudioPlayer::Instance();
    const float first = audio->PlaySpeech("cv_qv-26");
    Push(eng::tween::DelayedCall(
        first, [] { AudioPlayer::Instance()->PlaySpeech("cv_qv-28"); }, eng::TimeMode::Scaled));
    // Must come before the song is played below, because this call also chooses the song.
    const std::string_view trigger = GetDanceAnimByName(_dance);
    const float clip = Extensions::Extensions::GetCurrentClipLength(_customerAnimator.Get(), trigger);
    audio->Play(_songForDance, 0, kSongVolume, false);
    if (_customerAnimator && !trigger.empty()) _customerAnimator->SetTrigger(trigger);
    audio->Play(eng::Rng().RangeExclusive(0, 2) == 0 ? "Smex 1" : "smex 2", 0, 1, false);
    Push(eng::tween::DelayedCall(
        clip, [this] { WalkOut(true); }, eng::TimeMode::Scaled));
}

// Frees the place at the counter as the walk begins, so another customer can take it before this
// one has left. Arrival at the end point starts the reset, while the camera moves 1 s after the
// walk starts, whether or not the figure has arrived.
void SorterCustomer::WalkOut(bool withCone) {
    if (_customerAnimator) _customerAnimator->SetTrigger(withCone ? "walkWithCake" : "move");
    if (_finalPoint) BeachSorterController::Release(*_finalPoint);
    if (_endPoint)
        MoveToPoint(_customer->transform().Position(), _endPoint->transform().Position(),
                    _customer->transform(), kWalkSpeed)
            .OnComplete([this] { State(CustomerBeachState::STATE_RESET_CUSTOMER); });
    Push(eng::tween::DelayedCall(
        kCameraAfterWalkOut, [this] { _controller.MoveCameraX(kCameraAfterWalkOutX, 1); },
        eng::TimeMode::Scaled));
}
