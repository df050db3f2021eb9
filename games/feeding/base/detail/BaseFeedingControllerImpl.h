/*
 * Runs a feeding scene from load to the star popup: customers walk to seats, the child fills a
 * tray from food pools, and a served or failed order frees the seat again. Awake and Start build
 * the pools, random bags, points and customers that the rest relies on. SUpdate then drives every
 * frame in a fixed order: end of game, new customer, customer steps, input. The input methods hand
 * the tray to Customer::ReceiveOrder, and customers call back to swap trays, return food and leave
 * the active list. Tweens are collected in two lists so that OnDestroy can stop their callbacks
 * before the scene goes.
 */
#pragma once
// The feeding scene base's template definitions; included at the end of BaseFeedingController.h.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/common/MemberName.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/common/LogLine.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"

namespace Feeding {

namespace detail {
inline constexpr const char* kTag = "Feeding";
inline constexpr eng::Vector3 kTimerHidden{553, 220, 0};
inline constexpr eng::Vector3 kTimerShown{553, -12, 0};
inline constexpr eng::Vector3 kWalletStart{160, -45, 0};
// Starting room for the tween lists. KeepIn treats a full list as the signal to prune, so this
// number also sets how rarely dead tweens are cleared out.
inline constexpr std::size_t kTweenRoom = 256;
}  // namespace detail

template <class E>
BaseFeedingController<E>::BaseFeedingController() {
    _destroyableTweens.reserve(detail::kTweenRoom);
    _ownTweens.reserve(detail::kTweenRoom * 2);
    _serveQuality.reserve(64);
    _activeCustomers.reserve(16);
}

template <class E>
BaseFeedingController<E>::~BaseFeedingController() = default;

// Appends a tween, first throwing out the inactive ones if the list has no spare room. Finished
// tweens therefore stay in the list until it fills up, and it grows when nearly all of its tweens
// are still active.
template <class E>
void BaseFeedingController<E>::KeepIn(std::vector<eng::Tween>& list, eng::Tween tween) {
    if (list.size() == list.capacity())
        std::erase_if(list, [](const eng::Tween& t) { return !t.IsActive(); });
    list.push_back(tween);
}

// For tweens whose callbacks reach into customers, trays or the hint. OnDestroy kills these
// whatever their condition.
template <class E>
void BaseFeedingController<E>::Keep(eng::Tween tween) {
    KeepIn(_ownTweens, tween);
}

// For scene effects such as the cupid and the coin collection. OnDestroy passes these through
// KillIfPlaying instead of killing them outright.
template <class E>
void BaseFeedingController<E>::PushTween(eng::Tween tween) {
    KeepIn(_destroyableTweens, tween);
}

// Puts up the popup, timer and wallet, then builds the tray pool and the random bags. Start and
// SUpdate depend on what is made here. A missing tray template is logged and leaves _currentTray
// null, which the input and tray methods check for.
template <class E>
void BaseFeedingController<E>::Awake() {
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-0.02f, -3.4f, 0}, {5.3f, 5.3f, 5.3f}, false);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(detail::kTimerHidden, false);
    timer->ShowTimer(detail::kTimerShown, 1);
    timer->TimeIsOverEvent.Add(eng::Bind(this, &BaseFeedingController<E>::OnTimeIsOverHandler));
    // Remembered so that OnDestroy takes the handler off the timer only if it was added.
    _subscribed = true;
    timer->StartCount(kGameSeconds);
    if (_trayTemplate) {
        _traysPool = std::make_unique<Pastelle::Common::TransformPool>(&_trayTemplate->transform(), kTrayCopies, false);
        // A tray for each pooled copy, made here with the template's room: taking a tray allocates nothing.
        eng::GameObject* places = _trayTemplate->FindChild("Positions");
        // One place in the tray for each child of "Positions", or none if the template has no such
        // child.
        const auto room = static_cast<std::size_t>(places ? places->ChildCount() : 0);
        _trays.clear();
        _trays.reserve(kTrayCopies);
        for (int i = 0; i < kTrayCopies; ++i)
            _trays.emplace_back(eng::Ref<eng::GameObject>(), std::make_unique<Tray<E>>(*this, room));
        // The first tray is taken here, so a tray stands ready before any customer arrives.
        _currentTray = MakeTray(_traysPool->Get());
    } else {
        eng::Log::Error("the feeding scene has no tray template", detail::kTag);
    }
    MoneyController::Instance()->ActivateMoneyController(detail::kWalletStart);
    LoadInfo();
    // The number of foods a tray may take: one for the youngest age group, two otherwise.
    // FivePlusInput uses it only while no customer is active.
    _maxFoodCount = AgeController::IsAge(Age::AGE_TWO_PLUS) ? 1 : 2;
    try {
        // The bag is sized by the number of food pools, so availableFood has to be filled by now.
        // Customer::ChooseOrder uses the drawn numbers as positions among its order icons. If this
        // throws, the cupid bag on the next line stays empty as well.
        _randomFood.emplace(Extensions::Extensions::ToListOfIntegers(static_cast<int>(availableFood.size())));
        _randCupidChance.emplace(std::vector<int>{0, 1});
    } catch (const std::invalid_argument& e) {
        // Too few food kinds: nobody can order; the game still ends when the time is over.
        eng::Log::Error(e.what(), detail::kTag);
    }
}

