/*
 * Runs the fair's finding game from set-up to payout. Set-up disguises random stall sprites as the
 * seven wanted items, then an intro of two voice lines and a camera zoom leads to OnFocused, which
 * opens the search and starts the countdown. From then on Update turns a press into a state
 * change, whose handler starts the base's chain: TouchController accepts the object,
 * FindingItemObject flies it to its logo and OnObjectTaken books the landing. Finding everything
 * and running out of time both lead to AllElementsFoundHandler. Meanwhile CallCustomer keeps
 * sending visitors across the scene, moving each between an idle and a walking list.
 */
#include "games/finding/fair/FairFindController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/RandomList.h"
#include "game_core/display/SpriteOrderAndLayerController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"

namespace {

constexpr const char* kTag = "FairFind";
// The hidden and shown places share x 553, so the timer slides straight down from y 220 to y -12
// and back up at the end.
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr float kSlide = 1;  // seconds
constexpr eng::Vector2 kPanelShown{0, -10};
constexpr eng::Vector2 kPanelHidden{-55, 70};
constexpr float kFocusDuration = 1;
constexpr float kEndDuration = 1;
constexpr float kEndCameraSize = 5;
constexpr float kMurmurVolume = 0.3f;
constexpr float kFirstVoiceDelay = 1;
constexpr float kBetweenVoices = 0.5f;
constexpr float kNextCustomer = 3;
constexpr float kNextCustomerSpread = 0.5f;
constexpr eng::Vector3 kWalkerScale{0.3f, 0.3f, 0.3f};
// Added at take-off and subtracted again on landing, so both places must use the same number.
constexpr int kFlightSortingRaise = 15;
constexpr float kPunchShare = 1.1f;
constexpr float kPunchDuration = 0.5f;
constexpr float kWhooshDelay = 0.5f;
constexpr float kWhooshVolume = 0.7f;
constexpr int kCheckMarkChild = 1;
// The divisor of the star rule; it has to equal the length of the wanted list in Awake.
constexpr int kTypesCount = 7;

const char* const kMurmur = "Tolpa v menu";
const char* const kWhoosh = "Zvyk zaleta";

double Now() {
    return eng::Time().Time();
}

// Relies on the five cookies being consecutive in ItemsToFind, 8 to 12. FAIR_LEMONSODA, 13, falls
// outside and goes to the drinks stall; a value inserted between the cookies would count as a
// cookie.
bool IsCookie(ItemsToFind item) {
    const int v = static_cast<int>(item);
    return v >= static_cast<int>(ItemsToFind::FAIR_GOLDCOOKIE) &&
           v <= static_cast<int>(ItemsToFind::FAIR_ROSESCOOKIE);
}

}  // namespace

FairFindController::FairFindController() : _customerLayers(Extensions::Extensions::ToListOfIntegers(10)) {}

void FairFindController::Awake() {
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-0.02f, -3.4f, 0}, {5.3f, 5.3f, 5.3f}, true);
    MoneyController::Instance()->ActivateMoneyController();
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    // Visitors copy this speed when they are made or reset, so it has to be set before Start
    // builds them.
    walkSpeed = 1.5f;
    OnStateChangedEvent.Add(eng::Bind(this, &FairFindController::OnStateChangedHandler));
    AllElementsFoundEvent.Add(eng::Bind(this, &FairFindController::AllElementsFoundHandler));
    // Has to run before Start too, because a visitor sizes its way-point buffer from the loaded
    // path.
    LoadPositions();
    const ItemsToFind wanted[] = {ItemsToFind::FAIR_GOLDCOOKIE,   ItemsToFind::FAIR_CHOKOCOOKIE,
                                  ItemsToFind::FAIR_YELLOWCOOKIE, ItemsToFind::FAIR_BLUECOOKIE,
                                  ItemsToFind::FAIR_ROSESCOOKIE,  ItemsToFind::FAIR_LEMONSODA,
                                  ItemsToFind::FAIR_MOJITOSODA};
    for (ItemsToFind item : wanted) {
        eng::Image* logo = LogoOf(item);
        if (!logo)
            eng::Log::Error(std::string("FairFind: no logo for ") + std::string(ItemsToFindName(item)), kTag);
        // One object is wanted of each type and none is in flight. No pool parent is given, since
        // InitSearchedItems supplies the objects from the stalls; a type without a logo is still
        // added, to keep the list at seven.
        InitFindItemType(_objectsToFind, nullptr, 1, 0, item, logo ? &logo->gameObject() : nullptr, nullptr);
    }
    InitSearchedItems(_objectsToFind);
}

