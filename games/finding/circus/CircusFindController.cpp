/*
 * Runs the package hunt from set-up to pay-out on top of the base finder. Awake registers the one
 * item type and its handlers, Start places the packages and times their fade-in by the tornado
 * clip, and TornadoPassed opens the search. From then on Update turns a press into a state change,
 * whose handler starts the base class's chain of tap, flight and landing. Either the last landing
 * or the countdown reaches ShowEnd, and _winThisGame keeps the later of the two out.
 */
#include "games/finding/circus/CircusFindController.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"

namespace {

constexpr const char* kTag = "CircusFind";
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr float kSlide = 1;  // seconds
constexpr float kPlacementRadius = 0.5f;
constexpr float kFadeIn = 1;            // seconds per package
constexpr float kCounterDrop = 1.7f;    // world units
constexpr float kCounterDropTime = 2;   // seconds
constexpr float kBinRiseTime = 1;
constexpr float kLidTime = 0.7f;
constexpr eng::Vector3 kLidOpenPosition{-1.45f, 2.46f, 0};
constexpr eng::Vector3 kLidOpenRotation{0, 0, -9};
constexpr eng::Vector3 kLidClosedPosition{0, 1.37f, 0};
constexpr eng::Vector3 kLidClosedRotation{0, 0, -90};
constexpr int kLidChild = 2;
constexpr int kFlightSortingRaise = 15;
constexpr float kFlightPunchGrowth = 0.1f;
constexpr float kPunchDuration = 1;
constexpr float kArcHeight = 3;         // world units above the bin
constexpr float kPathShare = 0.8f;      // of distance / speed
constexpr float kWhooshVolume = 0.7f;
constexpr float kShakeTime = 0.1f;
constexpr float kShakeStrength = 0.1f;

const char* const kWhoosh = "Zvyk zaleta";

double Now() {
    return eng::Time().Time();
}

}  // namespace

// The handlers are added before a press can raise a state, and the item type is registered here
// because Start places its objects.
void CircusFindController::Awake() {
    MoneyController::Instance()->ActivateMoneyController();
    AllElementsFoundEvent.Add(eng::Bind(this, &CircusFindController::AllElementsFoundHandler));
    OnStateChangedEvent.Add(eng::Bind(this, &CircusFindController::OnStateChangedHandler));

    _packageTargetCount = kPackageTargetCount;
    const std::string counterPath = std::string(ItemsToFindName(ItemsToFind::CIRCUS_PACKAGE)) + "_logo/count";
    std::string lowerPath;
    for (char c : counterPath) lowerPath += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    eng::GameObject* count = _allObjectsToFind ? _allObjectsToFind->FindChild(lowerPath) : nullptr;
    if (eng::Text* text = count ? count->GetComponent<eng::Text>() : nullptr) _packageTextCount = text;
    if (eng::Text* text = _packageTextCount.Get()) text->text = std::to_string(_packageTargetCount);
    else eng::Log::Error("CircusFind: no package counter at " + lowerPath, kTag);

    eng::GameObject* binTarget = _targetPoint ? _targetPoint->FindChild("find_target") : nullptr;
    if (!_packagePool || !binTarget) eng::Log::Error("CircusFind: no package pool or no bin target", kTag);
    InitFindItemType(_objectsToFind, _packagePool.Get(), _packageTargetCount, _findingBallCount,
                     ItemsToFind::CIRCUS_PACKAGE, binTarget, _packageTextCount.Get());

    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-0.02f, -3.4f, 0}, {5.3f, 5.3f, 5.3f}, true);
    _cabinsParent = _whell ? _whell->FindChild("Cabins") : nullptr;
    _isMovingWheel = true;
}

