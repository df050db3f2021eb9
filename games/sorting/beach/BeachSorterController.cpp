/*
 * Runs the beach bar from the scene's load to its end pop-up. Awake starts sound, wallet and
 * timer, Start builds the customers, the bars and the bag they are drawn from, and Update then
 * draws a customer when the counter is free, has a waiting order announced and drives the current
 * bar. An announcement leads through two timed speeches to OpenSorterBar, which ties a bar to the
 * customer. Whether the counter is taken is kept in the final point's name, and time over merely
 * sets a flag, so a running order can still end. Delayed steps capture raw pointers, so they must
 * be killed before the bars go.
 */
#include "games/sorting/beach/BeachSorterController.h"

#include <stdexcept>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/common/MemberName.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/common/LogLine.h"
#include "games/sorting/CounterPoint.h"
#include "games/sorting/beach/SorterBar.h"
#include "games/sorting/beach/SorterCustomer.h"

namespace {
constexpr const char* kTag = "BeachSorter";
// The two positions share x and differ in y, so the timer slides in from 220 to -12 and back the
// same way.
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr float kTimerSlide = 1;
constexpr eng::Vector3 kWalletStart{160, -45, 0};
constexpr eng::Vector3 kLogoPosition{-0.02f, -3.4f, 0};
constexpr eng::Vector3 kLogoScale{5.3f, 5.3f, 5.3f};
constexpr float kCameraMoveAfter = 0.7f;
constexpr float kAnnounceGap = 0.3f;
constexpr float kBarGap = 0.1f;
constexpr int kSellerOrder = -4;
constexpr std::size_t kTweenRoom = 256;
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares SorterBar
// and SorterCustomer, and destroying a unique_ptr needs the complete type.
BeachSorterController::BeachSorterController() = default;
BeachSorterController::~BeachSorterController() = default;

void BeachSorterController::Awake() {
    _destroyableTweens.reserve(kTweenRoom);
    _serveQuality.reserve(64);
    // The bars gather sprites and colliders in shared lists; giving them room now keeps that
    // allocation out of the first order.
    SorterBar::ReserveLists();
    AudioPlayer::Instance()->Play("Zvyk morya", 1, 1, true);
    MoneyController::Instance()->ActivateMoneyController(kWalletStart);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, kLogoPosition, kLogoScale, false);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerHidden, false);
    // Subscribed before StartCount, so the event cannot come unheard. The flag lets OnDestroy
    // remove the handler only if it was added.
    timer->TimeIsOverEvent.Add(eng::Bind(this, &BeachSorterController::OnTimeIsOverHandler));
    _subscribed = true;
    timer->ShowTimer(kTimerShown, kTimerSlide);
    timer->StartCount(kGameSeconds);
    _randomDance.emplace(std::vector<Dance>{Dance::ROCKNROLL, Dance::TANGO, Dance::SALSA, Dance::RUMBA});
}

void BeachSorterController::Start() {
    if (_points) {
        _startPoint = _points->FindChild("Start_point");
        _finalPoint = _points->FindChild("Final_point");
        _endPoint = _points->FindChild("End_point");
    }
    // A missing point is logged and the scene goes on. Without the final point Update draws
    // nobody, yet the end pop-up can still come, since IsFinalPointAvailable counts a missing
    // point as free.
    if (!_startPoint || !_finalPoint || !_endPoint)
        eng::Log::Error("the bar needs \"Start_point\", \"Final_point\" and \"End_point\" under its points",
                        kTag);
    if (_finalPoint) {
        // The counter stays taken while the opening voice speaks.
        Employ(*_finalPoint);
        // Play's result is used as the voice's length. A length of 3 frees the counter after 3 s;
        // 0 frees it at once, as otherwise the first customer would wait on a step that was not
        // scheduled.
        const float opening = AudioPlayer::Instance()->Play("cv_qv-19", 0, 1, false);
        eng::Ref<eng::GameObject> counter = _finalPoint;
        if (opening > 0)
            PushTween(eng::tween::DelayedCall(
                opening,
                [counter] {
                    if (counter) Release(*counter);
                },
                eng::TimeMode::Scaled));
        else
            Release(*_finalPoint);
    }
    if (_seller) RaiseOrder(_seller->transform(), kSellerOrder);
    if (_customers)
        for (int i = 0; i < _customers->ChildCount(); ++i)
            _customer.push_back(std::make_unique<SorterCustomer>(*this, *_customers->Child(i)));
    // With 3 customers i runs from 0 to 3 and makes 4 bars. OpenSorterBar rules out the current
    // bar and those kept by the 2 other customers, so one is still left.
    if (eng::GameObject* seller = SellerFigure(); seller && _bar)
        for (std::size_t i = 0; i <= _customer.size(); ++i)
            _bars.push_back(std::make_unique<SorterBar>(*this, *_bar, *seller));
    // The bag holds plain pointers into _customer, which keeps ownership and must not drop a
    // customer while the bag is in use.
    std::vector<SorterCustomer*> bag;
    for (const auto& c : _customer) bag.push_back(c.get());
    try {
        // If the constructor throws, the optional stays empty, and Update tests it before drawing.
        _randomCustomer.emplace(std::move(bag));
    } catch (const std::invalid_argument& e) {
        // No customer comes; the game still ends at time over.
        eng::Log::Error(e.what(), kTag);
    }
    _cameraMoveTween = eng::tween::DelayedCall(
        kCameraMoveAfter, [this] { MoveCameraX(kStartCameraX, 1); }, eng::TimeMode::Scaled);
    PushTween(_cameraMoveTween);
}

