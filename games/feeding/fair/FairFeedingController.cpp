/*
 * Runs the fair's sweets stall from the first touch to the stars. currStateCafe steers it: in
 * STATE_CHOISE_ORDER a touch picks a sweet, which travels to the tray, and once both kinds have
 * landed STATE_MOVE_TRAY_TO_CLIENT lets the tray be tapped or dragged to the visitor. Landed
 * sweets are listed in _orders, which the visitor judges. Running steps are kept in
 * destroyableTweens, so that a visitor giving up can stop them and have the sweets put back.
 * InitAwake finds the scene objects and must run before InitStart, which uses them and subscribes
 * to coins and time.
 */
#include "games/feeding/fair/FairFeedingController.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/base/FeedingTypes.h"
#include "games/feeding/fair/FairFeedingClient.h"
#include "games/feeding/fair/FairFeedingSpawner.h"
#include "games/feeding/fair/RandomClientsSpawner.h"
#include "game_core/common/LogLine.h"

using FairFeeding::NamePart;

namespace {
constexpr const char* kTag = "FairFeeding";
const eng::Vector3 kTimerHidden{553, 220, 0};
const eng::Vector3 kTimerShown{553, -12, 0};
const eng::Vector3 kTrayResetPos{0.6f, -2.53f, 0};
const eng::Vector3 kTrayRestScale{0.8f, 0.8f, 1};
// Written back as fixed values after a pulse or a pour, so these three must equal the scales the
// items have in the scene.
const eng::Vector3 kJarScale{0.71f, 0.71f, 1};
const eng::Vector3 kLollipopScale{0.28f, 0.28f, 1};
const eng::Vector3 kCupScale{0.3f, 0.3f, 1};
constexpr float kCupLift = 1.9f;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

eng::GameObject* ChildOf(eng::GameObject* object, int index) {
    return object && index >= 0 && index < object->ChildCount() ? object->Child(index) : nullptr;
}

void SetColliderEnabled(eng::GameObject* object, bool enabled) {
    if (eng::Collider2D* collider = object ? object->GetComponent<eng::Collider2D>() : nullptr)
        collider->SetEnabled(enabled);
}

// A cup's child 2 carries the pouring particles and its child 1 is the lid, so the order of
// children in the scene matters.
eng::ParticleSystem* ParticlesOf(eng::GameObject* cup) {
    eng::GameObject* pouring = ChildOf(cup, 2);
    return pouring ? pouring->GetComponent<eng::ParticleSystem>() : nullptr;
}
}  // namespace

FairFeedingController::FairFeedingController() = default;
FairFeedingController::~FairFeedingController() = default;

FairFeedingSpawner* FairFeedingController::spawner() const {
    return _spawner.Get();
}

FairFeedingClient* FairFeedingController::ActiveClient() const {
    FairFeedingSpawner* s = _spawner.Get();
    return s ? s->activeClient() : nullptr;
}

RandomClientsSpawner* FairFeedingController::PassersBy() const {
    eng::GameObject* holder = _rand_clients_spawner.Get();
    return holder ? holder->GetComponent<RandomClientsSpawner>() : nullptr;
}