void CircusFindController::Start() {
    // Fixed counts aim at exactly the 15 wanted, so no spare packages lie about and three stars
    // take every one of them.
    InitFindTypeObjectsFixedCounts(_objectsToFind, kPlacementRadius);
    // Which packages are out, for a scripted player and whoever reads the log.
    std::string placed = "CircusFind: on the grounds:";
    for (const auto& type : _objectsToFind)
        for (const auto& object : type->ItemObjectsOnSceene)
            if (object) placed += " " + object->Name();
    eng::Log::Info(placed, kTag);

    eng::Animator* tornado = _tornado ? _tornado->GetComponent<eng::Animator>() : nullptr;
    if (tornado) tornado->SetEnabled(true);
    // This length times the whole opening: the sweep, the steps of the fade-in and the call that
    // opens the search. Without an animator it is 0, so there is no sweep, the fades start
    // together and the search opens without a wait.
    tornadoSeconds_ = tornado ? tornado->ClipLength("tornado_move") : 0;
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Play("yragan", 0, 1, false);
    audio->Play("Dojdi", 0, 1, false);
    // The clip's sweep across the grounds: from where the tornado stands to as far the other side.
    if (_tornado && tornadoSeconds_ > 0) {
        eng::Transform& t = _tornado->transform();
        eng::tween::MoveX(t, -t.Position().x, tornadoSeconds_)
            .SetEase(eng::Ease::Linear)
            .SetUpdate(eng::TimeMode::Unscaled)
            .SetLink(&gameObject());
    }

    // The packages fade in one after another while the tornado passes.
    if (!_objectsToFind.empty()) {
        auto& candidates = _objectsToFind[0]->AllItemObjects;
        Extensions::Extensions::Shuffle(candidates);
        // With a 6 s clip and 30 candidates the step is 0.2 s: the last fade starts at 5.8 s and
        // ends at 6.8 s, shortly after the tornado has gone. Candidates that were not placed take
        // a slot too, so the visible packages appear at uneven intervals.
        const float step = candidates.empty() ? 0 : tornadoSeconds_ / static_cast<float>(candidates.size());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            auto* sprite = candidates[i] ? candidates[i]->GetComponent<eng::SpriteRenderer>() : nullptr;
            if (!sprite) continue;
            eng::tween::SpriteFade(*sprite, 1, kFadeIn)
                .SetEase(eng::Ease::Linear)
                .SetDelay(static_cast<float>(i) * step)
                .SetUpdate(eng::TimeMode::Unscaled)
                .SetLink(&gameObject());
        }
    }
    eng::tween::DelayedCall(tornadoSeconds_, eng::Bind(this, &CircusFindController::TornadoPassed),
                            eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

// Hands over from the show to the search. Counter, bin and timer move in at the same time, and
// presses count from this moment, not from the end of those moves.
void CircusFindController::TornadoPassed() {
    if (_tornado) {
        if (auto* animator = _tornado->GetComponent<eng::Animator>()) animator->SetEnabled(false);
        _tornado->SetActive(false);
    }
    if (_allObjectsToFind) {
        eng::Transform& counter = _allObjectsToFind->transform();
        // The hint clock starts once the counter is down, so an idle child gets the first hint
        // about 8 s after that. Until then _lastFoundTime stays 0 unless a press sets it, and
        // Update gives no hint on 0.
        eng::tween::MoveY(counter, counter.Position().y - kCounterDrop, kCounterDropTime)
            .SetLink(&gameObject())
            .OnComplete(eng::Delegate<>::Keyed(this, [this] { _lastFoundTime = Now(); }, this));
    }
    if (_targetPoint) {
        eng::Transform& bin = _targetPoint->transform();
        bin.SetPosition(kBinHidden);
        eng::tween::MoveY(bin, kBinShown.y, kBinRiseTime)
            .SetLink(&gameObject())
            .OnComplete(eng::Delegate<>::Keyed(
                this, [this] { MoveLid(kLidOpenPosition, kLidOpenRotation); }, this));
    }
    TimeController* timer = TimeController::Instance();
    timer->ShowTimer(kTimerShown, kSlide);
    timer->StartCount(kCountSeconds);
    timer->TimeIsOverEvent.Add(eng::Bind(this, &CircusFindController::EndOfTheGame));
    // Remembers that the handler was added, so the ending and OnDestroy take it off only then; a
    // scene closed during the tornado never gets here.
    subscribedToTime_ = true;
    _isReadyToFind = true;
    eng::Log::Info("CircusFind: the search opens", kTag);
    const float first = AudioPlayer::Instance()->Play("cv_qv-58", 0, 1, false);
    eng::tween::DelayedCall(
        first, eng::Delegate<>::Keyed(this, [] { AudioPlayer::Instance()->Play("cv_qv-59", 0, 1, false); }, this),
        eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

// Both tweens work in the lid's local space, so the lid stays with the bin. It is found by child
// index, so reordering the bin's children would move another part.
void CircusFindController::MoveLid(eng::Vector3 localPosition, eng::Vector3 localRotation) {
    eng::GameObject* lid = _targetPoint ? _targetPoint->Child(kLidChild) : nullptr;
    if (!lid) return;
    eng::tween::LocalMove(lid->transform(), localPosition, kLidTime).SetLink(&gameObject());
    eng::tween::LocalRotate(lid->transform(), localRotation, kLidTime).SetLink(&gameObject());
}

void CircusFindController::MoveWheel() {
    if (!_isMovingWheel || !_whell) return;
    eng::Transform& wheel = _whell->transform();
    eng::Vector3 angles = wheel.LocalEulerAngles();
    angles.z += eng::Time().DeltaTime() * kWheelDegreesPerSecond;
    wheel.SetLocalEulerAngles(angles);
    // Turning the wheel turns its children too; zeroing each cabin's world rotation after that
    // step sets it upright again in the same frame.
    if (eng::GameObject* cabins = _cabinsParent.Get())
        for (int i = 0; i < cabins->ChildCount(); ++i) cabins->Child(i)->transform().SetEulerAngles({0, 0, 0});
}

// The wheel turns before the ready test, so it also moves during the tornado. A press is handled
// before the hint clock is read, so a press in this frame holds the hint back.
void CircusFindController::Update() {
    MoveWheel();
    if (!_isReadyToFind) return;
    const double now = Now();
    bool released = false;
    // A hit on any collider resets the hint clock and plays the sound; whether it is a package
    // that can still be taken is decided later, in TouchController.
    if (eng::Collider2D* pressed = PressedCollider(released)) {
        _dragCollider = pressed;
        _lastFoundTime = now;
        AudioPlayer::Instance()->Play("vubor nyjnux predmetov", 0, 1, false);
        State(FinderStates::STATE_TOUCH_ON_FIND_OBJECT);
    }
    // Cleared after the state change, so a press and a release in the same frame still start a
    // flight.
    if (released) _dragCollider = nullptr;
    // Resetting the clock spaces the hints 8 s apart: with the last press at 20 s they come just
    // after 28 s and 36 s. Either ending stops them.
    if (!_winThisGame && _lastFoundTime != 0 && now > _lastFoundTime + kTimeWithoutFound) {
        _lastFoundTime = now;
        AudioPlayer::Instance()->Play(kWhoosh, 0, 1, false);
        ShowHelpObject(FindHelpObject(_objectsToFind));
    }
}

void CircusFindController::OnStateChangedHandler(FinderStates state) {
    if (state != FinderStates::STATE_TOUCH_ON_FIND_OBJECT) return;
    RunFindChain(_dragCollider.Get(), _objectsToFind, kFoundMovingSpeed);
}

void CircusFindController::OnFindSignal() {
    if (_objectsToFind.empty()) return;
    // The first package in: every effect then playing stops, the clock's tick among them, and a
    // voice praises. With two in by this signal, neither happens.
    if (_packageTargetCount - _objectsToFind[0]->targetFindingCount != 1) return;
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Stop(0);
    audio->Play("qv-52", 0, 1, false);
}

// Replaces the base flight but keeps its contract with RunFindChain: the flight goes into
// flightTween_ and the signal is the return value. A failed take-off returns an empty tween and
// starts nothing.
eng::Tween CircusFindController::FindingItemObject(float speed) {
    const std::optional<TakeOff> takeOff = TakeOffCurrent(speed);
    if (!takeOff) return {};
    auto [type, object, target, flightTime] = *takeOff;
    eng::Transform& t = object->transform();
    const eng::Vector3 scale = t.LocalScale();
    if (auto* sprite = object->GetComponent<eng::SpriteRenderer>())
        sprite->SetSortingOrder(sprite->SortingOrder() + kFlightSortingRaise);

    eng::Tween first;
    // A running hint lends its half-second scale-back as the first leg, in place of the one-second
    // punch. That tween may belong to another package than the tapped one, which then waits for it
    // before it flies.
    if (isShowingHelp) first = StopShowingHelp(object);
    if (!first.IsNone())
        first.OnComplete(eng::Delegate<>::Keyed(
            this, [] { AudioPlayer::Instance()->Play(kWhoosh, 0, kWhooshVolume, false); }, this));
    else
        first = eng::tween::PunchScale(t, {scale.x + kFlightPunchGrowth, scale.y + kFlightPunchGrowth, 1},
                                       kPunchDuration, {.vibrato = 0, .elasticity = 0});
    // An arc: up above the bin, then down into it.
    const std::array<eng::Vector3, 2> path{target + eng::Vector3{0, kArcHeight, 0}, target};
    eng::Sequence flight = eng::tween::NewSequence();
    flight.Append(first)
        .Append(eng::tween::Path(t, std::span<const eng::Vector3>(path), kPathShare * flightTime,
                                 {.type = eng::PathType::Linear, .mode = eng::PathMode::Full3D, .resolution = 10}))
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, type, ref = eng::Ref<eng::GameObject>(object)] {
                AudioPlayer* audio = AudioPlayer::Instance();
                audio->Play(kWhoosh, 0, 1, false);
                audio->Play("mysor", 0, 1, false);
                OnObjectTaken(type, ref.Get(), nullptr, false);
                if (_trash)
                    eng::tween::ShakePosition(_trash->transform(), kShakeTime,
                                              {kShakeStrength, kShakeStrength, kShakeStrength},
                                              {.vibrato = 1, .randomness = kShakeStrength})
                        .SetLink(&gameObject());
                if (_targetPoint) _targetPoint->transform().SetPosition(kBinShown);
            },
            this));
    flightTween_ = flight;
    // The signal outlasts the flight, as the path takes only 80% of the flight time: with 2 s the
    // flight ends at 1 + 1.6 = 2.6 s and the signal at 3 s. The package is therefore normally
    // counted before the signal arrives.
    return eng::tween::DelayedCall(flightTime + kPunchDuration, {}, eng::TimeMode::Unscaled).SetLink(&gameObject());
}

