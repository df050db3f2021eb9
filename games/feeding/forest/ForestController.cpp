/*
 * Runs one round of a tray-serving game: lists are built from scene objects, a chain of tweens
 * opens the round, and a frame step then spawns customers, reads the pointer and decides when to
 * finish. Start must build the pools, trays and points before the intro's callbacks use them. A
 * press fills the front tray of the free list; handing that tray over takes it out of the list,
 * moves the customer to the get-order state and, on arrival, starts the routine that judges the
 * food. The judged values gather in a stack that becomes the star count at the end. Customers and
 * trays call back in to ask for the next customer, return a tray or request a hint.
 */
#include "games/feeding/forest/ForestController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/base/FeedingTypes.h"
#include "games/feeding/forest/ForestFeedingCustomer.h"
#include "game_core/common/LogLine.h"

namespace {
constexpr const char* kTag = "ForestFeeding";
// Shares its x with the shown position, so the timer slides straight down from 220 to -12 and back
// up.
const eng::Vector3 kTimerHidden{553, 220, 0};
const eng::Vector3 kTimerShown{553, -12, 0};
const eng::Vector3 kAssortmentIn{-0.25f, 4.7f, 0};
// Capacity reserved in Setup, not a limit: a list that outgrows it still works but allocates
// during play.
constexpr std::size_t kTweenRoom = 32;
constexpr std::size_t kControlRoom = 32;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Turns an enum's name table into owned strings in table order, the form the random lists for food
// and drinks are built from. A member missing from the table can't be ordered.
template <class E>
std::vector<std::string> MemberNames() {
    std::vector<std::string> names;
    for (const auto& [member, name] : eng::EnumNames<E>::Get()) names.emplace_back(name);
    return names;
}

// Falls back to 0 when the object or its sprite renderer is missing, so callers can do sums on the
// result without a check.
int SpriteOrder(const eng::GameObject* object) {
    const auto* sprite = object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
    return sprite ? sprite->sortingOrder : 0;
}
}  // namespace

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kForestFeedingFoodNames = [] {
    return std::vector<std::pair<ForestFeedingFood, std::string_view>>{
        {ForestFeedingFood::FOOD_GREENBURGER, "FOOD_GREENBURGER"},
        {ForestFeedingFood::FOOD_MEATBURGER, "FOOD_MEATBURGER"},
        {ForestFeedingFood::FOOD_SAUSAGEBURGER, "FOOD_SAUSAGEBURGER"},
        {ForestFeedingFood::FOOD_PANINI, "FOOD_PANINI"}};
}();
}  // namespace

// Hands out a reference to a table that lives as long as the program, so callers may keep it.
const std::vector<std::pair<ForestFeedingFood, std::string_view>>& eng::EnumNames<ForestFeedingFood>::Get() {
    return kForestFeedingFoodNames;
}

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kForestFeedingDrinksNames = [] {
    return std::vector<std::pair<ForestFeedingDrinks, std::string_view>>{
        {ForestFeedingDrinks::APPLE_JUICE, "APPLE_JUICE"},
        {ForestFeedingDrinks::KIWI_JUICE, "KIWI_JUICE"},
        {ForestFeedingDrinks::ORANGE_JUICE, "ORANGE_JUICE"}};
}();
}  // namespace

const std::vector<std::pair<ForestFeedingDrinks, std::string_view>>& eng::EnumNames<ForestFeedingDrinks>::Get() {
    return kForestFeedingDrinksNames;
}

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kCustomerForestStateNames = [] {
    return std::vector<std::pair<CustomerForestState, std::string_view>>{
        {CustomerForestState::STATE_CUSTOMER_IS_READY_TO_START, "STATE_CUSTOMER_IS_READY_TO_START"},
        {CustomerForestState::STATE_MOVING_TO_FINAL_POINT, "STATE_MOVING_TO_FINAL_POINT"},
        {CustomerForestState::STATE_WAITING_ORDER, "STATE_WAITING_ORDER"},
        {CustomerForestState::STATE_GET_ORDER, "STATE_GET_ORDER"},
        {CustomerForestState::STATE_SUCCESSFUL_ORDER, "STATE_SUCCESSFUL_ORDER"},
        {CustomerForestState::STATAE_FAILED_ORDER, "STATAE_FAILED_ORDER"},
        {CustomerForestState::NONE, "NONE"}};
}();
}  // namespace

const std::vector<std::pair<CustomerForestState, std::string_view>>& eng::EnumNames<CustomerForestState>::Get() {
    return kCustomerForestStateNames;
}

ForestController::ForestController() = default;
ForestController::~ForestController() = default;

