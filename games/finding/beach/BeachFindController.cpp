/*
 * Runs the beach search game, in which the player taps toys on the sand before the time is over.
 * Awake builds the list of toy types and wires the events, Start slides in the panel and starts
 * the timer, and Update reads presses once the search is open. A tapped toy is picked by
 * TouchController, flown to its target by FindingItemObject and counted in OnObjectTaken. All toys
 * found and time over lead to the same handler, which gives the stars once. OnDestroy takes back
 * what Awake and Start switched on.
 */
#include "games/finding/beach/BeachFindController.h"

#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"

namespace {

constexpr const char* kTag = "BeachFind";
// x is the same in both positions, so the timer slides straight down into view and back up.
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr float kSlide = 1;  // seconds
constexpr float kSeaVolume = 0.4f;
constexpr float kBirdsVolume = 0.3f;
constexpr float kWhooshVolume = 0.7f;
constexpr float kBetweenVoices = 0.3f;
constexpr int kFlightSortingRaise = 15;
constexpr float kFlightPunchGrowth = 0.15f;
constexpr float kRefusalPunchShare = 0.3f;
constexpr int kCheckMarkChild = 1;
// Has to equal the number of rows in the toy table in Awake, as the stars are given for the share
// found of this number.
constexpr int kTypesCount = 7;
constexpr float kPlacementRadius = 0.5f;
constexpr float kCupidSpeed = 3.5f;
constexpr int kArrowSortingOrder = -100;
constexpr eng::Vector3 kCupidStartRotation{0, 0, 35};

const char* const kWhoosh = "Zvyk zaleta";

double Now() {
    return eng::Time().Time();
}

eng::CircleCollider2D* CircleOf(eng::GameObject& object) {
    return object.GetComponent<eng::CircleCollider2D>();
}

// A voice line "qv-N" drawn from `numbers`, spoken only when no other voice line is playing.
void SpeakOneOf(Extensions::RandomList<int>& numbers) {
    AudioPlayer* audio = AudioPlayer::Instance();
    if (!audio->IsSpeechPlaying()) audio->PlaySpeech("qv-" + std::to_string(numbers.Get()));
}

}  // namespace

BeachFindController::BeachFindController() : randCupidSide({0, 1}) {}

// The pop-up, the money window and the timer are switched on here, before Start shows the timer
// and starts its count; OnDestroy switches each of them off again.
void BeachFindController::Awake() {
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-0.02f, -3.4f, 0}, {5.3f, 5.3f, 5.3f}, true);
    MoneyController::Instance()->ActivateMoneyController();
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    OnStateChangedEvent.Add(eng::Bind(this, &BeachFindController::OnStateChangedHandler));
    AllElementsFoundEvent.Add(eng::Bind(this, &BeachFindController::AllElementsFoundHandler));

    const struct {
        ItemsToFind item;
        eng::Ref<eng::GameObject>& pool;
        eng::Ref<eng::GameObject>& logo;
    } toys[] = {{ItemsToFind::BEACH_BALL, _ballPool, _ballLogo},
                {ItemsToFind::BEACH_BUCKET, _bucketPool, _bucketLogo},
                {ItemsToFind::BEACH_CIRCLE, _circlePool, _circleLogo},
                {ItemsToFind::BEACH_HAT, _hatPool, _hatLogo},
                {ItemsToFind::BEACH_SHELL, _shellPool, _shellLogo},
                {ItemsToFind::BEACH_SHIP, _shipPool, _shipLogo},
                {ItemsToFind::BEACH_SHOVEL, _shovelPool, _shovelLogo}};
    eng::GameObject* panel = _allObjectsToFind ? &_allObjectsToFind->gameObject() : nullptr;
    for (const auto& toy : toys) {
        FindItemObject& type = InitFindItemType(_objectsToFind, toy.pool.Get(), 1, 0, toy.item, toy.logo.Get(),
                                                nullptr);
        // The counters are handed to the types, but this game never writes them.
        eng::GameObject* count = panel ? panel->FindChild(type.lowerTypeName + "_logo/count") : nullptr;
        type.TextCount = count ? count->GetComponent<eng::Text>() : nullptr;
        // A missing pool or logo is logged and does not stop the game: the type stays in the list,
        // so later steps must allow for a null logo.
        if (!toy.pool || !toy.logo)
            eng::Log::Error("BeachFind: no pool or no logo for " + type.itemTypeName, kTag);
    }
    // Placing needs the full list, so it comes after the loop.
    InitFindTypeObjects(_objectsToFind, kPlacementRadius);
    // Which copies are out, for a scripted player and whoever reads the log.
    std::string placed = "BeachFind: on the sand:";
    for (const auto& type : _objectsToFind)
        for (const auto& object : type->ItemObjectsOnSceene)
            if (object) placed += " " + object->Name();
    eng::Log::Info(placed, kTag);
}

