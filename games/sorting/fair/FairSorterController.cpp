/*
 * Runs one visit to the cake stall, from the customer's arrival to the hand-over and the end of
 * the game. Awake takes the customer name, the order and the served count from BufferController
 * and starts or resumes the timer; Start then wraps the figures as customers and puts a returning
 * one at the counter with its cake. Each SUpdate may call a new customer, then routes the touch to
 * tapping or dragging, both of which end in Deliver. The flags _timeIsOver, _customerServed and
 * _gameOver decide what may still happen: OnTimeEnded and the give-up countdown lead to GameOver,
 * which acts once.
 */
#include "games/sorting/fair/FairSorterController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/LogLine.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BufferController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/Tap.h"

namespace {
constexpr const char* kTag = "FairSorter";
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr float kTimerSlide = 1;
constexpr float kReturnSpeechDelay = 2;
constexpr float kHintDelay = 5;
constexpr float kHintPass = 2;
constexpr float kHandOver = 0.5f;
constexpr float kBalloonStagger = 0.1f;

// The age rule of the hand-over: five-plus drags; every other value, a damaged stored one included,
// taps, as the hint shows, so the waiting customer can always be served.
bool Drags() {
    return AgeController::GetAge() == Age::AGE_FIVE_PLUS;
}

std::shared_ptr<FairSorterOrder> DebugOrder() {
    using I = FairSorterIngredient;
    return std::make_shared<FairSorterOrder>(
        std::vector<CakeLayer<FairSorterCream>>{
            {FairSorterCorn::CORN_BLACK, I::INGREDIENT_RASPBERRY, 6, FairSorterCream::CREAM_BLACK},
            {FairSorterCorn::CORN_BLACK, I::INGREDIENT_STRAWBERRY, 6, FairSorterCream::CREAM_WHITE}},
        CakeLayer<FairSorterPrint>(FairSorterCorn::CORN_WHITE, I::INGREDIENT_PINEAPPLE, 6,
                                   FairSorterPrint::Print_1));
}
}  // namespace

FairSorterController::FairSorterController() = default;
FairSorterController::~FairSorterController() = default;

void FairSorterController::PushTween(eng::Tween tween) {
    // Finished tweens are dropped before the new one is added, so the list holds only running
    // steps plus the newest and does not grow through a long visit.
    std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

void FairSorterController::Awake() {
    // Room for every step a visit keeps at once; finished ones make room as steps are pushed.
    _destroyableTweens.reserve(64);
    if (_leoPapaAnimator) _leoPapaAnimator->Play("idle", 0, 0.5f);
    if (_pumaMamaAnimator) _pumaMamaAnimator->Play("idle", 0, 0);
    // Shuffled before the loop, so the steps of 0.1 (0, 0.1, 0.2 and so on) fall on different
    // balloons each time. An empty handle is skipped but still uses up its step.
    Extensions::Extensions::Shuffle(_ballonsAnimators);
    for (std::size_t i = 0; i < _ballonsAnimators.size(); ++i)
        if (eng::Animator* balloon = _ballonsAnimators[i].Get())
            balloon->Play("single_ballon_idle", 0, kBalloonStagger * static_cast<float>(i));

    _sprites.blackCorn = FairCake::FindSprite(blackCornSprite, kTag);
    _sprites.whiteCorn = FairCake::FindSprite(whiteCornSprite, kTag);
    _sprites.prints = FairCake::FindSprites(prints, kTag);

    // Read while the objects are created: the scene-loaded notice drops these entries.
    if (auto name = BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER))
        _customerName = *name;
    _order =
        BufferController::GetTemporaryDataByKey<FairSorterOrder>(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER);
    // A missing count leaves 0 and a negative one is raised to 0, so the stars are never worked
    // out from a negative number.
    if (auto served = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED))
        _customersServed = std::max(0, *served);
    // Debug mode fills in only what the buffer did not supply; a real name or order is kept.
    if (_isOnDebug) {
        if (_customerName.empty()) _customerName = "char_dog_dad";
        if (!_order) _order = DebugOrder();
    }

    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-0.02f, -3.4f, 0}, {5.3f, 5.3f, 5.3f}, false);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerHidden, false);
    timer->ShowTimer(kTimerShown, kTimerSlide);
    // An order means the visit continues a running game, so the countdown goes on from where it
    // stood; without one a fresh count of kGameSeconds starts.
    if (_order) {
        timer->Continue();
        if (timer->LeftTime() > 0) {
            timer->TimeIsOverEvent.Add(eng::Bind(this, &FairSorterController::OnTimeEnded));
            // Remembered so that DestroyTimer removes the handler only if it was added.
            _subscribed = true;
        } else {
            // The time ran out before this visit, so the end is handled directly. Nothing has been
            // handed over yet, so this marks the time as over and takes the timer down without
            // ending the game; the child can still deliver the cake.
            OnTimeEnded();
        }
    } else {
        timer->StartCount(kGameSeconds);
    }
    MoneyController::Instance()->ActivateMoneyController();
}

