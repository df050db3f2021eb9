#pragma once
// Calls the lost and found's clients one at a time in their order under "clients_pool": the intro,
// then each client with its two wanted things, the dimmed scene and its call; drives the waiting
// client's patience every frame, tests whether a thing has reached the client, and counts the clients
// that got both their things. The 50 s countdown starts when the first client calls.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/pools/ABasePool.h"

namespace Pastelle::Objects {
class AnimalCafeFindBehavior;
}

namespace Pastelle::Spawners {

class CafeFindClientsSpawner : public Pastelle::Common::ABasePool {
public:
    // The client called last; it stays set after the client has left.
    eng::Ref<Pastelle::Objects::AnimalCafeFindBehavior> activeClient;
    int countServedClients = 0;   // clients that got both their things
    bool checkThingOnce = false;  // the current drag's hand-over has been tested

    void InitStart() override;
    void Update() override;
    void OnDestroy() override;

    void SpawnClient();
    // The child chose the calling client: the dimming clears and the client walks to the counter.
    void FadeScreenOff();
    // Tests whether `thing` has reached the client (drag mode: near the hand-over point) and hands it
    // over; in tap mode the thing has arrived.
    void CheckThingPosition(eng::GameObject* thing);
    void ReleseClient(Pastelle::Objects::AnimalCafeFindBehavior* client);
    eng::Vector2 ClientCurrPos() const;
    // The countdown has been started.
    bool countdownStarted() const { return _doOnce; }
    eng::Vector2 handOverPoint() const { return _chekingPos; }

    static constexpr float _minPatienceValue = 0.0005f;
    static constexpr float _maxPatienceValue = 0.001f;
    static constexpr float kHandOverDistance = 2.5f;  // world units from the hand-over point
    static constexpr int kCountdownSeconds = 50;

private:
    eng::Ref<eng::GameObject> _activeThings;
    eng::Ref<eng::GameObject> _fadeScreenObject;
    eng::Ref<eng::GameObject> _usedThings;
    eng::Vector2 _chekingPos{};
    eng::Vector2 _targetPos{};
    bool _doOnce = false;
    std::vector<eng::Tween> _destroyableTweens;
};

}  // namespace Pastelle::Spawners