// Holds the delayed calls that OnDestroy must cancel. With five entries of which two have
// finished, a push drops those two and leaves four.
void ForestController::PushTween(const eng::Tween& tween) {
    // Finished steps make room, so the stack stays as small as what is pending.
    std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

// Passing null reopens the gate in CustomerGeneratorController, which refuses a new customer while
// one is set here.
void ForestController::CurrentServicedCustomer(ForestFeedingCustomer* customer) {
    _currentServicedCustomer = customer;
}

bool ForestController::IsFreeTray(const ForestFeedingTray* tray) const {
    return std::find(_allTrays.begin(), _allTrays.end(), tray) != _allTrays.end();
}

// Appends at the back, so the tray being prepared at the front keeps its place. Null and already
// listed trays are ignored, which keeps one tray from being given out twice.
void ForestController::AddFreeTray(ForestFeedingTray* tray) {
    if (tray && !IsFreeTray(tray)) _allTrays.push_back(tray);
}

// --- set-up and intro

void ForestController::Start() {
    Setup();
    Intro();
}

// Order matters here: the timer has to be activated before Intro shows it, and the trays and
// points must exist before the first customer is generated.
void ForestController::Setup() {
    // Room made at the load, so that play allocates nothing for its lists.
    _destroyableTweens.reserve(kTweenRoom);
    _controls.reserve(kControlRoom);
    _randDrinks = std::make_unique<Extensions::RandomList<std::string>>(MemberNames<ForestFeedingDrinks>());
    _randFood = std::make_unique<Extensions::RandomList<std::string>>(MemberNames<ForestFeedingFood>());

    MoneyController::Instance()->ActivateMoneyController(eng::Vector3{160, -45, 0}, std::nullopt);
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-2, -0.9f, 0}, {8.5f, 8.5f, 8.5f}, false);
    // Tells OnDestroy that the shared money, timer and pop-up controllers were activated and have
    // to be put away again.
    _subscribed = true;

    eng::GameObject* assortment = _foodAsortment.Get();
    // Logs a missing child and returns null instead of stopping, so one misnamed pool shows up in
    // the log while the rest of the scene is still set up.
    const auto find = [assortment](std::string_view path) -> eng::GameObject* {
        eng::GameObject* found = assortment ? assortment->FindChild(path) : nullptr;
        if (!found) eng::Log::Error("the food assortment has no \"" + std::string(path) + "\"", kTag);
        return found;
    };
    _trayPool = find("tray_pool");
    _appleJuicePool = find("apple_thermos/apple_juice_pool");
    _orangeJuicePool = find("orange_thermos/orange_juice_pool");
    _kiwiJuicePool = find("kiwi_thermos/kiwi_juice_pool");
    _meatBurgerPool = find("meat_green_basket/food_meatburger_pool");
    _greenBurgerPool = find("meat_green_basket/food_greenburger_pool");
    _paniniPool = find("panini_sausage_basket/food_panini_pool");
    _sausageBurgerPool = find("panini_sausage_basket/food_sausageburger_pool");
    _allIngredientsPool = {_appleJuicePool, _orangeJuicePool, _kiwiJuicePool, _meatBurgerPool,
                           _greenBurgerPool,  _paniniPool,      _sausageBurgerPool};

    // The other two lists hold raw pointers into _trayStore, so the three are emptied together.
    _trayStore.clear();
    _allTrays.clear();
    _traysToScale.clear();
    if (eng::GameObject* stack = _trayPool.Get())
        for (int i = 0; i < stack->ChildCount(); ++i) {
            // Each tray is allocated on its own, so the raw pointers taken from it stay valid when
            // the vector grows.
            _trayStore.push_back(std::make_unique<ForestFeedingTray>(stack->Child(i), stack, this));
            _allTrays.push_back(_trayStore.back().get());
        }
    // Both lists are filled in child order because an index pairs a start point with its seat.
    // Reordering the children of just one pool would send customers to the wrong seats.
    for (auto [pool, list] : {std::pair{_startPointsPool.Get(), &_startPoints}, std::pair{_sittinPointsPool.Get(), &_endPoints}})
        for (int i = 0; pool && i < pool->ChildCount(); ++i) list->emplace_back(pool->Child(i));
    if (_startPoints.size() != _endPoints.size())
        eng::Log::Error("the forest needs as many start points as seats", kTag);

    // Square-ish screens see the scene from a little higher.
    if (eng::Camera* camera = eng::Camera::Main()) {
        const auto& facts = eng::Engine::Current().App().facts;
        const double aspect = facts.screenHeight > 0 ? static_cast<double>(facts.screenWidth) / facts.screenHeight : 16.0 / 9;
        // Rounds the aspect to one decimal before the test. A 1280x1024 screen gives 1.25, then
        // 12.5, which rounds to the even 12 and so to 1.2: the camera goes up to 0.7. A 1024x768
        // screen gives 1.3 and stays at 0. An unknown height counts as 16:9, which rounds to 1.8.
        const double rounded = std::nearbyint(aspect * 10) / 10;  // halves to even
        camera->transform().SetPosition({-16, rounded <= static_cast<double>(1.2f) ? 0.7f : 0.0f, -10});
    }

    for (const auto& customer : _customerPool)
        if (customer) customer->InitCustomer();
    // Unlike _allTrays, this list keeps a tray after it has been handed out, so its scaling goes
    // on while it travels to a customer.
    for (const auto& tray : _trayStore) _traysToScale.push_back(tray.get());
    try {
        // When the range can't be made the pointer stays null, and CustomerGenerator returns early
        // on that.
        _randomCustomerNumber = std::make_unique<Extensions::RangeI>(0, static_cast<int>(_customerPool.size()));
    } catch (const std::invalid_argument& e) {
        eng::Log::Error(std::string("the forest has no customers: ") + e.what(), kTag);
    }
    // The time-over subscription made when the countdown starts reuses the handler room made here
    // (after the wallet's own subscription).
    eng::Event<>& timeIsOver = TimeController::Instance()->TimeIsOverEvent;
    timeIsOver.Add(eng::Bind(this, &ForestController::OnTimeIsOverHandler));
    timeIsOver.Remove(eng::Bind(this, &ForestController::OnTimeIsOverHandler));
}

