#include "games/feeding/Feeding.h"

#include "engine/Engine.h"
#include "games/feeding/cafe/AnimalFeedingBehavior.h"
#include "games/feeding/cafe/ClientsFeedingController.h"
#include "games/feeding/cafe/FeedingClientsSpawner.h"
#include "games/feeding/beach/BeachController.h"
#include "games/feeding/beach/BeachIcebox.h"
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
    RegisterBeachFeedingTypes(registry);
    RegisterForestFeedingTypes(registry);
}

void RegisterBeachFeedingTypes(eng::Registry& registry) {
    registry.Add<BeachController>("BeachController")
        .Field("points", &BeachController::points)
        .Field("customers", &BeachController::customers)
        .Field("_trayTemplate", &BeachController::_trayTemplate)
        .Field("_outTrayPos", &BeachController::_outTrayPos)
        .Field("_resetTrayPos", &BeachController::_resetTrayPos)
        .Field("tablePosition", &BeachController::tablePosition)
        .Field("_cupidController", &BeachController::_cupidController)
        .Field("_icebox", &BeachController::_icebox)
        .Field("_pumaPapaAnimator", &BeachController::_pumaPapaAnimator)
        .Field("_leoDadAnimator", &BeachController::_leoDadAnimator)
        .Field("_leoMomAnimator", &BeachController::_leoMomAnimator)
        .Field("drinkYellow", &BeachController::drinkYellow)
        .Field("drinkRed", &BeachController::drinkRed)
        .Field("drinkGreen", &BeachController::drinkGreen)
        .Field("drinkOrange", &BeachController::drinkOrange)
        .Field("fruitDarkblue", &BeachController::fruitDarkblue)
        .Field("fruitGreen", &BeachController::fruitGreen)
        .Field("fruitOrange", &BeachController::fruitOrange)
        .Field("fruitStrange", &BeachController::fruitStrange)
        .Field("fruitPink", &BeachController::fruitPink)
        .Field("fruitBrown", &BeachController::fruitBrown);
    registry.Add<BeachIcebox>("BeachIcebox")
        .Field("_doorLTransform", &BeachIcebox::_doorLTransform)
        .Field("_doorRTransform", &BeachIcebox::_doorRTransform);
}

void SetupFeeding(eng::Engine& engine) {
    RegisterFeedingTypes(engine.Types());
}

}  // namespace Quillo
