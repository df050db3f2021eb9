/*
 * Runs the forest barbecue from load to pop-up. Awake builds the customers and grills and switches
 * on the money, timer and pop-up controllers; Start sets up the diners and delays the countdown.
 * Each Update sends a drawn customer when the counter is free, gives a waiting customer a grill,
 * then steps the customers and the latest grill. The timer's event only sets a flag: the end comes
 * from Update, once every customer is ready to start again. Timed steps go into one tween list,
 * which the end of the game and OnDestroy both kill.
 */
#include "games/sorting/forest/ForestSorterController.h"

#include <algorithm>
#include <stdexcept>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "game_core/decor/LumoCupidController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/sorting/forest/SorterBgCustomer.h"
#include "games/sorting/forest/SorterBgCustomersController.h"

using namespace forest_sorter;

namespace {
const eng::Vector3 kTimerHidden{553, 220, 0};
const eng::Vector3 kTimerShown{553, -12, 0};
// Grills made at the load: more orders than a game's time lets a child serve.
constexpr int kGrillRoom = 16;
constexpr float kEndZoom = 0.4f;  // seconds of the camera's way back at the end
}  // namespace

eng::Ref<ForestSorterController> ForestSorterController::_instance;

ForestSorterController::ForestSorterController() = default;
ForestSorterController::~ForestSorterController() = default;

// Counts past three are capped and negative ones fall to zero: 5 gives 3, 2 gives 2, -1 gives 0.
int ForestSorterController::StarsFor(int barbecues) {
    if (barbecues >= 3) return 3;
    return barbecues > 0 ? barbecues : 0;
}

std::string ForestSorterController::GetRandomSauce() {
    if (_randomSauces) return _randomSauces->Get();
    return _sauces.empty() ? std::string() : _sauces.front();
}

// The point's name is the lock on the counter: a customer marks it in StartCustomer and frees it
// in WalkOff. A missing point counts as taken, so nobody is sent towards it.
bool ForestSorterController::IsFinalPointAvailable() const {
    const eng::GameObject* point = _finalPoint.Get();
    return point && !Contains(point->Name(), kEmployed);
}

void ForestSorterController::PushTween(const eng::Tween& tween) {
    std::erase_if(_destroyedTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyedTweens.push_back(tween);
}

void ForestSorterController::PushCustomerTween(const eng::Tween& tween) { PushTween(tween); }

// --- set-up

void ForestSorterController::Awake() {
    _instance = this;
    _sauces = {"ketchup", "mustard", "mayo"};
    _randomSauces.emplace(_sauces);
    _destroyedTweens.reserve(32);
    for (int i = 0; i < kGrillRoom; ++i)
        _grills.push_back(std::make_unique<ForestSorterGrill>(_coockingpoints.Get(), _grill.Get(), _helpSticker.Get(), *this));

    MoneyController::Instance()->ActivateMoneyController();
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {0, -2.3f, 0}, {8.5f, 8.5f, 8.5f}, true);
    _subscribed = true;

    if (eng::GameObject* points = _points.Get()) {
        _startPoint = points->FindChild("Start_point");
        _finalPoint = points->FindChild("Final_point");
        _afterServicePoint = points->FindChild("After_service_point");
    }
    if (!_startPoint || !_finalPoint || !_afterServicePoint)
        eng::Log::Error("ForestSorter: the points need Start_point, Final_point and After_service_point", kTag);

    std::vector<ForestSorterCustomer*> all;
    if (eng::GameObject* customers = _customers.Get())
        for (int i = 0; i < customers->ChildCount(); ++i) {
            _customer.push_back(std::make_unique<ForestSorterCustomer>(*this, *customers->Child(i)));
            all.push_back(_customer.back().get());
        }
    try {
        // A list the draw refuses throws and leaves the optional empty. Update tests for that and
        // sends nobody, while the rest of the scene goes on.
        _randomCustomer.emplace(std::move(all));
    } catch (const std::invalid_argument& e) {
        eng::Log::Error(std::string("ForestSorter: the customers cannot be drawn: ") + e.what(), kTag);
    }
}

void ForestSorterController::Start() {
    _bgCustController = gameObject().GetComponent<SorterBgCustomersController>();
    if (SorterBgCustomersController* diners = _bgCustController.Get()) diners->InitBgCustomers();
    InitCupidShotTargets();
    // The countdown starts whatever the diners: too few of them only leave the cupid without targets.
    PushTween(eng::tween::DelayedCall(kStartDelay, eng::Delegate<>::Keyed(this, [this] { StartCountdown(); }, this),
                                      eng::TimeMode::Unscaled)
                  .SetLink(&gameObject()));
}

// Customers do not wait for this: Update can send them from the first frame, as it looks at
// _timeIsOver and not at _countdownStarted.
void ForestSorterController::StartCountdown() {
    TimeController* timer = TimeController::Instance();
    timer->ShowTimer(kTimerShown, 1);
    timer->StartCount(kGameSeconds);
    timer->TimeIsOverEvent.Add(eng::Bind(this, &ForestSorterController::TimeIsOverHandler));
    _countdownStarted = true;
    eng::Log::Info("ForestSorter: the countdown starts", kTag);
}

