/*
 * Runs a food stand: characters stroll past in a self-renewing stream, and one at a time is
 * brought to the bar with an order for popcorn and cotton candy. SUpdate turns touches into
 * OnPress, OnHold and OnRelease, which fill the current tray and hand it over. OnTrayGiven and
 * OnDissapointed both close the order, send the tray away and let MoveCustomerToEnd walk the
 * customer off, until ReturnCharacter frees the character again. _barCustomer, _currentTray and
 * _isClodsActive tie these steps together. Once the time is over, SUpdate shows the result only
 * when the bar and the coin table are both empty.
 */
#include "games/feeding/circus/CircusFeedingController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/display/SpriteOrderAndLayerController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/base/FeedingTypes.h"
#include "game_core/common/LogLine.h"

namespace {

constexpr const char* kTag = "CircusFeeding";
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr eng::Vector3 kWalletStart{160, -45, 0};
constexpr eng::Vector3 kPasserByScale{0.4f, 0.4f, 0.4f};
constexpr float kCallShare = 0.9f;           // of the interval between passers-by
constexpr float kSpread = 0.5f;              // seconds either way
constexpr float kMinCustomerInterval = 0.5f;  // seconds
constexpr int kBarLayer = 15;
// Room reserved in advance, not a limit: the vectors still grow if more steps are pending.
constexpr std::size_t kTweenRoom = 64;
constexpr int kLeavingLayerDrop = 20;
constexpr float kBarFadeDelay = 1;
constexpr float kBarFade = 0.7f;
constexpr float kWheelSpeed = 10;  // degrees a second
constexpr float kTrayRestScale = 0.814f;
constexpr float kTrayLiftShrink = 0.05f;
constexpr float kThroatFade = 0.5f;
constexpr float kDummyFade = 0.5f;
constexpr float kDummyAlpha = 0.5f;
constexpr float kFlyBack = 1;
constexpr float kCandyFollow = 2.5f;
constexpr eng::Vector2 kCandyOffset{-0.6f, 0.5f};
constexpr float kCandyGrowTo = 0.5f;
constexpr float kCandyGrowShare = 0.6f;
constexpr float kSugarPartsShare = 0.3f;
constexpr float kCoinsWait = 3.5f;
constexpr float kTrayAway = 1;
constexpr float kTrayAwayScale = 0.5f;
constexpr float kReminderDelay = 4;
constexpr float kDragHintPass = 2.5f;
constexpr eng::Vector3 kDragHintAboveCustomer{0, 2, 0};

// Picks the drag controls: the candy is spun while the finger stays on the machine, and the tray
// is dragged to the customer. Under TwoPlus the candy goes on by itself after one tap and a tap on
// the tray gives it. Most handlers test this one first.
bool FivePlus() {
    return AgeController::IsAge(Age::AGE_FIVE_PLUS);
}
bool TwoPlus() {
    return AgeController::IsAge(Age::AGE_TWO_PLUS);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return out;
}

bool NameHasMaker(const eng::Collider2D* c) {
    if (!c) return false;
    const std::string& name = c->gameObject().Name();
    // A case-blind search without a lowered copy: this runs every frame the candy spins.
    constexpr std::string_view word = "cottoncandymaker";
    // Only the characters of the object's name are lowered, so the word searched for has to be
    // written in lower case.
    return std::search(name.begin(), name.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != name.end();
}

// z is set to 0 so that things following the finger stay in the plane of the scene.
eng::Vector3 World(eng::Vector2 screen) {
    const eng::Vector2 w = SceneTouch::ScreenToWorld(screen);
    return {w.x, w.y, 0};
}

// Returns a view and not a copy, so use it at once, as the log calls here do. A missing customer
// or transform reads as "nobody".
std::string_view CustomerName(const CircusFeedingCustomer* customer) {
    const eng::Transform* t = customer ? customer->transform.Get() : nullptr;
    return t ? std::string_view(t->gameObject().Name()) : std::string_view("nobody");
}

}  // namespace

// Popcorn and sugar colours come from two separate pickers, so the two halves of an order are
// drawn independently.
CircusFeedingController::CircusFeedingController()
    : _customerLayers(Extensions::Extensions::ToListOfIntegers(10)),
      _randShugar({CircusFeedingSugar::SUGAR_PINK, CircusFeedingSugar::SUGAR_BLUE, CircusFeedingSugar::SUGAR_YELLOW}),
      _randPopCorn(
          {CircusFeedingPopCorn::POPCORN_GREEN, CircusFeedingPopCorn::POPCORN_PINK, CircusFeedingPopCorn::POPCORN_BLUE}),
      _throatColors({eng::Color::Green(), eng::Color::Red(), eng::Color::Yellow(), eng::Color::Magenta(),
                     eng::Color::Cyan(), eng::Color::Blue()}) {}

CircusFeedingController::~CircusFeedingController() = default;

// Steps registered here can be killed by GameOver and are killed by OnDestroy. A step that is
// merely linked to the object, such as the next CallCustomer, is not stopped by GameOver.
void CircusFeedingController::Push(const eng::TweenHandle& tween) {
    // Finished steps go as new ones come, so the stack holds what is pending.
    std::erase_if(_destroyableTweens, [](const eng::TweenHandle& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

// The link ties the wait to this object. An empty step gives a plain wait, which stands for the
// length of a speech. The caller decides whether to Push the handle.
eng::Tween CircusFeedingController::Later(float seconds, eng::Delegate<> step) {
    // This game's delayed calls follow the time scale.
    return eng::tween::DelayedCall(seconds, std::move(step), eng::TimeMode::Scaled).SetLink(&gameObject());
}

void CircusFeedingController::Awake() {
    _dummyEnabled = false;
    if (eng::SpriteRenderer* dummy = _cottonCandyDummy.Get()) {
        eng::Color c = dummy->GetColor();
        c.a = 0;
        dummy->SetColor(c);
        // The dummy pulses endlessly from the start, even while its alpha is 0. ShowDummy and
        // HideDummy therefore only need to change the alpha.
        eng::tween::Scale(dummy->transform(), 0.4f, 0.7f)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetEase(eng::Ease::InQuart)
            .SetLink(&dummy->gameObject());
    }

    MoneyController* wallet = MoneyController::Instance();
    wallet->ActivateMoneyController(kWalletStart, std::nullopt);
    // Each coin event restarts the wait in TakeCoinsFromTable, so the table is cleared after the
    // last coins and not in between.
    wallet->OnCoinsReceived.Add(eng::Bind(this, &CircusFeedingController::TakeCoinsFromTable));
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-0.02f, -3.4f, 0}, {5.3f, 5.3f, 5.3f}, false);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerHidden, false);
    timer->ShowTimer(kTimerShown, 1);
    timer->StartCount(kCountSeconds);
    timer->TimeIsOverEvent.Add(eng::Bind(this, &CircusFeedingController::OnTimeIsOverHandler));
    // OnDestroy removes the timer subscription only if this point was reached.
    _subscribed = true;

    walkSpeed = 3;
    // The scene's tray is a template: it is switched off here, GetTray clones it, and its position
    // is where the clones come to rest.
    if (eng::GameObject* tray = _trayPrefab.Get()) tray->SetActive(false);
    LoadSugarPackages();
    LoadCandys();
    LoadCornPrefabs();
    _currentTray = GetTray();
    // Has to follow LoadCornPrefabs, because GetPopCorn looks the colours up in the lists filled
    // there.
    for (CircusFeedingPopCorn color :
         {CircusFeedingPopCorn::POPCORN_BLUE, CircusFeedingPopCorn::POPCORN_GREEN, CircusFeedingPopCorn::POPCORN_PINK})
        GetPopCorn(color);
    SetBarActive(false);
    if (eng::Animator* cloud = _cloudsAnimator.Get()) ShowCloud(cloud->gameObject(), false);
    // Kept so that MoveWheel can straighten the cabins every frame without searching for them.
    if (eng::GameObject* wheel = _wheel.Get()) _cabinsParent = wheel->FindChild("Cabins");
    _isMovingWheel = true;

    AudioPlayer* audio = AudioPlayer::Instance();
    const float intro = audio->PlaySpeech("qv-29");
    // The second speech starts when the length of the first has passed. The handle is replaced by
    // a new wait, so _speechDelay covers the speech now playing.
    _speechDelay = Later(intro, Step([this] {
        const float next = AudioPlayer::Instance()->PlaySpeech("qv-30");
        _speechDelay = Later(next, {});
        Push(_speechDelay);
    }));
    Push(_speechDelay);
}

// The way points must be loaded before the first CallCustomer, whose walk uses them. The
// characters are counted while all of them still stand under their parent.
void CircusFeedingController::Start() {
    LoadPositions();
    // One customer a character, made now, so that a passer-by setting off mid-game allocates nothing.
    const std::size_t characters = _customersParent ? static_cast<std::size_t>(_customersParent->ChildCount()) : 0;
    _customersOnScene.reserve(characters);
    _idleCustomers.reserve(characters);
    _destroyableTweens.reserve(kTweenRoom);  // what is pending at once; finished steps make room
    _walkOffs.reserve(kTweenRoom);
    while (_idleCustomers.size() < characters)
        _idleCustomers.push_back(std::make_unique<CircusFeedingCustomer>(nullptr, this));
    CallCustomer();
    const float length = AudioPlayer::Instance()->PlaySpeech("cv_qv-50");
    _speechDelay = Later(length, {});
    Push(_speechDelay);
}

// Builds one path and its mirror. With fewer than two points both lists stay empty after the
// error.
void CircusFeedingController::LoadPositions() {
    _movePointsLeftToRight.clear();
    _movePointsRightToLeft.clear();
    eng::GameObject* pool = _positionsPoolParent.Get();
    if (!pool || pool->ChildCount() < 2) {
        eng::Log::Error("CircusFeeding: the passers-by need at least two way points", kTag);
        return;
    }
    for (int i = 0; i < pool->ChildCount(); ++i) _movePointsLeftToRight.emplace_back(&pool->Child(i)->transform());
    // Reverse iterators give the same points from last to first, so both directions use one set of
    // scene objects.
    _movePointsRightToLeft.assign(_movePointsLeftToRight.rbegin(), _movePointsLeftToRight.rend());
}

// A third of the walk plus the spread, so about three passers-by are under way at once. A 12 s
// walk with a spread of 0.5 gives 4.5 s; with no walk and -0.5 the floor gives 0.5 s. The floor
// also keeps the stream from calling itself again without a pause.
float CircusFeedingController::NextCustomerDelay(float d, float r) {
    return std::max(d / 3 + r, kMinCustomerInterval);
}

// Sends one passer-by off, then plans two steps: at 90% of the interval he may be called to the
// bar, and at its end this method runs again. For an interval of 4.5 s that is 4.05 s and 4.5 s,
// so the choice comes before the next passer-by replaces him.
void CircusFeedingController::CallCustomer() {
    // Stays 0 when no character is free or the walk does not start. The interval is then 0.5 s,
    // because the spread cannot exceed the floor.
    float d = 0;
    if (CircusFeedingCustomer* customer = GetCustomer()) {
        ++_customersSent;
        // The latest passer-by is the candidate for the bar; ReturnCharacter clears this if he
        // leaves first.
        _selectableCustomer = customer;
        if (SpriteOrderAndLayerController* order = customer->orderController.Get()) {
            order->layer(_customerLayers.Get());
            order->editorLayer(eng::SortingLayer::NameToId("Characters"));
        }
        const bool rightToLeft = eng::Rng().RangeInclusive(0, 1) == 1;
        eng::Tween walk = customer->Walk(rightToLeft ? _movePointsRightToLeft : _movePointsLeftToRight,
                                         kPasserByScale, true);
        // A walk that is not active would bring no completion, so the character is given back at
        // once.
        if (walk.IsActive()) {
            walk.OnComplete(Step([this, customer] { ReturnCharacter(customer); }, 1));
            d = walk.Duration();
        } else {
            ReturnCharacter(customer);
        }
    }
    const float interval = NextCustomerDelay(d, eng::Rng().RangeFloat(-kSpread, kSpread));
    Later(kCallShare * interval, Step(
                                     [this] {
                                         // Checked when the moment comes, not when it was planned:
                                         // the passer-by may have gone, the bar may be taken or
                                         // the time may have run out.
                                         if (!_selectableCustomer || _barCustomer || _timeIsOver) return;
                                         eng::Tween approach = CloseupCharacter();
                                         approach.OnComplete(Step(
                                             [this] {
                                                 Quillo::LogInfoLine(kTag, "CircusFeeding: {} is at the bar",
                                                                     CustomerName(_barCustomer));
                                                 // The order appears on arrival. Until this sets
                                                 // _isClodsActive, SUpdate ignores the stand, so food
                                                 // cannot be taken during the approach.
                                                 SetCloudsActive(true);
                                                 SetBarActive(true);
                                             },
                                             3));
                                         // Registered so that GameOver can stop an approach that
                                         // is still under way.
                                         Push(approach);
                                     },
                                     2));
    // Planned whether or not somebody was sent and without a look at the clock, so people keep
    // strolling by after the time is over.
    Later(interval, Step([this] { CallCustomer(); }, 4));
}

// The children of the parent object are the free characters. Taking one out of the parent marks it
// as busy, and ReturnCharacter puts it back.
CircusFeedingCustomer* CircusFeedingController::GetCustomer() {
    eng::GameObject* parent = _customersParent.Get();
    // Every character out: this passer-by is skipped and the stream goes on with the next call.
    if (!parent || parent->ChildCount() == 0) {
        eng::Log::Warning("CircusFeeding: no free character to walk by", kTag);
        return nullptr;
    }
    // The upper bound is exclusive, so the index stays within the children; the check above rules
    // out an empty parent.
    eng::GameObject* character = parent->Child(eng::Rng().RangeExclusive(0, parent->ChildCount()));
    character->SetParent(nullptr, true);
    std::unique_ptr<CircusFeedingCustomer> customer;
    // Start made one idle customer per character, so a new one is created only if those have run
    // out.
    if (_idleCustomers.empty()) {
        customer = std::make_unique<CircusFeedingCustomer>(&character->transform(), this);
    } else {
        customer = std::move(_idleCustomers.back());
        _idleCustomers.pop_back();
        customer->Reset(&character->transform(), this);
    }
    if (eng::Animator* animator = customer->animator.Get()) animator->Play("walk_footOUT");
    // Ownership moves between the two vectors while the customer object stays where it is, so the
    // raw pointers held by callers and steps survive a vector's growth.
    _customersOnScene.push_back(std::move(customer));
    return _customersOnScene.back().get();
}

void CircusFeedingController::SetCharacterTouchable(CircusFeedingCustomer* customer, bool touchable) {
    // Only the customer at the bar takes a tray; passers-by leave the wheel and the clown behind them
    // free for a tap.
    eng::Transform* t = customer ? customer->transform.Get() : nullptr;
    if (auto* collider = t ? t->gameObject().GetComponent<eng::Collider2D>() : nullptr) collider->SetEnabled(touchable);
}

// Ends a visit or a stroll: the character becomes free again, and its customer object goes back to
// the idle list for reuse.
void CircusFeedingController::ReturnCharacter(CircusFeedingCustomer* customer) {
    if (!customer) return;
    if (eng::Transform* t = customer->transform.Get()) t->gameObject().SetParent(_customersParent.Get(), true);
    // Nobody keeps a customer that is gone; a leaving bar customer frees the bar only if it is his.
    if (_selectableCustomer == customer) _selectableCustomer = nullptr;
    if (_barCustomer == customer) _barCustomer = nullptr;
    const auto it = std::find_if(_customersOnScene.begin(), _customersOnScene.end(),
                                 [customer](const auto& c) { return c.get() == customer; });
    // A customer that is not on the scene has already been returned; stopping here keeps him from
    // entering the idle list twice.
    if (it == _customersOnScene.end()) return;
    (*it)->Reset(nullptr, this);  // its walk ends here, as it did when it was let go
    // The pointer is moved out before its emptied slot is erased, otherwise the erase would
    // destroy the customer.
    _idleCustomers.push_back(std::move(*it));
    _customersOnScene.erase(it);
}

// Needs a selectable customer, which CallCustomer checks first. The order is drawn before the
// tutorial is shown, because the hint points at the ordered colours.
eng::Tween CircusFeedingController::CloseupCharacter() {
    _orderedPopcorn = _randPopCorn.Get();
    _orderedSugar = _randShugar.Get();
    ShowTakeFoodTutorial();
    // The candidate moves from one pointer to the other. Clearing the answered flag makes GameOver
    // treat him as still waiting.
    _barCustomer = _selectableCustomer;
    _barCustomerAnswered = false;
    _selectableCustomer = nullptr;
    if (SpriteOrderAndLayerController* order = _barCustomer->orderController.Get()) order->layer(kBarLayer);
    SetCharacterTouchable(_barCustomer, true);
    Quillo::LogInfoLine(kTag, "CircusFeeding: {} comes to the bar for {} popcorn and {} cotton candy",
                        CustomerName(_barCustomer), CircusFeeding::ColorWord(_orderedPopcorn),
                        CircusFeeding::ColorWord(_orderedSugar));
    eng::GameObject* bar = _barCharacterPosition.Get();
    // Without a bar position the caller still gets a tween to hang its completion on, so the order
    // opens after a zero-length wait.
    if (!bar) return eng::tween::DelayedCall(0, {}, eng::TimeMode::Scaled).SetLink(&gameObject());
    return _barCustomer->StopWalkingAndGetCloser(bar->transform());
}

// Makes the pictured food match the order by showing the children whose names contain the colour
// word and hiding the others.
void CircusFeedingController::UpdateReadyFood() {
    eng::GameObject* food = _foodOrdered.Get();
    if (!food) return;
    const auto show = [](eng::GameObject* group, std::string_view word) {
        if (!group) return;
        for (int i = 0; i < group->ChildCount(); ++i) {
            eng::GameObject* child = group->Child(i);
            // The name is lowered but the word is not, so ColorWord has to supply lower case. An
            // empty word would be found in every name.
            child->SetActive(Lower(child->Name()).find(word) != std::string::npos);
        }
    };
    show(food->FindChild("corn"), CircusFeeding::ColorWord(_orderedPopcorn));
    show(food->FindChild("candy"), CircusFeeding::ColorWord(_orderedSugar));
}

// Besides showing the order, this flag decides whether SUpdate passes touches on and whether
// OnTimeIsOverHandler ends the game at once.
void CircusFeedingController::SetCloudsActive(bool active) {
    UpdateReadyFood();
    _isClodsActive = active;
    if (eng::Animator* cloud = _cloudsAnimator.Get()) {
        cloud->SetBool("isActive", active);
        ShowCloud(cloud->gameObject(), active);
    }
}

void CircusFeedingController::ShowCloud(eng::GameObject& cloud, bool shown) {
    // Our cloud clips carry no pictures of their own: the cloud's parts follow its flag.
    for (int i = 0; i < cloud.ChildCount(); ++i) cloud.Child(i)->SetActive(shown);
}

void CircusFeedingController::SetBarActive(bool active) {
    UpdateReadyFood();
    _isBarActive = active;
    eng::GameObject* bar = _patienceBar.Get();
    // The fade applies to the bar's parent where there is one, so whatever surrounds the bar fades
    // with it. Only the bar itself is scaled by UpdatePatience.
    eng::GameObject* group = bar ? (bar->Parent() ? bar->Parent() : bar) : nullptr;
    if (!group) return;
    if (active) {
        // Waiting counts from this moment, although the bar starts to appear a second later, so it
        // is already a little shorter when it is seen.
        _currentWaitingTime = 0;
        Later(kBarFadeDelay, Step(
                                 [this] {
                                     // Looked up again because the bar may be gone once the delay
                                     // has passed.
                                     eng::GameObject* b = _patienceBar.Get();
                                     if (!b) return;
                                     eng::GameObject* g = b->Parent() ? b->Parent() : b;
                                     Extensions::Extensions::FadeRecursively(g->transform(), 1, kBarFade, 0.0f);
                                 },
                                 5));
    } else {
        Extensions::Extensions::FadeRecursively(group->transform(), 0, kBarFade, 1.0f);
    }
}

void CircusFeedingController::UpdatePatience() {
    if (!_isBarActive) return;
    _currentWaitingTime += eng::Time().DeltaTime();
    if (eng::GameObject* bar = _patienceBar.Get()) {
        eng::Vector3 s = bar->transform().LocalScale();
        // The width is the share of time left: half of kMaxWaitingTime gives 0.5, and a frame that
        // overshoots the end is held at 0 instead of turning negative.
        s.x = std::max((kMaxWaitingTime - _currentWaitingTime) / kMaxWaitingTime, 0.0f);
        bar->transform().SetLocalScale(s);
    }
    // OnDissapointed switches the bar off, and the check at the top then stops the counting, so a
    // customer runs out of patience once.
    if (_currentWaitingTime >= kMaxWaitingTime && _barCustomer) OnDissapointed();
}

void CircusFeedingController::MoveWheel() {
    eng::GameObject* wheel = _wheel.Get();
    if (!wheel) return;
    // Multiplied by the frame time, so the speed does not depend on the frame rate: 10 degrees a
    // second make a full turn in 36 s.
    if (_isMovingWheel) wheel->transform().RotateZ(kWheelSpeed * eng::Time().DeltaTime());
    // The cabins turn with their parent wheel; resetting their world rotation every frame keeps
    // them upright.
    if (eng::GameObject* cabins = _cabinsParent.Get())
        for (int i = 0; i < cabins->ChildCount(); ++i)
            cabins->Child(i)->transform().SetRotation(eng::Quaternion::Identity());
}

// Frame order: first the end of the game, then the wheel and the patience, which run with or
// without an order, and last the touches, which need an open order.
void CircusFeedingController::SUpdate() {
    // The flag makes the ending happen once. It waits for coins still on the table and for the
    // last customer, who holds the bar until he has walked off.
    if (_timeIsOver && !_popupWasShown && MoneyController::Instance()->CoinsOnTable().empty() && !_barCustomer) {
        _popupWasShown = true;
        OnAllCoinsTaken();
    }
    MoveWheel();
    UpdatePatience();
    eng::Collider2D* c = TouchedColliderWorld();
    // Without an ordering customer nothing on the stand, the wheel or the clown reacts.
    if (!_isClodsActive) return;
    if (_currentTray)
        if (eng::Transform* tray = _currentTray->transform.Get()) {
            // The tray shrinks as it is lifted, as if moving away: 2 units above its rest position
            // gives 0.814 - 0.05 * 2 = 0.714. Trays on their way out are no longer current, so
            // this does not fight their own scaling.
            const float restY = _trayPrefab ? _trayPrefab->transform().Position().y : tray->Position().y;
            const float s = kTrayRestScale + kTrayLiftShrink * (restY - tray->Position().y);
            tray->SetLocalScale({s, s, s});
        }
    if (mouseDown() && c) OnPress(c);
    // Under the tap controls the flag keeps OnHold running with no finger down, so the candy goes
    // on spinning by itself.
    if (mouseDrag() || _sugarWasTakenTwoPlus) OnHold(c);
    if (mouseUp()) OnRelease();
}

// One touch is tested against each thing on the stand in turn. The tray comes last, since giving
// it away replaces _currentTray.
void CircusFeedingController::OnPress(eng::Collider2D* c) {
    eng::GameObject& touched = c->gameObject();
    if (eng::SpriteRenderer* throat = _clownsThroat.Get(); throat && &throat->gameObject() == &touched)
        eng::tween::SpriteColor(*throat, _throatColors.Get(), kThroatFade).SetLink(&touched);
    if (_wheel && _wheel.Get() == &touched) _isMovingWheel = !_isMovingWheel;
    // A tray takes one helping of sugar: candyQued is set at once, so a second tap during the
    // animation has no effect.
    if (CircusFeedingSugarPackage* sugar = TouchedSugar(c); sugar && !currentTray()->candyQued) {
        currentTray()->candyQued = true;
        sugar->PlaySpreadAnim({});
        // The colour tapped is kept, right or wrong; it is compared with the order when the tray
        // is given.
        _sugarTaken = sugar->packageColor;
        ShowTakeFoodTutorial();
    }
    // A candy needs ready sugar, none in hand, none on the tray and a touch on the machine. The
    // tap controls also require that no candy is already spinning by itself.
    if (_sugarReady && !_draggalbeCandy && (FivePlus() || (TwoPlus() && !_sugarWasTakenTwoPlus))) {
        if (!currentTray()->containsCandy && NameHasMaker(c)) {
            _draggalbeCandy = GetCottonCandyTransform(_sugarTaken);
            ShowDummy(kDummyFade);
            if (TwoPlus() && _draggalbeCandy) {
                ShowTakeFoodTutorial();
                // From here OnHold calls DragCandy every frame until the candy is done or dropped.
                // The candy flies to the tapped point because it does not follow the finger in
                // this mode.
                _sugarWasTakenTwoPlus = true;
                if (currMouseScreenPos())
                    eng::tween::Move(_draggalbeCandy->transform(), World(*currMouseScreenPos()), kFlyBack)
                        .SetLink(_draggalbeCandy.Get());
            }
        }
    }
    // As with the sugar, the first tap claims the tray, so a second package cannot be poured onto
    // it.
    if (!currentTray()->cornQued)
        if (CircusFeedingPopcornPackage* corn = TouchedPopCorn(c)) {
            currentTray()->cornQued = true;
            corn->Fill();
            ShowTakeFoodTutorial();
            ShowGiveTrayTutorial();
        }
    // The tray reacts once both foods are on it, whatever their colours: a wrong order can be
    // served and simply scores less.
    CircusFeedingTray* tray = currentTray();
    eng::Transform* trayTransform = tray->transform.Get();
    if (tray->containsCandy && tray->containsPopcorn && trayTransform && &trayTransform->gameObject() == &touched) {
        if (FivePlus()) {
            draggableObject = &touched;
            // Remembered so that OnRelease can fly the tray back to where it was picked up.
            draggableStartPosition = trayTransform->Position();
        } else if (TwoPlus()) {
            HideFingerTutorial();
            OnTrayGiven();
        }
    }
}

// Moves whatever is in hand, once per frame. Tray and candy are handled separately, and the rest
// is skipped without a candy.
void CircusFeedingController::OnHold(eng::Collider2D* c) {
    if (FivePlus())
        if (eng::GameObject* dragged = draggableObject.Get()) {
            // Moving by the finger's delta keeps the point where the tray was grabbed under the
            // finger, instead of jumping its centre there.
            const eng::Vector2 d = GetMouseDeltaWorld();
            dragged->transform().Translate({d.x, d.y, 0});
        }
    if (!_draggalbeCandy) return;
    const bool five = FivePlus(), two = TwoPlus();
    if (!currentTray()->containsCandy && ((five && c) || (two && _sugarWasTakenTwoPlus))) {
        if (five) {
            // With the drag controls the candy is dropped as soon as the finger slides off the
            // machine or the patience bar goes off.
            if (NameHasMaker(c) && _isBarActive)
                DragCandy();
            else
                DropCandy();
        } else {
            DragCandy();
        }
    } else {
        DropCandy();
    }
}

void CircusFeedingController::OnRelease() {
    if (FivePlus() && _draggalbeCandy) {
        ShowTakeFoodTutorial();
        DropCandy();
    }
    // The field is read directly because currentTray() would make a new tray. A dragged object
    // that is no longer the current tray is left alone.
    CircusFeedingTray* tray = _currentTray;
    eng::Transform* trayTransform = tray ? tray->transform.Get() : nullptr;
    eng::GameObject* dragged = draggableObject.Get();
    if (!trayTransform || !dragged || dragged != &trayTransform->gameObject()) return;
    eng::Collider2D* trayCollider = dragged->GetComponent<eng::Collider2D>();
    // The tray lies right under the finger, so its collider is switched off before the touch is
    // tested again; otherwise the test could find the tray instead of the customer.
    if (trayCollider) trayCollider->SetEnabled(false);
    eng::Collider2D* under = TouchedColliderWorld();
    eng::Transform* customer = _barCustomer ? _barCustomer->transform.Get() : nullptr;
    if (under && customer && &under->gameObject() == &customer->gameObject()) {
        ShowTakeFoodTutorial();
        OnTrayGiven();
    }
    eng::tween::Move(*trayTransform, draggableStartPosition, kFlyBack)
        .SetLink(dragged)
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [ref = eng::Ref<eng::Collider2D>(trayCollider)] {
                // Held through a Ref and checked, because the tray may have been destroyed during
                // the flight.
                if (eng::Collider2D* collider = ref.Get()) collider->SetEnabled(true);
            },
            dragged, 6));
    draggableObject = nullptr;
}

