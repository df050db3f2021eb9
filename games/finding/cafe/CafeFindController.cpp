/*
 * Turns presses into game steps: currStateCafeFind decides whether a press chooses the calling
 * client, takes a shelf thing or is ignored. InitAwake has to run before InitStart, which uses the
 * objects it found to pick a shelf layout and the spawner. A taken thing follows the finger or,
 * with swipeOff, flies by itself; both ways lead to the spawner's CheckThingPosition, and a thing
 * that must go back does so through ReturnThing, which can reopen the shelf. The countdown and the
 * last coin both lead to EndOfTheGame, which acts only once.
 */
#include "games/finding/cafe/CafeFindController.h"

#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/TutorialController.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/finding/cafe/AnimalCafeFindBehavior.h"
#include "games/finding/cafe/CafeFindClientsSpawner.h"

namespace Pastelle::Controllers {

using Pastelle::Cafe::Bound;
using Pastelle::Cafe::Contains;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Cafe::SetColliderEnabled;
using Pastelle::Cafe::SetSpriteOrder;
using Pastelle::Objects::AnimalCafeFindBehavior;

namespace {
constexpr const char* kTag = "CafeFind";
constexpr const char* kChoiceSound = "vubor nyjnux predmetov";
constexpr float kThingFlight = 0.5f;  // seconds, to the client or back to the shelf
// The timer is activated here and hidden here again; the spawner shows it at the same x with y
// -12, so it slides straight up and down.
const eng::Vector3 kTimerHidden{553, 220, 0};

// Looks the client up afresh and gives null when there is no spawner or client, so callers running
// after a tween have to test the result.
AnimalCafeFindBehavior* ActiveClient(const CafeFindController& controller) {
    auto* spawner = controller.spawner();
    return spawner ? spawner->activeClient.Get() : nullptr;
}
}  // namespace

void CafeFindController::InitAwake() {
    // Published this early because the spawner's callbacks reach the controller through Instance.
    Instance = this;
    eng::GameObject* root = eng::Engine::Current().Scenes().Find("cafe_find");
    _clientsPool = root ? root->FindChild("clients_pool") : nullptr;
    _availableThings = root ? root->FindChild("available_things") : nullptr;
    if (!_clientsPool || !_availableThings)
        eng::Log::Error(
            "the lost and found needs \"cafe_find\" with \"clients_pool\" and \"available_things\"", kTag);

    // Its start is its end position: the wallet stands in view from the start.
    MoneyController::Instance()->ActivateMoneyController(eng::Vector3{160, -45, 0}, std::nullopt);
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-2, -0.9f, 0}, {8.5f, 8.5f, 8.5f}, false);
}

void CafeFindController::InitStart() {
    eng::GameObject* layouts = _availableThings.Get();
    // With four layouts the draw gives 0, 1 or 2; with a single layout or none the index is 0, and
    // the count is tested again before it is used.
    const int count = layouts ? layouts->ChildCount() : 0;
    // The last layout is never drawn while there is another.
    const int index = count > 1 ? eng::Rng().RangeExclusive(0, count - 1) : 0;
    // Decides the mode for the whole game. When true, a tap is checked against the wanted things
    // first and only a match flies off; when false, any thing can be dragged and the client judges
    // it on arrival.
    swipeOff = AgeController::IsAge(Age::AGE_TWO_PLUS);

    destroyableTweens.clear();
    _lostThings = count > 0 ? layouts->Child(index) : nullptr;
    if (eng::GameObject* layout = _lostThings.Get()) {
        // The layout is visible from the start, but its things stay out of reach until
        // SetShelfReachable opens them.
        layout->SetActive(true);
        SetShelfReachable(false);
    } else
        eng::Log::Error("\"available_things\" holds no shelf layout", kTag);
    playSoudOnce = false;
    eng::GameObject* pool = _clientsPool.Get();
    _spawner = pool ? pool->GetComponent<Pastelle::Spawners::CafeFindClientsSpawner>() : nullptr;
    if (!_spawner) eng::Log::Error("\"clients_pool\" has no client spawner", kTag);
    currStateCafeFind = AnimalCafeFindState::NONE;

    MoneyController::Instance()->OnCoinsReceived.Add(
        eng::Bind(this, &CafeFindController::OnCoinsRecivedHandler));
    // Both handlers hear the same event: the first checks the time left and ends the game, the
    // second puts the timer away.
    TimeController::Instance()->TimeIsOverEvent.Add(eng::Bind(this, &CafeFindController::IsResivedAllCoins));
    TimeController::Instance()->TimeIsOverEvent.Add(eng::Bind(this, &CafeFindController::TimeIsOverHandler));
    // Tells OnDestroy that there are handlers to remove; it stays false if the start never ran.
    _subscribed = true;
}

// --- touches ---

void CafeFindController::OnTouchDown() {
    // The state is read at the moment of the press, and in NONE nothing is taken.
    if (currStateCafeFind == AnimalCafeFindState::STATE_CHOICE_CLIENT)
        TakeObject([this] { ChoiceActiveClient(); });
    else if (currStateCafeFind == AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT)
        TakeObject([this] { CheckThingChoice(); });
}