eng::Image* FairFindController::LogoOf(ItemsToFind item) const {
    switch (item) {
        case ItemsToFind::FAIR_GOLDCOOKIE:
            return _goldcookieLogo.Get();
        case ItemsToFind::FAIR_CHOKOCOOKIE:
            return _chokocookieLogo.Get();
        case ItemsToFind::FAIR_YELLOWCOOKIE:
            return _yellowcookieLogo.Get();
        case ItemsToFind::FAIR_BLUECOOKIE:
            return _bluecookieLogo.Get();
        case ItemsToFind::FAIR_ROSESCOOKIE:
            return _rosescookieLogo.Get();
        case ItemsToFind::FAIR_LEMONSODA:
            return _lemonSodaLogo.Get();
        case ItemsToFind::FAIR_MOJITOSODA:
            return _mojitoSodaLogo.Get();
        default:
            return nullptr;
    }
}

// Builds both walking directions from one set of points. With fewer than two points both lists
// stay empty, Walk then returns none, and CallCustomer puts the walker straight back.
void FairFindController::LoadPositions() {
    _movePointsLeftToRight.clear();
    _movePointsRightToLeft.clear();
    eng::GameObject* pool = _positionsPoolParent.Get();
    if (!pool || pool->ChildCount() < 2) {
        eng::Log::Error("FairFind: the walkers need at least two path points", kTag);
        return;
    }
    for (int i = 0; i < pool->ChildCount(); ++i)
        _movePointsLeftToRight.emplace_back(&pool->Child(i)->transform());
    _movePointsRightToLeft.assign(_movePointsLeftToRight.rbegin(), _movePointsLeftToRight.rend());
}

// Hides one object per type: a random sprite of the matching stall takes on the look of the type's
// logo, the type's name and a collider. Five cookies and two sodas need at least that many living
// sprites in their stalls.
void FairFindController::InitSearchedItems(FindTypes& types) {
    // Works on copies, because each draw removes its sprite so that two types cannot share one;
    // the member lists stay whole. Destroyed sprites are dropped first, so a draw gives a living
    // one.
    std::vector<eng::Ref<eng::SpriteRenderer>> cookies = _cookiesSprites;
    std::vector<eng::Ref<eng::SpriteRenderer>> drinks = _drinksSprites;
    const auto gone = [](const eng::Ref<eng::SpriteRenderer>& sprite) { return !sprite; };
    std::erase_if(cookies, gone);
    std::erase_if(drinks, gone);
    for (const auto& type : types) {
        auto& stall = IsCookie(type->typeOfItem) ? cookies : drinks;
        // A stall short of sprites leaves the type unplaced rather than stopping the scene.
        if (stall.empty()) {
            eng::Log::Error("FairFind: no stall sprite is left to hide " + type->itemTypeName, kTag);
            continue;
        }
        eng::SpriteRenderer* sprite = Extensions::Extensions::EraseRandomGot(stall).Get();
        if (auto* logo = type->itemLogoTarget ? type->itemLogoTarget->GetComponent<eng::Image>() : nullptr)
            sprite->SetSpriteByName(logo->ShownSprite());
        eng::GameObject& object = sprite->gameObject();
        // The name is what ties a tap to its type: TouchController looks the type up by it, for
        // example "fair_goldcookie".
        object.SetName(type->lowerTypeName);
        // Added after the sprite has been swapped, so that the outline is fitted to the new
        // picture and not to the old one.
        auto* collider = object.AddComponent<eng::PolygonCollider2D>();
        collider->FitToSprite();
        type->ItemObjectsOnSceene.emplace_back(&object);
    }
}

void FairFindController::Start() {
    // One visitor a walker, made now, so that sending one out mid-game allocates nothing.
    const std::size_t walkers = _customersParent ? static_cast<std::size_t>(_customersParent->ChildCount()) : 0;
    // Room for every walker in both lists lets visitors move between them without a reallocation.
    _customersOnScene.reserve(walkers);
    _idleCustomers.reserve(walkers);
    while (_idleCustomers.size() < walkers) _idleCustomers.push_back(std::make_unique<FairCustomer>(nullptr, this));
    // Comes after the idle list is filled, so the first visitor is taken from it rather than newly
    // made.
    CallCustomer();
    AudioPlayer::Instance()->Play(kMurmur, 0, kMurmurVolume, false);
    // The intro is a chain of unscaled delays, each started by the one before. With voice lines of
    // 3 s and 2 s, the first starts at 1 s, the second at 4.5 s, and EndIntro runs at 6.5 s.
    PushTween(eng::tween::DelayedCall(kFirstVoiceDelay, eng::Bind(this, &FairFindController::PlayFirstVoice),
                                      eng::TimeMode::Unscaled)
                  .SetLink(&gameObject()));
}

