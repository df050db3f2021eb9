/*
 * Takes the cafe's clients through one visit after another as a chain of delayed steps. InitStart
 * reads the scene and schedules the first SpawnClient; that takes a client from the pool, launches
 * it and dims the screen, after which CallOut opens it to a tap. If KillTween does not come first,
 * AutoChoice closes the choice, and FadeScreenOff sends the client walking. The steps share
 * activeClient and read it again when they run, because fades and waits lie between them.
 * ReleseClient finally hands the client back to the pool.
 */
#include "games/feeding/cafe/FeedingClientsSpawner.h"

#include "audio/library/AudioController.h"
#include "audio/library/PlayingSound.h"
#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/TimeController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/cafe/AnimalFeedingBehavior.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/feeding/cafe/ClientsFeedingController.h"
#include "game_core/common/LogLine.h"

namespace Pastelle::Spawners {

using Pastelle::Controllers::AnimalCafeFeedingState;
using Pastelle::Controllers::ClientsFeedingController;
using Pastelle::Objects::AnimalFeedingBehavior;

namespace {
constexpr const char* kTag = "CafeFeeding";
constexpr int kVisits = 3;
constexpr int kCountdownSeconds = 90;

// Gives null both for a null object and for an object without the behaviour, so callers need a
// single check.
AnimalFeedingBehavior* ClientOf(eng::GameObject* object) {
    return object ? object->GetComponent<AnimalFeedingBehavior>() : nullptr;
}
}  // namespace

FeedingClientsSpawner::~FeedingClientsSpawner() = default;

// The order matters: InitData reads the chairs holder found here, and SpawnClient later needs the
// map that InitData fills.
void FeedingClientsSpawner::InitStart() {
    for (std::size_t i = 0; i < _objectsPool.size(); ++i) {
        auto* client = dynamic_cast<AnimalFeedingBehavior*>(_objectsPool[i]);
        eng::GameObject* character = client ? client->gameObject().FindChild("character") : nullptr;
        // The last argument grows by 0.1 per pool slot (0, 0.1, 0.2), so the waiting animals do
        // not all start their idle from the same value.
        if (auto* animator = character ? character->GetComponent<eng::Animator>() : nullptr)
            animator->Play("idle", 0, 0.1f * static_cast<float>(i));
    }
    eng::GameObject* root = eng::Engine::Current().Scenes().Find("cafe_feeding");
    _chairsHolderObject = root ? root->FindChild("table_centrall/target_chairs") : nullptr;
    _fadeScreenObject = root ? root->FindChild("fade_screen") : nullptr;
    // A missing object is only logged. Without chairs the map stays empty and clients get a null
    // chair; without the fade sprite the steps after a fade run at once.
    if (!_chairsHolderObject || !_fadeScreenObject)
        eng::Log::Error("the cafe feeding scene lacks its chairs or its fade screen", kTag);
    eng::GameObject* trash = eng::Engine::Current().Scenes().Find("trash");
    for (int i = 0; i < gameObject().ChildCount(); ++i)
        if (AnimalFeedingBehavior* client = ClientOf(gameObject().Child(i))) client->InitClient(trash);
    InitData();
    countServedClients = kVisits;
    // Subscribed at the load too, so that each visit's subscription reuses the handler list.
    ClientsFeedingController::ClientLeft.Remove(eng::Bind(this, &FeedingClientsSpawner::StopFinger));
    ClientsFeedingController::ClientLeft.Add(eng::Bind(this, &FeedingClientsSpawner::StopFinger));

    const Quillo::Audio::PlayingSound::Ptr intro = Quillo::AudioController::PlaySound(
        std::vector<std::string>{"cv_qv-3", "cv_qv-4"}, Quillo::StreamGroup::FX, 0, 1, false);
    // The sound converts to the number used as the wait. With no sound the wait is 0 and the first
    // client comes without delay.
    const float introLeft = intro ? static_cast<float>(*intro) : 0;
    // Unscaled time keeps this wait independent of the game's time scale. The first client is the
    // one that gets the tap hint from here.
    const eng::Tween first = Pastelle::Cafe::DelayedOn(
        *this, introLeft, Call([this] { SpawnClient(false, true); }), eng::TimeMode::Unscaled);
    if (ClientsFeedingController* controller = _controllers.Get())
        controller->PushTween(first);
    else
        eng::Log::Error("the client spawner has no controller", kTag);
}

// Keyed by object name because SpawnClient looks chairs up by name. Two chairs with the same name
// leave one entry, the later child.
void FeedingClientsSpawner::InitData() {
    _availableChairs.clear();
    eng::GameObject* holder = _chairsHolderObject.Get();
    for (int i = 0; holder && i < holder->ChildCount(); ++i)
        _availableChairs[holder->Child(i)->Name()] = holder->Child(i);
}

// Starts one visit. Without a controller nothing is taken from the pool; otherwise the client
// becomes activeClient, which CallOut, AutoChoice, FadeScreenOff and Update work on.
void FeedingClientsSpawner::SpawnClient(bool speakOrder, bool tapHint) {
    ClientsFeedingController* controller = _controllers.Get();
    if (!controller) return;
    // The client is taken first: with none left nobody is pending, so the end can still come.
    auto* client = dynamic_cast<AnimalFeedingBehavior*>(GetObjectFromPool());
    if (!client) {
        eng::Log::Error("no client left in the pool", kTag);
        return;
    }
    controller->hasNextClient = true;
    activeClient = client;
    client->OnConsumedProduct.Add(eng::Bind(controller, &ClientsFeedingController::DisablesSelectedOrder));
    client->OnReleseClient.Add(eng::Bind(this, &FeedingClientsSpawner::ReleseClient));
    // Removing before adding keeps one subscription however many clients are spawned.
    ClientsFeedingController::ClientLeft.Remove(eng::Bind(this, &FeedingClientsSpawner::StopFinger));
    ClientsFeedingController::ClientLeft.Add(eng::Bind(this, &FeedingClientsSpawner::StopFinger));

    // Drawn below the count minus one into the two names: two chairs give the left one only.
    const int k = static_cast<int>(_availableChairs.size());
    // With three chairs the draw gives 0 or 1, so either name can come up. With one chair or none
    // it is 0, and the min below keeps larger draws inside the two names.
    const int index = k > 1 ? eng::Rng().RangeExclusive(0, k - 1) : 0;
    const std::string& chairName = _chairNames[static_cast<std::size_t>(std::min(index, 1))];
    // A find, not operator[], because a missing name would otherwise add an empty entry and change
    // the count that the next draw is based on.
    auto chair = _availableChairs.find(chairName);
    client->LaunchClient(chair != _availableChairs.end() ? chair->second.Get() : nullptr,
                         eng::Rng().RangeFloat(_minPatienceValue, _maxPatienceValue), speakOrder);

    eng::SpriteRenderer* fade =
        _fadeScreenObject ? _fadeScreenObject->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!fade) {
        CallOut(tapHint);
        return;
    }
    // The call-out waits for the half-second fade. The link ties the fade to the spawner's object,
    // and tapHint is copied because this function has returned by then.
    eng::tween::SpriteFade(*fade, 0.55f, 0.5f).SetLink(&gameObject()).OnComplete(Call([this, tapHint] {
        CallOut(tapHint);
    }));
}

