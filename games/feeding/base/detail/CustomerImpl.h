/*
 * Leads one customer through a visit: walk in, sit and order, wait, eat or give up, walk out,
 * become ready again. Step starts the phases that a state announces, while tween callbacks carry
 * the visit on between them. Waiting ends in either ReceiveOrder or OnPatienceOver, and both paths
 * join in MoveCustomerToExit and Reset, which undoes the changes to drawing order, cloud scale and
 * seat name. All tweens go through the controller's Keep, because their callbacks hold this
 * customer and must die with the scene.
 */
#pragma once
// The customer's template definitions; included at the end of BaseFeedingController.h.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game_core/common/NameText.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/LogLine.h"
#include "game_core/common/MemberName.h"
#include "game_core/common/NameMark.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/progress/AgeController.h"

namespace Feeding {

namespace detail {
// Case matters here, unlike in Extensions::ContainsLower, so the seat mark and "Tray" must be
// spelled exactly.
inline bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
inline void SetAlpha(eng::GameObject& object, float alpha) {
    if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
        eng::Color c = sprite->GetColor();
        c.a = alpha;
        sprite->SetColor(c);
    }
}
}  // namespace detail

// Finds the customer's parts by their place in the hierarchy: child 0 carries the animator, and
// child 2 holds the cloud first and then the parent of the order icons. Reordering these children
// in the content breaks the lookup. Missing parts are logged and stay null, and later code checks
// for that.
template <class E>
Customer<E>::Customer(BaseFeedingController<E>& controller, eng::GameObject& customer)
    : _controller(controller), _customer(&customer) {
    eng::GameObject* group = customer.ChildCount() > 2 ? customer.Child(2) : nullptr;
    if (group && group->ChildCount() > 1) {
        _cloud = group->Child(0);
        if (group->Child(1)->ChildCount() > 0) _food = group->Child(1)->Child(0);
    }
    if (customer.ChildCount() > 0) _animator = customer.Child(0)->GetComponent<eng::Animator>();
    _hand = customer.FindChild("character/Telo/Ruka_2/hand");
    if (!_cloud || !_food || !_hand)
        eng::Log::Error("the customer '" + customer.Name() + "' lacks its cloud, icons or hand", "Feeding");
    _orderedFood.reserve(2);
    _foodReceived.reserve(4);
    if (_cloud) _cloud->SetActive(false);
    // Off until the customer is seated, so that no tray can be dropped on it before it has an
    // order.
    SetCollider(false);
    state = CustomerState::STATE_CUSTOMER_IS_READY_TO_START;
}

template <class E>
eng::Collider2D* Customer<E>::Collider() const {
    return _customer ? _customer->GetComponent<eng::Collider2D>() : nullptr;
}

template <class E>
void Customer<E>::SetCollider(bool enabled) {
    if (eng::Collider2D* c = Collider()) c->SetEnabled(enabled);
}

template <class E>
bool Customer<E>::HasOrdered(E kind) const {
    return std::any_of(_orderedFood.begin(), _orderedFood.end(), [&](const auto& o) { return o.first == kind; });
}

// Shifts the drawing order of the customer and all its children. The shifts of one visit cancel
// out: +30 for walking in, -5 when seated, +15 for leaving and -40 in Reset. Changing one of them
// means changing another, or the customer drifts with each visit.
template <class E>
void Customer<E>::RaiseOrder(eng::Transform& objectTransform, int raiseDelta) {
    Extensions::Extensions::ChangeOrderRecursively(objectTransform, raiseDelta);
}

template <class E>
void Customer<E>::Keep(eng::Tween tween) {
    _controller.Keep(tween);
}

// Null when there is no cloud or it has too few parts.
template <class E>
eng::GameObject* Customer<E>::CloudPart(int index) const {
    return _cloud && index < _cloud->ChildCount() ? _cloud->Child(index) : nullptr;
}