// A step that has to stop when a visitor gives up must pass through here or be killed by a handle
// of its own; otherwise it runs on after KillStack.
void FairFeedingController::PushTween(eng::Tween tween) {
    // Finished entries make room first, so a long game does not grow the stack.
    std::erase_if(destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    destroyableTweens.push_back(std::move(tween));
}

void FairFeedingController::KillStack() {
    while (!destroyableTweens.empty()) {
        Extensions::Extensions::KillIfPlaying(destroyableTweens.back());
        destroyableTweens.pop_back();
    }
}

// --- set-up

void FairFeedingController::InitAwake() {
    Instance = this;
    eng::GameObject* root = eng::Engine::Current().Scenes().Find("FairFeeding");
    if (!root) eng::Log::Error("the fair feeding scene has no \"FairFeeding\"", kTag);
    // Logs each missing child, but with no root it stays silent, as the missing root has been
    // logged already. The result may be null, and later code checks for that.
    const auto find = [root](std::string_view name) -> eng::GameObject* {
        eng::GameObject* found = root ? root->FindChild(name) : nullptr;
        if (root && !found) eng::Log::Error("\"FairFeeding/" + std::string(name) + "\" is missing", kTag);
        return found;
    };
    _candyContainer = find("candy_container");
    _lollipopsContainer = find("lollipops_container");
    _lollipopContainer = _lollipopsContainer;
    _candyCupPrefabs = find("candy_cup_prefab");
    _trayPrefab = find("tray_prefab");
    _servicedClient = find("serviced_client");
    _inactiveClients = _servicedClient;
    _rand_clients_spawner = find("Rand_ckients_on_background");
    eng::GameObject* pool = find("clients_pool");
    _spawner = pool ? pool->GetComponent<FairFeedingSpawner>() : nullptr;
    _trayCollider = _trayPrefab ? _trayPrefab->GetComponent<eng::Collider2D>() : nullptr;
    if (pool && !_spawner) eng::Log::Error("\"clients_pool\" has no visitor spawner", kTag);
    if (_servicedClient) eng::Log::Info(_servicedClient->Name(), kTag);

    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-2, -0.9f, 0}, {8.5f, 8.5f, 8.5f}, false);
    MoneyController::Instance()->ActivateMoneyController(eng::Vector3{160, -45, 0}, std::nullopt);
}

void FairFeedingController::InitStart() {
    _orders.clear();
    _orders.reserve(4);
    currStateCafe = FairFeedingState::NONE;
    _chekingPos = {0.6f, -0.8f};
    destroyableTweens.clear();
    destroyableTweens.reserve(64);

    _restPlaces.clear();
    // Records where each sweet rests before any has moved; PutSweetsBack returns them to exactly
    // these values. An item without a child 1 gets a zero lift position, which is then not written
    // back.
    for (eng::GameObject* holder : {_candyCupPrefabs.Get(), _lollipopsContainer.Get(), _candyContainer.Get()})
        for (int i = 0; holder && i < holder->ChildCount(); ++i) {
            eng::GameObject* item = holder->Child(i);
            eng::GameObject* lift = ChildOf(item, 1);
            _restPlaces.push_back({item, item->transform().LocalPosition(), item->transform().LocalScale(),
                                   lift ? lift->transform().LocalPosition() : eng::Vector3{}});
        }

    if (RandomClientsSpawner* passersBy = PassersBy())
        passersBy->SpawnRandomCharacter();
    else
        eng::Log::Error("\"Rand_ckients_on_background\" has no passer-by spawner", kTag);
    TimeController::Instance()->ShowTimer(kTimerShown, 1);
    TimeController::Instance()->StartCount(kGameSeconds);
    // Coins received through the wallet start the same delayed pick-up as a served visitor.
    // OnDestroy removes both handlers again, guarded by _subscribed.
    MoneyController::Instance()->OnCoinsReceived.Add(eng::Bind(this, &FairFeedingController::TakeCoinsFromTable));
    TimeController::Instance()->TimeIsOverEvent.Add(eng::Bind(this, &FairFeedingController::TimeIsOverHandler));
    _subscribed = true;
    AudioPlayer::Instance()->PlaySpeech("cv_qv-29");
}

// --- touch