// The pan lasts as long as the spoken line and starts 0.3 s late, so a 5 s line ends the pan at
// 5.3 s. The rest of the opening hangs on the pan's completion: without a main camera neither the
// assortment nor the countdown starts.
void ForestController::Intro() {
    const float length = AudioPlayer::Instance()->PlaySpeech("qv-34");
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    eng::tween::MoveX(camera->transform(), 0, length)
        .SetDelay(0.3f)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(this, [this] {
            eng::GameObject* assortment = _foodAsortment.Get();
            if (!assortment) return;
            // The slide runs beside the countdown started below, so its one second already counts
            // against the game time.
            eng::tween::NewSequence()
                .Append(eng::tween::Move(assortment->transform(), kAssortmentIn, 1).SetEase(eng::Ease::OutBack, 1))
                .SetLink(&gameObject())
                .OnComplete(eng::Delegate<>::Keyed(this, [this] {
                    // Opens the touch handling and the first customer request in Update, both held
                    // back until the baskets are in place.
                    _readyToStart = true;
                    SetControlsEnabled(true);
                    // Two voice lines in a row: the first 3 s after the slide, the second 0.2 s
                    // after the first one's length. Each call is pushed to the tween stack, so
                    // leaving the scene cancels whichever is pending.
                    PushTween(eng::tween::DelayedCall(3, eng::Delegate<>::Keyed(this, [this] {
                        const float len = AudioPlayer::Instance()->PlaySpeech("qv-18");
                        PushTween(eng::tween::DelayedCall(len + 0.2f, eng::Delegate<>::Keyed(this, [] {
                            AudioPlayer::Instance()->PlaySpeech("qv-37");
                        }, this), eng::TimeMode::Unscaled));
                    }, this), eng::TimeMode::Unscaled));
                }, this));
            TimeController* timer = TimeController::Instance();
            timer->ShowTimer(kTimerShown, 1);
            timer->StartCount(kGameSeconds);
            timer->TimeIsOverEvent.Add(eng::Bind(this, &ForestController::OnTimeIsOverHandler));
        }, this));
}

// --- the frame

bool ForestController::AnyCustomerIn(CustomerForestState state) const {
    return std::any_of(_customerPool.begin(), _customerPool.end(),
                       [state](const auto& c) { return c && c->state == state; });
}