void FairSorterController::Start() {
    if (eng::GameObject* points = _points.Get()) {
        _startPoint = points->FindChild("Start_point");
        _finalPoint = points->FindChild("Final_point");
        _endPoint = points->FindChild("End_point");
    }
    if (!_startPoint || !_finalPoint || !_endPoint)
        eng::Log::Error("the stall needs \"Start_point\", \"Final_point\" and \"End_point\" under its points",
                        kTag);
    // Each customer is held by unique_ptr, so its address stays the same while the vector grows;
    // _customer and _currentCustomer rely on that and own nothing.
    if (eng::GameObject* figures = _customers.Get())
        for (int i = 0; i < figures->ChildCount(); ++i)
            _allCustomers.push_back(std::make_unique<FairSorterCustomer>(*figures->Child(i), *this));
    for (const auto& c : _allCustomers) _customer.push_back(c.get());
    if (_plate) _plate->SetActive(false);

    // Both the name and the order are needed for a return. With either missing, or a name that
    // matches no figure, _currentCustomer stays null and the visit runs as a first one.
    if (!_customerName.empty() && _order) {
        auto it = std::find_if(_customer.begin(), _customer.end(),
                               [&](FairSorterCustomer* c) { return c->GetCustomerName() == _customerName; });
        if (it == _customer.end()) {
            eng::Log::Error("no customer \"" + _customerName + "\" waits for its cake", kTag);
        } else {
            _currentCustomer = *it;
            _currentCustomer->SetToIdle();
            // Only the customer who waits for its cake is a place to drop it.
            SetTouchable(*_currentCustomer, true);
            _currentCustomer->StartCustomer(_startPoint.Get(), _finalPoint.Get(), _endPoint.Get());
            _currentCustomer->SetCustomerState(CustomerBeachState::STATE_WAITING_ORDER);
            // The hint waits for the move to complete because its drag target is worked out from
            // the customer's position at that moment.
            _currentCustomer->MoveToFinalPoint(0).OnComplete(
                eng::Delegate<>::Keyed(this, [this] { ShowDeliveryHint(); }));
            _currentCustomer->ShowCloud(0);
            _currentCustomer->SetOrder(_order);
            _currentCustomer->ShowFood(*_order, 0, 0);
            ShowFood(*_order);
            if (_plate) _plate->SetActive(true);
            // Taken out of the callable list so the random draw cannot pick the customer already
            // at the counter; _allCustomers still owns it. This must come before _randomCustomer
            // is built from the list below.
            _customer.erase(it);
            eng::tween::DelayedCall(
                kReturnSpeechDelay, [] { AudioPlayer::Instance()->PlaySpeech("qv-114"); },
                eng::TimeMode::Unscaled)
                .SetLink(&gameObject());
            eng::Log::Info(_customerName + " is back at the counter for its cake", kTag);
        }
    }
    if (!_currentCustomer) AudioPlayer::Instance()->PlaySpeech("qv-104");
    _randomCustomer.emplace(_customer);
}

bool FairSorterController::IsFinalPointAvailable() const {
    // The counter counts as taken while the final point's object name contains kEmployed. This
    // class only reads that marker, so renaming the object elsewhere changes whether customers are
    // called.
    return _finalPoint && !FairCake::Contains(_finalPoint->Name(), FairSorterCustomer::kEmployed);
}

void FairSorterController::SUpdate() {
    // Once the time or the game is over nobody new is called. _randomCustomer is empty until Start
    // has filled it, hence the last check.
    if (_finalPoint && IsFinalPointAvailable() && !_timeIsOver && !_gameOver && _randomCustomer)
        CallCustomer();

    // Set only in the frame the press begins. DragDelivery must still run with null in the other
    // frames, since it also follows the finger and handles the release.
    eng::Collider2D* touched = mouseDown() ? TouchedColliderWorld() : nullptr;
    if (Drags())
        DragDelivery(touched);
    else
        TapDelivery(touched);
    // Checked after the delivery, so a cake handed over in this very frame already counts as
    // served.
    WatchIdleEnd();
}