void FairFeedingController::OnTouchDown() {
    if (currStateCafe == FairFeedingState::STATE_CHOISE_ORDER) {
        TakeObject([this] { ChoiseOrder(); });
        return;
    }
    if (currStateCafe != FairFeedingState::STATE_MOVE_TRAY_TO_CLIENT) return;
    eng::GameObject* trayObject = _trayPrefab.Get();
    // There are two ways to hand over, by age: in the first the tray is tapped and slides by
    // itself, in the second it is dragged. For any other age the touch is ignored.
    if (AgeController::IsAge(Age::AGE_TWO_PLUS)) {
        eng::Collider2D* hit = eng::Physics2D::OverlapPoint(SceneTouch::ScreenToWorld(eng::Input::Pointer().position));
        if (!hit || hit->gameObject().Name() != "tray_prefab" || !trayObject) return;
        Extensions::Extensions::KillIfPlaying(_delayFingerTween);
        if (_finger && _finger->IsPlaying()) _finger->Hide();
        _trayStartPos = trayObject->transform().Position();
        _isDragable = false;
        // Without its collider the sliding tray cannot be tapped a second time. TrayIsComplete
        // enables it again when the next tray is full.
        if (eng::Collider2D* collider = _trayCollider.Get()) collider->SetEnabled(false);
        // The slide ends on _chekingPos itself, so the distance that CheckTrayPosition measures is
        // 0 and passes.
        _trayTapMove = eng::tween::Move(trayObject->transform(), {_chekingPos.x, _chekingPos.y, 0}, 0.6f)
                           .SetLink(trayObject)
                           .OnComplete(eng::Delegate<>::Keyed(this, [this] { CheckTrayPosition(); }, this));
        return;
    }
    if (!AgeController::IsAge(Age::AGE_FIVE_PLUS)) return;
    TakeObject();
    eng::GameObject* taken = _takenObject.Get();
    if (!taken || taken->Name() != "tray_prefab") return;
    _isDragable = true;
    _trayStartPos = taken->transform().Position();
    Extensions::Extensions::KillIfPlaying(_delayFingerTween);
    if (_finger && _finger->IsPlaying()) _finger->Hide();
}

void FairFeedingController::OnTouch() {
    if (!_isDragable) return;
    // A drag is judged on each move, not on release: the tray is handed over as soon as it comes
    // near enough.
    DragItem();
    CheckTrayPosition();
}

void FairFeedingController::OnTouchUp() {
    // After a hand-over the state is NONE and neither branch runs, so lifting the finger does not
    // send the tray back.
    if (currStateCafe == FairFeedingState::STATE_MOVE_TRAY_TO_CLIENT)
        ReleseObject([this] { MoveThingToback(); });
    else if (currStateCafe == FairFeedingState::STATE_CHOISE_ORDER)
        ReleseObject();
}

// --- choosing the sweets

void FairFeedingController::SetActiveSelection(eng::GameObject* shelf, bool active) {
    for (int i = 0; shelf && i < shelf->ChildCount(); ++i) SetColliderEnabled(shelf->Child(i), active);
}

void FairFeedingController::SetActiveAllSelection(bool active) {
    SetActiveSelection(_lollipopsContainer.Get(), active);
    SetActiveSelection(_candyContainer.Get(), active);
}

// Compares one part of each child's name with the whole of `name`. `name` is lowered here but the
// child's part is not, and with several matches the last one is returned.
eng::GameObject* FairFeedingController::FindObjectByName(const eng::GameObject* holder, std::string_view name,
                                                         int index) {
    if (!holder) return nullptr;
    const std::string wanted = eng::Utf8::ToLower(name);
    eng::GameObject* found = nullptr;
    for (int i = 0; i < holder->ChildCount(); ++i)
        if (NamePart(holder->Child(i)->Name(), index) == wanted) found = holder->Child(i);
    return found;
}

// Pulses the shelf item that fits the visitor's wish; anything other than "candy" means the
// lollipop. The name parts differ by kind: for candies part 3 of the cloud's object is matched
// with part 0 of the jar, for lollipops part 2 with part 2.
void FairFeedingController::ShowOrderTutorial(std::string_view orderName) {
    eng::GameObject* visitorObject = _servicedClient.Get();
    FairFeedingClient* visitor = visitorObject ? visitorObject->GetComponent<FairFeedingClient>() : nullptr;
    if (!visitor) return;
    eng::GameObject* target = nullptr;
    if (orderName == "candy") {
        if (eng::GameObject* shown = visitor->candy.Get())
            target = FindObjectByName(_candyContainer.Get(), NamePart(shown->Name(), 3), 0);
    } else if (eng::GameObject* shown = visitor->lollipop.Get()) {
        target = FindObjectByName(_lollipopsContainer.Get(), NamePart(shown->Name(), 2), 2);
    }
    if (!target) {
        eng::Log::Error("no shelf item for the wished " + std::string(orderName), kTag);
        return;
    }
    // The punch is 15% of the item's scale, 0.1065 for a jar at 0.71, and repeats until killed. It
    // is held in _helperTween and not on the stack, so ChoiseOrder and StopHints kill it by that
    // handle.
    _helperTween = eng::tween::PunchScale(target->transform(), target->transform().LocalScale() * 0.15f, 1,
                                          {.vibrato = 0, .elasticity = 0})
                       .SetEase(eng::Ease::Linear)
                       .SetLoops(-1)
                       .SetLink(target);
}