// The end check runs first, then the customers, then touch, so a press is judged against the state
// the customers reached in this frame.
void ForestController::Update() {
    // Time running out doesn't end the round by itself: coins still on the table, or a customer
    // waiting or being served, hold the pop-up back. The flag is set before the call so that the
    // end runs once.
    if (_timeIsOver && !_popupWasShown && MoneyController::Instance()->CoinsOnTable().empty() &&
        !AnyCustomerIn(CustomerForestState::STATE_GET_ORDER) && !AnyCustomerIn(CustomerForestState::STATE_WAITING_ORDER)) {
        _popupWasShown = true;
        EndOfTheGame();
    }
    for (const auto& customer : _customerPool)
        if (customer) customer->ForestCharUpdate();
    if (_readyToStart) TouchController();

    if (eng::GameObject* stack = _trayPool.Get()) {
        // One reference height is worked out per frame and shared by the trays; each active tray
        // is then scaled from it and its own height.
        const float reference = stack->transform().TransformDirection(stack->transform().Position()).y;
        for (ForestFeedingTray* tray : _traysToScale)
            if (eng::GameObject* t = tray->trayObject(); t && t->ActiveSelf())
                tray->TrayScaler(reference, t->transform().Position().y);
    }

    // The steps below, the forest sounds and the first customer, need the timer's arrow angle to
    // be above 0.1.
    if (TimeController::Instance()->TimeToArrowAngle() <= 0.1f) return;

    const float now = static_cast<float>(eng::Time().Time());
    // With the starting values 5 and 0, the first sound can come once the clock has passed 5. Each
    // sound then draws a gap of 8 or 9 s: one played at 5.02 with a gap of 8 allows the next after
    // 13.02.
    if (now > _lastRandomSoundTime + _randomSoundDelta) {
        _lastRandomSoundTime = now;
        _randomSoundDelta = static_cast<float>(eng::Rng().RangeInclusive(8, 9));
        AudioPlayer::Instance()->Play(eng::Rng().RangeInclusive(0, 1) == 0 ? "Ptizu" : "datel", 0, 0.3f, false);
    }
    // Update asks for a customer just once; later ones depend on other callers of the public
    // method.
    if (_readyToStart && !_getFirstCustomer) {
        _getFirstCustomer = true;
        CustomerGeneratorController();
    }
}

// --- customers

bool ForestController::FreePlacesIsAvailable() const {
    return std::any_of(_startPoints.begin(), _startPoints.end(), [](const auto& p) {
        return p && !Contains(p->Name(), ForestFeedingTray::kEmployed);
    });
}

// The checked way into CustomerGenerator. Its search relies on the free place and ready customer
// tested here, and the last condition keeps a second customer from starting while one is being
// served.
void ForestController::CustomerGeneratorController() {
    if (!_timeIsOver && FreePlacesIsAvailable() && AnyCustomerIn(CustomerForestState::STATE_CUSTOMER_IS_READY_TO_START) &&
        !_currentServicedCustomer)
        CustomerGenerator();
}

void ForestController::CustomerGenerator() {
    if (!_randomCustomerNumber || _startPoints.empty() || _endPoints.size() < _startPoints.size()) return;
    AudioPlayer* audio = AudioPlayer::Instance();
    // About one new customer in three brings the voice line, the lizard and the worried birds,
    // provided no speech is playing and at least two results are in the stack.
    if (!audio->IsSpeechPlaying() && eng::Rng().RangeInclusive(0, 2) == 1 && _serveQuality.size() >= 2) {
        audio->PlaySpeech("cv_qv-30");
        eng::tween::DelayedCall(eng::Rng().RangeFloat(2, 4), eng::Delegate<>::Keyed(this, [this] { CallLizard(); }, this),
                                eng::TimeMode::Unscaled)
            .SetLink(&gameObject());
        eng::tween::DelayedCall(eng::Rng().RangeFloat(1, 5), eng::Delegate<>::Keyed(this, [this] {
            if (eng::Animator* birds = _birds.Get()) birds->SetTrigger("worried");
        }, this), eng::TimeMode::Unscaled)
            .SetLink(&gameObject());
    }
    const int points = static_cast<int>(_startPoints.size());
    int start = eng::Rng().RangeInclusive(0, points - 1);
    ForestFeedingCustomer* chosen = nullptr;
    // The caller made sure a start point is free and a customer is ready; the bound only guards a
    // broken scene.
    for (int tries = 0; tries < 10000 && !chosen; ++tries) {
        // The customer is redrawn on each pass, but the start point is redrawn only while it is
        // taken, so once a free one is found it stays. The inner loop has no bound of its own and
        // ends because the caller saw a free place.
        const int index = _randomCustomerNumber->GetRandom();
        while (Contains(_startPoints[static_cast<std::size_t>(start)]->Name(), ForestFeedingTray::kEmployed))
            start = eng::Rng().RangeInclusive(0, points - 1);
        ForestFeedingCustomer* candidate = _customerPool[static_cast<std::size_t>(index)].Get();
        if (candidate && candidate->state == CustomerForestState::STATE_CUSTOMER_IS_READY_TO_START) chosen = candidate;
    }
    if (!chosen) return;
    // The same index picks the start point and the seat, which is why the two lists must match.
    chosen->StartCustomer(_startPoints[static_cast<std::size_t>(start)].Get(), _endPoints[static_cast<std::size_t>(start)].Get());
    _currentServicedCustomer = chosen;
    Quillo::LogInfoLine(kTag, "ForestFeeding: {} comes to {}", Quillo::NameOr(chosen->customer()),
                        _endPoints[static_cast<std::size_t>(start)]->Name());
}