// Builds what needs the scene's objects: cupid targets, walking points and customers. The two bags
// have separate try blocks, so a lack of cupid targets does not keep the customers away.
template <class E>
void BaseFeedingController<E>::Start() {
    AudioPlayer::Instance()->Play("Zvyk morya", 1, 0.2f, true);
    try {
        std::vector<eng::GameObject*> targets;
        for (const auto& t : _cupidTargets)
            if (t) targets.push_back(t.Get());
        _randCupidTargets.emplace(std::move(targets));
    } catch (const std::invalid_argument& e) {
        eng::Log::Error(e.what(), detail::kTag);
    }
    // The points are read before SUpdate first asks for a free seat.
    ReadPoints();
    // A customer's position in _customers is its child index, and _randomCustomerNumber draws
    // these indices. Each customer lives behind a unique_ptr, so the raw pointers in
    // _activeCustomers and in tween callbacks stay valid when the vector grows.
    if (customers)
        for (int i = 0; i < customers->ChildCount(); ++i)
            _customers.push_back(std::make_unique<Customer<E>>(*this, *customers->Child(i)));
    try {
        std::vector<int> indices;
        for (int i = 0; i < static_cast<int>(_customers.size()); ++i) indices.push_back(i);
        _randomCustomerNumber.emplace(std::move(indices));
    } catch (const std::invalid_argument& e) {
        // Fewer than two customers: nobody comes; the game still ends when the time is over.
        eng::Log::Error(e.what(), detail::kTag);
    }
}

// Sorts the points of all groups by their names, ignoring case: "visit" marks a place where
// customers enter, "final" a seat. A name with both counts as an entrance, and a name with neither
// is skipped.
template <class E>
void BaseFeedingController<E>::ReadPoints() {
    if (!points) {
        eng::Log::Error("the feeding scene has no points", detail::kTag);
        return;
    }
    for (int g = 0; g < points->ChildCount(); ++g) {
        eng::GameObject* group = points->Child(g);
        for (int i = 0; i < group->ChildCount(); ++i) {
            eng::GameObject* point = group->Child(i);
            const std::string_view name = point->Name();
            if (Extensions::ContainsLower(name, "visit"))
                _customerStartPoints.emplace_back(point);
            else if (Extensions::ContainsLower(name, "final"))
                _customerFinalPoints.emplace_back(point);
        }
    }
}

// One frame of the game. The order matters: a customer started here is stepped in the same frame,
// and input comes after the steps so that it sees their latest states.
template <class E>
void BaseFeedingController<E>::SUpdate() {
    const bool waiting = SomeoneWaiting();
    // The end needs all of these at once: the time is over, the table holds no coins and nobody
    // waits for an order. _isPopupShown makes it happen a single time.
    if (_timeIsOver && MoneyController::Instance()->CoinsOnTable().empty() && !_isPopupShown && !waiting) {
        OnAllMoneyTaken();
        _isPopupShown = true;
    }
    // The first customer comes as soon as the room is empty. With others present, the next one
    // comes after a food has been put on the tray; Customer::StartCustomer clears that flag, so
    // one food does not let in a whole row of customers.
    if (IsChairAvailable() && IsCustomerAvailable() && !_timeIsOver &&
        (GetCharactersChairCount() < 1 || isFirstItemTakenInTray))
        StartCustomer();
    for (const auto& c : _customers) c->Step();
    FUpdate();
    if (_sceneState == FeedingState::STATE_GIVE_ORDER) {
        if (AgeController::IsAge(Age::AGE_FIVE_PLUS)) {
            // False means the press landed on something other than the tray, and the scale update
            // below is skipped for this frame.
            if (!FivePlusInput()) return;
        } else {
            TwoPlusInput();
        }
    }
    if (_currentTray) _currentTray->UpdateScale();
}