// Handles a picked sweet. Its kind is read from the object's name, so the scene names must contain
// "lollipop" or "candies" in lower case; any other object is ignored.
void FairFeedingController::ChoiseOrder() {
    eng::GameObject* chosen = _takenObject.Get();
    if (!chosen) return;
    const std::string name = chosen->Name();
    const bool lollipop = Contains(name, "lollipop");
    const bool candies = Contains(name, "candies");
    if (!lollipop && !candies) return;
    // Both shelves shut before the sweet sets off, so a second one cannot be picked on top of it;
    // the landing opens the shelf still needed.
    SetActiveAllSelection(false);
    Extensions::Extensions::KillIfPlaying(_helperTween);

    // The pulse leaves the scale where it stopped: the shelf's items get their own back.
    const eng::Ref<eng::GameObject> chosenRef = chosen;
    PushTween(eng::tween::DelayedCall(0.1f, eng::Delegate<>::Keyed(this, [this, chosenRef, candies] {
        if (candies) {
            eng::GameObject* shelf = _candyContainer.Get();
            for (int i = 0; shelf && i < shelf->ChildCount(); ++i) shelf->Child(i)->transform().SetLocalScale(kJarScale);
        } else if (eng::GameObject* item = chosenRef.Get()) {
            item->transform().SetLocalScale(kLollipopScale);
        }
    }, this), eng::TimeMode::Unscaled));

    eng::GameObject* shelf = lollipop ? _lollipopsContainer.Get() : _candyContainer.Get();
    SetActiveSelection(shelf, false);
    if (candies) {
        SetColliderEnabled(chosen, false);
        // The flag is set before the move starts, because the move reads the other sweet's flag to
        // see whether that one is missing. If it is, the move sets the state back to
        // STATE_CHOISE_ORDER; after the second sweet the state stays NONE until TrayIsComplete.
        _isCandyContained = true;
        currStateCafe = FairFeedingState::NONE;
        MoveCandiesCupToTray(name);
    } else {
        _isLollipopContained = true;
        currStateCafe = FairFeedingState::NONE;
        MoveLollipopToTray(chosen, shelf);
    }
}

// Switches on the image whose whole name is prefix plus item. Matching begin and end alone would
// not do: for "Image_cup_" and "red" the length must be 13, so "Image_cup_dark_red" with its 18
// characters is refused.
void FairFeedingController::ShowTrayImage(std::string_view holder, std::string_view prefix, std::string_view item) {
    eng::GameObject* trayObject = _trayPrefab.Get();
    eng::GameObject* holderObject = trayObject ? trayObject->FindChild(holder) : nullptr;
    eng::GameObject* image = nullptr;
    for (int i = 0; holderObject && i < holderObject->ChildCount(); ++i) {
        const std::string& n = holderObject->Child(i)->Name();
        if (n.size() == prefix.size() + item.size() && n.starts_with(prefix) && n.ends_with(item))
            image = holderObject->Child(i);
    }
    if (image)
        image->SetActive(true);
    else
        eng::Log::Error("the tray has no image " + std::string(prefix) + std::string(item), kTag);
}