// Looks for the collider's name inside the customer object's name and returns the first match in
// pool order, so no customer's name should contain another's.
ForestFeedingCustomer* ForestController::TakeCustomerByName(std::string_view colliderName) const {
    for (const auto& customer : _customerPool)
        if (customer && customer->customer() && Contains(customer->customer()->Name(), colliderName))
            return customer.Get();
    return nullptr;
}

// --- touch

eng::GameObject* ForestController::PoolFor(std::string_view name) const {
    if (name == "GreenBurger") return _greenBurgerPool.Get();
    if (name == "MeatBurger") return _meatBurgerPool.Get();
    if (name == "SausageBurger") return _sausageBurgerPool.Get();
    if (name == "Panini") return _paniniPool.Get();
    if (name == "apple_thermos") return _appleJuicePool.Get();
    if (name == "orange_thermos") return _orangeJuicePool.Get();
    if (name == "kiwi_thermos") return _kiwiJuicePool.Get();
    return nullptr;
}

// Handles a press while somebody waits for an order. The front free tray takes the item; a tap on
// a finished tray serves it in the two-plus age, while the five-plus age starts a drag that
// DragController carries on in the same frame.
void ForestController::TouchController() {
    const eng::PointerState& pointer = eng::Input::Pointer();
    if (pointer.down && AnyCustomerIn(CustomerForestState::STATE_WAITING_ORDER)) {
        eng::Collider2D* touched = eng::Physics2D::OverlapPoint(SceneTouch::ScreenToWorld(pointer.position));
        colliderTouched = touched;
        if (touched) {
            // A press on any collider cancels the hint, even when it prepares nothing; a press on
            // empty ground leaves it running.
            KillHelper();
            // Every tray handed out: nothing can be prepared, so the press is let go.
            if (_allTrays.empty()) {
                // The flag limits the warning to once per controller, however often the child
                // presses.
                if (!_noFreeTrayLogged) eng::Log::Warning("ForestFeeding: no free tray; the press is ignored", kTag);
                _noFreeTrayLogged = true;
                return;
            }
            _currentTray = _allTrays.front();
            if (eng::GameObject* tray = _currentTray->trayObject()) tray->SetActive(true);
            eng::GameObject& object = touched->gameObject();
            const std::string& name = object.Name();
            if (name == "tray_pool") {
                if (AgeController::IsAge(Age::AGE_FIVE_PLUS) && _currentTray->IsAllOrderOnTray()) {
                    _draggableObject = _currentTray->trayObject();
                    // Seeds the drag with the press point. DragController runs later in this frame
                    // and so measures its first step from here, not from where the last drag
                    // ended.
                    _currentMousePos = {pointer.position.x, pointer.position.y, 0};
                }
            } else if (name == "GreenBurger" || name == "MeatBurger" || name == "SausageBurger" || name == "Panini") {
                BurgerMaker(&object, PoolFor(name), _currentTray);
            } else if (name == "apple_thermos" || name == "orange_thermos" || name == "kiwi_thermos") {
                JuiceMaker(&object, PoolFor(name), _currentTray);
            }
            // The tap serves when the ordered items are on the tray and it holds at least as many
            // foods as it has places. A half-filled tray stays where it is.
            if (AgeController::IsAge(Age::AGE_TWO_PLUS) && Contains(name, "tray") && _currentTray->IsAllOrderOnTray() &&
                _currentTray->GetFoodOntray().size() >= _currentTray->GetPlacesOntray().size() &&
                AnyCustomerIn(CustomerForestState::STATE_WAITING_ORDER)) {
                ForestFeedingCustomer* served = _currentServicedCustomer.Get();
                if (served && served->state == CustomerForestState::STATE_WAITING_ORDER &&
                    served->_patienceAmount > kMinPatienceToServe) {
                    _currentTray = _allTrays.front();
                    if (eng::GameObject* tray = _currentTray->trayObject()) tray->SetActive(true);
                    // Stays off until the tray's flight ends, so a second tap can't give away the
                    // next tray meanwhile.
                    touched->SetEnabled(false);
                    // Out of the free list, so the next press prepares another tray at the front.
                    std::erase(_allTrays, _currentTray);
                    HandTray(served, touched);
                }
            }
        }
    }
    if (AgeController::IsAge(Age::AGE_FIVE_PLUS)) DragController();
}

