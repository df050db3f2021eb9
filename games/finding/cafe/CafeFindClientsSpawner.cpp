/*
 * Runs the queue of clients: InitStart finds the scene objects and prepares the clients, two voice
 * lines delay the first SpawnClient, and a spawn launches the client at the front of the pool and
 * lets it call once the scene is dimmed. From there control alternates with CafeFindController:
 * the call opens its choice state, the choice comes back through FadeScreenOff, and a moving thing
 * comes back through CheckThingPosition. activeClient links the two, and the fade callbacks read
 * it again when they run, since the client may be gone by then.
 */
#include "games/finding/cafe/CafeFindClientsSpawner.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/TimeController.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/finding/cafe/AnimalCafeFindBehavior.h"
#include "games/finding/cafe/CafeFindController.h"
#include "game_core/common/LogLine.h"

namespace Pastelle::Spawners {

using Pastelle::Cafe::Bound;
using Pastelle::Cafe::DelayedOn;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Controllers::AnimalCafeFindState;
using Pastelle::Controllers::CafeFindController;
using Pastelle::Objects::AnimalCafeFindBehavior;
using Pastelle::Settings::CafeSettings;

namespace {
constexpr const char* kTag = "CafeFind";

// Passes a missing object on as null, so the two fade methods can test once for both a lost object
// and a lost sprite.
eng::SpriteRenderer* SpriteOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}
}  // namespace

void CafeFindClientsSpawner::InitStart() {
    eng::GameObject* root = eng::Engine::Current().Scenes().Find("cafe_find");
    _activeThings = root ? root->FindChild("things_for_the_cloud") : nullptr;
    _usedThings = root ? root->FindChild("used_things") : nullptr;
    _fadeScreenObject = root ? root->FindChild("fade_screen") : nullptr;
    if (!_activeThings || !_usedThings || !_fadeScreenObject)
        eng::Log::Error(
            "the lost and found needs \"things_for_the_cloud\", \"used_things\" and \"fade_screen\"", kTag);
    // Entry 1 is where the client walks to; entry 2 is the point a dragged thing is measured
    // against.
    _targetPos = {CafeSettings::targetsPos[1].x, CafeSettings::targetsPos[1].y};
    _chekingPos = {CafeSettings::targetsPos[2].x, CafeSettings::targetsPos[2].y};

    checkThingOnce = false;
    for (int i = 0; i < gameObject().ChildCount(); ++i)
        if (auto* client = gameObject().Child(i)->GetComponent<AnimalCafeFindBehavior>())
            client->InitClient(_activeThings.Get(), _usedThings.Get());
    countServedClients = 0;

    // The value returned for a voice line is used as the wait before the next step, in unscaled
    // time, so a changed time scale does not shift the steps against the voice.
    const float intro = PlayEffect("qv-40");
    _destroyableTweens.push_back(DelayedOn(
        *this, intro,
        Bound(this,
              [this] {
                  const float next = PlayEffect("qv-41");
                  DelayedOn(*this, next, Bound(this, [this] { SpawnClient(); }), eng::TimeMode::Unscaled);
              }),
        eng::TimeMode::Unscaled));
}

void CafeFindClientsSpawner::SpawnClient() {
    if (_objectsPool.empty()) return;  // every client has come
    // Index 0 gives the next client because ReleseClient takes a departed one out of the pool.
    auto* client = dynamic_cast<AnimalCafeFindBehavior*>(GetCharFromPool(0));
    if (!client) return;
    activeClient = client;
    client->OnReleseClient.Add(eng::Bind(this, &CafeFindClientsSpawner::ReleseClient));
    client->LaunchClient(eng::Rng().RangeFloat(_minPatienceValue, _maxPatienceValue));

    // Runs after the dimming. The choice state is set here rather than at launch, so the client
    // cannot be chosen before its collider is on.
    const auto call = [this] {
        AnimalCafeFindBehavior* c = activeClient.Get();
        CafeFindController* controller = CafeFindController::Instance.Get();
        if (!c || !controller) return;
        // Above the dimming; the dog a little higher than the others.
        Extensions::Extensions::ChangeOrderRecursively(c->transform(),
                                                       c->gameObject().Name() == "char_dog_mom" ? 40 : 30);
        Pastelle::Cafe::SetTrigger(c->character(), "Char_screams");
        Pastelle::Cafe::SetColliderEnabled(&c->gameObject(), true);
        // Set once and not cleared here, so the 50 seconds cover the whole game and later clients
        // do not restart them.
        if (!_doOnce) {
            _doOnce = true;
            TimeController::Instance()->ShowTimer({553, -12, 0}, 1);
            TimeController::Instance()->StartCount(kCountdownSeconds);
        }
        controller->currStateCafeFind = AnimalCafeFindState::STATE_CHOICE_CLIENT;
        Quillo::LogInfoLine(kTag, "CafeFind: {} is called out", c->gameObject().Name());
    };
    // Without a fade sprite the next step runs at once; the game loses the effect but does not
    // stall.
    eng::SpriteRenderer* fade = SpriteOf(_fadeScreenObject.Get());
    if (!fade) {
        call();
        return;
    }
    eng::tween::SpriteFade(*fade, 0.55f, 0.5f).SetLink(&gameObject()).OnComplete(Bound(this, call));
}