// Reached after a fade, so the client and the controller are looked up again and the call-out is
// dropped if either is gone.
void FeedingClientsSpawner::CallOut(bool tapHint) {
    AnimalFeedingBehavior* client = activeClient.Get();
    ClientsFeedingController* controller = _controllers.Get();
    if (!client || !controller) return;
    Pastelle::Cafe::PlayEffect(eng::Rng().RangeExclusive(0, 2) == 0 ? "Smex 1" : "smex 2");
    if (eng::GameObject* character = client->character()) {
        Extensions::Extensions::ChangeOrderRecursively(character->transform(), 15);
        Pastelle::Cafe::SetTrigger(character, "Char_screams");
    }
    if (tapHint) {
        // One gesture object serves every hint, so the running hint is stopped before its position
        // is moved to this client.
        StopFinger();
        _tapHint->tapPosition = client->transform().Position();
        _finger.Show(_tapHint);
    }
    Pastelle::Cafe::SetColliderEnabled(&client->gameObject(), true);
    // The flag lets the first call-out start the countdown and keeps later clients from restarting
    // it; countdownStarted reports it.
    if (!_callOnce) {
        _callOnce = true;
        TimeController::Instance()->ShowTimer({553, -12, 0}, 1);
        TimeController::Instance()->StartCount(kCountdownSeconds);
    }
    controller->currStateCafe = AnimalCafeFeedingState::STATE_CHOICE_CLIENT;
    Quillo::LogInfoLine(kTag, "CafeFeeding: {} is called out", client->gameObject().Name());
    // The handle is kept so that KillTween can cancel the automatic choice before its five seconds
    // are up.
    _tweenCallback = Pastelle::Cafe::DelayedOn(*this, kAutoChoiceSeconds, Call([this] { AutoChoice(); }),
                                               eng::TimeMode::Unscaled);
}