// Reserves the seat and announces the walk, which Step then begins. Returns false without changing
// the state if the seat is already marked, and the controller then takes the customer off its
// active list.
template <class E>
bool Customer<E>::StartCustomer(eng::GameObject& startPoint, eng::GameObject& finalPoint, float speed) {
    // The next customer has to wait until a food is put on the tray after this arrival.
    _controller.isFirstItemTakenInTray = false;
    _startPoint = &startPoint;
    _finalPoint = &finalPoint;
    _speed = speed;
    _trayTablePoint = finalPoint.FindChild("Tray_Point");
    if (!_trayTablePoint) eng::Log::Error("the seat '" + finalPoint.Name() + "' has no \"Tray_Point\"", "Feeding");
    if (detail::Has(finalPoint.Name(), BaseFeedingController<E>::kEmployed)) {
        // The content placed two customers on one seat: this one stays where it is.
        eng::Log::Error("Point already employed", "Feeding");
        return false;
    }
    Extensions::NameMark::Add(finalPoint, BaseFeedingController<E>::kEmployed);
    state = CustomerState::STATE_MOVING_TO_FINAL_POINT;
    return true;
}

// Turns an announced state into its action. The state is set to NONE first, so the action runs
// once and not again in the next frame.
template <class E>
void Customer<E>::Step() {
    switch (state) {
        case CustomerState::STATE_MOVING_TO_FINAL_POINT:
            state = CustomerState::NONE;
            RaiseOrder(_customer->transform(), 30);
            WalkToSeat();
            break;
        case CustomerState::STATE_CUSTOMER_DONT_RECEIVE_ORDER:
            state = CustomerState::NONE;
            if (!_controller.TimeIsOver()) AudioPlayer::Instance()->Play("qv-27", 0, 1, false);
            if (_animator) _animator->SetTrigger("dont_receive");
            // These three start together but carry their own delays: the walk out begins after
            // 0.25 seconds, the icons fade after 1 and the cloud after 1.2.
            HideIcons();
            HideCloud();
            MoveCustomerToExit();
            break;
        case CustomerState::STATE_RESET_CUSTOMER:
            state = CustomerState::NONE;
            Reset();
            break;
        default:
            break;
    }
}

// The absolute value makes the call repeatable: an x scale of -0.8 stays -0.8 when mirrored again
// and becomes 0.8 when not mirrored. Mirroring also sets the z scale to 1.
template <class E>
void Customer<E>::SetMirrored(bool mirrored) {
    eng::Transform& t = _customer->transform();
    eng::Vector3 s = t.LocalScale();
    const float x = std::abs(s.x);
    t.SetLocalScale({mirrored ? -x : x, s.y, mirrored ? 1.0f : s.z});
}

template <class E>
void Customer<E>::WalkToSeat() {
    SetCollider(false);
    const eng::Vector3 from = _startPoint->transform().Position();
    const eng::Vector3 to = _finalPoint->transform().Position();
    // Mirrored when the seat lies at a smaller x than the entrance, for example from 5 to 2.
    // Otherwise the scale is left as it is.
    if (from.x - to.x > 0) SetMirrored(true);
    eng::Transform& t = _customer->transform();
    t.SetPosition(from);
    if (_animator) _animator->SetTrigger("walk");
    // Six units at a speed of 3 take 2 seconds. A speed of zero or less gives a duration of 0
    // instead of a division by zero.
    const float duration = _speed > 0 ? (to - from).Length() / _speed : 0;
    Keep(eng::tween::Move(t, to, duration).SetEase(eng::Ease::Linear).OnComplete([this] { OnSeated(); }));
}

// Begins the waiting: the customer can now be served, has an order on show and a limited patience.
template <class E>
void Customer<E>::OnSeated() {
    state = CustomerState::STATE_WAITING_ORDER;
    SetCollider(true);
    RaiseOrder(_customer->transform(), -5);
    const std::string_view start = _startPoint->Name(), seat = _finalPoint->Name();
    // The sides come from the point names. A name with both words counts as left, so the two flags
    // are never true together.
    const bool startLeft = Extensions::ContainsLower(start, "left"), startRight = !startLeft && Extensions::ContainsLower(start, "right");
    // Mirrored when the customer came from the side opposite its seat. MoveCustomerToExit uses the
    // reverse test.
    SetMirrored((startLeft && Extensions::ContainsLower(seat, "right")) || (startRight && Extensions::ContainsLower(seat, "left")));
    eng::Transform& t = _customer->transform();
    Keep(eng::tween::MoveY(t, t.Position().y + 1.2f, 0.2f).OnComplete([this] {
        if (_animator) _animator->SetTrigger("idle_sit");
    }));
    // The order is chosen before the icons are shown, since ShowIcons goes through _orderedFood.
    ChooseOrder();
    ShowCloud();
    ShowIcons();
    // The handle is kept so that ReceiveOrder can stop the countdown once the customer is served.
    _waitingForFood = eng::tween::DelayedCall(kPatience, [this] { OnPatienceOver(); }, eng::TimeMode::Unscaled);
    Keep(_waitingForFood);
}