// Plays the pour as a chain in which each step starts the next: 0.5 s of particles, 0.5 s lifting
// the lid, 0.5 s shrinking the cup, a pause of 0.5 s and 0.5 s sliding the cup back in. The
// candies are on the tray after 1.5 s, and the chain ends after 2.5 s. Each step looks the cup up
// again through its Ref and stops if it is gone.
void FairFeedingController::MoveCandiesCupToTray(const std::string& jarName) {
    const std::string colour(NamePart(jarName, 0));
    eng::GameObject* cups = _candyCupPrefabs.Get();
    eng::GameObject* cup = nullptr;
    for (int i = 0; cups && !cup && i < cups->ChildCount(); ++i)
        if (Contains(eng::Utf8::ToLower(cups->Child(i)->Name()), colour)) cup = cups->Child(i);
    // An empty colour is contained in every name and would match the first cup, so it is tested
    // separately.
    if (!cup || colour.empty()) {
        // Nothing would ever land: the shelves open again for another try.
        eng::Log::Error("no candy cup for the jar " + jarName, kTag);
        _isCandyContained = false;
        SetActiveSelection(_candyContainer.Get(), true);
        if (!_isLollipopContained) SetActiveSelection(_lollipopsContainer.Get(), true);
        currStateCafe = FairFeedingState::STATE_CHOISE_ORDER;
        return;
    }
    if (eng::ParticleSystem* particles = ParticlesOf(cup)) particles->Play();
    AudioPlayer::Instance()->Play("Nasipayt kofetu");
    // With the lollipop still missing, its pulse starts while the candies pour; its shelf opens
    // only when the cup is back.
    if (!_isLollipopContained) {
        ShowOrderTutorial("lollipop");
        currStateCafe = FairFeedingState::STATE_CHOISE_ORDER;
    }
    const eng::Ref<eng::GameObject> cupRef = cup;
    const auto step = [this](auto&& f) { return eng::Delegate<>::Keyed(this, std::forward<decltype(f)>(f), this); };
    // Every step of the pour is on the stack, so a visitor giving up stops all of it.
    PushTween(eng::tween::DelayedCall(0.5f, step([this, cupRef, step] {
        eng::GameObject* c = cupRef.Get();
        if (!c) return;
        if (eng::ParticleSystem* particles = ParticlesOf(c)) particles->Stop();
        eng::GameObject* lid = ChildOf(c, 1);
        if (!lid) return;
        PushTween(eng::tween::LocalMoveY(lid->transform(), kCupLift, 0.5f).SetEase(eng::Ease::Linear).SetLink(lid)
                      .OnComplete(step([this, cupRef, step] {
            eng::GameObject* c = cupRef.Get();
            if (!c) return;
            PushTween(eng::tween::Scale(c->transform(), eng::Vector3{0, 0, 0}, 0.5f).SetEase(eng::Ease::Linear).SetLink(c)
                          .OnComplete(step([this, cupRef, step] {
                eng::GameObject* c = cupRef.Get();
                if (!c) return;
                const std::string colourName = eng::Utf8::ToLower(NamePart(c->Name(), -2));
                AudioPlayer::Instance()->Play("Zvyk zaleta");
                // TakeOrders compares these strings exactly with the wished item names, so the
                // colour goes in already lowered.
                _orders.push_back(colourName);
                ShowTrayImage("Candies_holder", "Image_cup_", colourName);
                c->SetActive(false);
                PushTween(eng::tween::DelayedCall(0.5f, step([this, cupRef, step] {
                    eng::GameObject* c = cupRef.Get();
                    if (!c) return;
                    if (eng::GameObject* lid = ChildOf(c, 1)) {
                        eng::Vector3 p = lid->transform().LocalPosition();
                        p.y -= kCupLift;
                        lid->transform().SetLocalPosition(p);
                    }
                    c->transform().SetLocalScale(kCupScale);
                    // The pour scales the cup without moving it, so its current position is its
                    // home; it is put 1.5 lower and slides up to it.
                    const eng::Vector3 home = c->transform().Position();
                    c->transform().SetPosition(home + eng::Vector3{0, -1.5f, 0});
                    c->SetActive(true);
                    PushTween(eng::tween::Move(c->transform(), home, 0.5f).SetEase(eng::Ease::Linear).SetLink(c)
                                  .OnComplete(step([this] {
                        if (_isCandyContained && _isLollipopContained)
                            TrayIsComplete();
                        else if (!_isLollipopContained)
                            SetActiveSelection(_lollipopsContainer.Get(), true);
                    })));
                }), eng::TimeMode::Unscaled));
            })));
        })));
    }), eng::TimeMode::Unscaled));
}