void ForestSorterController::InitCupidShotTargets() {
    _leftDiners.clear();
    _rightDiners.clear();
    const SorterBgCustomersController* diners = _bgCustController.Get();
    const eng::GameObject* tree = _centralTree.Get();
    if (!diners || !tree) return;
    const float x = tree->transform().Position().x;
    for (const auto& diner : diners->ActiveBgCustomers()) {
        if (!diner) continue;
        const float at = diner->transform().Position().x;
        // Both comparisons are strict: with the tree at x 1, a diner at -2 goes left, one at 4
        // goes right, and one at exactly 1 belongs to neither side and is no target.
        if (at < x) _leftDiners.push_back(diner);
        if (at > x) _rightDiners.push_back(diner);
    }
    // A bag needs two diners; a side with one gets that one, a side with none gets no shots.
    if (_leftDiners.size() >= 2) _randLeftBgCustomers.emplace(_leftDiners);
    if (_rightDiners.size() >= 2) _randRghtBgCustomers.emplace(_rightDiners);
}

SorterBgCustomer* ForestSorterController::DrawDiner(std::vector<eng::Ref<SorterBgCustomer>>& side,
                                                    std::optional<Extensions::RandomList<eng::Ref<SorterBgCustomer>>>& bag) {
    if (bag) return bag->Get().Get();
    return side.empty() ? nullptr : side.front().Get();
}

void ForestSorterController::CallCupid() {
    LumoCupidController* cupid = _cupidController.Get();
    if (!cupid) return;
    const auto side = static_cast<ShotDirection>(eng::Rng().RangeExclusive(0, 2));
    SorterBgCustomer* diner = nullptr;
    eng::Vector3 from, to;
    // The cupid flies in from the side opposite its target: from x 8 to 4.22 for a diner left of
    // the tree, from -8 to -4.7 for one on the right.
    if (side == ShotDirection::FromRight) {
        diner = DrawDiner(_leftDiners, _randLeftBgCustomers);
        from = {8, 6, 0};
        to = {4.22f, 2.5f, 0};
    } else {
        diner = DrawDiner(_rightDiners, _randRghtBgCustomers);
        from = {-8, 6, 0};
        to = {-4.7f, 2.6f, 0};
    }
    eng::GameObject* target = diner ? diner->gameObject().FindChild("shot_target") : nullptr;
    if (!target) return;
    eng::Log::Info("ForestSorter: the cupid shoots at " + diner->gameObject().Name(), kTag);
    cupid->MakeLoveShot(from, to, &target->transform(), 1000, "Background", eng::Vector3{0, 0, 35}, 3.5f,
                        LumoCupidController::ParticleType::PINK_SHOT_PARTICLE,
                        LumoCupidController::ShotDirrection::BOTTOM);
}

// --- the frame

void ForestSorterController::Update() {
    using S = ForestSorterCustomerState;
    // Orders under way when the time runs out are still played to the end. _popUpWasShown keeps
    // EndOfTheGame to a single run.
    if (_timeIsOver && !_popUpWasShown &&
        std::all_of(_customer.begin(), _customer.end(),
                    [](const auto& c) { return c->GetCustomerState() == S::STATE_CUSTOMER_IS_READY_TO_START; })) {
        _popUpWasShown = true;
        EndOfTheGame();
    }
    if (!_timeIsOver) {
        const float now = static_cast<float>(eng::Time().Time());
        // The two values start at 5 and 0, so the first sound comes in the first frame past 5 s of
        // application time, at once if the scene loads later. Each sound then draws a gap of 8 or
        // 9 s: after one at 60 s the next comes just past 68 or 69.
        if (now > _lastRandomSoundTime + _randomSoundDelta) {
            _lastRandomSoundTime = now;
            _randomSoundDelta = static_cast<float>(eng::Rng().RangeExclusive(8, 10));
            AudioPlayer::Instance()->Play(eng::Rng().RangeExclusive(0, 2) == 0 ? "Ptizu" : "datel", 0, 0.3f, false);
        }
        if (IsFinalPointAvailable() && _randomCustomer) {
            ForestSorterCustomer* next = _randomCustomer->Get();
            try {
                next->StartCustomer(_startPoint.Get(), _finalPoint.Get(), _afterServicePoint.Get());
            } catch (const std::runtime_error& e) {
                eng::Log::Error(std::string("ForestSorter: ") + e.what(), kTag);
            }
        }
    }
    // Orders are taken before the grill step, so a new order's grill gets its first update in the
    // same frame.
    TakeOrders();
    for (const auto& customer : _customer) customer->UpdateCustomer();
    if (_sorterGrill) _sorterGrill->ForestGrillUpdate();
}