// Counts seated customers whose order is still open. Those walking in, eating or leaving are in
// other states.
template <class E>
bool BaseFeedingController<E>::SomeoneWaiting() const {
    return std::any_of(_customers.begin(), _customers.end(),
                       [](const auto& c) { return c->state == CustomerState::STATE_WAITING_ORDER; });
}

template <class E>
bool BaseFeedingController<E>::SomeWaitingCustomerOrdered(E kind) const {
    return std::any_of(_customers.begin(), _customers.end(), [&](const auto& c) {
        return c->state == CustomerState::STATE_WAITING_ORDER && c->HasOrdered(kind);
    });
}

// Finds the food by comparing the touched object's name with the enum's member names. The match is
// exact, so a food object in the scene must be named precisely like its member.
template <class E>
std::optional<E> BaseFeedingController<E>::KindOf(const eng::GameObject& touched) const {
    for (const auto& [member, name] : eng::EnumNames<E>::Get())
        if (name == touched.Name()) return member;
    return std::nullopt;
}

// Input for the older group: a press adds a food or grabs the tray, dragging moves the tray, and
// letting go over a waiting customer serves it. Returns false when a press hit an object that is
// not the tray.
template <class E>
bool BaseFeedingController<E>::FivePlusInput() {
    if (mouseDown()) {
        if (eng::Collider2D* touched = TouchedColliderWorld()) {
            // The tray is filled up to the order of the customer at the front. With an order of
            // two, a third press changes nothing, because the count of 2 is no longer below the
            // target.
            const int target = _activeCustomers.empty() ? _maxFoodCount : _activeCustomers.front()->OrderSize();
            if (_currentTray && _currentTray->Count() < target) {
                const std::optional<E> kind = KindOf(touched->gameObject());
                // Any food is accepted while someone waits, even one nobody ordered; the mistake
                // shows later in the customer's quality. TwoPlusInput is stricter.
                if (kind && SomeoneWaiting()) {
                    isFirstItemTakenInTray = true;
                    TakeFood(*kind);
                    // The drag hint is scheduled once the tray holds what the order asks for,
                    // unless a hint is already counting down.
                    if (_currentTray->Count() == target && !(_delayFingerTween.IsActive() && _delayFingerTween.IsPlaying()))
                        ScheduleHint(true);
                }
            }
            if (touched->gameObject().Name() != "Tray") return false;
            HideHint();
            _draggebleGameobject = &touched->gameObject();
            // Kept as the place to send the tray back to if it is dropped anywhere but on a
            // waiting customer.
            _startPos = touched->gameObject().transform().Position();
        }
    }
    eng::GameObject* dragged = _draggebleGameobject.Get();
    if (mouseDrag() && dragged && currMouseScreenPos()) {
        const eng::Vector2 finger = SceneTouch::ScreenToWorld(*currMouseScreenPos());
        const eng::Vector3 p = dragged->transform().Position();
        // Covers half of the remaining distance per frame, so the tray trails the finger smoothly.
        // From 0 towards 4 it goes to 2, 3 and then 3.5. The depth is left alone.
        dragged->transform().SetPosition({p.x + (finger.x - p.x) * 0.5f, p.y + (finger.y - p.y) * 0.5f, p.z});
    }
    if (mouseUp() && dragged) {
        auto* collider = dragged->GetComponent<eng::Collider2D>();
        // The tray lies under the finger, so its collider is switched off to let the touch find
        // the customer behind it. A served tray keeps it off; TakeNewTray and DropCurrentTray
        // switch it on when a tray is put into use.
        if (collider) collider->SetEnabled(false);
        Customer<E>* customer = GetCustomer(TouchedColliderWorld());
        if (dragged->Name() == "Tray" && _currentTray && _currentTray->Count() >= 1 && customer &&
            customer->state == CustomerState::STATE_WAITING_ORDER) {
            customer->ReceiveOrder(*_currentTray);
        } else {
            // The collider comes back once the tray has arrived, so it cannot be grabbed during
            // the flight. The reference is checked then because the object may be gone after half
            // a second.
            eng::Ref<eng::Collider2D> back(collider);
            Keep(eng::tween::Move(dragged->transform(), _startPos, 0.5f).OnComplete([back] {
                if (back) back->SetEnabled(true);
            }));
        }
        _draggebleGameobject = nullptr;
    }
    return true;
}