// Moves the lollipop to the tray in 0.5 s, tilts it in 0.25 s, then snaps it home and shows the
// tray's image instead, so the shelf keeps its item.
void FairFeedingController::MoveLollipopToTray(eng::GameObject* lollipop, eng::GameObject* shelf) {
    SetActiveSelection(shelf, false);
    const eng::Vector3 home = lollipop->transform().Position();
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    if (!_isCandyContained) {
        ShowOrderTutorial("candy");
        currStateCafe = FairFeedingState::STATE_CHOISE_ORDER;
    }
    eng::GameObject* landing = ChildOf(_trayPrefab.Get(), 0);
    // Without a landing child the target is the lollipop's own place: it stays there for 0.5 s and
    // the chain still completes.
    const eng::Vector3 to = landing ? landing->transform().Position() : home;
    const eng::Ref<eng::GameObject> ref = lollipop;
    PushTween(eng::tween::Move(lollipop->transform(), to, 0.5f).SetEase(eng::Ease::Linear).SetLink(lollipop)
                  .OnComplete(eng::Delegate<>::Keyed(this, [this, ref, home] {
        eng::GameObject* l = ref.Get();
        if (!l) return;
        PushTween(eng::tween::Rotate(l->transform(), {0, 0, 40}, 0.25f, eng::RotateMode::Shortest)
                      .SetEase(eng::Ease::Linear)
                      .SetLink(l)
                      .OnComplete(eng::Delegate<>::Keyed(this, [this, ref, home] {
            eng::GameObject* l = ref.Get();
            if (!l) return;
            l->transform().SetPosition(home);
            l->transform().SetEulerAngles({0, 0, 0});
            // The kind is taken as written: the scene names its lollipops in lower case.
            const std::string kind(NamePart(l->Name(), -1));
            _orders.push_back(kind);
            ShowTrayImage("Lollipop_holder", "Image_lollipop_", kind);
            if (_isCandyContained && _isLollipopContained)
                TrayIsComplete();
            else if (!_isCandyContained)
                SetActiveSelection(_candyContainer.Get(), true);
        }, this)));
    }, this)));
}

void FairFeedingController::TrayIsComplete() {
    _isCandyContained = false;
    _isLollipopContained = false;
    const bool twoPlus = AgeController::IsAge(Age::AGE_TWO_PLUS);
    AudioPlayer::Instance()->PlaySpeech(twoPlus ? "qv-122" : "qv-31");
    // The hint comes after kHintDelay unless the tray is touched first: OnTouchDown kills this
    // tween through _delayFingerTween. Putting it on the stack lets KillStack stop it as well.
    _delayFingerTween = eng::tween::DelayedCall(kHintDelay, eng::Delegate<>::Keyed(this, [this, twoPlus] {
        eng::GameObject* trayObject = _trayPrefab.Get();
        if (!trayObject) return;
        const eng::Vector3 from = trayObject->transform().Position() + eng::Vector3{0, 0.5f, 0};
        // Showing a hint stops the one shown first.
        if (twoPlus) {
            _tapHint->tapPosition = from;
            _tapHint->SetLoops(-1);
            _finger.Show(_tapHint);
        } else {
            _dragHint->SetPoints(from, eng::Vector3{_chekingPos.x, _chekingPos.y, 0});
            _dragHint->SetLoops(-1, eng::LoopType::Restart);
            _finger.Show(_dragHint);
        }
    }, this), eng::TimeMode::Unscaled);
    PushTween(_delayFingerTween);
    // The tray can be taken from here on: its collider and the state open together, when both
    // sweets have landed.
    if (eng::Collider2D* collider = _trayCollider.Get()) collider->SetEnabled(true);
    currStateCafe = FairFeedingState::STATE_MOVE_TRAY_TO_CLIENT;
}

