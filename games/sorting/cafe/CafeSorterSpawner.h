#pragma once
// Brings the pizza clients one at a time, in child order: the client for each pizza is child
// "served pizzas so far" of "clients_pool". Every client starts from the first spawn point. When a
// pizza comes back, the clients served before stay hidden.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "game_core/common/RangeI.h"
#include "game_core/pools/ABasePool.h"
#include "games/sorting/cafe/AnimalCafeSorterBehavior.h"

namespace Pastelle::Spawners {

class CafeSorterSpawner : public Pastelle::Common::ABasePool {
public:
    void InitStart() override;
    // The next client walks in (the one at index `CafeSettings::coutServicedClients`).
    void SpawnClient();

    // The child named `CafeSettings::spawnClientName`: the client whose order is pending or being
    // delivered; none when there is no such child.
    eng::GameObject* lastSpawnClient() const;
    // The client last spawned in this scene; none until then.
    eng::GameObject* activeClient() const;
    Pastelle::Objects::AnimalCafeSorterBehavior* activeClientBehavior() const { return _activeClient.Get(); }

    static constexpr eng::Vector2 kTargetPos{-1.5f, -2.4f};

private:
    eng::Ref<eng::GameObject> _spawnPosObject;
    eng::Ref<eng::GameObject> _clientHolder;
    std::vector<eng::Ref<eng::GameObject>> _spawnPosList;
    std::vector<eng::Ref<eng::GameObject>> _clientList;
    eng::Vector2 _targetPos = kTargetPos;
    eng::Ref<Pastelle::Objects::AnimalCafeSorterBehavior> _activeClient;
    // One value, 0: every client uses the first spawn point.
    Extensions::RangeI _randClientSpawnPos{0, 1};
};

}  // namespace Pastelle::Spawners