void CafeFindClientsSpawner::FadeScreenOff() {
    // The order drops to -30 after the fade has cleared; done earlier, the client could sink under
    // the dimming while it is still visible.
    const auto walk = [this] {
        AnimalCafeFindBehavior* client = activeClient.Get();
        if (!client) return;
        Extensions::Extensions::ChangeOrderRecursively(client->transform(), -30);
        client->MoveCharToTable(_targetPos);
    };
    eng::SpriteRenderer* fade = SpriteOf(_fadeScreenObject.Get());
    if (!fade) {
        walk();
        return;
    }
    eng::tween::SpriteFade(*fade, 0, 0.5f).SetLink(&gameObject()).OnComplete(Bound(this, walk));
}

void CafeFindClientsSpawner::Update() {
    AnimalCafeFindBehavior* client = activeClient.Get();
    // activeClient outlives the client's turn, so clientIsActive is what keeps a departed client
    // from being updated.
    if (client && client->clientIsActive) client->CharacterUpdate();
}

// In drag mode this runs on every drag step and returns until the thing is close enough. The
// distance test is strict: an offset of (1.5, 2.0) has length 2.5 and fails, while (1.5, 1.9) is
// about 2.42 and passes. In tap mode the distance and patience tests are skipped.
void CafeFindClientsSpawner::CheckThingPosition(eng::GameObject* thing) {
    CafeFindController* controller = CafeFindController::Instance.Get();
    AnimalCafeFindBehavior* client = activeClient.Get();
    if (!controller || !client || !thing) return;
    if (!controller->swipeOff) {
        const eng::Vector3 p = thing->transform().Position();
        const bool near = (eng::Vector2{p.x, p.y} - _chekingPos).Length() < kHandOverDistance;
        if (client->patienceAmount() <= CafeFindController::kMinPatienceToSend || !near || checkThingOnce)
            return;
        // Two latches close this drag: the first prevents a second hand-over, the second stops
        // OnTouch from moving the thing. CheckThingChoice clears both for the next drag.
        checkThingOnce = true;
        controller->thingClientReached = true;
    }
    // In NONE, OnTouchUp takes neither branch, so letting go now does not send the thing back to
    // the shelf.
    controller->currStateCafeFind = AnimalCafeFindState::NONE;
    client->CheckGivenThing(thing);
}

void CafeFindClientsSpawner::ReleseClient(AnimalCafeFindBehavior* client) {
    if (!client) return;
    // Removed before Release, so if the release leads to the next spawn, index 0 is no longer this
    // client.
    RemoveClientFromPoll(client);
    client->Release();
}

eng::Vector2 CafeFindClientsSpawner::ClientCurrPos() const {
    const AnimalCafeFindBehavior* client = activeClient.Get();
    if (!client) return {};
    const eng::Vector3 p = client->transform().Position();
    return {p.x, p.y};
}

void CafeFindClientsSpawner::OnDestroy() {
    // Stops the stored intro delay, so that its voice line and the first spawn do not follow after
    // the spawner is gone.
    for (const eng::Tween& tween : _destroyableTweens) Extensions::Extensions::KillIfPlaying(tween, false);
    _destroyableTweens.clear();
}

}  // namespace Pastelle::Spawners