void FairFindController::PlayFirstVoice() {
    const float length = AudioPlayer::Instance()->PlaySpeech("qv-57");
    PushTween(eng::tween::DelayedCall(length + kBetweenVoices,
                                      eng::Bind(this, &FairFindController::PlaySecondVoice),
                                      eng::TimeMode::Unscaled)
                  .SetLink(&gameObject()));
}

void FairFindController::PlaySecondVoice() {
    const float length = AudioPlayer::Instance()->PlaySpeech("qv-58");
    PushTween(eng::tween::DelayedCall(length, eng::Bind(this, &FairFindController::EndIntro),
                                      eng::TimeMode::Unscaled)
                  .SetLink(&gameObject()));
}

void FairFindController::EndIntro() {
    AudioPlayer::Instance()->Stop(kMurmur, 0);
    FocusOnFindingPlace();
}

// Zooms onto the stalls, size and position moving together for one second, and opens the search
// when both are done. The step is pushed for OnDestroy to kill if the scene ends during the zoom.
void FairFindController::FocusOnFindingPlace() {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        eng::Log::Error("FairFind: no main camera to zoom; the search opens at once", kTag);
        OnFocused();
        return;
    }
    const float aspect = camera->Aspect();
    eng::Sequence focus = eng::tween::NewSequence();
    focus
        .Append(eng::tween::CameraSize(*camera, GetFindingFocusSize(aspect), kFocusDuration)
                    .SetEase(eng::Ease::Linear))
        .Join(eng::tween::Move(camera->transform(), GetFindingCameraPosition(aspect), kFocusDuration)
                  .SetEase(eng::Ease::Linear))
        .SetLink(&gameObject())
        .OnComplete(eng::Bind(this, &FairFindController::OnFocused));
    PushTween(focus);
}

void FairFindController::OnFocused() {
    eng::Log::Info("FairFind: the search opens", kTag);
    // Opens the gate in Update: until now presses are not read and no hint can come.
    _isReadyToFind = true;
    // Starts the idle clock here, so the intro does not count towards the first hint.
    _lastFoundTime = Now();
    TimeController* timer = TimeController::Instance();
    timer->ShowTimer(kTimerShown, kSlide);
    timer->TimeIsOverEvent.Add(eng::Bind(this, &FairFindController::AllElementsFoundHandler));
    // Remembered because the scene may be left during the intro, before there is a subscription to
    // remove.
    subscribedToTime_ = true;
    timer->StartCount(kCountSeconds);
    if (eng::RectTransform* panel = _allObjectsToFind.Get())
        eng::tween::AnchorPosition(*panel, kPanelShown, kSlide)
            .SetLink(&gameObject())
            .OnComplete(eng::Delegate<>::Keyed(
                this, [] { AudioPlayer::Instance()->PlaySpeech("cv_qv-29"); }, this));
}

// Keeps the pending intro steps and the zoom within reach of OnDestroy, which kills those still
// playing.
void FairFindController::PushTween(eng::TweenHandle tween) {
    // Finished steps are dropped as new ones come, so the stack stays as short as what is pending.
    std::erase_if(_tweensToDestroy, [](const eng::TweenHandle& t) { return !t.IsActive(); });
    _tweensToDestroy.push_back(tween);
}

void FairFindController::Update() {
    if (!_isReadyToFind) return;
    bool released = false;
    if (eng::Collider2D* pressed = PressedCollider(released)) {
        _dragCollider = pressed;
        _lastFoundTime = Now();
        // State raises its event even when the value is unchanged, so a second tap works without
        // going back to NONE in between.
        State(FinderStates::STATE_TOUCH_ON_FIND_OBJECT);
    }
    // Cleared after the press has been handled, so a tap that goes down and up within one frame
    // still reaches the chain.
    if (released) _dragCollider = nullptr;
    const double now = Now();
    if (!_winThisGame && _lastFoundTime != 0 && now > _lastFoundTime + kTimeWithoutFound) {
        // Restarting the clock spaces the hints: with no press on a collider, another comes after
        // each further kTimeWithoutFound. A press on a collider puts the hint off, even when it
        // finds nothing.
        _lastFoundTime = now;
        ShowHelpObject(FindHelpObject(_objectsToFind));
    }
}