// Expects the tray being given to be in _currentTray and already removed from the free list. It is
// copied to a local because _currentTray may point to the next tray before the flight ends.
void ForestController::HandTray(ForestFeedingCustomer* receiver, eng::Collider2D* touched) {
    ForestFeedingTray* tray = _currentTray;
    eng::GameObject* trayObject = tray->trayObject();
    eng::GameObject* root = receiver->customer();
    if (!trayObject || !root) return;
    eng::GameObject* place = root->FindChild("tray_place");
    const eng::Vector3 target = place ? place->transform().Position() : root->transform().Position();
    const int handOrder = SpriteOrder(receiver->body()->FindChild("Telo/Ruka_2/a_0013"));
    receiver->SetCustomersTray(tray);
    // Set before the flight starts: the customer can't be served twice, and Update holds back the
    // end of the game while the tray is in the air.
    receiver->state = CustomerForestState::STATE_GET_ORDER;
    receiver->ConfirmRecievingOrder();
    Quillo::LogInfoLine(kTag, "ForestFeeding: the tray goes to {}", root->Name());
    // The callbacks run 0.6 s later, so they hold references they test again instead of raw
    // pointers.
    const eng::Ref<ForestFeedingCustomer> receiverRef = receiver;
    const eng::Ref<eng::Collider2D> touchedRef = touched;
    eng::tween::Move(trayObject->transform(), target, 0.6f)
        .SetLink(trayObject)
        .OnStart(eng::Delegate<>::Keyed(this, [tray, handOrder] {
            eng::GameObject* t = tray->trayObject();
            auto* sprite = t ? t->GetComponent<eng::SpriteRenderer>() : nullptr;
            if (!sprite) return;
            // Layers the tray behind the food and the food behind the hand. A hand at order 40
            // puts the tray at 38 and its food at 39.
            sprite->sortingOrder = handOrder - 2;
            for (const auto& item : tray->GetFoodOntray())
                if (auto* s = item ? item->GetComponent<eng::SpriteRenderer>() : nullptr) s->sortingOrder = handOrder - 1;
        }, this))
        .OnComplete(eng::Delegate<>::Keyed(this, [this, receiverRef, touchedRef] {
            // Comes before the customer check, so the touched collider works again even if the
            // customer is gone. A drag passes null here and has nothing to switch on.
            if (eng::Collider2D* c = touchedRef.Get()) c->SetEnabled(true);
            ForestFeedingCustomer* r = receiverRef.Get();
            if (!r) return;
            r->HideProgressBar();
            // The food is judged on arrival, not at the moment of the tap or drop.
            StartRoutine(CheckFoodOnTray(receiverRef));
        }, this));
}

// Moves the dragged tray while the pointer is held and settles it on release: over a customer it
// is offered, anywhere else it glides back to the stack.
void ForestController::DragController() {
    const eng::PointerState& pointer = eng::Input::Pointer();
    eng::GameObject* dragged = _draggableObject.Get();
    if (pointer.held && dragged) {
        _prevMousePos = _currentMousePos;
        _currentMousePos = {pointer.position.x, pointer.position.y, 0};
        // Adds the pointer's movement in world units instead of placing the tray at the pointer,
        // so the tray keeps the offset at which it was grabbed.
        const eng::Vector2 delta = SceneTouch::ScreenToWorld({_currentMousePos.x, _currentMousePos.y}) -
                                   SceneTouch::ScreenToWorld({_prevMousePos.x, _prevMousePos.y});
        dragged->transform().Translate({delta.x, delta.y, 0});
    }
    if (pointer.up && dragged) {
        // The dragged tray lies under the pointer, so its own collider has to be off or the query
        // below could find the tray instead of the customer.
        if (auto* own = dragged->GetComponent<eng::Collider2D>()) own->SetEnabled(false);
        eng::Collider2D* under = eng::Physics2D::OverlapPoint(SceneTouch::ScreenToWorld(pointer.position));
        if (under && under->gameObject().CompareTag("customer") && Contains(dragged->Name(), "tray")) {
            under->SetEnabled(false);
            std::erase(_allTrays, _currentTray);
            ForestFeedingCustomer* receiver = TakeCustomerByName(under->gameObject().Name());
            if (receiver && receiver->state == CustomerForestState::STATE_WAITING_ORDER &&
                receiver->_patienceAmount > kMinPatienceToServe) {
                HandTray(receiver, nullptr);
            } else {
                // A customer who isn't waiting or has too little patience left doesn't get the
                // tray. It goes back to the end of the list: with A and B free, a refused A leaves
                // B, A, and B is prepared next.
                AddFreeTray(_currentTray);
                _currentTray->MoveTrayToPool(false);
            }
        } else if (eng::GameObject* stack = _trayPool.Get()) {
            // A drop away from the customers leaves the tray in the free list, still first, so the
            // child can try again.
            eng::tween::Move(dragged->transform(), stack->transform().Position(), 0.5f).SetLink(dragged);
        }
        _draggableObject = nullptr;
    }
    if (pointer.up) colliderTouched = nullptr;
}