void BeachFindController::Start() {
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Play("Zvyk morya", 0, kSeaVolume, true);
    // Taps count only after the panel's slide of 1 s. Without a panel there is no slide whose end
    // could open the search, so it is opened directly.
    if (eng::RectTransform* panel = _allObjectsToFind.Get())
        eng::tween::AnchorPosition(*panel, kPanelShown, kSlide)
            .SetLink(&gameObject())
            .OnComplete(eng::Bind(this, &BeachFindController::OpenSearch));
    else
        OpenSearch();
    TimeController* timer = TimeController::Instance();
    timer->ShowTimer(kTimerShown, kSlide);
    timer->StartCount(kCountSeconds);
    // Time over ends the game by the same handler as finding all toys. The flag below tells
    // OnDestroy that there is a subscription to remove.
    timer->TimeIsOverEvent.Add(eng::Bind(this, &BeachFindController::AllElementsFoundHandler));
    subscribedToTime_ = true;
    // The returned value serves as the first line's length, so the second line follows 0.3 s after
    // the first ends: a first line of 2.5 s puts it at 2.8 s.
    const float first = audio->PlaySpeech("qv-53");
    PushTween(eng::tween::DelayedCall(
                  first + kBetweenVoices,
                  eng::Delegate<>::Keyed(this, [] { AudioPlayer::Instance()->PlaySpeech("qv-54"); }, this),
                  eng::TimeMode::Scaled)
                  .SetLink(&gameObject()));
}

void BeachFindController::OpenSearch() {
    eng::Log::Info("BeachFind: the search opens", kTag);
    // The time without a find is counted from here, not from the start of the scene.
    _lastFoundTime = Now();
    _isReadyToFind = true;
}

void BeachFindController::PushTween(eng::TweenHandle tween) {
    // Finished steps are dropped as new ones come, so the stack stays as short as what is pending.
    std::erase_if(_destroyableTweens, [](const eng::TweenHandle& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

void BeachFindController::Update() {
    const double now = Now();
    // Birds call from the first frame on, the search open or not.
    if (!_winThisGame && now > _lastRandomSoundTime + _randomSoundDelta) {
        _lastRandomSoundTime = now;
        // Whole seconds, so the next call comes 8 or 9 s after this one.
        _randomSoundDelta = eng::Rng().RangeInclusive(8, 9);
        AudioPlayer::Instance()->Play("Ptizu", 0, kBirdsVolume, false);
    }
    if (!_isReadyToFind) return;
    bool released = false;
    // A press restarts the wait for help, whether or not it finds a toy. The collider is stored
    // before the state is set because OnStateChangedHandler reads it.
    if (eng::Collider2D* pressed = PressedCollider(released)) {
        _dragCollider = pressed;
        _lastFoundTime = now;
        State(FinderStates::STATE_TOUCH_ON_FIND_OBJECT);
    }
    // Comes after the press, so a tap that begins and ends in one frame is still handled.
    if (released) _dragCollider = nullptr;
    if (_winThisGame) return;
    // The time is reset on each showing, so help comes again after a further kTimeWithoutFound.
    if (_lastFoundTime != 0 && now > _lastFoundTime + kTimeWithoutFound) {
        _lastFoundTime = now;
        ShowHelpObject(FindHelpObject(_objectsToFind));
    }
    if (now > _timeOfLastCupidShot + kCupidShotDeltaTime) {
        _timeOfLastCupidShot = now;
        CallCupidon();
    }
}

void BeachFindController::OnStateChangedHandler(FinderStates state) {
    if (state != FinderStates::STATE_TOUCH_ON_FIND_OBJECT) return;
    RunFindChain(_dragCollider.Get(), _objectsToFind, kFoundMovingSpeed);
}

// Finds the toy behind a tap and stores it with its type as the current one. An empty tween means
// that nothing is to fly; a tween of 0 s means that a toy was picked. The name is matched twice,
// in lower case: the type's name must be part of it, and one of the type's objects must have
// exactly that name.
eng::Tween BeachFindController::TouchController(eng::Collider2D* touched, FindTypes& types, bool /*unused*/) {
    if (!touched) return {};
    eng::GameObject& tapped = touched->gameObject();
    const std::string& name = tapped.Name();
    if (!HasScenePrefix(name)) return {};
    AudioPlayer::Instance()->Play("sand_tap", 0, 1, false);
    std::string lowerName = name;
    for (char& c : lowerName) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const auto& type : types) {
        if (lowerName.find(type->lowerTypeName) == std::string::npos) continue;
        for (const auto& candidate : type->AllItemObjects) {
            eng::GameObject* object = candidate.Get();
            if (!object || !LowerEquals(object->Name(), lowerName)) continue;
            // With a target of 1, a current count of 0 lets the toy go; 1 of 1 is refused, and so
            // is a target of 0, where nothing is left to find.
            if (type->targetFindingCount > 0 && type->currentFindingCount < type->targetFindingCount) {
                // The tapped object itself flies, whichever candidate carries its name.
                _currentTypeFindingObject = type.get();
                _currentFindingObject = &tapped;
                return eng::tween::DelayedCall(0, {}, eng::TimeMode::Unscaled).SetLink(&gameObject());
            }
            Refuse(tapped);
        }
    }
    return {};
}

// A toy found already, or whose one outstanding copy is flying: it shakes, untouchable meanwhile.
void BeachFindController::Refuse(eng::GameObject& tapped) {
    eng::Transform& t = tapped.transform();
    const eng::Vector3 scale = t.LocalScale();
    // Off until the shake ends, so a second tap cannot start a punch from a scale that is still
    // swollen.
    if (eng::CircleCollider2D* circle = CircleOf(tapped)) circle->SetEnabled(false);
    // Punches by a share of the toy's own scale, so small and large toys shake alike: a scale of 2
    // gets 0.6.
    eng::tween::PunchScale(t, {kRefusalPunchShare * scale.x, kRefusalPunchShare * scale.y, 1}, _punchDuration,
                           {.vibrato = 0, .elasticity = 0})
        .SetEase(eng::Ease::Linear)
        .SetLink(&tapped)
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [ref = eng::Ref<eng::GameObject>(&tapped)] {
                if (ref)
                    if (eng::CircleCollider2D* circle = CircleOf(*ref.Get())) circle->SetEnabled(true);
            },
            &tapped));
    Extensions::RandomList<int> refusals{47, 117};
    SpeakOneOf(refusals);
}