// Draws the order from the controller's shared bag. A draw without a usable icon, or of a kind
// already ordered, is skipped and not replaced, so the order can be shorter than the drawn size.
template <class E>
void Customer<E>::ChooseOrder() {
    _orderedFood.clear();
    // The upper bound is excluded: the youngest group gets 1, the others 1 or 2.
    const int size = AgeController::IsAge(Age::AGE_TWO_PLUS) ? eng::Rng().RangeExclusive(1, 2)
                                                             : eng::Rng().RangeExclusive(1, 3);
    Extensions::RandomList<int>* bag = _controller.randomFood();
    // Without a bag or icons the order stays empty, and such a customer later scores a quality of
    // 0.
    if (!bag || !_food) return;
    // The log line is written on the stack: an order allocates nothing.
    fmt::basic_memory_buffer<char, Quillo::kLogLineCapacity> line;
    fmt::format_to(std::back_inserter(line), "{} orders", _customer->Name());
    for (int i = 0; i < size; ++i) {
        const int index = bag->Get();
        if (index < 0 || index >= _food->ChildCount()) {
            eng::Log::Error("the customer '" + _customer->Name() + "' has no order icon " + std::to_string(index),
                            "Feeding");
            continue;
        }
        eng::GameObject* icon = _food->Child(index);
        std::optional<E> kind;
        // The icon must be named exactly like the enum member, the same rule KindOf applies to the
        // foods.
        for (const auto& [member, name] : eng::EnumNames<E>::Get())
            if (name == icon->Name()) kind = member;
        if (!kind) {
            eng::Log::Error("the order icon '" + icon->Name() + "' names no food", "Feeding");
            continue;
        }
        if (HasOrdered(*kind)) continue;
        _orderedFood.emplace_back(*kind, eng::Ref<eng::GameObject>(icon));
        fmt::format_to(std::back_inserter(line), "{}{}", i ? " and " : " ", icon->Name());
    }
    eng::Log::Info(std::string_view(line.data(), line.size()), "Feeding");
}

template <class E>
void Customer<E>::ShowCloud() {
    if (!_cloud) return;
    _cloud->SetActive(true);
    // The main part starts from a fixed scale of 1, while the other parts use whatever scale they
    // have.
    if (eng::GameObject* main = CloudPart(0)) main->transform().SetLocalScale({1, 1, 1});
    for (int i = 0; i < _cloud->ChildCount(); ++i) {
        eng::GameObject* part = _cloud->Child(i);
        if (auto* sprite = part->GetComponent<eng::SpriteRenderer>()) sprite->SetColor({1, 1, 1, 0});
        const eng::Vector3 s = part->transform().LocalScale();
        // Each part shrinks to a third here and grows back threefold below, for example 0.9 to 0.3
        // to 0.9. HideCloud shrinks it again, and Reset makes up for that.
        part->transform().SetLocalScale({s.x / 3, s.y / 3, s.z});
    }
    _cloudSequence.Kill();
    _cloudSequence = eng::tween::NewSequence();
    // Small, middle, then main.
    for (int i = std::min(2, _cloud->ChildCount() - 1); i >= 0; --i) {
        eng::GameObject* part = _cloud->Child(i);
        eng::Transform& t = part->transform();
        _cloudSequence.Append(eng::tween::Scale(t, t.LocalScale() * 3.0f, 0.25f));
        if (auto* sprite = part->GetComponent<eng::SpriteRenderer>())
            _cloudSequence.Join(eng::tween::SpriteFade(*sprite, 1, 0.25f));
    }
    Keep(_cloudSequence);
}