// Input for the youngest group: a tap on a food adds it, and a tap on the tray serves it without
// dragging.
template <class E>
void BaseFeedingController<E>::TwoPlusInput() {
    if (!mouseDown() || !SomeoneWaiting()) return;
    eng::Collider2D* touched = TouchedColliderWorld();
    if (!touched || !_currentTray) return;
    if (_currentTray->Count() < _maxFoodCount) {
        const std::optional<E> kind = KindOf(touched->gameObject());
        // Only a food that some waiting customer ordered is taken, so a wrong tap has no effect.
        if (kind && SomeWaitingCustomerOrdered(*kind)) {
            isFirstItemTakenInTray = true;
            TakeFood(*kind);
            if (!(_delayFingerTween.IsActive() && _delayFingerTween.IsPlaying())) ScheduleHint(false);
        }
    }
    if (detail::Has(touched->gameObject().Name(), "Tray") && _currentTray->Count() >= 1) {
        HideHint();
        // Customers are appended as they start, so the front one has been active longest. If it is
        // still walking, the tap on the tray serves nobody.
        if (!_activeCustomers.empty() &&
            _activeCustomers.front()->state == CustomerState::STATE_WAITING_ORDER) {
            // Done before the hand-over, because ReceiveOrder asks for a new current tray and
            // SUpdate would then scale that one instead.
            _currentTray->UpdateScale();
            _activeCustomers.front()->ReceiveOrder(*_currentTray);
        }
    }
}

// Starts the countdown to the finger hint. The handle is kept so that HideHint can cancel it and
// the input methods can tell that a hint is already pending.
template <class E>
void BaseFeedingController<E>::ScheduleHint(bool drag) {
    _delayFingerTween =
        eng::tween::DelayedCall(kHintDelay, [this, drag] { ShowHint(drag); }, eng::TimeMode::Unscaled);
    Keep(_delayFingerTween);
}

// Shows the finger gesture with its spoken line. Positions are read now and not when the hint was
// scheduled, since the current tray may have changed during the delay.
template <class E>
void BaseFeedingController<E>::ShowHint(bool drag) {
    if (!_currentTray || !_currentTray->trayTransform()) return;
    const eng::Vector3 tray = _currentTray->trayTransform()->transform().Position();
    std::shared_ptr<TutorialPrimitiveBase> gesture;
    if (drag) {
        AudioPlayer::Instance()->PlaySpeech("qv-31");
        // With no active customer to point at, the finger drags two units straight up from the
        // tray.
        eng::Vector3 to{tray.x, tray.y + 2, tray.z};
        if (!_activeCustomers.empty()) {
            const eng::Vector3 c = _activeCustomers.front()->customer()->transform().Position();
            to = {c.x, c.y, 0};
        }
        _dragHint->SetPoints(tray, to);
        _dragHint->SetLoops(1, eng::LoopType::Restart);
        gesture = _dragHint;
    } else {
        AudioPlayer::Instance()->PlaySpeech("qv-122");
        _tapHint->tapPosition = tray;
        _tapHint->SetLoops(-1);
        gesture = _tapHint;
    }
    // The hint it replaces gives its finger back first.
    _finger.Show(std::move(gesture));
}

// Cancels a hint that is still counting down and hides one that is already on screen. Both are
// needed, since the child may act in either phase.
template <class E>
void BaseFeedingController<E>::HideHint() {
    _delayFingerTween.Kill();
    _delayFingerTween = {};
    if (_finger && _finger->IsPlaying()) _finger->Hide();
}

