/*
 * Fills two shuffle bags, prepares the pooled visitors and launches them one by one. SpawnClient
 * draws a visitor, records it as active here and as serviced in the controller, then starts its
 * walk to the table, while Update drives it for as long as its clientIsActive holds.
 */
#include "games/feeding/fair/FairFeedingSpawner.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "games/feeding/fair/FairFeedingClient.h"
#include "games/feeding/fair/FairFeedingController.h"

void FairFeedingSpawner::InitStart() {
    // RandCandies and RandLollipop dereference their bags unchecked, so both are filled before any
    // visitor is initialised or launched.
    _randCandies.emplace(std::vector<FairFeedingCandies>(FairFeeding::kAllCandies.begin(), FairFeeding::kAllCandies.end()));
    _randLollipop.emplace(
        std::vector<FairFeedingLollipop>(FairFeeding::kAllLollipops.begin(), FairFeeding::kAllLollipops.end()));
    _startPos = {12.5f, 1.25f};
    for (int i = 0; i < gameObject().ChildCount(); ++i)
        if (auto* visitor = gameObject().Child(i)->GetComponent<FairFeedingClient>()) visitor->InitClient();
    SpawnClient();
}

void FairFeedingSpawner::SpawnClient() {
    FairFeedingController* controller = FairFeedingController::Instance.Get();
    // hasNextClient is set below but not cleared here, so until it is cleared elsewhere further
    // calls return without taking a visitor.
    if (!controller || controller->hasNextClient || !_randCandies) return;
    // The visitor is taken first: with the pool empty nobody is pending, and the game can end.
    auto* visitor = dynamic_cast<FairFeedingClient*>(GetObjectFromPool());
    if (!visitor) {
        eng::Log::Info("FairFeeding: no visitor is left to come", "FairFeeding");
        return;
    }
    controller->hasNextClient = true;
    _activeClient = visitor;
    controller->servicedClient(&visitor->gameObject());
    visitor->LaunchClient(_startPos, eng::Rng().RangeFloat(_minPatienceValue, _maxPatienceValue));
    visitor->MoveCharToTable();
}

FairFeedingClient* FairFeedingSpawner::activeClient() const {
    return _activeClient.Get();
}

void FairFeedingSpawner::Update() {
    FairFeedingClient* visitor = _activeClient.Get();
    if (visitor && visitor->clientIsActive) visitor->CharacterUpdate();
}