// Shrinks and fades the cloud after 1.2 seconds, main part first, the opposite order of ShowCloud.
template <class E>
void Customer<E>::HideCloud() {
    if (!_cloud) return;
    Keep(eng::tween::DelayedCall(
        1.2f,
        [this] {
            // The showing sequence works on the same parts, so it is ended before their scales are
            // read for the new one.
            _cloudSequence.Kill(true);
            _cloudSequence = eng::tween::NewSequence();
            constexpr float kFades[] = {0.35f, 0.18f, 0.1f};
            constexpr float kShrinks[] = {0.3f, 0.18f, 0.1f};
            // The limit of three keeps the index within the two tables of durations.
            for (int i = 0; i < std::min(3, _cloud->ChildCount()); ++i) {
                eng::GameObject* part = _cloud->Child(i);
                eng::Transform& t = part->transform();
                _cloudSequence.Append(eng::tween::Scale(t, t.LocalScale() / 3.0f, kShrinks[i]));
                if (auto* sprite = part->GetComponent<eng::SpriteRenderer>())
                    _cloudSequence.Join(eng::tween::SpriteFade(*sprite, 0, kFades[i]));
            }
            Keep(_cloudSequence);
        },
        eng::TimeMode::Unscaled));
}

template <class E>
void Customer<E>::ShowIcons() {
    // Side by side in the cloud, so that an order of two shows both.
    const float middle = (static_cast<float>(_orderedFood.size()) - 1) / 2;
    float slot = 0;
    for (auto& [kind, icon] : _orderedFood) {
        if (!icon) continue;
        const eng::Vector3 p = icon->transform().LocalPosition();
        icon->transform().SetLocalPosition({(slot++ - middle) * kIconSpacing, p.y, p.z});
        if (auto* sprite = icon->template GetComponent<eng::SpriteRenderer>()) {
            // Made transparent before it is activated, so it does not flash up at full strength
            // ahead of the fade.
            sprite->SetColor({1, 1, 1, 0});
            icon->SetActive(true);
            Keep(eng::tween::SpriteFade(*sprite, 1, 1).SetEase(eng::Ease::InQuint));
        } else {
            icon->SetActive(true);
        }
    }
}

// Fades the icons after a second but leaves them active. Reset switches them off and empties the
// order, so _orderedFood has to last until then.
template <class E>
void Customer<E>::HideIcons() {
    Keep(eng::tween::DelayedCall(
        1,
        [this] {
            for (auto& [kind, icon] : _orderedFood)
                if (icon)
                    if (auto* sprite = icon->template GetComponent<eng::SpriteRenderer>())
                        Keep(eng::tween::SpriteFade(*sprite, 0, 0.25f));
        },
        eng::TimeMode::Unscaled));
}

// The customer leaves the active list, and the tray being filled is discarded with its food. Step
// picks up the new state and plays the departure.
template <class E>
void Customer<E>::OnPatienceOver() {
    _controller.RemoveActive(this);
    _controller.DropCurrentTray();
    state = CustomerState::STATE_CUSTOMER_DONT_RECEIVE_ORDER;
}

// Takes the served tray to the table and starts the meal. The tray stays owned by the controller
// until CheckAndTakeFood gives it back.
template <class E>
void Customer<E>::ReceiveOrder(Tray<E>& trayReceived) {
    SetCollider(false);
    eng::GameObject* tray = trayReceived.trayTransform();
    if (!tray) return;
    // Puts the tray far behind in the drawing order; the controller's ReturnTray works out the way
    // back.
    Extensions::Extensions::ChangeOrder(tray->transform(), -108);
    const eng::Vector3 to = _trayTablePoint ? _trayTablePoint->transform().Position() : tray->transform().Position();
    Tray<E>* received = &trayReceived;
    eng::Tween move = eng::tween::Move(tray->transform(), to, 0.5f);
    Keep(move);
    Keep(eng::tween::Scale(tray->transform(), 0.15f, 0.5f));
    const bool twoPlus = AgeController::IsAge(Age::AGE_TWO_PLUS);
    // In the youngest group the meal starts when the tray has reached the table. In the others it
    // starts at once, at the end of this method.
    if (twoPlus) move.OnComplete([this, received] { CheckAndTakeFood(received); });
    // The controller moves on to a fresh tray here, so the meal has to work with the received
    // pointer and not with the current tray.
    _controller.TakeNewTray();
    _controller.RemoveActive(this);
    // Otherwise the patience would run out during the meal, and the customer would discard the
    // tray now being filled for someone else.
    _waitingForFood.Kill();
    state = CustomerState::NONE;
    HideIcons();
    HideCloud();
    if (!twoPlus) CheckAndTakeFood(received);
}

