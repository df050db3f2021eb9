/*
 * Picks the client who walks to the counter, using the progress that CafeSettings keeps across
 * scene changes. InitStart collects the spawn points and clients, then takes one of two ways: with
 * a pizza coming back it hides the clients already served and launches nobody, otherwise it marks
 * the first client and calls SpawnClient. The lists must be filled before SpawnClient runs, since
 * it indexes both of them.
 */
#include "games/sorting/cafe/CafeSorterSpawner.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game_core/common/CafeSettings.h"
#include "games/sorting/cafe/AnimalCafeSorterBehavior.h"
#include "games/sorting/cafe/CafeSorterController.h"

namespace Pastelle::Spawners {

using Pastelle::Controllers::CafeSorterController;
using Pastelle::Objects::AnimalCafeSorterBehavior;
using Pastelle::Settings::CafeSettings;

namespace {
constexpr const char* kTag = "CafeSorter";
}

void CafeSorterSpawner::InitStart() {
    eng::GameObject* root = eng::Engine::Current().Scenes().Find("cafe_sorter");
    _spawnPosObject = root ? root->FindChild("spawn_pos") : nullptr;
    _clientHolder = root ? root->FindChild("clients_pool") : nullptr;
    _targetPos = kTargetPos;
    _randClientSpawnPos = Extensions::RangeI(0, 1);
    _spawnPosList.clear();
    for (int i = 0; _spawnPosObject && i < _spawnPosObject->ChildCount(); ++i)
        _spawnPosList.emplace_back(_spawnPosObject->Child(i));
    _clientList.clear();
    for (int i = 0; i < gameObject().ChildCount(); ++i) {
        eng::GameObject* child = gameObject().Child(i);
        if (auto* client = child->GetComponent<AnimalCafeSorterBehavior>()) client->InitClient();
        _clientList.emplace_back(child);
    }
    // This is logged without stopping the set-up; SpawnClient checks its index and the spawn list
    // again before it uses them.
    if (_spawnPosList.empty() || _clientList.size() < 3)
        eng::Log::Error("the pizza scene needs a spawn point and three clients", kTag);

    CafeSorterController* controller = CafeSorterController::Instance.Get();
    // The kitchen sets this flag just before it switches back, so the waiting client is already
    // known and launching one here would bring a second.
    if (CafeSettings::isSpawnClient) {
        if (controller) controller->firstClient = false;
        for (const auto& client : _clientList) {
            const auto& served = CafeSettings::lastSpawnClient;
            if (client && std::find(served.begin(), served.end(), client->Name()) != served.end())
                client->SetActive(false);
        }
        return;
    }
    if (controller) controller->firstClient = true;
    SpawnClient();
}

void CafeSorterSpawner::SpawnClient() {
    const int index = CafeSettings::coutServicedClients;
    // With three clients the counts 0 to 2 pick a child, and a count of 3 stops here with an
    // error.
    if (index < 0 || index >= static_cast<int>(_clientList.size()) || _spawnPosList.empty()) {
        eng::Log::Error("no client left to bring", kTag);
        return;
    }
    eng::GameObject* object = _clientList[static_cast<std::size_t>(index)].Get();
    auto* client = object ? object->GetComponent<AnimalCafeSorterBehavior>() : nullptr;
    if (!client) return;
    _activeClient = client;
    const int spawn = std::min(_randClientSpawnPos.GetRandom(), static_cast<int>(_spawnPosList.size()) - 1);
    client->LaunchClient(_spawnPosList[static_cast<std::size_t>(spawn)].Get());
    client->MoveCharToTable(_targetPos);
}

// Searches by the stored name because _activeClient is set in SpawnClient, which InitStart skips
// when a pizza comes back.
eng::GameObject* CafeSorterSpawner::lastSpawnClient() const {
    for (int i = 0; i < gameObject().ChildCount(); ++i)
        if (gameObject().Child(i)->Name() == CafeSettings::spawnClientName) return gameObject().Child(i);
    return nullptr;
}

eng::GameObject* CafeSorterSpawner::activeClient() const {
    AnimalCafeSorterBehavior* client = _activeClient.Get();
    return client ? &client->gameObject() : nullptr;
}

}  // namespace Pastelle::Spawners