// Binds a pooled tray object to a Tray and restarts it. Returns null when the pool gave nothing.
template <class E>
Tray<E>* BaseFeedingController<E>::MakeTray(eng::Transform* trayObject) {
    if (!trayObject) return nullptr;
    eng::GameObject* object = &trayObject->gameObject();
    // The tray object's own tray, else one made at the load that wraps no tray object yet.
    std::pair<eng::Ref<eng::GameObject>, std::unique_ptr<Tray<E>>>* entry = nullptr;
    for (auto& e : _trays) {
        if (e.first.Get() == object) {
            entry = &e;
            break;
        }
        // The first unbound entry is only noted, and the search goes on: the object's own tray may
        // stand further back and takes precedence.
        if (!e.first && !entry) entry = &e;
    }
    // Reached when all entries are bound to other objects. The trays are held by unique_ptr, so
    // growing the vector does not move those already handed out.
    if (!entry) entry = &_trays.emplace_back(eng::Ref<eng::GameObject>(), std::make_unique<Tray<E>>(*this, 0));
    entry->first = object;
    entry->second->Restart(*object);
    return entry->second.get();
}

// Replaces a tray that was just served. With no copy left in the pool, _currentTray stays as it
// is.
template <class E>
void BaseFeedingController<E>::TakeNewTray() {
    if (!_traysPool || _traysPool->CountLeft() == 0) return;
    // The old tray's start position is used because the tray itself has been dragged away or is
    // moving to the customer.
    const eng::Vector3 at = _currentTray ? _currentTray->trayStartPos() : eng::Vector3{};
    Tray<E>* tray = MakeTray(_traysPool->Get());
    if (!tray) return;
    _currentTray = tray;
    tray->trayTransform()->transform().SetPosition(at);
    // A tray that was served or dropped earlier went back to the pool with its collider off.
    if (auto* collider = tray->trayTransform()->template GetComponent<eng::Collider2D>()) collider->SetEnabled(true);
}

