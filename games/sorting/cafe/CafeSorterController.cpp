/*
 * Runs the delivery scene from the baking of a pending pizza to its hand-over, the payment and the
 * next client or the end of the game. InitAwake finds the objects and sets the timer; InitStart
 * needs them to greet the returning client and start the baking. BakingRow steps through the
 * animation until PackageReady opens the box to touch, and a tap or a drag leads to
 * PizzaReachedTarget and then WalkOut. CafeSettings carries the order, the count of pizzas and the
 * end flag across the switches to and from the kitchen. Coin and timer events decide when the
 * scene is left.
 */
#include "games/sorting/cafe/CafeSorterController.h"

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/Drag.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/sorting/cafe/AnimalCafeSorterBehavior.h"
#include "games/sorting/cafe/CafeSorterSpawner.h"

namespace Pastelle::Controllers {

using Pastelle::Cafe::Bound;
using Pastelle::Cafe::ChildOf;
using Pastelle::Cafe::Contains;
using Pastelle::Cafe::DelayedOn;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Cafe::SetActive;
using Pastelle::Cafe::SetTrigger;
using Pastelle::Objects::AnimalCafeSorterBehavior;
using Pastelle::Settings::CafeSettings;

namespace {
constexpr const char* kTag = "CafeSorter";
constexpr std::size_t kNameRoom = 64;
// The two timer places differ in y alone, 220 against -12, so the timer slides straight in and
// out.
const eng::Vector3 kTimerHidden{553, 220, 0};
const eng::Vector3 kTimerShown{553, -12, 0};
const eng::Vector3 kTablePoint{-0.12f, -0.5f, 0};
const eng::Vector3 kWalkOutPoint{10.82f, -5.62f, 0};
// Measured between box and client in x and y; see CheckPizzaPos.
constexpr float kHandOverDistance = 1.2f;

eng::Animator* AnimatorOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::Animator>() : nullptr;
}
// Does nothing for a missing object or animator, so a gap in the scene costs an animation and does
// not stop the baking chain.
void PlayState(eng::GameObject* object, std::string_view state) {
    if (eng::Animator* a = AnimatorOf(object)) a->Play(state);
}
float ClipLength(eng::GameObject* object, std::string_view clip) {
    return Extensions::Extensions::GetCurrentClipLength(AnimatorOf(object), clip);
}
// Negates the x scale, so a second call restores the first facing. BakingRow relies on this: row 2
// turns the cook and row 10 turns him back.
void Mirror(eng::GameObject* object) {
    if (!object) return;
    eng::Vector3 s = object->transform().LocalScale();
    s.x = -s.x;
    object->transform().SetLocalScale(s);
}
void Particles(eng::GameObject* object, bool play) {
    auto* particles = object ? object->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!particles) return;
    if (play)
        particles->Play();
    else
        particles->Stop();
}
eng::Vector2 Flat(eng::Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

// --- set-up ---

void CafeSorterController::InitAwake() {
    // Clients reach the controller through Instance when they record an order and leave for the
    // kitchen.
    Instance = this;
    // Room for the longest client and pizza names, so that recording an order copies without
    // allocating.
    CafeSettings::spawnClientName.reserve(kNameRoom);
    CafeSettings::pizzaName.reserve(kNameRoom);
    eng::GameObject* root = eng::Engine::Current().Scenes().Find("cafe_sorter");
    if (!root) eng::Log::Error("the pizza scene has no \"cafe_sorter\"", kTag);
    // Logs the path that is missing and returns null. When the root itself is missing, its own
    // error is the one report and the paths stay quiet.
    const auto find = [root](std::string_view path) -> eng::GameObject* {
        eng::GameObject* found = root ? root->FindChild(path) : nullptr;
        if (root && !found) eng::Log::Error("\"cafe_sorter/" + std::string(path) + "\" is missing", kTag);
        return found;
    };
    _clientsPool = find("clients_pool");
    _pizzaPlaceHolder = find("pizza_container");
    _pizzaPack = find("pissa_pack/pissa anim");
    _servicedClient = find("serviced_client");
    _stove = find("stove/stove_anim");
    _cooker = find("char_tovik_cook");
    steanOnStoove = find("stove/stove_anim/steam");
    steam = find("char_tovik_cook/Telo/Ruka_2/lopata/steam");

    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-2, -0.9f, 0}, {8.5f, 8.5f, 8.5f}, false);
    TimeController* timer = TimeController::Instance();
    // "NONE" means a fresh game, and the countdown starts from the full time. Any other name means
    // the player is back from the kitchen with that pizza, so the countdown goes on from where it
    // was.
    if (CafeSettings::pizzaName == "NONE") {
        timer->ActivateTimer(kTimerHidden, false);
        timer->ShowTimer(kTimerShown, 1);
        timer->StartCount(kCountdownSeconds);
    } else {
        timer->ActivateTimer(kTimerHidden, true);
        timer->ShowTimer(kTimerShown, 1);
        timer->Continue();
        // The pizza counts on the return from the kitchen, before it is handed over: the first one
        // makes the count 1 while it is still to be baked. WalkOut compares this count with
        // kPizzasInGame, and EndOfTheGame shows it as stars.
        ++CafeSettings::coutServicedClients;
    }
}

