/*
 * Registers the fair feeding game's four component classes with the reflection registry, each
 * under a text name equal to its class name.
 */
#include "games/feeding/fair/FairFeeding.h"

#include "engine/reflect/Registry.h"
#include "games/feeding/fair/FairFeedingClient.h"
#include "games/feeding/fair/FairFeedingController.h"
#include "games/feeding/fair/FairFeedingSpawner.h"
#include "games/feeding/fair/RandomClientsSpawner.h"

namespace Quillo {

void RegisterFairFeedingTypes(eng::Registry& registry) {
    registry.Add<FairFeedingController>("FairFeedingController");
    registry.Add<FairFeedingClient>("FairFeedingClient");
    registry.Add<FairFeedingSpawner>("FairFeedingSpawner");
    using R = RandomClientsSpawner;
    // The only class here that also lists fields; each string is the name under which the registry
    // knows that member.
    registry.Add<R>("RandomClientsSpawner")
        .Field("_clients", &R::_clients)
        .Field("_wayPointsHolder", &R::_wayPointsHolder)
        .Field("_cupidController", &R::_cupidController)
        .Field("_shotingTarget", &R::_shotingTarget);
}

}  // namespace Quillo