// The order of the steps matters: the bar handles this frame's tap before WatchIdleOrder looks at
// the tap count, so a tap in the last moment still stops the give-up timer.
void BeachSorterController::Update() {
    if (_timeIsOver) {
        // The flag makes this a one-time step; the condition would otherwise hold again in the
        // next frame.
        if (!_isPopUpShown && IsFinalPointAvailable()) {
            _isPopUpShown = true;
            PopUpController::Instance()->ShowPopUpMenu(CalculateStars(), 0, 0);
        }
    } else if (_finalPoint && IsFinalPointAvailable() && _randomCustomer && _randomDance) {
        SorterCustomer* next = _randomCustomer->Get();
        if (next->State() != CustomerBeachState::STATE_CUSTOMER_IS_READY_TO_START) {
            // Still on its way out (a far end point): another one is drawn next frame.
            eng::Log::Warning("the customer drawn is not back yet", kTag);
        } else {
            // The dance is drawn after the customer has proved ready, so a refused draw uses up no
            // dance.
            _currenDance = _randomDance->Get();
            Quillo::LogInfoLine(kTag, "до заказа: {}", Extensions::MemberName(_currenDance));
            next->StartCustomer(_startPoint.Get(), _finalPoint.Get(), _endPoint.Get(), _currenDance);
        }
    }
    // The customer stays in the waiting state while its order is spoken, so the announced flag is
    // what keeps a second announcement from starting in the next frame.
    for (const auto& c : _customer)
        if (c->State() == CustomerBeachState::STATE_WAITING_ORDER && !c->IsOrderAnounced()) Announce(*c);
    if (_sorterBar) _sorterBar->SorterBarUpdate();
    if (_timeIsOver && _sorterBar) WatchIdleOrder();
}

void BeachSorterController::WatchIdleOrder() {
    // The end waits for the counter; an order nobody finishes would hold it for ever.
    SorterBar* bar = _sorterBar;
    // While a chain runs the child has already chosen, so the countdown stops; it starts afresh at
    // the next choice.
    if (!bar->IsWaitingForChoice()) {
        _giveUpTween.Kill();
        return;
    }
    // Same bar and same tap count mean the running countdown is still the right one. Without this
    // return it would restart in each frame and never reach its end.
    if (_giveUpTween.IsActive() && _giveUpBar == bar && _giveUpTaps == bar->RightTaps()) return;
    _giveUpTween.Kill();
    _giveUpBar = bar;
    _giveUpTaps = bar->RightTaps();
    _giveUpTween = eng::tween::DelayedCall(
        kGiveUpAfter,
        [this, bar] {
            // Checked again when the time is up, as the current bar or its tap count may have
            // moved on. Abandon in turn does nothing while a chain runs.
            if (_sorterBar == bar && bar->RightTaps() == _giveUpTaps) bar->Abandon();
        },
        eng::TimeMode::Scaled);
    PushTween(_giveUpTween);
}

void BeachSorterController::Announce(SorterCustomer& customer) {
    // Set before the speeches start, because Update tests it again in the next frame.
    customer.IsOrderAnounced(true);
    const float first = AudioPlayer::Instance()->PlaySpeech("cv_qv-21");
    SorterCustomer* c = &customer;
    // The steps add up: with a first speech of 2 s the order is spoken at 2.3 s, and if that takes
    // 1.5 s the bar opens at 3.9 s. The captured pointer holds because _customer owns the
    // customers and OnDestroy kills these steps.
    PushTween(eng::tween::DelayedCall(
        first + kAnnounceGap,
        [this, c] {
            const float order = AudioPlayer::Instance()->PlaySpeech(c->GetIceCreamSoundByDanceName());
            PushTween(eng::tween::DelayedCall(
                order + kBarGap, [this, c] { OpenSorterBar(*c); }, eng::TimeMode::Scaled));
        },
        eng::TimeMode::Scaled));
}