// Lifts the current toy above the scene and flies it to its target: first a punch, or the end of a
// help display, then a straight move, and OnObjectTaken at the landing. The returned tween only
// measures time, flight plus punch: a flight of 1 s and a punch of 0.3 s give 1.3 s. When there is
// no toy to take off it is empty.
eng::Tween BeachFindController::FindingItemObject(float speed) {
    const std::optional<TakeOff> takeOff = TakeOffCurrent(speed);
    if (!takeOff) return {};
    auto [type, object, target, flightTime] = *takeOff;
    eng::Transform& t = object->transform();
    const eng::Vector3 scale = t.LocalScale();
    if (auto* sprite = object->GetComponent<eng::SpriteRenderer>()) {
        sprite->SetSortingOrder(sprite->SortingOrder() + kFlightSortingRaise);
        sprite->SetSortingLayerName("Canvas");
    }
    Extensions::RandomList<int> praise{44, 45, 46, 52};
    SpeakOneOf(praise);

    const auto whoosh = eng::Delegate<>::Keyed(
        this, [] { AudioPlayer::Instance()->Play(kWhoosh, 0, kWhooshVolume, false); }, this);
    eng::Tween first;
    if (isShowingHelp) first = StopShowingHelp(object);
    // The whoosh has to sound as the move begins. The help tween brings it at its own end; a punch
    // gets a delayed call of the same length beside it.
    if (!first.IsNone()) {
        first.OnComplete(whoosh);
    } else {
        eng::tween::DelayedCall(_punchDuration, whoosh, eng::TimeMode::Unscaled).SetLink(&gameObject());
        first = eng::tween::PunchScale(t, {scale.x + kFlightPunchGrowth, scale.y + kFlightPunchGrowth, 1},
                                       _punchDuration, {.vibrato = 0, .elasticity = 0});
    }
    eng::Sequence flight = eng::tween::NewSequence();
    flight.Append(first)
        .Append(eng::tween::Move(t, target, flightTime).SetEase(eng::Ease::Linear))
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, type, ref = eng::Ref<eng::GameObject>(object)] { OnObjectTaken(type, ref.Get(), nullptr, true); },
            this));
    flightTween_ = flight;
    return eng::tween::DelayedCall(flightTime + _punchDuration, {}, eng::TimeMode::Unscaled).SetLink(&gameObject());
}