void CafeSorterController::InitStart() {
    // When true, a touch on the box sends it to the client; when false, the box has to be dragged
    // there.
    _swipeOff = AgeController::IsAge(Age::AGE_TWO_PLUS);
    eng::GameObject* pool = _clientsPool.Get();
    _spawner = pool ? pool->GetComponent<Pastelle::Spawners::CafeSorterSpawner>() : nullptr;
    if (!_spawner) eng::Log::Error("\"clients_pool\" has no client spawner", kTag);
    // The picture list must be filled before CookPizza searches it by name, and WaitingClient
    // needs the spawner found just above.
    if (CafeSettings::isSpawnClient) {
        _pizzaContainer.clear();
        for (int i = 0; _pizzaPlaceHolder && i < _pizzaPlaceHolder->ChildCount(); ++i)
            _pizzaContainer.emplace_back(_pizzaPlaceHolder->Child(i));
        InitServicedClient(WaitingClient());
        CookPizza(CafeSettings::pizzaName);
    }
    MoneyController* wallet = MoneyController::Instance();
    wallet->ActivateMoneyController(eng::Vector3{160, -45, 0}, std::nullopt);
    wallet->OnCoinsReceived.Add(eng::Bind(this, &CafeSorterController::MoneyRecieveHandler));
    TimeController* timer = TimeController::Instance();
    timer->TimeIsOverEvent.Add(eng::Bind(this, &CafeSorterController::TimeIsOverHandler));
    // Tells OnDestroy that there are handlers to remove, in case the object goes before InitStart
    // has run.
    _subscribed = true;
    // A countdown continued at zero raised its event before the handler was added.
    if (timer->LeftTime() < 0.01f) TimeIsOverHandler();
}

Pastelle::Spawners::CafeSorterSpawner* CafeSorterController::spawner() const {
    return _spawner.Get();
}

// Asks the spawner anew at each call, so the answer changes once another client has been spawned.
// Null without a spawner or a client; callers check for it.
eng::GameObject* CafeSorterController::WaitingClient() const {
    auto* s = _spawner.Get();
    return s ? s->lastSpawnClient() : nullptr;
}

// The stored object is the animated part of the box. Its parent, "pissa_pack", carries the
// collider and is what gets touched and moved.
eng::GameObject* CafeSorterController::PackCarrier() const {
    eng::GameObject* pack = _pizzaPack.Get();
    return pack ? pack->Parent() : nullptr;
}