// --- hints

bool ForestController::HelperPending() const {
    return _helperTween.IsActive() || _helperSpeechTween.IsActive();
}

// Cancels both pending hint calls as well as the visible finger; hiding the finger alone would let
// a delayed call bring it back.
void ForestController::KillHelper() {
    _helperTween.Kill();
    _helperSpeechTween.Kill();
    if (_finger && _finger->IsPlaying()) _finger->Hide();
}

eng::GameObject* ForestController::GetHelpPosition(std::string_view name) const {
    if (name == "apple_juice") return _appleJuiceButton.Get();
    if (name == "kiwi_juice") return _kiwiJuiceButton.Get();
    if (name == "orange_juice") return _orangeJuiceButton.Get();
    if (name == "food_greenburger") return _greenBurgerButton.Get();
    if (name == "food_meatburger") return _meatBurgerButton.Get();
    if (name == "food_sausageburger") return _sausageBurgerButton.Get();
    if (name == "food_panini") return _paniniButton.Get();
    return nullptr;
}

void ForestController::ShowFinger(std::shared_ptr<TutorialPrimitiveBase> primitive) {
    _finger.Show(std::move(primitive));
}

// Restarts the hint from zero: earlier calls are cancelled, then the front tray's contents decide
// the next one. An empty tray points to the ordered food, one with food to the drink, and a full
// one to the serving gesture.
void ForestController::CallHelper() {
    _helperTween.Kill();
    _helperSpeechTween.Kill();
    ForestFeedingCustomer* served = _currentServicedCustomer.Get();
    if (!served) return;
    ForestFeedingTray* first = _allTrays.empty() ? nullptr : _allTrays.front();
    eng::GameObject* trayObject = first ? first->trayObject() : nullptr;
    const eng::Ref<ForestFeedingCustomer> servedRef = served;
    if (first && trayObject && first->GetFoodOntray().size() >= 2) {
        // With the delay at 4, the voice comes after 3 s and the finger one second later. Both
        // follow the time scale, so slowing the game slows the hint too.
        _helperSpeechTween = eng::tween::DelayedCall(_helpDelay - 1, eng::Delegate<>::Keyed(this, [] {
            AudioPlayer::Instance()->StopSpeech(0);
            AudioPlayer::Instance()->PlaySpeech(AgeController::IsAge(Age::AGE_TWO_PLUS) ? "qv-122" : "qv-31");
        }, this), eng::TimeMode::Scaled);
        PushTween(_helperSpeechTween);
        const eng::Ref<eng::GameObject> trayRef = trayObject;
        _helperTween = eng::tween::DelayedCall(_helpDelay, eng::Delegate<>::Keyed(this, [this, trayRef, servedRef] {
            eng::GameObject* t = trayRef.Get();
            ForestFeedingCustomer* c = servedRef.Get();
            if (!t) return;
            // The two-plus age is shown a tap on the tray, the others a drag from the tray to the
            // customer. Positions are read when the hint appears, so they match where things are
            // by then.
            if (AgeController::IsAge(Age::AGE_TWO_PLUS)) {
                _tapHint->tapPosition = t->transform().Position();
                _tapHint->SetLoops(-1);
                ShowFinger(_tapHint);
            } else if (c && c->customer()) {
                _dragHint->SetPoints(t->transform().Position(), c->customer()->transform().Position());
                _dragHint->SetLoops(-1, eng::LoopType::Restart);
                ShowFinger(_dragHint);
            }
        }, this), eng::TimeMode::Scaled);
        PushTween(_helperTween);
    }
    // The order list holds the food at index 0 and the drink at index 1. When both are on the tray
    // nothing is wanted, and the serving hint set above is left in place.
    const auto& order = served->GetCustomerOrderList();
    eng::GameObject* wanted = nullptr;
    if (!first || !first->IsFoodOnTray())
        wanted = order.size() > 0 ? order[0].Get() : nullptr;
    else if (!first->IsDrinkOnTray())
        wanted = order.size() > 1 ? order[1].Get() : nullptr;
    if (!wanted) return;
    const eng::GameObject* point = GetHelpPosition(wanted->Name());
    // Read now and copied into the call, unlike the tray's position in the serving hint.
    const eng::Vector3 at = point ? point->transform().Position() : eng::Vector3{};
    _helperTween = eng::tween::DelayedCall(_helpDelay, eng::Delegate<>::Keyed(this, [this, at] {
        _tapHint->tapPosition = at;
        _tapHint->SetLoops(-1);
        ShowFinger(_tapHint);
    }, this), eng::TimeMode::Scaled);
    PushTween(_helperTween);
}

