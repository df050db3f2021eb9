/*
 * Fills the engine's type registry with the feeding games' components, so that scene data can
 * refer to them and their fields by name. SetupFeeding hands the engine's registry to
 * RegisterFeedingTypes, which adds the cafe types itself, then calls one function each for circus,
 * beach, forest and fair, and finally prepares the enum names. Nothing is stored here: all results
 * go into the registry passed along.
 */
#include "games/feeding/Feeding.h"

#include "engine/Engine.h"
#include "games/feeding/cafe/AnimalFeedingBehavior.h"
#include "games/feeding/cafe/ClientsFeedingController.h"
#include "games/feeding/cafe/FeedingClientsSpawner.h"
#include "games/feeding/beach/BeachController.h"
#include "games/feeding/beach/BeachIcebox.h"
#include "games/feeding/circus/CircusFeedingController.h"
#include "games/feeding/fair/FairFeeding.h"
#include "games/feeding/forest/ForestFeeding.h"

namespace Quillo {

namespace {

// Kept local to this file, unlike the beach function, so circus types can only be registered
// through RegisterFeedingTypes.
void RegisterCircusFeedingTypes(eng::Registry& registry) {
    using C = CircusFeedingController;
    // Each entry pairs the name used in scene data with a member pointer. Renaming a member
    // without its pointer stops the build, but a changed string still compiles and no longer
    // matches scene data that uses the old name.
    registry.Add<C>("CircusFeedingController")
        .Field("_customersParent", &C::_customersParent)
        .Field("_barCharacterPosition", &C::_barCharacterPosition)
        .Field("_cloudsAnimator", &C::_cloudsAnimator)
        .Field("_foodOrdered", &C::_foodOrdered)
        .Field("_tableCoinsPosition", &C::_tableCoinsPosition)
        .Field("_positionsPoolParent", &C::_positionsPoolParent)
        .Field("_packageSugarPinkPrefab", &C::_packageSugarPinkPrefab)
        .Field("_packageSugarBluePrefab", &C::_packageSugarBluePrefab)
        .Field("_packageSugarYellowPrefab", &C::_packageSugarYellowPrefab)
        .Field("_sugarEndPosition", &C::_sugarEndPosition)
        .Field("_coverGreen", &C::_coverGreen)
        .Field("_coverPink", &C::_coverPink)
        .Field("_coverBlue", &C::_coverBlue)
        .Field("_coverStartPosition", &C::_coverStartPosition)
        .Field("_coverEndPosition", &C::_coverEndPosition)
        .Field("_packagePopCornGreenPrefab", &C::_packagePopCornGreenPrefab)
        .Field("_packagePopCornPinkPrefab", &C::_packagePopCornPinkPrefab)
        .Field("_packagePopCornBluePrefab", &C::_packagePopCornBluePrefab)
        .Field("_packageStartPosition", &C::_packageStartPosition)
        .Field("_packageGettingTime", &C::_packageGettingTime)
        .Field("_trayPrefab", &C::_trayPrefab)
        .Field("_trayOutOfScreenPosition", &C::_trayOutOfScreenPosition)
        .Field("_trayGettingTime", &C::_trayGettingTime)
        .Field("_cottonCandyDummy", &C::_cottonCandyDummy)
        .Field("_candyPrefab", &C::_candyPrefab)
        .Field("_wandStartPos", &C::_wandStartPos)
        .Field("_patienceBar", &C::_patienceBar)
        .Field("_wheel", &C::_wheel)
        .Field("_clownsThroat", &C::_clownsThroat)
        .Field("_neededDragSugarTime", &C::_neededDragSugarTime)
        .Field("walkSpeed", &C::walkSpeed);
}

}  // namespace

void RegisterFeedingTypes(eng::Registry& registry) {
    // The cafe types also pass a full name with its namespace, which the circus and beach types do
    // without. It is a plain string, so moving the class to another namespace does not update it.
    registry.Add<Pastelle::Controllers::ClientsFeedingController>(
        "ClientsFeedingController", {.fullName = "Pastelle.Controllers.ClientsFeedingController"});
    registry.Add<Pastelle::Objects::AnimalFeedingBehavior>(
        "AnimalFeedingBehavior", {.fullName = "Pastelle.Objects.AnimalFeedingBehavior"});
    // Of the three cafe types, only the spawner lists a field here; the other two are added by
    // name alone.
    registry
        .Add<Pastelle::Spawners::FeedingClientsSpawner>(
            "FeedingClientsSpawner", {.fullName = "Pastelle.Spawners.FeedingClientsSpawner"})
        .Field("_controllers", &Pastelle::Spawners::FeedingClientsSpawner::_controllers);
    RegisterCircusFeedingTypes(registry);
    // This call already covers the beach types, so a caller of RegisterFeedingTypes has no need to
    // call the beach function as well.
    RegisterBeachFeedingTypes(registry);
    RegisterForestFeedingTypes(registry);
    RegisterFairFeedingTypes(registry);
    // Member names the feeding games look up in play (orders, customer states), built at start-up.
    registry.PrepareEnumNames<BeachFood, CircusFeedingCustomerState>();
}

// Declared in the header, so the beach types can also be registered alone; the enum names are then
// not prepared, as that happens at the end of RegisterFeedingTypes.
void RegisterBeachFeedingTypes(eng::Registry& registry) {
    // The first seven names, from points to _cupidController, match the scene references of
    // BaseFeedingController; the rest are the icebox, the animators and the separate drinks and
    // fruits.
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
    // The icebox is a component of its own, and its two door transforms are listed here rather
    // than with the controller that refers to it through _icebox.
    registry.Add<BeachIcebox>("BeachIcebox")
        .Field("_doorLTransform", &BeachIcebox::_doorLTransform)
        .Field("_doorRTransform", &BeachIcebox::_doorRTransform);
}

void SetupFeeding(eng::Engine& engine) {
    // Works on the engine's own registry, so the engine must exist before this call.
    RegisterFeedingTypes(engine.Types());
}

}  // namespace Quillo