void BeachSorterController::OpenSorterBar(SorterCustomer& customer) {
    eng::GameObject* seller = SellerFigure();
    if (!_bar || !seller) {
        eng::Log::Error("the bar or the seller figure is missing: the order cannot be served", kTag);
        return;
    }
    // A bar no other customer keeps, and not the current one (its order may still be running).
    SorterBar* free = nullptr;
    for (const auto& bar : _bars) {
        SorterCustomer* keeper = bar->CustomerIfOpened();
        // A bar counts as kept only while its customer still points back to it. Once that customer
        // has been given a newer bar, the old one is free again.
        const bool kept = keeper && keeper != &customer && keeper->GetSorterBar() == bar.get();
        if (bar.get() != _sorterBar && !kept) {
            free = bar.get();
            break;
        }
    }
    if (!free) {
        eng::Log::Error("no bar is free for the order: the order cannot be served", kTag);
        return;
    }
    // Open must run before _sorterBar changes: it asks the controller for the current bar in order
    // to fetch the cone from the previous customer.
    free->Open(customer);
    _sorterBar = free;
    customer.SetSorterBar(_sorterBar);
}

eng::GameObject* BeachSorterController::SellerFigure() const {
    return _seller && _seller->ChildCount() > 0 ? _seller->Child(0) : nullptr;
}

// Stops the clock but not the order: Update draws no further customer from now on, while the bar
// in use keeps running and comes under the idle watch.
void BeachSorterController::OnTimeIsOverHandler() {
    _timeIsOver = true;
    if (_sorterBar) _sorterBar->HideFingerTutorial();
    TimeController* timer = TimeController::Instance();
    timer->HideTimer(kTimerHidden, kTimerSlide);
    timer->StopCount();
}

void BeachSorterController::OnDestroy() {
    if (_sorterBar) _sorterBar->HideFingerTutorial();
    // InstanceIfMade rather than Instance, so that tearing the scene down does not create a
    // controller that was not there.
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->HideTimer(kTimerHidden, kTimerSlide);
        timer->StopCount();
    }
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        if (_subscribed)
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &BeachSorterController::OnTimeIsOverHandler));
        timer->DeactivateTimer();
    }
    _subscribed = false;
    // Must come before _bars.clear(), because pending steps hold raw pointers to the bars and
    // would run on destroyed objects.
    KillTweens();
    // The hints' fingers go back to their pool with the bar orders.
    _sorterBar = nullptr;
    _bars.clear();
}

void BeachSorterController::KillTweens() {
    Extensions::Extensions::KillIfPlaying(_cameraMoveTween, false);
    for (const eng::Tween& t : _destroyableTweens) t.Kill();
    _destroyableTweens.clear();
}

void BeachSorterController::PushTween(eng::Tween tween) {
    // Finished tweens are swept out only when the list is full, so most pushes cost nothing extra.
    // At 256 entries with 200 finished, 56 stay and the new one makes 57; with none finished the
    // list grows.
    if (_destroyableTweens.size() == _destroyableTweens.capacity())
        std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

bool BeachSorterController::IsFinalPointAvailable() const {
    return !_finalPoint || _finalPoint->Name().find(kEmployed) == std::string::npos;
}

// No cone still gives 1 star, 2 cones give 2, and 7 give 3.
int BeachSorterController::CalculateStars() const {
    return MathExtensions::Normalize(static_cast<int>(_serveQuality.size()), 1, 3);
}

void BeachSorterController::RaiseOrder(eng::Transform& objectTransform, int raiseDelta) {
    Extensions::Extensions::ChangeOrderRecursively(objectTransform, raiseDelta);
}

void BeachSorterController::Employ(eng::GameObject& point) {
    SortingCounter::Take(point, kEmployed);
}

void BeachSorterController::Release(eng::GameObject& point) {
    SortingCounter::Free(point, kEmployed);
}

void BeachSorterController::MoveCameraX(float x, float duration) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    PushTween(eng::tween::MoveX(camera->transform(), x, duration).SetEase(eng::Ease::OutSine));
}