void CafeSorterController::InitServicedClient(eng::GameObject* client) {
    if (!client) {
        eng::Log::Error("the client of the pending pizza is missing", kTag);
        return;
    }
    auto* behavior = client->GetComponent<AnimalCafeSorterBehavior>();
    if (!behavior) return;
    // Has to come first: it looks up the figure and the wish cloud that the next lines use.
    behavior->ActiveLastOrder();
    SetTrigger(behavior->charClient(), "Char_idle");
    SetActive(ChildOf(client, 1), true);
    behavior->ShowWishCloud(true);
    // RecordOrder stored x and y alone, so the depth is the client's own.
    client->transform().SetPosition(
        {CafeSettings::clientPos.x, CafeSettings::clientPos.y, client->transform().Position().z});
}

// --- baking ---

void CafeSorterController::CookPizza(const std::string& pizzaName) {
    eng::GameObject* source = nullptr;
    for (const auto& p : _pizzaContainer)
        if (p && p->Name() == pizzaName) source = p.Get();
    eng::SpriteRenderer* sourceSprite = source ? source->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!sourceSprite) {
        eng::Log::Error("no pizza picture named \"" + pizzaName + "\"", kTag);
    } else {
        eng::GameObject* cooker = _cooker.Get();
        eng::GameObject* onShovel = cooker ? cooker->FindChild("Telo/Ruka_2/lopata/Pizza") : nullptr;
        SetActive(onShovel, true);
        eng::GameObject* pack = _pizzaPack.Get();
        for (eng::GameObject* target :
             {onShovel, ChildOf(_stove.Get(), 4), pack ? pack->FindChild("pisssa_1/pizza") : nullptr})
            if (auto* r = target ? target->GetComponent<eng::SpriteRenderer>() : nullptr)
                r->SetSprite(sourceSprite->GetSprite());
    }
    eng::GameObject* stove = _stove.Get();
    eng::GameObject* cooker = _cooker.Get();
    eng::GameObject* pack = _pizzaPack.Get();
    // Read before the first row, because BakingRow takes its waits from here.
    _clips = {.stoveOpen = ClipLength(stove, "stove_open"),
              .stoveClose = ClipLength(stove, "stove_close"),
              .cockingPizza = ClipLength(stove, "cocking_pizza"),
              .getPizzaOnShovel = ClipLength(cooker, "get_pizza_on_shovel"),
              .hideShovel = ClipLength(cooker, "hide_shovel"),
              .pizzaToOven = ClipLength(cooker, "pizza_to_oven"),
              .pizzaFromOven = ClipLength(cooker, "pizza_from_oven"),
              .pizzaToPack = ClipLength(cooker, "pizza_to_pack"),
              .openPack = ClipLength(pack, "open_pack"),
              .closePack = ClipLength(pack, "close_pack")};
    // The baking starts a second after set-up.
    Push(DelayedOn(*this, 1, Bound(this, [this] { BakingRow(1); }), eng::TimeMode::Unscaled));
}