// Eats one food and schedules itself again after the clip, until the tray is empty. OnAllFoodEaten
// then closes the visit.
template <class E>
void Customer<E>::CheckAndTakeFood(Tray<E>* trayReceived) {
    eng::GameObject* tray = trayReceived->trayTransform();
    if (!tray || trayReceived->IsEmpty()) {
        if (tray) {
            Extensions::Extensions::FadeToActiveRecursively(tray->transform(), 0, 0.5f, false);
            // The delay matches the half-second fade, so the tray is pooled after it has vanished.
            Keep(eng::tween::DelayedCall(
                0.5f, [this, trayReceived] { _controller.ReturnTray(trayReceived); }, eng::TimeMode::Unscaled));
        }
        OnAllFoodEaten();
        return;
    }
    std::optional<Food<E>> taken = _hand ? trayReceived->GetFood(_hand->transform()) : std::nullopt;
    // A missing hand or a food without an object also ends the meal, so the customer does not stay
    // at the table for good.
    if (!taken || !taken->ownTransform) {
        OnAllFoodEaten();
        return;
    }
    eng::GameObject* food = taken->ownTransform.Get();
    if (auto* sprite = food->GetComponent<eng::SpriteRenderer>()) sprite->SetSortingOrder(32);
    // Recorded for the scoring and for the return to the pools in OnAllFoodEaten.
    _foodReceived.push_back(*taken);
    const bool drink = Extensions::ContainsLower(Extensions::MemberName(taken->ownEnum), "drink");
    if (_animator) _animator->SetTrigger(drink ? "drink" : "eat");
    const float length =
        Extensions::Extensions::GetCurrentClipLength(_animator.Get(), drink ? "Anim_Drinking" : "Anim_Eating");
    eng::Ref<eng::GameObject> ref(food);
    Keep(eng::tween::DelayedCall(
        std::max(0.0f, length - 0.5f),
        [this, ref] {
            if (ref)
                if (auto* sprite = ref->GetComponent<eng::SpriteRenderer>())
                    Keep(eng::tween::SpriteFade(*sprite, 0, 0.5f).OnComplete([ref] {
                        if (ref) ref->SetActive(false);
                    }));
            AudioPlayer::Instance()->Play("Klient est", 0, 1, false);
        },
        eng::TimeMode::Scaled));
    Keep(eng::tween::DelayedCall(
        length + 1, [this, trayReceived] { CheckAndTakeFood(trayReceived); }, eng::TimeMode::Unscaled));
}

// Scores the meal, returns the food, pays and sends the customer off. It is reached after a served
// tray only, so a customer who gave up adds no quality to the list.
template <class E>
void Customer<E>::OnAllFoodEaten() {
    // Each ordered kind found uses up one received food of that kind.
    int matched = 0;
    // One bit per received food, which is why the loop stops at 32. An order of two kinds answered
    // with the first kind twice matches once, giving 1 / 2 = 0.5.
    std::uint32_t used = 0;
    for (const auto& [kind, icon] : _orderedFood)
        for (std::size_t i = 0; i < _foodReceived.size() && i < 32; ++i)
            if (!(used & (1u << i)) && _foodReceived[i].ownEnum == kind) {
                used |= 1u << i;
                ++matched;
                break;
            }
    const int size = OrderSize();
    const float quality = size > 0 ? static_cast<float>(matched) / static_cast<float>(size) : 0.0f;
    _controller.ServeQuality().push_back(quality);
    // The food goes back to its pools before the list is cleared, because the list holds the
    // objects and their kinds.
    for (Food<E>& item : _foodReceived) _controller.ReturnFood(item.ownEnum, item.ownTransform.Get());
    _foodReceived.clear();
    Quillo::LogInfoLine("Feeding", "{} ate {} of {}", _customer->Name(), matched, size);
    Praise(matched);
    // After the time is over no coins are put down, as SUpdate waits for an empty table before it
    // ends the game.
    if (!_controller.TimeIsOver()) {
        eng::GameObject* table = _controller.tablePosition.Get();
        MoneyController::Instance()->PutCoinOnTable({0, -0.4f, 0}, table ? table->transform().Position() : eng::Vector3{},
                                                    matched, nullptr, 0.1f, "Foreground", 15000, false);
        _controller.TakeCoinsFromTable(matched);
    }
    MoveCustomerToExit();
}