void CafeFindController::OnTouch() {
    // _isDragable is set only for a thing accepted in drag mode, and thingClientReached ends the
    // drag at the hand-over even while the finger is still down. The item is moved before the
    // check, so the test uses its new position.
    if (!_isDragable || thingClientReached) return;
    DragItem();
    if (auto* spawner = _spawner.Get())
        if (eng::GameObject* thing = _takenObject.Get()) spawner->CheckThingPosition(thing);
}

void CafeFindController::OnTouchUp() {
    // A release sends a thing back only while the state still waits for one; a hand-over has
    // already changed it to NONE.
    if (currStateCafeFind == AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT)
        ReleseObject([this] { MoveThingToback(); });
    else if (currStateCafeFind == AnimalCafeFindState::STATE_CHOICE_CLIENT)
        ReleseObject();
}

void CafeFindController::ChoiceActiveClient() {
    eng::GameObject* taken = _takenObject.Get();
    if (!taken || !Contains(taken->Name(), "char")) return;
    PlayEffect(kChoiceSound);
    // Closed before the fade starts, so a second press cannot start the client's walk twice.
    currStateCafeFind = AnimalCafeFindState::NONE;
    SetColliderEnabled(taken, false);
    if (auto* spawner = _spawner.Get()) spawner->FadeScreenOff();
}

void CafeFindController::CheckThingChoice() {
    // Refuses a thing when the patience is frozen or nearly gone, so that no move begins which the
    // client could not finish.
    AnimalCafeFindBehavior* client = ActiveClient(*this);
    eng::GameObject* thing = _takenObject.Get();
    if (!client || !thing || client->decreseOff || client->patienceAmount() <= kMinPatienceToChoose ||
        !Contains(thing->Name(), "thing"))
        return;
    PlayEffect(kChoiceSound);
    if (!swipeOff)
        if (auto* tutorial = Pastelle::Tutorials::TutorialController::Instance.Get())
            tutorial->isScalingAvalible = false;
    // Lifts the thing above its neighbours while it is moved; ReturnThing sets the order back to 0
    // on landing.
    SetSpriteOrder(thing, 25);

    if (!swipeOff) {
        // Both latches may still be set from the last hand-over. Left set, thingClientReached
        // would make OnTouch ignore this drag and checkThingOnce would refuse the hand-over.
        if (auto* spawner = _spawner.Get()) spawner->checkThingOnce = false;
        thingClientReached = false;
        _isDragable = true;
        return;
    }
    if (client->patienceAmount() <= kMinPatienceToSend) return;
    // Stays NONE through the flight, so a second tap cannot send another thing meanwhile. For an
    // unwanted thing the last line opens the state again at once, as nothing has moved.
    currStateCafeFind = AnimalCafeFindState::NONE;
    if (client->CheckSelectedThing(thing)) {
        PlayEffect(kChoiceSound);
        SendThingToClient(thing, _oldPos);
        return;
    }
    // The line is skipped while it still plays, so quick wrong taps do not stack it.
    AudioPlayer::Instance()->PlayIfNotPlaying("qv-48", 0, 1);
    PlayEffect(kChoiceSound);
    eng::Log::Info("CafeFind: " + client->gameObject().Name() + " does not want " + thing->Name(), kTag);
    currStateCafeFind = AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT;
}

void CafeFindController::SendThingToClient(eng::GameObject* thing, eng::Vector2 place) {
    AnimalCafeFindBehavior* client = ActiveClient(*this);
    if (!client) return;
    // The target is read once at take-off. The thing is held by a Ref, so one destroyed during the
    // half second reads as null on landing, and the place is passed by value, so a later press
    // cannot change where this thing returns to.
    const eng::Vector3 to = client->transform().Position();
    const eng::Ref<eng::GameObject> ref = thing;
    eng::tween::Move(thing->transform(), {to.x, to.y, 0}, kThingFlight)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(Bound(this, [this, ref, place] {
            eng::GameObject* t = ref.Get();
            if (!t) return;
            // A client that ran out of patience while the thing flew leaves without it.
            AnimalCafeFindBehavior* c = ActiveClient(*this);
            if (!c || !c->CanTakeThing()) {
                ReturnThing(t, place);
                return;
            }
            // Flights start only in tap mode, where this call skips the distance test and hands
            // the thing over directly.
            if (auto* spawner = _spawner.Get()) spawner->CheckThingPosition(t);
        }));
}

// In tap mode a refused thing never left its place, and after a hand-over it belongs to the
// client, so neither is moved back.
void CafeFindController::MoveThingToback() {
    PlayEffect("Zvyk zaleta");
    eng::GameObject* thing = _takenObject.Get();
    // Only a shelf thing goes back: a coin or a client pressed in this state stays where it is.
    if (!thing || thingClientReached || swipeOff || Contains(thing->Name(), "char") ||
        !Contains(thing->Name(), "thing"))
        return;
    ReturnThing(thing, _oldPos);
}