// Each row of the chain starts the next after the clip it waits for.
void CafeSorterController::BakingRow(int row) {
    // A row plays its clips and sounds together and sets one wait, the length of the clip that
    // must finish first. Row 4 closes the stove and waits for stoveClose, after which row 5 starts
    // the baking clip. Rows 1 to 10 do the work and row 11 falls to the default, which ends the
    // chain.
    _bakingRow = row;
    eng::GameObject* stove = _stove.Get();
    eng::GameObject* cooker = _cooker.Get();
    eng::GameObject* pack = _pizzaPack.Get();
    float wait = 0;
    switch (row) {
        case 1:
            PlayState(cooker, "get_pizza_on_shovel");
            wait = _clips.getPizzaOnShovel;
            break;
        case 2:
            Mirror(cooker);
            PlayState(cooker, "walk_with_shovel_pizza");
            PlayState(cooker, "cook_with_pizza_idle");
            PlayState(stove, "stove_open");
            PlayEffect("open_mic", 0.3f);
            wait = _clips.stoveOpen;
            break;
        case 3:
            PlayState(cooker, "pizza_to_oven");
            wait = _clips.pizzaToOven;
            break;
        case 4:
            PlayState(stove, "stove_close");
            PlayEffect("mik zak");
            wait = _clips.stoveClose;
            break;
        case 5:
            PlayState(stove, "cocking_pizza");
            // Keeps sounding through the wait of this row; row 6 stops it by the same name, so the
            // two names have to match.
            AudioPlayer::Instance()->Play("mik rabotaet", 0, 1, true);
            wait = _clips.cockingPizza;
            break;
        case 6:
            Particles(steanOnStoove.Get(), true);
            PlayState(stove, "stove_open");
            AudioPlayer::Instance()->Stop("mik rabotaet", 0);
            PlayEffect("microwave");
            PlayEffect("open_mic");
            wait = _clips.stoveOpen;
            break;
        case 7:
            PlayState(cooker, "pizza_from_oven");
            wait = _clips.pizzaFromOven;
            break;
        case 8: {
            PlayState(stove, "stove_close");
            // The wish cloud goes as the box opens. The stove closes at the same time, but the row
            // waits for the box, since the pizza goes into it next.
            eng::GameObject* client = WaitingClient();
            if (auto* c = client ? client->GetComponent<AnimalCafeSorterBehavior>() : nullptr)
                c->ShowWishCloud(false);
            PlayState(pack, "open_pack");
            PlayEffect("mik zak");
            wait = _clips.openPack;
            break;
        }
        case 9:
            PlayState(cooker, "pizza_to_pack");
            wait = _clips.pizzaToPack;
            break;
        case 10:
            Particles(steam.Get(), false);
            PlayState(cooker, "walk_with_shovel");
            Mirror(cooker);
            PlayState(cooker, "hide_shovel");
            // The cook's return to idle is a step of its own, so it follows the shovel clip while
            // the chain waits for the box to close.
            Push(DelayedOn(*this, _clips.hideShovel,
                           Bound(this, [this] { PlayState(_cooker.Get(), "Char_idle"); }),
                           eng::TimeMode::Unscaled));
            PlayState(pack, "close_pack");
            wait = _clips.closePack;
            break;
        default:
            PackageReady();
            return;
    }
    // The row is captured by value, so the step knows its successor whatever _bakingRow holds by
    // then.
    Push(DelayedOn(*this, wait, Bound(this, [this, row] { BakingRow(row + 1); }), eng::TimeMode::Unscaled));
}

// Opens the hand-over: the collider lets the box be taken and the flag lets the touch handlers act
// on it. Then the player gets a hint that fits the way of playing, a finger showing the drag or a
// pulsing box for the tap.
void CafeSorterController::PackageReady() {
    Pastelle::Cafe::SetColliderEnabled(PackCarrier(), true);
    _isMovePizzaToClient = true;
    eng::Log::Info("CafeSorter: the pizza box is ready", kTag);
    eng::GameObject* carrier = PackCarrier();
    if (!carrier) return;
    if (!AgeController::IsAge(Age::AGE_TWO_PLUS)) {
        eng::GameObject* client = WaitingClient();
        if (!client) return;
        _finger = std::make_unique<Quillo_Tutorials::FingerTutorial>(
            std::make_shared<Drag>(carrier->transform().Position(), client->transform().Position(), 1.2f,
                                   eng::PathType::Linear, eng::PathMode::Full3D));
        _finger->Play();
        return;
    }
    const eng::Vector3 s = carrier->transform().LocalScale();
    // Punches by a fifth of the box's own scale, so a scale of 0.5 gives 0.1. It loops without end
    // until KillPackPulse stops it, which happens on the tap, on a drag or in OnDestroy.
    _pizzaPackHelperTween =
        eng::tween::PunchScale(carrier->transform(), s * 0.2f, 1, {.vibrato = 0, .elasticity = 0})
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1)
            .SetLink(&gameObject());
}