// Runs the follow-up once on either path: at once when there is no tray object, otherwise after
// the one-second fade. In the first case it runs before the caller's next line.
void CircusFeedingController::SendTrayAway(CircusFeedingTray* tray, eng::Delegate<> then) {
    eng::Transform* t = tray ? tray->transform.Get() : nullptr;
    if (!t) {
        then();
        return;
    }
    // A tray on its way out must not be picked up or tapped again.
    if (auto* collider = t->gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
    eng::tween::Scale(*t, kTrayAwayScale, kTrayAway).SetLink(&t->gameObject());
    Extensions::Extensions::FadeRecursively(*t, 0, kTrayAway).SetLink(&gameObject()).OnComplete(std::move(then));
}

// Closes the order with an answer: counts the right foods, pays, and lets the customer react once
// the tray has faded. A new tray is brought without waiting for that.
void CircusFeedingController::OnTrayGiven() {
    HideFingerTutorial();
    // When the time ran out while this customer was being served, the game is closed here. It
    // comes first so that the steps started below are not among those it kills.
    if (_timeIsOver) GameOver(true);
    SetBarActive(false);
    SetCloudsActive(false);
    // Tells GameOver that this customer is dealt with, although he remains _barCustomer while the
    // tray fades.
    _barCustomerAnswered = true;
    CircusFeedingTray* tray = _currentTray;
    // Each food counts on its own. The right candy with the wrong popcorn is 1 match and a quality
    // of 0.5; both right give 1 and none gives 0.
    int matches = 0;
    if (tray) {
        if (tray->containsCandy && tray->candyType == _orderedSugar) ++matches;
        if (tray->containsPopcorn && tray->package && tray->package->packageColor == _orderedPopcorn) ++matches;
    }
    _serveQuality.push_back(0.5f * static_cast<float>(matches));
    Quillo::LogInfoLine(kTag, "CircusFeeding: {} is given the tray, {} of 2 right", CustomerName(_barCustomer),
                        matches);
    if (!_timeIsOver && tray && tray->transform) {
        eng::GameObject* coins = _tableCoinsPosition.Get();
        MoneyController::Instance()->PutCoinOnTable(tray->transform->Position(),
                                                    coins ? coins->transform().Position() : tray->transform->Position(),
                                                    matches, nullptr, 0.1f, "Foreground", 15000, false);
        TakeCoinsFromTable();
    }
    // The step holds the tray and the result itself, because _currentTray already points to the
    // next tray when it runs.
    SendTrayAway(tray, Step(
                           [this, tray, matches] {
                               ReturnTray(tray);
                               AudioPlayer* audio = AudioPlayer::Instance();
                               if (matches > 0) {
                                   // One of three equally likely draws, so a good order is praised
                                   // aloud about a third of the time.
                                   if (eng::Rng().RangeInclusive(1, 3) == 2) {
                                       audio->Stop(0);
                                       audio->PlaySpeech(matches == 2 ? "qv-24" : "qv-25");
                                   }
                                   MoveCustomerToEnd(false);
                               } else {
                                   audio->StopSpeech(0);
                                   audio->PlaySpeech("qv-26");
                                   MoveCustomerToEnd(true);
                               }
                           },
                           7));
    _currentTray = GetTray();
    // The next tray starts without sugar, so the machine does nothing until a package is tapped
    // again.
    _sugarReady = false;
}

// Closes the order without food, either when patience runs out or when GameOver finds the customer
// unanswered. No quality is recorded for him.
void CircusFeedingController::OnDissapointed() {
    if (!_timeIsOver) _speechDelay.Kill();
    HideFingerTutorial();
    HideDummy(kDummyFade);
    SetBarActive(false);
    SetCloudsActive(false);
    _barCustomerAnswered = true;
    Quillo::LogInfoLine(kTag, "CircusFeeding: {} goes without a tray", CustomerName(_barCustomer));
    // Copied for the step below, since _currentTray is replaced before the fade ends.
    CircusFeedingTray* tray = _currentTray;
    SendTrayAway(tray, Step(
                           [this, tray] {
                               SetCloudsActive(false);
                               ReturnTray(tray);
                               if (!_timeIsOver) AudioPlayer::Instance()->PlaySpeech("qv-27");
                               MoveCustomerToEnd(true);
                           },
                           8));
    _currentTray = GetTray();
    _sugarReady = false;
}

// Lets the customer show his reaction, then walks him to one of two exits at random. It is called
// after the tray has faded and needs _barCustomer to be still set.
void CircusFeedingController::MoveCustomerToEnd(bool isDissapointed) {
    CircusFeedingCustomer* customer = _barCustomer;
    eng::GameObject* bar = _barCharacterPosition.Get();
    // Both exits must exist, because the draw below takes child 0 or 1 without a further check.
    if (!customer || !bar || bar->ChildCount() < 2) return;
    eng::Transform* exit = &bar->Child(eng::Rng().RangeInclusive(0, 1))->transform();
    SetCharacterTouchable(customer, false);
    if (SpriteOrderAndLayerController* order = customer->orderController.Get()) {
        order->editorLayer(eng::SortingLayer::NameToId("Closest"));
        // From the bar's layer 15 this gives -5 within the new sorting layer.
        order->layer(order->layer() - kLeavingLayerDrop);
    }
    eng::Animator* animator = customer->animator.Get();
    float wait = 0;
    // Each reaction also sets the wait to the length of its clip, so the walk begins when the
    // reaction has played.
    if (isDissapointed) {
        if (animator) animator->SetTrigger("disguise");
        wait = Extensions::Extensions::GetCurrentClipLength(animator, "sad");
    } else {
        if (animator) animator->SetTrigger("enjoy");
        AudioPlayer::Instance()->Play("Smex 1");
        wait = Extensions::Extensions::GetCurrentClipLength(animator, "joy_2_foot");
    }
    // He leaves at twice walkSpeed, 6 with the value set in Awake, and his character is freed when
    // the walk ends.
    eng::Tween walkOff = Later(wait, Step(
                         [this, customer, exit = eng::Ref<eng::Transform>(exit)] {
                             eng::Transform* to = exit.Get();
                             if (!to) return;
                             customer->Walk(*to, walkSpeed * 2, nullptr)
                                 .OnComplete(Step([this, customer] { ReturnCharacter(customer); }, 10));
                         },
                         9));
    Push(walkOff);
    std::erase_if(_walkOffs, [](const eng::TweenHandle& t) { return !t.IsActive(); });
    // Listed separately so that GameOver can recognise this step and leave it running.
    _walkOffs.push_back(walkOff);
    // During play the bar is free for the next customer straight away. After the time is over he
    // keeps it until ReturnCharacter clears it, so the ending waits for his walk.
    if (!_timeIsOver) _barCustomer = nullptr;
}

void CircusFeedingController::OnTimeIsOverHandler() {
    // Set before GameOver, because OnDissapointed and MoveCustomerToEnd behave differently once
    // the time is over.
    _timeIsOver = true;
    eng::Log::Info("CircusFeeding: the time is over", kTag);
    // With an order open the customer may still be served, and OnTrayGiven then ends the game.
    // With none open it ends here.
    if (!_isClodsActive) GameOver(false);
    TimeController* timer = TimeController::Instance();
    timer->HideTimer(kTimerHidden, 1);
    timer->StopCount();
}

// Stops the stand: pending steps are killed and the food and tray colliders go off. fromAnswer is
// true when OnTrayGiven calls, which has already handled its customer.
void CircusFeedingController::GameOver(bool fromAnswer) {
    if (!fromAnswer) {
        HideFingerTutorial();
        // Only a customer still waiting for his answer is sent off; one just answered already goes.
        if (_barCustomer && !_barCustomerAnswered) OnDissapointed();
    }
    // The pending collection of the table coins goes on (the end waits for an empty table), and so
    // do the walks off of answered customers (who would otherwise stand at the bar for good).
    for (const eng::TweenHandle& tween : _destroyableTweens)
        if (!(tween == _takeCoinsTween) && std::find(_walkOffs.begin(), _walkOffs.end(), tween) == _walkOffs.end())
            Extensions::Extensions::KillIfPlaying(tween, false);
    for (const auto& package : _packagesOnScene)
        if (package->transform)
            if (eng::Collider2D* c = package->collider2d.Get()) c->SetEnabled(false);
    for (const auto& package : _sugarPackages)
        if (eng::Collider2D* c = package->collider2d.Get()) c->SetEnabled(false);
    if (eng::Transform* tray = currentTray()->transform.Get())
        if (auto* c = tray->gameObject().GetComponent<eng::Collider2D>()) c->SetEnabled(false);
}

// Restarts the wait each time, so coins that land at 0 s and again at 2 s are collected together
// at 5.5 s. The parameter is there for the coin event's signature.
void CircusFeedingController::TakeCoinsFromTable(int /*unused*/) {
    _takeCoinsTween.Kill();
    _takeCoinsTween = Later(kCoinsWait, Step([] { MoneyController::Instance()->TakeAllCoins(); }, 11));
    Push(_takeCoinsTween);
}

void CircusFeedingController::OnAllCoinsTaken() {
    // Only this scene's colliders: the objects kept across scenes stay touchable.
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    for (eng::Collider2D* collider : colliders) collider->SetEnabled(false);
    // Emptied by this call, because the list is passed by reference.
    const int stars = CalculateStars(_serveQuality);
    Quillo::LogInfoLine(kTag, "CircusFeeding: the game ends with {} stars", stars);
    PopUpController::Instance()->ShowPopUpMenu(stars, 0, 0);
}

int CircusFeedingController::CalculateStars(std::vector<float>& serveQuality) {
    float sum = 0;
    for (float q : serveQuality) sum += q;
    // The count is taken before the list is cleared. Qualities of 1, 0.5 and 0 pass on a sum of
    // 1.5 and a count of 3.
    const int n = static_cast<int>(serveQuality.size());
    serveQuality.clear();
    return Feeding::StarsFor(sum, n, kMaxCustomersToServe);
}

// One gesture object is moved from target to target, so a new tap hint takes over from the one
// before. It repeats until it is hidden.
void CircusFeedingController::ShowTapHint(const eng::Transform& target) {
    _tapHint->tapPosition = target.Position();
    _tapHint->SetLoops(-1);
    ShowFingerTutorial(_tapHint);
}

// Works out the next useful hint from the state of the tray, so it can be called after any step.
// With neither food taken both parts run, and the popcorn hint is shown last.
void CircusFeedingController::ShowTakeFoodTutorial() {
    HideFingerTutorial();
    CircusFeedingTray* tray = _currentTray;
    if (!tray) return;
    if (!tray->containsCandy) {
        // Before any sugar is tapped the hint points at the ordered colour. Once sugar is on its
        // way but no candy is in hand, it points at the dummy on the machine.
        if (!_sugarReady && !tray->candyQued && !_draggalbeCandy) {
            if (CircusFeedingSugarPackage* sugar = FindSugar(_orderedSugar))
                if (eng::Transform* t = sugar->transform.Get()) ShowTapHint(*t);
        } else if (!_draggalbeCandy) {
            _speechDelay.Kill();
            // The spoken reminder comes after 4 s, and DragCandy cancels it when the child starts
            // spinning.
            _sugarSpeechTutorial =
                Later(kReminderDelay, Step([] { AudioPlayer::Instance()->PlaySpeech("qv-125"); }, 12));
            Push(_sugarSpeechTutorial);
            if (eng::SpriteRenderer* dummy = _cottonCandyDummy.Get()) ShowTapHint(dummy->transform());
        }
    }
    if (!tray->containsPopcorn && !tray->cornQued)
        for (const auto& package : _packagesOnScene)
            if (package->packageColor == _orderedPopcorn)
                if (eng::Transform* t = package->transform.Get()) {
                    ShowTapHint(*t);
                    break;
                }
}

void CircusFeedingController::ShowGiveTrayTutorial() {
    CircusFeedingTray* tray = _currentTray;
    eng::Transform* t = tray ? tray->transform.Get() : nullptr;
    // Popcorn that is still pouring counts as present, so the hint does not have to wait for it;
    // the candy must really be on the tray.
    if (!t || !tray->containsCandy || !(tray->containsPopcorn || tray->cornQued)) return;
    AudioPlayer* audio = AudioPlayer::Instance();
    if (FivePlus()) {
        // Prefers the customer's own position, then the bar, then the tray itself. The hint ends 2
        // units above the point chosen.
        eng::Vector3 to = _barCharacterPosition ? _barCharacterPosition->transform().Position() : t->Position();
        if (_barCustomer && _barCustomer->transform) to = _barCustomer->transform->Position();
        _dragHint->SetPoints(t->Position(), to + kDragHintAboveCustomer);
        _dragHint->duration = kDragHintPass;
        _dragHint->SetLoops(-1, eng::LoopType::Restart);
        ShowFingerTutorial(_dragHint);
        audio->PlaySpeech("qv-31");
    } else if (TwoPlus()) {
        _speechDelay.Kill();
        audio->PlaySpeech("qv-122");
        ShowTapHint(*t);
    }
}

// Fades to half alpha, so the dummy reads as a placeholder and not as finished candy. DragCandy
// uses the flag to start the fade-out once.
void CircusFeedingController::ShowDummy(float duration) {
    _dummyEnabled = true;
    if (eng::SpriteRenderer* dummy = _cottonCandyDummy.Get())
        eng::tween::SpriteFade(*dummy, kDummyAlpha, duration).SetLink(&dummy->gameObject());
}

void CircusFeedingController::HideDummy(float duration) {
    _dummyEnabled = false;
    if (eng::SpriteRenderer* dummy = _cottonCandyDummy.Get())
        eng::tween::SpriteFade(*dummy, 0, duration).SetLink(&dummy->gameObject());
}

const eng::Transform* CircusFeedingController::SugarEndPosition() const {
    return _sugarEndPosition ? &_sugarEndPosition->transform() : nullptr;
}

void CircusFeedingController::LoadSugarPackages() {
    _sugarPackages.clear();
    LoadSugarPackage(_packageSugarBluePrefab.Get(), CircusFeedingSugar::SUGAR_BLUE);
    LoadSugarPackage(_packageSugarPinkPrefab.Get(), CircusFeedingSugar::SUGAR_PINK);
    LoadSugarPackage(_packageSugarYellowPrefab.Get(), CircusFeedingSugar::SUGAR_YELLOW);
}

// Unlike popcorn, the sugar package in the scene is used directly and not cloned. A missing one is
// logged and left out, so FindSugar and TouchedSugar return null for it.
void CircusFeedingController::LoadSugarPackage(eng::GameObject* packagePrefab, CircusFeedingSugar sugarColor) {
    if (!packagePrefab) {
        eng::Log::Error("CircusFeeding: a sugar package is missing from the stand", kTag);
        return;
    }
    eng::Color color = eng::Color::White();
    switch (sugarColor) {
        case CircusFeedingSugar::SUGAR_PINK:
            color = Extensions::Extensions::HexToColor("#F774C3FF");
            break;
        case CircusFeedingSugar::SUGAR_YELLOW:
            color = Extensions::Extensions::HexToColor("#F7E93CFF");
            break;
        case CircusFeedingSugar::SUGAR_BLUE:
            color = Extensions::Extensions::HexToColor("#75CDF7FF");
            break;
    }
    _sugarPackages.push_back(std::make_unique<CircusFeedingSugarPackage>(
        this, packagePrefab->GetComponentInChildren<eng::ParticleSystem>(true), &packagePrefab->transform(),
        sugarColor, packagePrefab->GetComponent<eng::Collider2D>(),
        packagePrefab->GetComponentInChildren<eng::Animator>(true), color));
}

// The null test matters: without it a touch on nothing would match a package that has no collider.
CircusFeedingSugarPackage* CircusFeedingController::TouchedSugar(const eng::Collider2D* touchedCollider) const {
    for (const auto& package : _sugarPackages)
        if (touchedCollider && package->collider2d.Get() == touchedCollider) return package.get();
    return nullptr;
}

CircusFeedingSugarPackage* CircusFeedingController::FindSugar(CircusFeedingSugar sugarType) const {
    for (const auto& package : _sugarPackages)
        if (package->packageColor == sugarType) return package.get();
    return nullptr;
}

// The packages in the scene serve as templates: switched off here, but still marking where their
// clones come to rest.
void CircusFeedingController::LoadCornPrefabs() {
    _packagesOnScene.clear();
    _popCornPackagePrefabs = {{CircusFeedingPopCorn::POPCORN_BLUE, _packagePopCornBluePrefab},
                              {CircusFeedingPopCorn::POPCORN_GREEN, _packagePopCornGreenPrefab},
                              {CircusFeedingPopCorn::POPCORN_PINK, _packagePopCornPinkPrefab}};
    _popCornCovers = {{CircusFeedingPopCorn::POPCORN_BLUE, _coverBlue},
                      {CircusFeedingPopCorn::POPCORN_GREEN, _coverGreen},
                      {CircusFeedingPopCorn::POPCORN_PINK, _coverPink}};
    for (const auto& [color, prefab] : _popCornPackagePrefabs)
        if (eng::GameObject* p = prefab.Get()) p->SetActive(false);
}

CircusFeedingPopcornPackage* CircusFeedingController::GetPopCorn(CircusFeedingPopCorn packageColor) {
    // A colour without a word is a programming error and throws, while a colour whose package is
    // missing from the scene is logged and gives null.
    if (CircusFeeding::ColorWord(packageColor).empty()) throw std::invalid_argument("Package color isn't defined");
    eng::GameObject* prefab = nullptr;
    for (const auto& [color, p] : _popCornPackagePrefabs)
        if (color == packageColor) prefab = p.Get();
    eng::GameObject* cover = nullptr;
    for (const auto& [color, c] : _popCornCovers)
        if (color == packageColor) cover = c.Get();
    if (!prefab) {
        eng::Log::Error("CircusFeeding: no popcorn package of that colour on the stand", kTag);
        return nullptr;
    }
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    eng::GameObject* package = eng::Instantiate(prefab, prefab->Parent());
    package->SetName(prefab->Name());
    if (_packageStartPosition) package->transform().SetPosition(_packageStartPosition->transform().Position());
    package->SetActive(true);
    // The clone flies from the start position to the template's place. The cover is not cloned;
    // the one on the stand is passed on.
    eng::tween::Move(package->transform(), prefab->transform().Position(), _packageGettingTime).SetLink(package);
    return LoadPopCornPackage(package->transform(), packageColor, cover ? &cover->transform() : nullptr);
}

CircusFeedingPopcornPackage* CircusFeedingController::LoadPopCornPackage(eng::Transform& package,
                                                                         CircusFeedingPopCorn packageColor,
                                                                         eng::Transform* cover) {
    eng::GameObject& object = package.gameObject();
    // The cover slides vertically: it keeps its own x and takes the closed and open heights from
    // the two markers. A missing marker counts as height 0.
    const float x = cover ? cover->LocalPosition().x : 0;
    const float closed = _coverStartPosition ? _coverStartPosition->transform().LocalPosition().y : 0;
    const float open = _coverEndPosition ? _coverEndPosition->transform().LocalPosition().y : 0;
    // Held by unique_ptr, so the returned raw pointer stays valid when the vector grows, until
    // ReturnPackage erases the entry.
    _packagesOnScene.push_back(std::make_unique<CircusFeedingPopcornPackage>(
        this, object.GetComponentInChildren<eng::ParticleSystem>(true), &package, cover, eng::Vector3{x, closed, 0},
        eng::Vector3{x, open, 0}, Extensions::Extensions::FindByNamePartInChildren(package, "PopCorn_Parts"),
        packageColor, object.GetComponent<eng::Collider2D>(), object.GetComponent<eng::Animator>()));
    return _packagesOnScene.back().get();
}

CircusFeedingPopcornPackage* CircusFeedingController::TouchedPopCorn(const eng::Collider2D* touchedCollider) const {
    for (const auto& package : _packagesOnScene)
        if (touchedCollider && package->collider2d.Get() == touchedCollider) return package.get();
    return nullptr;
}

// The scene object is destroyed first, because erasing the entry frees the package that refers to
// it. The caller's pointer is dead afterwards.
void CircusFeedingController::ReturnPackage(CircusFeedingPopcornPackage* package) {
    if (!package) throw std::invalid_argument("Missing package.");
    if (eng::Transform* t = package->transform.Get()) eng::Destroy(&t->gameObject());
    std::erase_if(_packagesOnScene, [package](const auto& p) { return p.get() == package; });
}

CircusFeedingTray* CircusFeedingController::GetTray() {
    eng::GameObject* prefab = _trayPrefab.Get();
    if (!prefab) {
        eng::Log::Error("CircusFeeding: the stand has no tray", kTag);
        // A tray without a transform stands in, so callers still get an object whose flags they
        // can read; code that needs the scene object checks the transform.
        _trays.push_back(std::make_unique<CircusFeedingTray>(nullptr));
        return _trays.back().get();
    }
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    eng::GameObject* tray = eng::Instantiate(prefab, prefab->Parent());
    tray->SetName(prefab->Name());
    // The clone starts off screen and slides to the template's position. It can already be the
    // current tray while it is moving.
    if (_trayOutOfScreenPosition) tray->transform().SetPosition(_trayOutOfScreenPosition->transform().Position());
    tray->SetActive(true);
    eng::tween::Move(tray->transform(), prefab->transform().Position(), _trayGettingTime).SetLink(tray);
    _trays.push_back(std::make_unique<CircusFeedingTray>(&tray->transform()));
    return _trays.back().get();
}

// Does not return null, because it brings a tray when there is none. Code that must not create one
// reads _currentTray directly.
CircusFeedingTray* CircusFeedingController::currentTray() {
    if (!_currentTray) PutTrayOnTable();
    return _currentTray;
}

void CircusFeedingController::PutTrayOnTable() {
    _currentTray = GetTray();
}

void CircusFeedingController::ReturnTray(CircusFeedingTray* trayReturned) {
    if (!trayReturned) throw std::invalid_argument("Missing tray.");
    if (eng::Transform* t = trayReturned->transform.Get()) eng::Destroy(&t->gameObject());
    // Clearing the pointer keeps it from referring to freed memory. After a normal serving it
    // already points to the next tray and stays as it is.
    if (_currentTray == trayReturned) _currentTray = nullptr;
    std::erase_if(_trays, [trayReturned](const auto& t) { return t.get() == trayReturned; });
}

void CircusFeedingController::LoadCandys() {
    if (eng::GameObject* candy = _candyPrefab.Get()) candy->SetActive(false);
}

eng::GameObject* CircusFeedingController::GetCottonCandyTransform(CircusFeedingSugar sugarType) {
    const std::string_view word = CircusFeeding::ColorWord(sugarType);
    if (word.empty()) throw std::invalid_argument("Sugar Type not defined");
    eng::GameObject* prefab = _candyPrefab.Get();
    if (!prefab) return nullptr;
    eng::GameObject* candy = eng::Instantiate(prefab, prefab->Parent());
    candy->SetName(prefab->Name());
    if (_wandStartPos) candy->transform().SetPosition(_wandStartPos->transform().Position());
    candy->SetActive(true);
    // Every part is hidden first, then the part of the chosen colour is shown with width 0, from
    // which DragCandy makes it grow.
    for (int i = 0; i < candy->ChildCount(); ++i) candy->Child(i)->SetActive(false);
    if (eng::Transform* part = Extensions::Extensions::FindByNamePartToLowerInChildren(candy->transform(), word)) {
        part->gameObject().SetActive(true);
        eng::Vector3 s = part->LocalScale();
        s.x = 0;
        part->SetLocalScale(s);
    }
    return candy;
}

// One frame of spinning, called by OnHold. Time adds up until _neededDragSugarTime, when the candy
// goes to the tray; DropCandy sets it back to 0, so an interrupted candy starts over.
void CircusFeedingController::DragCandy() {
    eng::GameObject* candy = _draggalbeCandy.Get();
    if (!candy) return;
    _sugarSpeechTutorial.Kill();
    const float dt = eng::Time().DeltaTime();
    _currentDragSugarTime += dt;
    if (_currentDragSugarTime >= _neededDragSugarTime) {
        _currentDragSugarTime = 0;
        const bool taken = currentTray()->ReceiveCandy(&candy->transform(), _sugarTaken);
        Quillo::LogInfoLine(kTag, "CircusFeeding: the {} cotton candy is on the tray",
                            CircusFeeding::ColorWord(_sugarTaken));
        ShowGiveTrayTutorial();
        StopCandyAnimating(candy);
        HideDummy(kDummyFade);
        // A candy the tray did not accept is destroyed here, because nothing refers to it after
        // the next line.
        if (!taken) ReturnCandyTransform(candy);
        _draggalbeCandy = nullptr;
        _sugarWasTakenTwoPlus = false;
        return;
    }
    eng::Transform& t = candy->transform();
    if (FivePlus() && currMouseScreenPos()) {
        eng::Vector3 target = World(*currMouseScreenPos());
        target = {target.x + kCandyOffset.x, target.y + kCandyOffset.y, 0};
        // Covers a share of the distance each frame, so the candy trails the finger: 0.02 s * 2.5
        // is 5%. Capping the share at 1 keeps a long frame from overshooting the target.
        eng::Vector3 p = eng::Vector3::Lerp(t.Position(), target, std::min(dt * kCandyFollow, 1.0f));
        p.z = 0;
        t.SetPosition(p);
    }
    if (eng::Transform* part = Extensions::Extensions::FindByNamePartToLowerInChildren(
            t, CircusFeeding::ColorWord(_sugarTaken))) {
        eng::Vector3 s = part->LocalScale();
        // The sugar widens towards 0.5 by a share of the gap: at 0.02 s the share is 0.02 * 2.5 *
        // 0.6 = 0.03, so the first step from 0 gives 0.015.
        s.x = eng::math::Lerp(s.x, kCandyGrowTo, dt * kCandyFollow * kCandyGrowShare);
        part->SetLocalScale(s);
    }
    AudioPlayer::Instance()->PlayIfNotPlaying("vata", 0.2f, 1, true);
    if (_dummyEnabled) HideDummy(kDummyFade);
    AnimateCandyMaking(*candy);
}

void CircusFeedingController::AnimateCandyMaking(eng::GameObject& candyTransform) {
    const double now = eng::Time().Time();
    // Reshuffles at most once per _animDelay. The loop below moves the next time past now, so a
    // long gap causes one change and not a burst; it needs a positive delay to end.
    if (now < _nextTimeAnimPlayed) return;
    while (_nextTimeAnimPlayed <= now) _nextTimeAnimPlayed += _animDelay;
    eng::GameObject* parts = candyTransform.FindChild("SugarParts");
    if (!parts) return;
    parts->SetActive(true);
    const int n = parts->ChildCount();
    _sugarPartsOrder.clear();
    for (int i = 0; i < n; ++i) {
        parts->Child(i)->SetActive(false);
        _sugarPartsOrder.push_back(i);
    }
    Extensions::Extensions::Shuffle(_sugarPartsOrder);
    // Rounded down: of 7 parts 2.1 becomes 2, and with 3 parts or fewer none is shown. The
    // shuffled order picks different parts each time.
    const int shown = static_cast<int>(static_cast<float>(n) * kSugarPartsShare);
    for (int i = 0; i < shown; ++i) parts->Child(_sugarPartsOrder[static_cast<std::size_t>(i)])->SetActive(true);
}

void CircusFeedingController::StopCandyAnimating(eng::GameObject* candyTransform) {
    AudioPlayer::Instance()->Stop("vata", 0.2f);
    if (candyTransform)
        if (eng::GameObject* parts = candyTransform->FindChild("SugarParts")) parts->SetActive(false);
}

// Flag and timer are reset even if the candy is gone, so a later one starts fresh. The candy flies
// back to the wand's place and is destroyed there.
void CircusFeedingController::DropCandy() {
    eng::GameObject* candy = _draggalbeCandy.Get();
    _sugarWasTakenTwoPlus = false;
    _currentDragSugarTime = 0;
    if (!candy) return;
    StopCandyAnimating(candy);
    ShowDummy(kDummyFade);
    eng::GameObject* wand = _wandStartPos.Get();
    eng::tween::Move(candy->transform(), wand ? wand->transform().Position() : candy->transform().Position(), kFlyBack)
        .SetLink(candy)
        .OnComplete(eng::Delegate<>::Keyed(this, [this, candy] { ReturnCandyTransform(candy); }, candy, 13));
    // Let go at once, so a new candy can be started while this one is still flying back.
    _draggalbeCandy = nullptr;
}

void CircusFeedingController::ReturnCandyTransform(eng::GameObject* candyReturned) {
    if (!candyReturned) throw std::invalid_argument("Missing candy.");
    eng::Destroy(candyReturned);
}

// Undoes what Awake set up on objects that are kept across scenes, after the pending steps have
// been killed.
void CircusFeedingController::OnDestroy() {
    HideFingerTutorial();
    while (!_destroyableTweens.empty()) {
        Extensions::Extensions::KillIfPlaying(_destroyableTweens.back(), false);
        _destroyableTweens.pop_back();
    }
    // InstanceIfMade is used in place of Instance, so closing the scene does not create a
    // controller just to switch it off.
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) {
        wallet->SetActiveState(false);
        wallet->OnCoinsReceived.Remove(eng::Bind(this, &CircusFeedingController::TakeCoinsFromTable));
    }
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->HideTimer(kTimerHidden, 1);
        timer->StopCount();
        if (_subscribed) timer->TimeIsOverEvent.Remove(eng::Bind(this, &CircusFeedingController::OnTimeIsOverHandler));
        timer->DeactivateTimer();
    }
    BaseSceneController::OnDestroy();
}