// The found flag has to be set here, since the all-found test reads nothing else of the type.
// Packages landing after time over still raise _foundObjectsCount, but ShowEnd has read it by
// then, so stars and coins stay as they were.
void CircusFindController::OnObjectTaken(FindItemObject* type, eng::GameObject* object,
                                         eng::Transform* /*startParent*/, bool /*moveUp*/) {
    if (!type) return;
    ++_foundObjectsCount;
    Land(*type, object);
    type->UpdateObjectsCount();
    // No sound and no logo move here: the bin's shake says it.
    if (type->targetFindingCount <= 0) type->ItemIsFound = true;
}

// With 15 packages, 1 found is 6% and one star, 4 are 26% and one, 5 are 33% and two, and 14 are
// 93% and still two. A total of zero or less gives no star and never reaches the division.
int CircusFindController::SetStarsCount(int found, int total) {
    if (total <= 0) return 0;
    const int percent = found * 100 / total;
    if (percent == 0) return 0;
    if (percent < 30) return 1;
    if (percent < 95) return 2;
    return 3;
}

void CircusFindController::AllElementsFoundHandler() {
    // Two landings can both see every package in: the end runs once, so the game is paid once.
    if (_winThisGame) return;
    if (subscribedToTime_)
        TimeController::Instance()->TimeIsOverEvent.Remove(eng::Bind(this, &CircusFindController::EndOfTheGame));
    subscribedToTime_ = false;
    ShowEnd();
    MoveLid(kLidClosedPosition, kLidClosedRotation);
}