// Swaps the tray when a customer gives up: the fresh one slides in while the old one slides out
// with its food. With no copy left in the pool nothing is swapped.
template <class E>
void BaseFeedingController<E>::DropCurrentTray() {
    if (!_traysPool || _traysPool->CountLeft() == 0) return;
    Tray<E>* previous = _currentTray;
    Tray<E>* tray = MakeTray(_traysPool->Get());
    if (!tray) return;
    _currentTray = tray;
    eng::Transform& fresh = tray->trayTransform()->transform();
    // The goal is settled before the fresh tray is moved to the entry point, since without a
    // previous tray the goal is the fresh tray's own position.
    const eng::Vector3 to = previous ? previous->trayStartPos() : fresh.Position();
    if (_outTrayPos) fresh.SetPosition(_outTrayPos->transform().Position());
    eng::Ref<eng::Collider2D> freshCollider(tray->trayTransform()->template GetComponent<eng::Collider2D>());
    Keep(eng::tween::Move(fresh, to, 0.5f).OnComplete([freshCollider] {
        if (freshCollider) freshCollider->SetEnabled(true);
    }));
    if (!previous || !previous->trayTransform()) return;
    eng::GameObject* old = previous->trayTransform();
    // The tray leaving is let go and can no longer be taken.
    if (_draggebleGameobject.Get() == old) _draggebleGameobject = nullptr;
    if (auto* collider = old->GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
    const eng::Vector3 out = _resetTrayPos ? _resetTrayPos->transform().Position() : old->transform().Position();
    // The old tray goes back to the pool after it has left the view. The captured pointer stays
    // valid because _trays owns the tray, not the pool. With no _resetTrayPos the tray waits in
    // place for the same half second.
    Keep(eng::tween::Move(old->transform(), out, 0.5f).OnComplete([this, previous] { ReturnTray(previous); }));
}

// Gives a food object back to the pool of its kind. A null object is ignored, and so is a kind
// that has no pool.
template <class E>
void BaseFeedingController<E>::ReturnFood(E enumFood, eng::GameObject* transformFood) {
    if (!transformFood) return;
    for (auto& [kind, pool] : availableFood)
        if (kind == enumFood) {
            // A food eaten was faded out: it comes back as the template shows it.
            auto* sprite = transformFood->GetComponent<eng::SpriteRenderer>();
            eng::Transform* example = pool->exampleObject();
            auto* exampleSprite = example ? example->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
            if (sprite && exampleSprite) sprite->SetColor(exampleSprite->GetColor());
            pool->Return(&transformFood->transform());
            return;
        }
}

template <class E>
void BaseFeedingController<E>::ReturnTray(Tray<E>* trayReturned) {
    if (!trayReturned || !_traysPool) return;
    // The food comes off before the tray object is pooled, because the next Get may hand that tray
    // out again.
    trayReturned->DropFood();
    if (eng::GameObject* tray = trayReturned->trayTransform()) {
        // The table put it 108 orders down; the next child's tray is drawn as the template is.
        if (auto* sprite = tray->GetComponent<eng::SpriteRenderer>()) {
            auto* exampleSprite = _trayTemplate ? _trayTemplate->GetComponent<eng::SpriteRenderer>() : nullptr;
            // The shift is the distance back to the template. With a template at 5, a served tray
            // stands at -103, and 5 - (-103) raises it by 108; a tray that was never served gets a
            // shift of 0.
            if (exampleSprite) Extensions::Extensions::ChangeOrder(tray->transform(), exampleSprite->SortingOrder() - sprite->SortingOrder());
        }
        _traysPool->Return(&tray->transform());
    }
}

// Collects the coins after a delay that starts again with each call, so customers paying shortly
// after one another are cleared together. The argument is not used: the whole table is emptied.
// The game cannot end until this has happened.
template <class E>
void BaseFeedingController<E>::TakeCoinsFromTable(int /*coins*/) {
    _takeCoinsTween.Kill();
    _takeCoinsTween = eng::tween::DelayedCall(
        kTakeCoinsAfter, [] { MoneyController::Instance()->TakeAllCoins(); }, eng::TimeMode::Scaled);
    PushTween(_takeCoinsTween);
}

// Adds a pool for one food kind. A missing template is logged and adds no entry, which also makes
// the order bag built from availableFood's size one smaller.
template <class E>
void BaseFeedingController<E>::AddFoodPool(E kind, eng::GameObject* templateObject, int copies) {
    if (!templateObject) {
        eng::Log::Error("no pool template for " + std::string(Extensions::MemberName(kind)), detail::kTag);
        return;
    }
    availableFood.emplace_back(
        kind, std::make_unique<Pastelle::Common::TransformPool>(&templateObject->transform(), copies, true));
}

template <class E>
const Pastelle::Common::TransformPool* BaseFeedingController<E>::FoodPool(E kind) const {
    for (const auto& [k, pool] : availableFood)
        if (k == kind) return pool.get();
    return nullptr;
}

// Moves one food from its pool to the current tray. Nothing happens if the tray is full, the kind
// has no pool or the pool has no object to give.
template <class E>
void BaseFeedingController<E>::TakeFood(E enumFood) {
    if (!_currentTray || _currentTray->IsFull()) return;
    for (auto& [kind, pool] : availableFood)
        if (kind == enumFood) {
            if (eng::Transform* food = pool->Get()) _currentTray->AddFood(enumFood, food->gameObject());
            return;
        }
}

template <class E>
Customer<E>* BaseFeedingController<E>::GetCustomer(const eng::Collider2D* collider2d) const {
    // Ruling out null first matters: a customer without a collider also reports null and would
    // otherwise match a touch on empty space.
    if (!collider2d) return nullptr;
    for (const auto& c : _customers)
        if (c->Collider() == collider2d) return c.get();
    return nullptr;
}

// A seat's occupation is kept in its name: Customer::StartCustomer adds the kEmployed mark and
// Customer::Reset cuts it off.
template <class E>
bool BaseFeedingController<E>::IsChairAvailable() const {
    return std::any_of(_customerFinalPoints.begin(), _customerFinalPoints.end(), [](const auto& seat) {
        return seat && !detail::Has(seat->Name(), kEmployed);
    });
}

template <class E>
bool BaseFeedingController<E>::IsCustomerAvailable() const {
    return std::any_of(_customers.begin(), _customers.end(), [](const auto& c) {
        return c->state == CustomerState::STATE_CUSTOMER_IS_READY_TO_START;
    });
}

// Counts everyone who is not ready to start, so customers walking in or out, and those in the
// short pause after Reset, are included.
template <class E>
int BaseFeedingController<E>::GetCharactersChairCount() const {
    return static_cast<int>(std::count_if(_customers.begin(), _customers.end(), [](const auto& c) {
        return c->state != CustomerState::STATE_CUSTOMER_IS_READY_TO_START;
    }));
}

// Index of the entrance closest to the seat, or -1 if no entrance exists. On equal distances the
// earlier one stays: 5, 3, 3 gives index 1.
template <class E>
int BaseFeedingController<E>::NearestStartPoint(const std::vector<eng::Ref<eng::GameObject>>& starts,
                                                 eng::Vector3 seat) {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(starts.size()); ++i) {
        if (!starts[static_cast<std::size_t>(i)]) continue;
        const float d = (starts[static_cast<std::size_t>(i)]->transform().Position() - seat).Length();
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Draws a free seat and a ready customer and sends that customer in from the nearest entrance. The
// caller has to make sure that one of each exists.
template <class E>
void BaseFeedingController<E>::StartCustomer() {
    if (!_randomCustomerNumber || _customerStartPoints.empty()) return;
    // This bag is new on each call, while the customer bag lives on between calls and so spreads
    // the visits over all customers.
    std::optional<Extensions::RandomList<int>> seats;
    try {
        seats.emplace(Extensions::Extensions::ToListOfIntegers(static_cast<int>(_customerFinalPoints.size())));
    } catch (const std::invalid_argument& e) {
        // Fewer than two seats: the one seat is taken as it is.
        if (_customerFinalPoints.size() != 1) {
            eng::Log::Error(e.what(), detail::kTag);
            return;
        }
    }
    auto drawSeat = [&] { return seats ? seats->Get() : 0; };
    auto seatTaken = [&](int s) { return detail::Has(_customerFinalPoints[static_cast<std::size_t>(s)]->Name(), kEmployed); };
    int customer = _randomCustomerNumber->Get();
    int seat = drawSeat();
    // Each pass of a bag holds every index, so two passes find a free seat and a ready customer,
    // which the caller made sure exist; the bound only guards against content changing underneath.
    const int bound = 4 * static_cast<int>(_customers.size() + _customerFinalPoints.size()) + 4;
    int tries = 0;
    for (;; ++tries) {
        if (tries > bound) {
            eng::Log::Error("no free seat or no ready customer was drawn", detail::kTag);
            return;
        }
        // A taken seat redraws the seat alone and a busy customer redraws the customer alone, so a
        // good draw of one is kept while the other is sought.
        if (seatTaken(seat)) {
            seat = drawSeat();
            continue;
        }
        if (_customers[static_cast<std::size_t>(customer)]->state != CustomerState::STATE_CUSTOMER_IS_READY_TO_START) {
            customer = _randomCustomerNumber->Get();
            continue;
        }
        break;
    }
    eng::GameObject* seatObject = _customerFinalPoints[static_cast<std::size_t>(seat)].Get();
    const int start = NearestStartPoint(_customerStartPoints, seatObject->transform().Position());
    if (start < 0) return;
    Customer<E>* c = _customers[static_cast<std::size_t>(customer)].get();
    // Listed before the start is tried; a refused start takes it off again.
    _activeCustomers.push_back(c);
    if (!c->StartCustomer(*_customerStartPoints[static_cast<std::size_t>(start)], *seatObject, kWalkSpeed)) {
        RemoveActive(c);
        return;
    }
    // A draw of 1 sends the cupid two or three seconds later, since the upper bound is excluded.
    if (_randCupidChance && _randCupidChance->Get() == 1)
        PushTween(eng::tween::DelayedCall(
            static_cast<float>(eng::Rng().RangeExclusive(2, 4)), [this] { CallCupid(); }, eng::TimeMode::Scaled));
}

// Removing a customer that is not in the list does nothing.
template <class E>
void BaseFeedingController<E>::RemoveActive(Customer<E>* customer) {
    std::erase(_activeCustomers, customer);
}

template <class E>
void BaseFeedingController<E>::CallCupid() {
    if (!_randCupidTargets) return;
    eng::GameObject* target = _randCupidTargets->Get();
    eng::GameObject* head = target ? target->FindChild("Telo/Golova/head_sprite") : nullptr;
    if (!_cupidController || !head) {
        eng::Log::Error("the cupid or its target's \"Telo/Golova/head_sprite\" is missing", detail::kTag);
        return;
    }
    _cupidController->MakeLoveShot({0.2f, 0.1f, 0}, {0.7f, 2.9f, 0}, &head->transform(), 10, "Deffault",
                                   eng::Vector3{0, 0, 35}, 3.5f, LumoCupidController::ParticleType::PINK_SHOT_PARTICLE,
                                   LumoCupidController::ShotDirrection::BOTTOM);
}

// Average quality times the share of customers served, divided by 0.3. With a maximum of 5,
// qualities of 1, 1 and 1 give 1 * 0.6 / 0.3 = 2. An empty list counts as an average of 0, which
// avoids dividing by zero.
template <class E>
float BaseFeedingController<E>::Stars(const std::vector<float>& qualities, int maxCustomersToServe) {
    // Single precision throughout, as the scores were tuned: three full customers are exactly 2.
    float sum = 0;
    for (float q : qualities) sum += q;
    const float n = static_cast<float>(qualities.size());
    float mean = n > 0 ? sum / n : 0.0f;
    if (std::isnan(mean)) mean = 0;
    const float a = std::clamp(mean, 0.0f, 1.0f);
    const float b = std::clamp(n / static_cast<float>(maxCustomersToServe), 0.0f, 1.0f);
    return a * b / 0.3f;
}

// Cuts off the fraction and keeps the result within 1 to 3, so 2.9 becomes 2 and even a game with
// nobody served earns one star. The qualities are cleared, so the score can be computed once per
// game.
template <class E>
int BaseFeedingController<E>::CalculateStars() {
    const float raw = Stars(_serveQuality, _maxCustomersToServe);
    _serveQuality.clear();
    return std::clamp(static_cast<int>(raw), 1, 3);
}

// Only raises the flag and puts the timer away. SUpdate ends the game later, when seated customers
// have been dealt with and the coins are gone.
template <class E>
void BaseFeedingController<E>::OnTimeIsOverHandler() {
    _timeIsOver = true;
    TimeController* timer = TimeController::Instance();
    timer->HideTimer(detail::kTimerHidden, 1);
    timer->StopCount();
}

template <class E>
void BaseFeedingController<E>::OnAllMoneyTaken() {
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    // Switches off every collider in the scene, so nothing behind the popup reacts to touches any
    // more.
    for (eng::Collider2D* c : colliders) c->SetEnabled(false);
    _starsShown = CalculateStars();
    Quillo::LogInfoLine(detail::kTag, "nobody waits any more: the game ends with {} stars", _starsShown);
    PopUpController::Instance()->ShowPopUpMenu(_starsShown, 0, 0);
}

// Takes the scene down. The shared controllers are asked for with InstanceIfMade and checked for
// null, as they may not exist at this point.
template <class E>
void BaseFeedingController<E>::OnDestroy() {
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->HideTimer(detail::kTimerHidden, 1);
        timer->StopCount();
        timer->DeactivateTimer();
    }
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    // Without this the timer would keep a handler bound to a destroyed controller.
    if (TimeController* timer = TimeController::InstanceIfMade(); timer && _subscribed)
        timer->TimeIsOverEvent.Remove(eng::Bind(this, &BaseFeedingController<E>::OnTimeIsOverHandler));
    _subscribed = false;
    for (const eng::Tween& t : _destroyableTweens) Extensions::Extensions::KillIfPlaying(t, false);
    _destroyableTweens.clear();
    // The customers', trays' and hint's steps would call into objects that are gone.
    for (const eng::Tween& t : _ownTweens) t.Kill();
    _ownTweens.clear();
    _delayFingerTween.Kill();
    if (_finger) _finger->Stop();
    _finger.reset();
    // The base class comes last, after all callbacks into this object have been stopped.
    BaseSceneController::OnDestroy();
}

}  // namespace Feeding