void CafeFindController::ReturnThing(eng::GameObject* thing, eng::Vector2 place) {
    if (!thing) return;
    // State and collider are both closed for the flight, so the thing cannot be taken again
    // halfway. The landing restores order and collider first, then reopens the state only if the
    // client can still be served.
    currStateCafeFind = AnimalCafeFindState::NONE;
    _isDragable = false;
    SetColliderEnabled(thing, false);
    const eng::Ref<eng::GameObject> ref = thing;
    eng::tween::Move(thing->transform(), {place.x, place.y, 0}, kThingFlight)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(Bound(this, [this, ref] {
            eng::GameObject* t = ref.Get();
            if (!t) return;
            SetSpriteOrder(t, 0);
            SetColliderEnabled(t, true);
            eng::Log::Info("CafeFind: " + t->Name() + " is back on the shelf", kTag);
            AnimalCafeFindBehavior* client = ActiveClient(*this);
            // Once the game is over nothing opens the shelf again.
            if (_callOne || !client || client->decreseOff || client->patienceAmount() <= kMinPatienceToChoose)
                return;
            // A wanted thing leaves the cloud when handed over, so index 0 is the first one still
            // missing.
            client->ShowLostThingTutorial(0);
            currStateCafeFind = AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT;
        }));
}

void CafeFindController::SetShelfReachable(bool reachable) {
    eng::GameObject* layout = _lostThings.Get();
    // Inactive things are skipped and keep the collider setting they had.
    for (int i = 0; layout && i < layout->ChildCount(); ++i)
        if (layout->Child(i)->ActiveSelf()) SetColliderEnabled(layout->Child(i), reachable);
}

void CafeFindController::ReleseTakenThing() {
    // Goes through MoveThingToback so that its guards apply here too: with swipeOff on, or after a
    // hand-over, the thing stays where it is.
    if (_takenObject) MoveThingToback();
}

// --- end ---

void CafeFindController::IsResivedAllCoins() {
    // The time left is a float, so anything below a thousandth counts as over: 0.0005 ends the
    // game, 0.5 does not.
    if (TimeController::Instance()->LeftTime() >= 0.001f) return;
    endOfGame = true;
    EndOfTheGame();
}

void CafeFindController::TimeIsOverHandler() {
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
}

// Ends the game when every client was fully served and the wallet has caught up. With two coins
// still out, the first to land changes nothing and the second ends it. A client that left without
// both things is not counted, so the numbers then do not match and the end has to come another
// way, such as the countdown.
void CafeFindController::OnCoinsRecivedHandler(int /*count*/) {
    auto* spawner = _spawner.Get();
    MoneyController* wallet = MoneyController::Instance();
    // The last coin, not one that lands while another still flies to the wallet.
    if (wallet->CoinsOnTable().empty() && wallet->CoinsOnTheirWay() == 0 && spawner &&
        spawner->countServedClients == Pastelle::Settings::CafeSettings::randomCoutClients)
        EndOfTheGame();
}

void CafeFindController::EndOfTheGame() {
    if (_callOne) return;
    // Set before anything else, because the countdown and a coin can both arrive here, and because
    // the landing callback in ReturnThing reads it to keep the shelf closed.
    _callOne = true;
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
    if (AnimalCafeFindBehavior* client = ActiveClient(*this)) client->gameObject().SetActive(true);
    currStateCafeFind = AnimalCafeFindState::NONE;
    if (!swipeOff)
        if (eng::GameObject* taken = _takenObject.Get()) ReturnThing(taken, _oldPos);
    auto* spawner = _spawner.Get();
    // One star for each client that got both things, or none without a spawner.
    _starsShown = spawner ? spawner->countServedClients : 0;
    eng::Log::Info("CafeFind: the game ends with " + std::to_string(_starsShown) + " stars", kTag);
    PopUpController::Instance()->ShowPopUpMenu(_starsShown, 0, 0);
}

void CafeFindController::OnDestroy() {
    for (const eng::Tween& tween : destroyableTweens) Extensions::Extensions::KillIfPlaying(tween, false);
    destroyableTweens.clear();
    // InstanceIfMade is used so that tearing the scene down does not create a controller just to
    // unsubscribe from it. The handlers are removed by binding the same object and method again.
    if (_subscribed) {
        if (MoneyController* wallet = MoneyController::InstanceIfMade()) {
            wallet->OnCoinsReceived.Remove(eng::Bind(this, &CafeFindController::OnCoinsRecivedHandler));
            wallet->SetActiveState(false);
        }
        if (TimeController* timer = TimeController::InstanceIfMade()) {
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &CafeFindController::IsResivedAllCoins));
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &CafeFindController::TimeIsOverHandler));
            timer->DeactivateTimer();
        }
        if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
        _subscribed = false;
    }
    // Cleared only if it still points here, so a controller that has already taken over keeps its
    // place.
    if (Instance.Get() == this) Instance = {};
    ABaseLevel::OnDestroy();
}

}  // namespace Pastelle::Controllers