void CafeSorterController::KillPackPulse() {
    Extensions::Extensions::KillIfPlaying(_pizzaPackHelperTween, false);
}

// --- hand-over ---

void CafeSorterController::OnTouchDown() {
    // Acts on the box alone and just while the hand-over is open. A tap starts the flight at once;
    // in drag mode the touch merely allows OnPackageDrag to move the box.
    TakeObject([this] {
        eng::GameObject* taken = _takenObject.Get();
        if (!_isMovePizzaToClient || !taken || taken->Name() != "pissa_pack") return;
        if (_swipeOff)
            MovePackagePizzaToClient();
        else
            _isDragable = true;
    });
}

void CafeSorterController::MovePackagePizzaToClient() {
    if (!_isMovePizzaToClient) return;
    eng::GameObject* carrier = PackCarrier();
    eng::GameObject* client = WaitingClient();
    if (!carrier || !client) return;
    PlayEffect("Zvyk zaleta");
    KillPackPulse();
    // Lowered before the flight starts, so a second touch during the half second cannot launch the
    // box again.
    _isMovePizzaToClient = false;
    Pastelle::Cafe::SetColliderEnabled(carrier, false);
    const eng::Ref<eng::GameObject> box = carrier;
    Push(eng::tween::Move(carrier->transform(), client->transform().Position(), 0.5f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this, box] { PizzaReachedTarget(box.Get()); })));
}

void CafeSorterController::OnTouch() {
    if (_isMovePizzaToClient && _takenObject) OnPackageDrag();
}

void CafeSorterController::OnPackageDrag() {
    if (!_isDragable || _packageTargetReached) return;
    // The pulse is stopped before the box is moved by hand. The distance is tested after DragItem,
    // so it is the box's new place that counts.
    KillPackPulse();
    DragItem();
    CheckPizzaPos();
}

// Hands the box over as soon as it is nearer than kHandOverDistance, without waiting for the
// finger to lift. A box at (3, 1) and a client at (2.2, 0.4) are 1.0 apart, which is enough; a
// distance of exactly 1.2 is not. Depth is left out, as the two may stand on different z.
void CafeSorterController::CheckPizzaPos() {
    eng::GameObject* carrier = PackCarrier();
    eng::GameObject* client = WaitingClient();
    if (!carrier || !client || _packageTargetReached) return;
    if (eng::Vector2::Distance(Flat(carrier->transform().Position()), Flat(client->transform().Position())) >=
        kHandOverDistance)
        return;
    // The flags are closed before the hand-over, so further touch events neither drag the box nor
    // send it back.
    _packageTargetReached = true;
    _isMovePizzaToClient = false;
    _isDragable = false;
    Pastelle::Cafe::SetColliderEnabled(carrier, false);
    PizzaReachedTarget(carrier);
}

// A box let go short of the client returns to its place. After a hand-over the flag is already
// down, so the object is simply released and the box stays with the client.
void CafeSorterController::OnTouchUp() {
    if (!_isMovePizzaToClient || !_takenObject) {
        ReleseObject();
        return;
    }
    ReleseObject([this] { MovePizzaToBack(); });
}

void CafeSorterController::MovePizzaToBack() {
    if (_swipeOff || !_isMovePizzaToClient || _packageTargetReached) return;
    eng::GameObject* carrier = PackCarrier();
    if (!carrier) return;
    // The box cannot be taken while it glides back; the end of the half-second move opens the
    // hand-over again.
    _isMovePizzaToClient = false;
    Push(eng::tween::Move(carrier->transform(), {_oldPos.x, _oldPos.y, carrier->transform().Position().z},
                          0.5f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this] { _isMovePizzaToClient = true; })));
}

// --- delivery ---

