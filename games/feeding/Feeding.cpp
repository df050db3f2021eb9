#include "games/feeding/Feeding.h"

#include "engine/Engine.h"
#include "games/feeding/cafe/AnimalFeedingBehavior.h"
#include "games/feeding/cafe/ClientsFeedingController.h"
#include "games/feeding/cafe/FeedingClientsSpawner.h"
#include "games/feeding/forest/ForestFeeding.h"

namespace Quillo {

void RegisterFeedingTypes(eng::Registry& registry) {
    registry.Add<Pastelle::Controllers::ClientsFeedingController>(
        "ClientsFeedingController", {.fullName = "Pastelle.Controllers.ClientsFeedingController"});
    registry.Add<Pastelle::Objects::AnimalFeedingBehavior>(
        "AnimalFeedingBehavior", {.fullName = "Pastelle.Objects.AnimalFeedingBehavior"});
    registry
        .Add<Pastelle::Spawners::FeedingClientsSpawner>(
            "FeedingClientsSpawner", {.fullName = "Pastelle.Spawners.FeedingClientsSpawner"})
        .Field("_controllers", &Pastelle::Spawners::FeedingClientsSpawner::_controllers);
    RegisterForestFeedingTypes(registry);
}

void SetupFeeding(eng::Engine& engine) {
    RegisterFeedingTypes(engine.Types());
}

}  // namespace Quillo