// --- lizard and end

void ForestController::CallLizard() {
    eng::Animator* lizard = _lizardGirl.Get();
    eng::GameObject* left = _leftLizardPoint.Get();
    eng::GameObject* right = _rightLizardPoint.Get();
    if (!lizard || !left || !right) return;
    eng::GameObject& object = lizard->gameObject();
    object.SetActive(true);
    const float to = object.transform().LocalScale().x > 0 ? right->transform().Position().x : left->transform().Position().x;
    const eng::Ref<eng::GameObject> ref = &object;
    eng::tween::MoveX(object.transform(), to, 6)
        .SetEase(eng::Ease::Linear)
        .SetLink(&object)
        .OnComplete(eng::Delegate<>::Keyed(this, [ref] {
            eng::GameObject* o = ref.Get();
            if (!o) return;
            eng::Vector3 s = o->transform().LocalScale();
            s.x = -s.x;
            o->transform().SetLocalScale(s);
            o->SetActive(false);
        }, this));
}

// Just raises the flag and hides the timer. New customers stop at once, while Update ends the game
// after the table has been cleared.
void ForestController::OnTimeIsOverHandler() {
    _timeIsOver = true;
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
}

// The count is taken before the loop, since popping empties the stack. Values 1, 0.5 and 0.75 give
// a sum of 2.25 for 3 customers, passed on with the maximum of 5. A second call would see no
// customers.
int ForestController::CalculateStars() {
    const int n = static_cast<int>(_serveQuality.size());
    float sum = 0;
    while (!_serveQuality.empty()) {
        sum += _serveQuality.top();
        _serveQuality.pop();
    }
    return Feeding::StarsFor(sum, n, _maxCustomersToServe);
}

// Collects the circle colliders afresh on each call, so no pointers from an earlier call are used.
// Colliders of other shapes are left as they are.
void ForestController::SetControlsEnabled(bool enabled) {
    eng::GameObject* assortment = _foodAsortment.Get();
    if (!assortment) return;
    _controls.clear();
    assortment->GetComponentsInChildren(_controls, true);
    for (eng::CircleCollider2D* control : _controls) control->SetEnabled(enabled);
}

// Hints go first so that no finger appears over the result. Circle colliders are then switched off
// across the whole scene, not just in the assortment as SetControlsEnabled does.
void ForestController::EndOfTheGame() {
    KillHelper();
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    for (eng::Collider2D* collider : colliders)
        if (collider->Kind() == eng::ColliderKind::Circle) {
            eng::Log::Info("ForestFeeding: switched off the circle collider of " + collider->gameObject().Name(), kTag);
            collider->SetEnabled(false);
        }
    TimeController::Instance()->StopCount();
    if (eng::GameObject* assortment = _foodAsortment.Get())
        eng::tween::MoveY(assortment->transform(), -3.5f, 1).SetLink(assortment);
    // Kept in a field because the calculation uses up the results; before this it reads -1.
    _starsShown = CalculateStars();
    eng::Log::Info("ForestFeeding: the game ends with " + std::to_string(_starsShown) + " stars", kTag);
    PopUpController::Instance()->ShowPopUpMenu(_starsShown, 0, 0);
}

// Undoes Setup and cancels what is pending. The shared controllers are asked for only if they
// exist, so closing the scene doesn't create one.
void ForestController::OnDestroy() {
    if (_subscribed) {
        if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
        if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
        if (TimeController* timer = TimeController::InstanceIfMade()) {
            timer->DeactivateTimer();
            // Needs the same object and method as the Add in Intro, or the timer's event would go
            // on calling a destroyed controller.
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &ForestController::OnTimeIsOverHandler));
        }
        _subscribed = false;
    }
    // Kills the newest first. These calls capture this controller, so they must not fire after it
    // is gone.
    while (!_destroyableTweens.empty()) {
        _destroyableTweens.back().Kill();
        _destroyableTweens.pop_back();
    }
    if (_finger) _finger->Stop();
    _finger.reset();
    // The base cleans up last, after this class has let go of its own tweens and finger.
    BaseSceneController::OnDestroy();
}