// --- handing the tray over

void FairFeedingController::CheckTrayPosition() {
    FairFeedingClient* visitor = ActiveClient();
    eng::GameObject* trayObject = _trayPrefab.Get();
    if (!visitor || !trayObject || visitor->_patienceAmount <= kMinPatienceToServe) return;
    const eng::Vector3 p = trayObject->transform().Position();
    // Only x and y count. From kTrayResetPos (0.6, -2.53) to _chekingPos (0.6, -0.8) the distance
    // is 1.73, and a distance equal to kCheckRadius is still too far.
    if ((eng::Vector2{p.x, p.y} - _chekingPos).Length() >= kCheckRadius) return;
    _isDragable = false;
    // With NONE set and the drag ended, further touch events cannot hand the same tray over twice.
    currStateCafe = FairFeedingState::NONE;
    const eng::Ref<eng::GameObject> ref = trayObject;
    PushTween(eng::tween::Scale(trayObject->transform(), eng::Vector3{0, 0, 0}, 0.25f)
                  .SetLink(trayObject)
                  .OnComplete(eng::Delegate<>::Keyed(this, [this, ref] {
        eng::GameObject* t = ref.Get();
        if (!t) return;
        ClearTray();
        t->transform().SetPosition(_trayStartPos);
        PushTween(eng::tween::Scale(t->transform(), kTrayRestScale, 0.25f).SetLink(t));
    }, this)));
    // The sweets are judged now, while _orders is still filled; ClearTray empties it when the
    // shrinking ends.
    visitor->TakeOrders(_orders);
}

void FairFeedingController::MoveThingToback() {
    eng::GameObject* held = _takenObject.Get();
    // While the tray glides back for 0.5 s the state is NONE, so OnTouchDown ignores new touches;
    // the completion restores the state.
    currStateCafe = FairFeedingState::NONE;
    _isDragable = false;
    if (!held) return;
    PushTween(eng::tween::Move(held->transform(), {_oldPos.x, _oldPos.y, 0}, 0.5f)
                  .SetLink(held)
                  .OnComplete(eng::Delegate<>::Keyed(this, [this] {
        _isDragable = true;
        currStateCafe = FairFeedingState::STATE_MOVE_TRAY_TO_CLIENT;
    }, this)));
}

// Hides the images and empties _orders together, so what the tray shows and what is judged agree.
void FairFeedingController::ClearTray() {
    if (eng::GameObject* trayObject = _trayPrefab.Get())
        for (std::string_view holder : {"Lollipop_holder", "Candies_holder"})
            if (eng::GameObject* h = trayObject->FindChild(holder))
                for (int i = 0; i < h->ChildCount(); ++i) h->Child(i)->SetActive(false);
    _orders.clear();
}

void FairFeedingController::StopHints() {
    Extensions::Extensions::KillIfPlaying(_helperTween);
    // The pending hint is killed before the finger stops; left alive it would show the finger
    // again later.
    _delayFingerTween.Kill();
    if (_finger) _finger->Stop();
}

void FairFeedingController::PutSweetsBack() {
    for (const RestPlace& place : _restPlaces) {
        eng::GameObject* item = place.object.Get();
        if (!item) continue;
        item->transform().SetLocalPosition(place.localPosition);
        item->transform().SetLocalScale(place.localScale);
        item->transform().SetLocalEulerAngles({0, 0, 0});
        // Child 1 is put back only on items with pouring particles, which is what marks them as
        // cups.
        if (eng::GameObject* lift = ChildOf(item, 1); lift && ParticlesOf(item))
            lift->transform().SetLocalPosition(place.liftLocalPosition);
        if (eng::ParticleSystem* particles = ParticlesOf(item)) particles->Stop();
        item->SetActive(true);
    }
}