void ForestSorterController::TakeOrders() {
    using S = ForestSorterCustomerState;
    for (const auto& customer : _customer) {
        // A customer can stay in STATE_WAITING_ORDER beyond this frame. The flag, set at once and
        // cleared in the customer's reset, keeps it from being given another grill in the next
        // one.
        if (customer->GetCustomerState() != S::STATE_WAITING_ORDER || customer->GetIsMadeOrder()) continue;
        customer->SetIsMadeOrder(true);
        // Grills are not reused within a game: orders 1 to 16 take the ones made in Awake, and
        // from the 17th on each order adds one. Earlier grill pointers survive the growth, since
        // the vector holds owning pointers to separate objects.
        if (_grillsUsed == static_cast<int>(_grills.size()))
            _grills.push_back(std::make_unique<ForestSorterGrill>(_coockingpoints.Get(), _grill.Get(),
                                                                  _helpSticker.Get(), *this));
        ForestSorterGrill* grill = _grills[static_cast<std::size_t>(_grillsUsed++)].get();
        grill->Begin(*customer);
        _sorterGrill = grill;
        AudioPlayer* audio = AudioPlayer::Instance();
        // The first order always gets the voice. Later ones get it on a draw of 3 out of 1 to 5,
        // one in five, and only if no sound is playing.
        const bool voice = !getFirstOrder || (eng::Rng().RangeInclusive(1, 5) == 3 && !audio->IsSoundPlaying());
        getFirstOrder = true;
        if (voice) {
            const float length = audio->Play("qv-97", 0, 1, false);
            // The grill is held back for the clip's length. The callback may keep the bare pointer
            // because _grills holds every grill until the controller goes.
            PushTween(eng::tween::DelayedCall(length, eng::Delegate<>::Keyed(this, [grill] {
                          grill->SetForestGrillState(ForestSorterGrillState::STATE_GET_SKEWER);
                      }, this), eng::TimeMode::Unscaled)
                          .SetLink(&gameObject()));
        } else {
            grill->SetForestGrillState(ForestSorterGrillState::STATE_GET_SKEWER);
        }
    }
}

// --- the end

void ForestSorterController::TimeIsOverHandler() {
    _timeIsOver = true;
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
    eng::Log::Info("ForestSorter: the time is over", kTag);
}

void ForestSorterController::EndOfTheGame() {
    // Only this scene's tweens: the music playlist, the wallet, the timer and the pop-up are kept
    // across scenes and go on.
    for (const eng::Tween& tween : _destroyedTweens) tween.Kill();
    _destroyedTweens.clear();
    for (const auto& grill : _grills) grill->KillTweens();
    // This sweep takes in tweens that never went through PushTween, such as a customer's walk. It
    // has to come before the camera sequence below, which would otherwise be killed with them.
    if (eng::TweenManager* tweens = eng::TweenManager::Current())
        if (eng::Scene* scene = gameObject().GetScene()) tweens->KillInScene(*scene);
    AudioPlayer::Instance()->Stop(0);
    // Two barbecues give 2 stars and 4 coins; five give 3 stars, the cap, but 10 coins, which have
    // none.
    _starsShown = SetStarsCount();
    _coinsShown = kCoinsPerBarbecue * _succcessfulBarbecueCount;
    eng::Log::Info("ForestSorter: the game ends with " + std::to_string(_starsShown) + " stars and " +
                       std::to_string(_coinsShown) + " coins",
                   kTag);
    eng::Camera* camera = eng::Camera::Main();
    const auto finish = [this] {
        std::vector<eng::Collider2D*> colliders;
        eng::Physics2D::SceneColliders(colliders);
        for (eng::Collider2D* collider : colliders)
            if (collider->Kind() == eng::ColliderKind::Circle) collider->SetEnabled(false);
        if (eng::GameObject* customers = _customers.Get()) customers->SetActive(false);
        if (eng::GameObject* sticker = _helpSticker.Get())
            if (auto* rect = sticker->GetComponent<eng::RectTransform>())
                eng::tween::AnchorPosition(*rect, {0, 70}, 0.5f).SetLink(sticker);
        MoneyController::Instance()->ShowMoneyWindow();
        PopUpController::Instance()->ShowPopUpMenu(_starsShown, _coinsShown, 0);
    };
    // With no main camera there is nothing to animate, so the pop-up is shown at once; otherwise
    // the game would never reach it.
    if (!camera) {
        finish();
        return;
    }
    eng::tween::NewSequence()
        .Append(eng::tween::CameraSize(*camera, 5, kEndZoom))
        .Join(eng::tween::Move(camera->transform(), {0, 0, -10}, kEndZoom))
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(this, finish, this));
}

void ForestSorterController::OnDestroy() {
    // Tweens are killed before the customers and grills are freed, as their callbacks hold plain
    // pointers to them.
    for (const eng::Tween& tween : _destroyedTweens)
        if (tween.IsPlaying()) tween.Kill();
    _destroyedTweens.clear();
    for (const auto& grill : _grills) grill->KillTweens();
    if (_subscribed) {
        if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
        if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
        if (TimeController* timer = TimeController::InstanceIfMade()) {
            timer->DeactivateTimer();
            // The handler is bound to this object and the timer outlives the scene, so a handler
            // left on the event would call into a destroyed controller.
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &ForestSorterController::TimeIsOverHandler));
        }
        _subscribed = false;
    }
    // Another controller may have taken the slot in its own Awake by now, so only this one's own
    // entry is cleared.
    if (_instance.Get() == this) _instance = nullptr;
}