void CafeSorterController::PizzaReachedTarget(eng::GameObject* box) {
    eng::GameObject* client = WaitingClient();
    if (!box || !client) return;
    _packageTargetReached = true;
    if (_finger) _finger->Stop();
    const eng::Ref<eng::GameObject> boxRef = box;
    const eng::Ref<eng::GameObject> clientRef = client;
    Push(eng::tween::Move(box->transform(), client->transform().Position(), 0.25f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [boxRef, clientRef] {
                 // The box disappears in the same step that shows the pizza in the figure's hand,
                 // so the pizza seems to change hands.
                 SetActive(boxRef.Get(), false);
                 eng::GameObject* c = clientRef.Get();
                 eng::GameObject* figure = ChildOf(c, 0);
                 SetActive(figure ? figure->FindChild("Telo/Ruka_2/pizza") : nullptr, true);
             })));
    eng::Log::Info("CafeSorter: " + client->Name() + " has the pizza", kTag);
    // "char_dog_mom" contains "mom" and gets the mother's thanks; other names get one of the two
    // father's voices with equal chance, as the draw gives 0 or 1.
    _thanksSound = Contains(client->Name(), "mom")        ? "mom_thanks"
                   : eng::Rng().RangeExclusive(0, 2) == 0 ? "dad_thanks1"
                                                          : "dad_thanks2";
    const float thanks = PlayEffect(_thanksSound);
    SetTrigger(ChildOf(client, 0), "Char_idle_talk");
    MoneyController* wallet = MoneyController::Instance();
    wallet->PutCoinOnTable(client->transform().Position(), kTablePoint, 2, nullptr, 0.1f, "Characters", -9,
                           false);
    // Leaving for the kitchen and ending the game both wait for an empty table, so coins still
    // lying there are called in after 4 seconds.
    Push(DelayedOn(*this, 4, Bound(this, [] { MoneyController::Instance()->TakeAllCoins(); }),
                   eng::TimeMode::Scaled));
    Push(DelayedOn(*this, thanks, Bound(this, [this, clientRef] { WalkOut(clientRef); }),
                   eng::TimeMode::Unscaled));
}

// Takes the client as a parameter instead of asking WaitingClient, which may name the next client
// once SpawnClient has run. The next client is spawned as this one sets off, so both can be on
// screen during the 3.5 seconds of the walk.
void CafeSorterController::WalkOut(eng::Ref<eng::GameObject> clientRef) {
    eng::GameObject* client = clientRef.Get();
    if (!client) return;
    SetTrigger(ChildOf(client, 0), "Char_walk_out");
    if (!_hasEnded) {
        CafeSettings::lastSpawnClient.push_back(client->Name());
        // Another client comes while pizzas remain in the game, the end flag is down and time is
        // left on the countdown. If one of the three fails, or there is no spawner, the game is
        // brought to its end.
        const bool more = CafeSettings::coutServicedClients != kPizzasInGame && !CafeSettings::endOfGame &&
                          TimeController::Instance()->LeftTime() > 0.001f;
        if (more && _spawner) {
            _spawner->SpawnClient();
        } else {
            // Whenever no client follows, the end is due now: a coin event may never come again
            // (the coins may all be in already, or the countdown may end only after this).
            CafeSettings::endOfGame = true;
            MoneyRecieveHandler(0);
        }
    }
    Push(eng::tween::Move(client->transform(), kWalkOutPoint, 3.5f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this, clientRef] {
                 eng::GameObject* c = clientRef.Get();
                 if (!c) return;
                 c->SetActive(false);
                 // Moves the hidden client out of the pool to the holder for served clients, where
                 // EndOfTheGame looks for it.
                 if (eng::GameObject* holder = _servicedClient.Get())
                     c->transform().SetParent(&holder->transform());
             })));
}

// --- end ---

void CafeSorterController::TimeIsOverHandler() {
    // Raises the flag without ending the game on the spot, so a delivery under way can finish; the
    // end comes with a coin event or from WalkOut. After the end the flag stays down, or a late
    // event would carry it into the next game.
    if (!_hasEnded) CafeSettings::endOfGame = true;
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
}