void FairSorterController::CallCustomer() {
    FairSorterCustomer* next = _randomCustomer->Get();
    // A customer still on its way back cannot start again. Nothing is changed here, and the next
    // frame draws anew while the counter is free.
    if (next->State() != CustomerBeachState::STATE_CUSTOMER_IS_READY_TO_START) {
        eng::Log::Warning("the customer drawn is not back yet", kTag);
        return;
    }
    // The name goes into the buffer under the key the kitchen scene reads, so that the customer
    // can be found again on return.
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, next->SharedCustomerName());
    next->StartCustomer(_startPoint.Get(), _finalPoint.Get(), _endPoint.Get());
    Quillo::LogInfoLine(kTag, "{} comes to the counter", next->GetCustomerName());
    next->SetCustomerState(CustomerBeachState::STATE_MOVING_TO_FINAL_POINT);
}

void FairSorterController::TapDelivery(eng::Collider2D* touched) {
    // Any collider with "cake" in its name, in any case, counts as the cake. The hint goes away on
    // such a tap even when nobody is waiting.
    if (!touched || !FairCake::ContainsLower(touched->gameObject().Name(), "cake")) return;
    HideFingerTutorial();
    // Only the customer back from the kitchen waits for a cake; on a first visit nobody does.
    if (_currentCustomer && _currentCustomer->State() == CustomerBeachState::STATE_WAITING_ORDER)
        Deliver(touched->gameObject(), *_currentCustomer);
}

void FairSorterController::DragDelivery(eng::Collider2D* touched) {
    if (touched && FairCake::ContainsLower(touched->gameObject().Name(), "cake")) {
        HideFingerTutorial();
        eng::GameObject& cake = touched->gameObject();
        // A cake object without children has nothing to hand over, so its collider is switched off
        // and no drag begins.
        if (cake.ChildCount() == 0) {
            touched->SetEnabled(false);
            return;
        }
        _draggableObject = &cake;
        // Kept so that MoveToStartPoint can send the cake back after a drop that misses.
        _startPosition = cake.transform().Position();
        return;
    }
    eng::GameObject* dragged = _draggableObject.Get();
    if (!dragged) return;
    if (mouseUp()) {
        auto* own = dragged->GetComponent<eng::Collider2D>();
        // The dragged cake lies under the finger and would be hit itself, so its collider is off
        // during the probe and on again right after, ready for another try.
        if (own) own->SetEnabled(false);
        eng::Collider2D* probed = TouchedColliderWorld();
        if (own) own->SetEnabled(true);
        FairSorterCustomer* customer = CustomerOf(probed);
        // Only the waiting customer's own figure takes the cake; anything else sends it back.
        if (customer && customer == _currentCustomer &&
            customer->State() == CustomerBeachState::STATE_WAITING_ORDER) {
            // Released before Deliver, so the next frame no longer pulls the cake towards the
            // finger while it moves into the hand.
            _draggableObject.Reset();
            Deliver(*dragged, *customer);
        } else {
            MoveToStartPoint();
        }
    } else if (mouseDrag() && currMouseScreenPos()) {
        const eng::Vector2 finger = SceneTouch::ScreenToWorld(*currMouseScreenPos());
        eng::Transform& t = dragged->transform();
        const eng::Vector3 p = t.Position();
        // Covers half the remaining way each frame: with the finger at x = 4 and the cake at 0, it
        // goes to 2, 3, then 3.5. The depth z is left alone.
        t.SetPosition({p.x + (finger.x - p.x) * kDragFollow, p.y + (finger.y - p.y) * kDragFollow, p.z});
    }
}

FairSorterCustomer* FairSorterController::CustomerOf(const eng::Collider2D* collider) const {
    // The collider's own name must contain "char", even when it sits on a part of a figure; after
    // that either the figure itself or any object below it identifies the customer.
    if (!collider || !FairCake::ContainsLower(collider->gameObject().Name(), "char")) return nullptr;
    for (const auto& c : _allCustomers) {
        const eng::GameObject* figure = c->Figure();
        if (figure &&
            (&collider->gameObject() == figure || collider->transform().IsChildOf(&figure->transform())))
            return c.get();
    }
    return nullptr;
}