void FairFindController::OnStateChangedHandler(FinderStates state) {
    if (state != FinderStates::STATE_TOUCH_ON_FIND_OBJECT) return;
    RunFindChain(_dragCollider.Get(), _objectsToFind, kFoundMovingSpeed);
}

// Decides whether a press counts as a find. A refusal returns no tween; an accepted tap stores the
// type and object for FindingItemObject and returns a tween for the chain to wait on.
eng::Tween FairFindController::TouchController(eng::Collider2D* touched, FindTypes& types, bool /*unused*/) {
    if (!touched) return {};
    eng::GameObject& object = touched->gameObject();
    const std::string& name = object.Name();
    // The second test also guards the lookup below it, whose result is used without a null check.
    if (!HasScenePrefix(name) || !IsObjectOfSomeFindType(name, types)) return {};
    FindItemObject* type = GetFindTypeByObjectName(name, types);
    // Flying objects count as reserved. With one wanted and none flying the tap passes; once
    // take-off raises the flying count to 1, another tap is refused, and after landing the target
    // of 0 refuses it.
    if (type->targetFindingCount <= 0 || type->currentFindingCount >= type->targetFindingCount) return {};
    _currentTypeFindingObject = type;
    _currentFindingObject = &object;
    if (name.find("soda") != std::string::npos)
        AudioPlayer::Instance()->Play("bank_tap", 0, 1.0f, false);
    else
        AudioPlayer::Instance()->Play("barry_tap", 0, 0.7f, false);
    // Has no action of its own; its completion is the sign that lets the chain go on to the
    // flight.
    return eng::tween::DelayedCall(0, {}, eng::TimeMode::Unscaled).SetLink(&gameObject());
}