void FairFeedingController::ResetClientServised() {
    // The tweens are killed before the items are put back; a completion step running later would
    // move them or add to _orders again.
    KillStack();
    // The pulse, the hand-over hint and the cups and lollipops in flight would otherwise carry on
    // into the next visit.
    StopHints();
    PutSweetsBack();
    _isCandyContained = false;
    _isLollipopContained = false;
    _isDragable = false;
    ClearTray();
    currStateCafe = FairFeedingState::NONE;
    // A tapped tray still sliding to the visitor stops, so that the reset's move alone places it.
    _trayTapMove.Kill();
    if (eng::GameObject* trayObject = _trayPrefab.Get())
        eng::tween::Move(trayObject->transform(), kTrayResetPos, 0.5f).SetLink(trayObject);
}

// --- coins, time and the end

void FairFeedingController::TakeCoinsFromTable(int /*coins*/) {
    // Each call restarts the delay, so payments in quick succession are picked up together,
    // kTakeCoinsAfter after the last one. The count is not used, since all coins are taken.
    Extensions::Extensions::KillIfPlaying(_takeCoinsTween);
    _takeCoinsTween = eng::tween::DelayedCall(kTakeCoinsAfter, eng::Delegate<>::Keyed(this, [] {
        MoneyController::Instance()->TakeAllCoins();
    }, this), eng::TimeMode::Scaled);
    PushTween(_takeCoinsTween);
}

void FairFeedingController::TimeIsOverHandler() {
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
    TimeController::Instance()->StopCount();
    // Does not end the game itself: the visitor at the table may still be served, and Update waits
    // for that.
    timeIsOver = true;
}

void FairFeedingController::Update() {
    ABaseLevel::Update();
    // The end needs the time up, no coins on the table and no visitor pending; _popupWasShown
    // makes it happen once.
    if (timeIsOver && !_popupWasShown && MoneyController::Instance()->CoinsOnTable().empty() && !hasNextClient) {
        _popupWasShown = true;
        EndOfTheGame();
    }
}

// Adds up the grades and empties serveQuality while doing so: grades 2, 1 and 2 give a sum of 5
// over 3 visitors. A second call would start from nothing, so EndOfTheGame keeps the result in
// _starsShown.
int FairFeedingController::CalculateStars() {
    const int n = static_cast<int>(serveQuality.size());
    float sum = 0;
    while (!serveQuality.empty()) {
        sum += serveQuality.top();
        serveQuality.pop();
    }
    return Feeding::StarsFor(sum, n, _maxCustomersToServe);
}

void FairFeedingController::EndOfTheGame() {
    SetActiveAllSelection(false);
    eng::tween::DelayedCall(0.5f, eng::Delegate<>::Keyed(this, [this] { ClearTray(); }, this), eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
    if (RandomClientsSpawner* passersBy = PassersBy()) passersBy->KillTween();
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
    TimeController::Instance()->StopCount();
    TimeController::Instance()->TimeIsOverEvent.Remove(eng::Bind(this, &FairFeedingController::TimeIsOverHandler));
    _starsShown = CalculateStars();
    Quillo::LogInfoLine(kTag, "FairFeeding: the game ends with {} stars", _starsShown);
    PopUpController::Instance()->ShowPopUpMenu(_starsShown, 0, 0);
}

void FairFeedingController::OnDestroy() {
    KillStack();
    StopHints();
    _finger.reset();
    if (_subscribed) {
        if (MoneyController* wallet = MoneyController::InstanceIfMade()) {
            wallet->OnCoinsReceived.Remove(eng::Bind(this, &FairFeedingController::TakeCoinsFromTable));
            wallet->SetActiveState(false);
        }
        if (TimeController* timer = TimeController::InstanceIfMade()) {
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &FairFeedingController::TimeIsOverHandler));
            timer->DeactivateTimer();
            timer->StopCount();
        }
        if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
        _subscribed = false;
    }
    // Cleared only if it still points here, so a controller that has meanwhile taken over Instance
    // is left in place.
    if (Instance.Get() == this) Instance = nullptr;
    ABaseLevel::OnDestroy();
}