void FairSorterController::Deliver(eng::GameObject& cake, FairSorterCustomer& customer) {
    // The count and the flag are set first: GameOver turns the count into stars, and the flag lets
    // OnTimeEnded finish the game and stops the idle countdown from ending it.
    ++_customersServed;
    _customerServed = true;
    _giveUpTween.Kill();
    eng::GameObject* figure = customer.Figure();
    eng::GameObject* hand = figure ? figure->FindChild(kHandPath) : nullptr;
    if (!hand) {
        eng::Log::Error("the customer has no hand at \"" + std::string(kHandPath) + "\"", kTag);
        // Falls back to the figure itself. If that is missing too, the cake keeps its parent and
        // the coins start from the cake's own position.
        hand = figure;
    }
    eng::Transform& t = cake.transform();
    // The world position is kept on reparenting, so the cake does not jump; the local move below
    // then slides it into the hand.
    if (hand) t.SetParent(&hand->transform(), true);
    const int coins = eng::Rng().RangeInclusive(5, 7);
    MoneyController::Instance()->ReceiveMoney(hand ? hand->transform().Position() : t.Position(), coins);
    if (auto* c = cake.GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    // Read after the reparenting, because the local scale is relative to the new parent and the
    // shrink to 70 percent must start from that value.
    const eng::Vector3 s = t.LocalScale();
    PushTween(eng::tween::Scale(t, {s.x * 0.7f, s.y * 0.7f, 1}, kHandOver).SetLink(&cake));
    PushTween(eng::tween::LocalMove(t, {0.11f, -0.34f, 0}, kHandOver).SetLink(&cake));
    PushTween(eng::tween::LocalRotate(t, {0, 0, -10}, kHandOver).SetLink(&cake));
    eng::Log::Info(customer.GetCustomerName() + " is given its cake, " + std::to_string(coins) + " coins, " +
                       std::to_string(_customersServed) + " served",
                   kTag);
    SetTouchable(customer, false);
    // Leaving STATE_WAITING_ORDER is what keeps a second tap or drop from paying twice, since both
    // delivery paths test for it.
    customer.SetCustomerState(CustomerBeachState::STATE_CUSTOMER_RECEIVE_ORDER);
    CallCupidon();
}

void FairSorterController::SetTouchable(FairSorterCustomer& customer, bool touchable) {
    // Switches only the collider on the figure's own object; those on its children are untouched.
    if (eng::GameObject* figure = customer.Figure())
        if (auto* c = figure->GetComponent<eng::Collider2D>()) c->SetEnabled(touchable);
}

void FairSorterController::MoveToStartPoint() {
    eng::GameObject* dragged = _draggableObject.Get();
    // Cleared before the flight back, so the drag code does not pull against the tween.
    _draggableObject.Reset();
    if (dragged) MoveToPoint(*dragged, _startPosition, kDropBackSpeed);
}

eng::Tween FairSorterController::MoveToPoint(eng::GameObject& object, eng::Vector3 point, float speed) {
    eng::Transform& t = object.transform();
    // Duration is distance over speed: 4 units at kDropBackSpeed 8 take 0.5 s. A speed of zero or
    // less gives 0 instead of a division by zero.
    const float duration = speed > 0 ? (point - t.Position()).Length() / speed : 0;
    eng::Tween move = eng::tween::Move(t, point, duration).SetLink(&object);
    PushTween(move);
    return move;
}

void FairSorterController::CallCupidon() {
    // One draw picks the side for both points, so the cupid rises on the side it entered: from (8,
    // -10) to (5, -5), or mirrored.
    const bool right = eng::Rng().RangeInclusive(0, 1) == 1;
    const eng::Vector3 start = right ? eng::Vector3{8, -10, 0} : eng::Vector3{-8, -10, 0};
    const eng::Vector3 end = right ? eng::Vector3{5, -5, 0} : eng::Vector3{-5, -5, 0};
    const float delay = static_cast<float>(eng::Rng().RangeInclusive(1, 2));
    PushTween(eng::tween::DelayedCall(
                  delay,
                  eng::Delegate<>::Keyed(this,
                                         [this, start, end] {
                                             // Tested when the call fires, not when it is
                                             // scheduled, as the handle may have emptied during
                                             // the delay of 1 or 2 seconds.
                                             if (!_cupidController) return;
                                             _cupidController->MakeLoveShot(
                                                 start, end,
                                                 _shootTarget ? &_shootTarget->transform() : nullptr, -100,
                                                 "Canvas", eng::Vector3{0, 0, 35}, 3.5f,
                                                 LumoCupidController::ParticleType::RED_SHOT_PARTICLE,
                                                 LumoCupidController::ShotDirrection::TOP);
                                         }),
                  eng::TimeMode::Unscaled)
                  .SetLink(&gameObject()));
}

void FairSorterController::ShowFood(const FairSorterOrder& order, float /*delay*/, float /*fadeTime*/) {
    if (!_cake) return;
    FairCake::DressCake(*_cake, order, _sprites);
    Extensions::Extensions::FadeRecursively(_cake->transform(), 1, 0, 0.0f);
}

void FairSorterController::ShowDeliveryHint() {
    eng::GameObject* cake = _cake.Get();
    if (!cake || !_currentCustomer || !_currentCustomer->Figure()) return;
    std::shared_ptr<TutorialPrimitiveBase> hint;
    if (Drags()) {
        // The drag ends one unit above the customer's position. Both hint kinds loop without end,
        // so they last until HideFingerTutorial is called.
        const eng::Vector3 to = _currentCustomer->GerCustomerTransform().Position() + eng::Vector3{0, 1, 0};
        auto drag = std::make_shared<DragNDrop>(cake->transform().Position(), to, kHintPass);
        drag->SetLoops(-1, eng::LoopType::Restart);
        hint = drag;
    } else {
        auto tap = std::make_shared<Tap>(&cake->transform(), false);
        tap->SetLoops(-1);
        hint = tap;
    }
    ShowFingerTutorial(hint, {}, kHintDelay);
}

void FairSorterController::DestroyTimer() {
    // Reached from both OnTimeEnded and OnDestroy; the flag makes the second call do nothing.
    if (_destroyedTimer) return;
    _destroyedTimer = true;
    // InstanceIfMade is used so that taking the scene down does not create a timer controller just
    // to hide it.
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->HideTimer(kTimerHidden, kTimerSlide);
        timer->StopCount();
        if (_subscribed) timer->TimeIsOverEvent.Remove(eng::Bind(this, &FairSorterController::OnTimeEnded));
    }
    _subscribed = false;
}