// Flies the current object to its logo in two steps, a half-second lead-in and a straight move at
// constant speed, then hands it to OnObjectTaken. The flight goes into flightTween_, while the
// returned tween is the separate found-all signal.
eng::Tween FairFindController::FindingItemObject(float speed) {
    const std::optional<TakeOff> takeOff = TakeOffCurrent(speed);
    if (!takeOff) return {};
    auto [type, object, target, flightTime] = *takeOff;
    eng::Transform& t = object->transform();
    auto* sprite = object->GetComponent<eng::SpriteRenderer>();
    // Lifts the object above its neighbours, and the layer change below does the same for the
    // whole scene layer; OnObjectTaken takes both back.
    if (sprite) sprite->SetSortingOrder(sprite->SortingOrder() + kFlightSortingRaise);
    eng::Transform* startParent = t.Parent();
    // Taken before anything moves, so that the landing can put the hidden object back in its
    // stall.
    const eng::Vector3 startLocalPosition = t.LocalPosition();
    if (sprite) sprite->SetSortingLayerName("Canvas");

    AudioPlayer* audio = AudioPlayer::Instance();
    // Praise is skipped while another line is being spoken, so quick finds do not talk over each
    // other.
    if (!audio->IsSpeechPlaying()) {
        Extensions::RandomList<int> praise{44, 45, 46, 52};
        audio->PlaySpeech("qv-" + std::to_string(praise.Get()));
    }
    const auto whoosh = eng::Delegate<>::Keyed(
        this, [] { AudioPlayer::Instance()->Play(kWhoosh, 0, kWhooshVolume, false); }, this);
    eng::Tween first;
    // A pulsing hint has to be ended first, and its 0.5 s scale-back then serves as the lead-in.
    // Otherwise a 0.5 s punch does, with the whoosh on its own timer, so the sound falls at the
    // start of the move either way.
    if (isShowingHelp) first = StopShowingHelp(object);
    if (!first.IsNone()) {
        first.OnComplete(whoosh);
    } else {
        eng::tween::DelayedCall(kWhooshDelay, whoosh, eng::TimeMode::Unscaled).SetLink(&gameObject());
        first = eng::tween::PunchScale(t, t.LocalScale() * kPunchShare, kPunchDuration,
                                       {.vibrato = 0, .elasticity = 0});
    }
    eng::Sequence flight = eng::tween::NewSequence();
    // The type is captured as a plain pointer because the list of types owns it for the scene's
    // life. The object and its parent are captured as handles, and OnObjectTaken copes with either
    // being gone.
    flight.Append(first)
        .Append(eng::tween::Move(t, target, flightTime).SetEase(eng::Ease::Linear))
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, type, ref = eng::Ref<eng::GameObject>(object),
             parent = eng::Ref<eng::Transform>(startParent),
             startLocalPosition] { OnObjectTaken(type, ref.Get(), parent.Get(), startLocalPosition); },
            this));
    flightTween_ = flight;
    // Covers lead-in and move: a move of 0.8 s gives a signal at 1.3 s. It ignores the time scale
    // while the flight follows it, so the two may finish apart, and the base waits for both.
    return eng::tween::DelayedCall(flightTime + kPunchDuration, {}, eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

// Books a landing. The counts change even when the object itself is gone, because otherwise its
// reservation would stay and the type could not be completed.
void FairFindController::OnObjectTaken(FindItemObject* type, eng::GameObject* object,
                                       eng::Transform* startParent, eng::Vector3 startLocalPosition) {
    if (!type) return;
    ++_foundObjectsCount;
    type->decrementTargetCount();
    // Releases the reservation made at take-off; with one object wanted, both counts go from 1 to
    // 0 here.
    type->decrementCurrentCount();
    type->UpdateObjectsCount();
    if (object) {
        object->SetActive(false);
        eng::Transform& t = object->transform();
        // The parent is restored before the position, since the saved position is local to that
        // parent.
        if (startParent && t.Parent() != startParent) t.SetParent(startParent, false);
        t.SetLocalPosition(startLocalPosition);
        if (auto* sprite = object->GetComponent<eng::SpriteRenderer>()) {
            sprite->SetSortingOrder(sprite->SortingOrder() - kFlightSortingRaise);
            sprite->SetSortingLayerName("Closest");
        }
    }
    if (type->targetFindingCount > 0) return;
    AudioPlayer::Instance()->Play("galochka", 0, 1, false);
    type->ItemIsFound = true;
    eng::GameObject* logo = type->itemLogoTarget.Get();
    if (!logo) return;
    // The picture is made transparent instead of switching the logo off, because the check mark is
    // its child and would be hidden with it.
    if (auto* image = logo->GetComponent<eng::Image>()) image->SetAlpha(0);
    if (eng::GameObject* check = logo->Child(kCheckMarkChild)) check->SetActive(true);
}

// Sends one visitor and then schedules itself again after 2.5 to 3.5 s of scaled time. The next
// call is set even when no walker was idle, which keeps the crowd going.
void FairFindController::CallCustomer() {
    if (FairCustomer* walker = GetCustomer()) {
        ++customersSent_;
        if (SpriteOrderAndLayerController* order = walker->orderController.Get()) {
            order->layer(_customerLayers.Get());
            order->editorLayer(eng::SortingLayer::NameToId("Characters"));
        }
        const bool rightToLeft = eng::Rng().RangeInclusive(0, 1) == 1;
        eng::Tween walk =
            walker->Walk(rightToLeft ? _movePointsRightToLeft : _movePointsLeftToRight, kWalkerScale, true);
        // The visitor goes back to the idle list when the walk ends, or at once when no walk could
        // start; otherwise its walker would be lost to later calls. The captured pointer stays
        // valid because the lists move the owning pointer, not the visitor.
        if (walk.IsActive())
            walk.OnComplete(eng::Delegate<>::Keyed(
                this, [this, walker] { ReturnCharacter(walker); }, this));
        else
            ReturnCharacter(walker);
    }
    const float next = kNextCustomer + eng::Rng().RangeFloat(-kNextCustomerSpread, kNextCustomerSpread);
    eng::tween::DelayedCall(next, eng::Bind(this, &FairFindController::CallCustomer), eng::TimeMode::Scaled)
        .SetLink(&gameObject());
}

FairCustomer* FairFindController::GetCustomer() {
    eng::GameObject* parent = _customersParent.Get();
    // Every walker out: this call is skipped and the crowd goes on at the next one.
    if (!parent || parent->ChildCount() == 0) {
        eng::Log::Warning("FairFind: no idle walker to send", kTag);
        return nullptr;
    }
    eng::GameObject* walker = parent->Child(eng::Rng().RangeExclusive(0, parent->ChildCount()));
    // Leaving the parent marks the walker as busy: its children are the idle ones, so this walker
    // cannot be drawn again until ReturnCharacter puts it back.
    walker->SetParent(nullptr, true);
    std::unique_ptr<FairCustomer> customer;
    if (_idleCustomers.empty()) {
        customer = std::make_unique<FairCustomer>(walker, this);
    } else {
        customer = std::move(_idleCustomers.back());
        _idleCustomers.pop_back();
        customer->Reset(walker, this);
    }
    if (eng::Animator* animator = customer->animator.Get()) animator->Play("walk_footOUT", 0, 0);
    _customersOnScene.push_back(std::move(customer));
    return _customersOnScene.back().get();
}

// Undoes GetCustomer: the walker rejoins the idle children and the visitor object is kept for
// reuse. A walker destroyed on its way still frees its visitor.
void FairFindController::ReturnCharacter(FairCustomer* customer) {
    if (!customer) return;
    if (eng::GameObject* walker = customer->customer.Get()) walker->SetParent(_customersParent.Get(), true);
    const auto it = std::find_if(_customersOnScene.begin(), _customersOnScene.end(),
                                 [customer](const auto& c) { return c.get() == customer; });
    if (it == _customersOnScene.end()) return;
    _idleCustomers.push_back(std::move(*it));
    _customersOnScene.erase(it);
}

// Picks the zoom by rounded aspect: 1.25 gives 12.5, which rounds to 12 and yields 3.13, while 4:3
// gives 13 and 16:9 gives 18, both yielding 2.98.
float FairFindController::GetFindingFocusSize(float aspect) {
    // Tenths to the nearest, ties to even (the default rounding mode).
    return std::nearbyint(aspect * 10) <= 12 ? 3.13f : 2.98f;
}

eng::Vector3 FairFindController::GetFindingCameraPosition(float /*aspect*/) {
    return {0, 0.173f, -10};
}

// With seven types, up to 3 found gives one star, 4 or 5 give two, and 6 or 7 give three; for
// instance 4 / 7 / 0.3 is about 1.9, which rounds to 2.
int FairFindController::SetStarsCount(int found, int types) {
    return StarsByShare(found, types);
}

void FairFindController::AllElementsFoundHandler() {
    // Two landings can both see everything found, and time over can follow: the end runs once, so
    // the game is recorded and paid once.
    if (_winThisGame) return;
    _winThisGame = true;
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    // Switching the colliders off stops further taps from hitting anything while the closing move
    // plays.
    for (eng::Collider2D* collider : colliders) collider->SetEnabled(false);
    TimeController* timer = TimeController::Instance();
    timer->HideTimer(kTimerHidden, kEndDuration);
    timer->StopCount();
    eng::Camera* camera = eng::Camera::Main();
    eng::Sequence end = eng::tween::NewSequence();
    if (eng::RectTransform* panel = _allObjectsToFind.Get())
        end.Append(eng::tween::AnchorPosition(*panel, kPanelHidden, kEndDuration));
    else
        end.AppendInterval(kEndDuration);
    if (camera) {
        end.Join(eng::tween::CameraSize(*camera, kEndCameraSize, kEndDuration).SetEase(eng::Ease::Linear))
            .Join(eng::tween::MoveY(camera->transform(), kEndCameraHeight, kEndDuration)
                      .SetEase(eng::Ease::Linear));
    }
    end.SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this] {
                // The count is read when the closing move completes, so an object that lands
                // during that second is still counted.
                const int stars = SetStarsCount(_foundObjectsCount, kTypesCount);
                eng::Log::Info("FairFind: " + std::to_string(_foundObjectsCount) + " of " +
                                   std::to_string(kTypesCount) + " found, " + std::to_string(stars) +
                                   " stars",
                               kTag);
                MoneyController::Instance()->ShowMoneyWindow();
                PopUpController::Instance()->ShowPopUpMenu(stars, _foundObjectsCount, kEndCameraHeight);
            },
            this));
}

void FairFindController::OnDestroy() {
    // InstanceIfMade is used throughout the teardown so that leaving the scene does not create a
    // controller just to switch it off.
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->DeactivateMoneyController();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        // The timer is reached through a shared instance, so a subscription left behind could call
        // into this destroyed controller. The same object and method are bound again to match the
        // one added.
        if (subscribedToTime_)
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &FairFindController::AllElementsFoundHandler));
        timer->DeactivateTimer();
    }
    for (const eng::TweenHandle& tween : _tweensToDestroy)
        Extensions::Extensions::KillIfPlaying(tween, false);
    _tweensToDestroy.clear();
    BaseFinderController::OnDestroy();
}