// Ends the choice when the wait runs out: the state returns to NONE and the collider goes off, so
// the client takes no tap while the screen clears and it walks away.
void FeedingClientsSpawner::AutoChoice() {
    Pastelle::Cafe::PlayEffect("vubor nyjnux predmetov");
    if (ClientsFeedingController* controller = _controllers.Get())
        controller->currStateCafe = AnimalCafeFeedingState::NONE;
    if (AnimalFeedingBehavior* client = activeClient.Get())
        Pastelle::Cafe::SetColliderEnabled(&client->gameObject(), false);
    FadeScreenOff();
}

void FeedingClientsSpawner::FadeScreenOff() {
    eng::SpriteRenderer* fade =
        _fadeScreenObject ? _fadeScreenObject->GetComponent<eng::SpriteRenderer>() : nullptr;
    // The active client is read when the walk starts, not when the fade starts, so a client that
    // has gone meanwhile is skipped.
    const auto walk = [this] {
        if (AnimalFeedingBehavior* client = activeClient.Get()) client->MoveCharToTable();
    };
    if (!fade) {
        walk();
        return;
    }
    eng::tween::SpriteFade(*fade, 0, 0.5f).SetLink(&gameObject()).OnComplete(Call(walk));
}

void FeedingClientsSpawner::Update() {
    AnimalFeedingBehavior* client = activeClient.Get();
    if (client && client->clientIsActive) client->CharacterUpdate();
}

// Both unnamed parameters are there to match the event's signature. servicedFailed has to be read
// before the last line clears it for the client's next visit.
void FeedingClientsSpawner::ReleseClient(AnimalFeedingBehavior* client, float /*startScaleX*/,
                                         eng::Vector2 /*startPosition*/) {
    if (!client) return;
    client->Release();
    BackObjectToPool(client);
    eng::GameObject* character = Pastelle::Cafe::ChildOf(&client->gameObject(), 0);
    // A client whose service failed skips the order change but still returns to its idle
    // animation.
    if (character) {
        if (!client->servicedFailed)
            Extensions::Extensions::ChangeOrderRecursively(character->transform(), -30);
        Pastelle::Cafe::SetTrigger(character, "Char_idle");
    }
    if (ClientsFeedingController* controller = _controllers.Get())
        if (eng::GameObject* holder = controller->servicedClientHolder.Get())
            client->gameObject().SetParent(holder, true);
    client->servicedFailed = false;
}

void FeedingClientsSpawner::StopFinger() {
    if (_finger) _finger->Stop();
}

bool FeedingClientsSpawner::fingerPlaying() const {
    return _finger && _finger->IsPlaying();
}

// Cancels the pending AutoChoice; a fade or walk already under way is not touched.
void FeedingClientsSpawner::KillTween() {
    Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
}

// The finger is stopped before the reset, since afterwards StopFinger would find nothing to stop.
void FeedingClientsSpawner::OnDestroy() {
    StopFinger();
    _finger.reset();
}

}  // namespace Pastelle::Spawners