void FairSorterController::OnTimeEnded() {
    if (!_timeIsOver) eng::Log::Info("the time is over", kTag);
    _timeIsOver = true;
    DestroyTimer();
    // Without a hand-over in this visit the game stays open for the waiting cake, and WatchIdleEnd
    // limits how long.
    if (_customerServed) {
        HideFingerTutorial();
        GameOver();
    }
}

void FairSorterController::WatchIdleEnd() {
    // After the time, a cake nobody hands over would hold the game for ever: it ends unserved.
    if (!_timeIsOver || _gameOver || _customerServed || !_currentCustomer || _draggableObject) {
        // Holding the cake cancels the countdown, so letting go without a delivery starts a new
        // full kGiveUpAfter rather than the rest of the old one.
        if (_draggableObject) _giveUpTween.Kill();
        return;
    }
    // Runs every frame, so a countdown already under way must be left alone or it would never
    // finish.
    if (_giveUpTween.IsActive()) return;
    _giveUpTween = eng::tween::DelayedCall(
        kGiveUpAfter,
        eng::Delegate<>::Keyed(this,
                               [this] {
                                   if (_customerServed || _gameOver) return;
                                   eng::Log::Info("nobody hands the cake over: the game ends", kTag);
                                   GameOver();
                               }),
        eng::TimeMode::Scaled);
    PushTween(_giveUpTween);
}

void FairSorterController::GameOver() {
    if (_gameOver) return;
    // Set before anything else, so a repeated call returns at once and SUpdate calls no further
    // customer.
    _gameOver = true;
    HideFingerTutorial();
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    for (eng::Collider2D* c : colliders) c->SetEnabled(false);
    MoneyController::Instance()->ShowMoneyWindow();
    // Clamped to 1 to 3: no cake still gives 1 star, 2 cakes give 2, and 5 give 3.
    const int stars = MathExtensions::Normalize(_customersServed, 1, 3);
    eng::Log::Info("the game ends with " + std::to_string(stars) + " stars, " +
                       std::to_string(_customersServed) + " cakes served",
                   kTag);
    PopUpController::Instance()->ShowPopUpMenu(stars, 0, 0);
}

void FairSorterController::KillTweens() {
    _giveUpTween.Kill();
    while (!_destroyableTweens.empty()) {
        Extensions::Extensions::KillIfPlaying(_destroyableTweens.back(), false);
        _destroyableTweens.pop_back();
    }
}

void FairSorterController::OnDestroy() {
    HideFingerTutorial();
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
    // The pushed callbacks capture this, so they are killed before the controller goes away.
    KillTweens();
    if (TimeController* timer = TimeController::InstanceIfMade()) timer->DeactivateTimer();
    DestroyTimer();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    BaseSceneController::OnDestroy();
}