void CircusFindController::EndOfTheGame() {
    if (_winThisGame) return;
    // The packages left stay tappable and still fly into the bin; the time test keeps them from
    // ending the game again.
    ShowEnd();
}

void CircusFindController::ShowEnd() {
    // Both endings set this, so true means over, not won. It is set before the calls below, so
    // that none of them could lead to a second ending.
    _winThisGame = true;
    TimeController::Instance()->HideTimer(kTimerHidden, kSlide);
    MoneyController::Instance()->ShowMoneyWindow();
    const int stars = SetStarsCount(_foundObjectsCount, kPackageTargetCount);
    eng::Log::Info("CircusFind: " + std::to_string(_foundObjectsCount) + " of " +
                       std::to_string(kPackageTargetCount) + " found, " + std::to_string(stars) + " stars",
                   kTag);
    PopUpController::Instance()->ShowPopUpMenu(stars, _foundObjectsCount, 0);
}

// Switches off what Awake and TornadoPassed switched on, skipping a controller that is not there.
// The base class's part runs last.
void CircusFindController::OnDestroy() {
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->DeactivateTimer();
        if (subscribedToTime_) timer->TimeIsOverEvent.Remove(eng::Bind(this, &CircusFindController::EndOfTheGame));
    }
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    BaseFinderController::OnDestroy();
}