// Picks the spoken reaction. The youngest group hears praise about one time in three and nothing
// after a mismatch. The others always hear a line when nothing matched, and about every second
// time otherwise.
template <class E>
void Customer<E>::Praise(int matched) {
    AudioPlayer* audio = AudioPlayer::Instance();
    const int size = OrderSize();
    if (AgeController::IsAge(Age::AGE_TWO_PLUS)) {
        if (matched >= 1 && eng::Rng().RangeExclusive(1, 4) == 2) {
            audio->Stop(0);
            audio->PlaySpeech("qv-24");
        }
        return;
    }
    if (matched == 0) {
        audio->StopSpeech(0);
        audio->PlaySpeech("qv-26");
        return;
    }
    if (matched == 1) {
        audio->Stop(0);
        // One match is the full order if one food was ordered and half of it if two were, so the
        // line differs.
        if (eng::Rng().RangeExclusive(1, 3) == 2) audio->PlaySpeech(size == 1 ? "qv-24" : "qv-25");
        return;
    }
    if (eng::Rng().RangeExclusive(1, 3) == 2) {
        audio->Stop(0);
        audio->PlaySpeech("qv-24");
    }
}

// Walks the customer back to its entrance. Both endings of a visit come through here.
template <class E>
void Customer<E>::MoveCustomerToExit() {
    SetCollider(false);
    Keep(eng::tween::DelayedCall(
        0.25f,
        [this] {
            if (_animator) _animator->SetTrigger("walk");
            RaiseOrder(_customer->transform(), 15);
            const std::string_view start = _startPoint->Name(), seat = _finalPoint->Name();
            const bool startLeft = Extensions::ContainsLower(start, "left"),
                       startRight = !startLeft && Extensions::ContainsLower(start, "right");
            // Mirrored when entrance and seat are on the same side, since the customer now walks
            // the opposite way.
            SetMirrored((startLeft && Extensions::ContainsLower(seat, "left")) || (startRight && Extensions::ContainsLower(seat, "right")));
            eng::Transform& t = _customer->transform();
            const eng::Vector3 startPos = _startPoint->transform().Position();
            const float walk =
                _speed > 0 ? (startPos - _finalPoint->transform().Position()).Length() / _speed : 0;
            eng::Sequence leave = eng::tween::NewSequence();
            leave.Append(eng::tween::MoveY(t, t.Position().y - 0.9f, 0.2f));
            leave.Append(eng::tween::Move(t, startPos, walk).SetEase(eng::Ease::Linear));
            // Only the state is set here; Step then runs Reset in a frame of its own, outside the
            // tween.
            leave.AppendCallback([this] { state = CustomerState::STATE_RESET_CUSTOMER; });
            Keep(leave);
        },
        eng::TimeMode::Unscaled));
}

// Puts the customer back to how it was before the visit, so that it can be drawn again.
template <class E>
void Customer<E>::Reset() {
    RaiseOrder(_customer->transform(), -40);
    if (_customer->transform().LocalScale().x < 0) _customer->transform().SetLocalScale({1, 1, 1});
    for (auto& [kind, icon] : _orderedFood)
        if (icon && icon->ActiveSelf()) icon->SetActive(false);
    _orderedFood.clear();
    if (_cloud)
        for (int i = 0; i < _cloud->ChildCount(); ++i) {
            eng::Transform& t = _cloud->Child(i)->transform();
            const eng::Vector3 s = t.LocalScale();
            // Undoes the shrinking left over from the cloud, for example 0.3 back to 0.9. This
            // relies on the cloud having been shown and hidden once during the visit.
            t.SetLocalScale({s.x * 3, s.y * 3, s.z});
        }
    // Frees the seat at once, while this customer becomes ready a second later, so somebody else
    // may take the seat in between.
    if (_finalPoint) Extensions::NameMark::Cut(*_finalPoint, BaseFeedingController<E>::kEmployed);
    Keep(eng::tween::DelayedCall(
        1, [this] { state = CustomerState::STATE_CUSTOMER_IS_READY_TO_START; }, eng::TimeMode::Unscaled));
}

}  // namespace Feeding