void BeachFindController::OnObjectTaken(FindItemObject* type, eng::GameObject* object,
                                        eng::Transform* /*startParent*/, bool /*moveUp*/) {
    if (!type) return;
    // Counts toys that have landed, not tapped ones, so a toy still in flight when the time runs
    // out is not in the stars.
    ++_foundObjectsCount;
    Land(*type, object);
    // Copies of this type are still to be found, so the logo gets no check mark yet.
    if (type->targetFindingCount > 0) return;
    AudioPlayer::Instance()->Play("galochka", 0, 1, false);
    type->ItemIsFound = true;
    eng::GameObject* logo = type->itemLogoTarget.Get();
    if (!logo) return;
    if (auto* image = logo->GetComponent<eng::Image>()) image->SetEnabled(false);
    if (eng::GameObject* check = logo->Child(kCheckMarkChild)) check->SetActive(true);
}

void BeachFindController::CallCupidon() {
    // Side 1 comes in from the right and shoots to the left, side 0 the other way round.
    const bool right = randCupidSide.Get() == 1;
    const eng::Vector3 start{right ? 8.0f : -8.0f, -12, 0};
    const eng::Vector3 end{right ? 5.0f : -5.0f, -5, 0};
    // Coming from the right he starts at x = 8, goes to 5 and aims at the left target; from the
    // left both signs are turned.
    const eng::Ref<eng::Transform> target = right ? _leftShotTarget : _rightShotTarget;
    lastCupidStart_ = start;
    const float delay = static_cast<float>(eng::Rng().RangeInclusive(1, 2));
    // Kept on the stack so that OnDestroy can stop a shot still waiting. The cupid is looked up at
    // the moment of the shot, and without one nothing happens.
    PushTween(eng::tween::DelayedCall(
                  delay,
                  eng::Delegate<>::Keyed(
                      this,
                      [this, start, end, target] {
                          if (LumoCupidController* cupid = _cupidController.Get())
                              cupid->MakeLoveShot(start, end, target.Get(), kArrowSortingOrder, "Closest",
                                                  kCupidStartRotation, kCupidSpeed,
                                                  LumoCupidController::ParticleType::PINK_SHOT_PARTICLE,
                                                  LumoCupidController::ShotDirrection::TOP);
                      },
                      this),
                  eng::TimeMode::Unscaled)
                  .SetLink(&gameObject()));
}

int BeachFindController::SetStarsCount(int found, int types) {
    return StarsByShare(found, types);
}

void BeachFindController::AllElementsFoundHandler() {
    // Two landings can both see every toy found, and the time over can follow: the end runs once, so
    // the game is recorded and paid once.
    if (_winThisGame) return;
    _winThisGame = true;
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    // Only circle colliders are switched off: these are what makes the toys touchable, and other
    // shapes stay as they were.
    for (eng::Collider2D* collider : colliders)
        if (dynamic_cast<eng::CircleCollider2D*>(collider)) collider->SetEnabled(false);
    if (eng::RectTransform* panel = _allObjectsToFind.Get())
        eng::tween::AnchorPosition(*panel, kPanelHidden, kSlide).SetLink(&gameObject());
    TimeController* timer = TimeController::Instance();
    timer->StopCount();
    timer->HideTimer(kTimerHidden, kSlide);
    MoneyController::Instance()->ShowMoneyWindow();
    const int stars = SetStarsCount(_foundObjectsCount, kTypesCount);
    eng::Log::Info("BeachFind: " + std::to_string(_foundObjectsCount) + " of " + std::to_string(kTypesCount) +
                       " found, " + std::to_string(stars) + " stars",
                   kTag);
    PopUpController::Instance()->ShowPopUpMenu(stars, _foundObjectsCount, 0);
}

void BeachFindController::OnDestroy() {
    for (const eng::TweenHandle& tween : _destroyableTweens) Extensions::Extensions::KillIfPlaying(tween, false);
    _destroyableTweens.clear();
    // InstanceIfMade is used here, and not Instance, so that closing the scene does not make a
    // controller just to switch it off.
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->DeactivateMoneyController();
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        // Start may not have run when the object is destroyed; then there is no subscription to
        // remove.
        if (subscribedToTime_)
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &BeachFindController::AllElementsFoundHandler));
        timer->DeactivateTimer();
    }
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    BaseFinderController::OnDestroy();
}