// Runs on coin events and is also called by WalkOut; the amount is not used, just the state of the
// table. The end of the game is tested before the kitchen, so when both are due the game ends and
// no further pizza is cooked.
void CafeSorterController::MoneyRecieveHandler(int /*count*/) {
    if (_hasEnded) return;
    const bool tableEmpty = MoneyController::Instance()->CoinsOnTable().empty();
    if (tableEmpty && CafeSettings::endOfGame) {
        EndOfTheGame();
        return;
    }
    if (waitForCoinsCollected && tableEmpty) {
        waitForCoinsCollected = false;
        Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::CafeCooking, -1);
    }
}

void CafeSorterController::EndOfTheGame() {
    if (_hasEnded) return;
    // Set first, as the other handlers check it: from here on no client is spawned, no coin event
    // switches the scene and the end cannot run twice.
    _hasEnded = true;
    CafeSettings::endOfGame = false;
    waitForCoinsCollected = false;
    if (eng::GameObject* served = _servicedClient.Get(); served && served->ChildCount() > 0)
        served->Child(0)->SetActive(false);
    // A next client may already be on its way. Hiding it is not enough: its steps are cancelled
    // too, or its order could still take the game to the kitchen behind the result.
    if (AnimalCafeSorterBehavior* client = _spawner ? _spawner->activeClientBehavior() : nullptr) {
        client->gameObject().SetActive(false);
        client->KillTween();
    }
    // Copied before ReleseCafeSorter is called on the same settings.
    const int stars = CafeSettings::coutServicedClients;
    eng::Log::Info("CafeSorter: the game ends with " + std::to_string(stars) + " stars", kTag);
    PopUpController::Instance()->ShowPopUpMenu(stars, 0, 0);
    CafeSettings::ReleseCafeSorter();
}

// Runs its work once, however often it is called. InstanceIfMade gives null when there is no
// timer, so there may be nothing to put away.
void CafeSorterController::DestroyTimer() {
    if (_hasDestroyedTimer) return;
    _hasDestroyedTimer = true;
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->HideTimer(kTimerHidden, 1);
        timer->DeactivateTimer();
        timer->StopCount();
    }
}

void CafeSorterController::OnDestroy() {
    // The flag is set once a client has recorded an order, and the settings then have to outlive
    // this scene. Without an order they are reset, so the next entry finds "NONE" and starts a
    // fresh game.
    if (!startCoockingScene) {
        CafeSettings::pizzaName = "NONE";
        CafeSettings::spawnClientName = "NONE";
        CafeSettings::isSpawnClient = false;
    }
    for (const eng::Tween& t : _destroyableTweens) t.Kill(false);
    _destroyableTweens.clear();
    KillPackPulse();
    if (_finger) _finger->Stop();
    _finger.reset();
    // The clients keep their steps in lists of their own, which the loop above does not reach.
    if (_clientsPool)
        for (int i = 0; i < _clientsPool->ChildCount(); ++i)
            if (auto* c = _clientsPool->Child(i)->GetComponent<AnimalCafeSorterBehavior>()) c->KillTween();
    // Handlers are removed with the same object and method they were added with, and just when
    // InitStart got as far as adding them.
    if (_subscribed) {
        if (MoneyController* wallet = MoneyController::InstanceIfMade()) {
            wallet->OnCoinsReceived.Remove(eng::Bind(this, &CafeSorterController::MoneyRecieveHandler));
            wallet->SetActiveState(false);
        }
        if (TimeController* timer = TimeController::InstanceIfMade())
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &CafeSorterController::TimeIsOverHandler));
        _subscribed = false;
    }
    DestroyTimer();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    // Another controller may have put itself into Instance by now, and that entry must stay.
    if (Instance.Get() == this) Instance = {};
    ABaseLevel::OnDestroy();
}

}  // namespace Pastelle::Controllers
