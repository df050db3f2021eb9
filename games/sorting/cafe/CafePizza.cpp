/*
 * Registers the cafe pizza game's component types under the names by which scene data refers to
 * them, with the fields and methods that are reached by name.
 */
#include "games/sorting/cafe/CafePizza.h"

#include "engine/reflect/Registry.h"
#include "games/sorting/cafe/AnimalCafeSorterBehavior.h"
#include "games/sorting/cafe/CafeSorterController.h"
#include "games/sorting/cafe/CafeSorterSpawner.h"
#include "games/sorting/cafe/CookerController.h"
#include "games/sorting/cafe/CookingPizzaController.h"
#include "games/sorting/cafe/MaskCamera.h"

namespace Quillo {

void RegisterCafePizzaTypes(eng::Registry& registry) {
    using namespace Pastelle::Controllers;
    // These three are registered without fields: the controller and the client look up their scene
    // objects by path in their own set-up.
    registry.Add<CafeSorterController>("CafeSorterController");
    registry.Add<Pastelle::Spawners::CafeSorterSpawner>("CafeSorterSpawner");
    registry.Add<Pastelle::Objects::AnimalCafeSorterBehavior>("AnimalCafeSorterBehavior");
    // The strings are keys and have to stay as spelled, even if a member is renamed.
    // "DectivatePizzaInsStove" and "DeactivatePizzaInStove" are two separate entries, bound to two
    // different methods.
    registry.Add<CookerController>("CookerController")
        .Field("pizzaInStove", &CookerController::pizzaInStove)
        .Field("pizzaInPack", &CookerController::pizzaInPack)
        .Method("ActivatePizzaInsStove", &CookerController::ActivatePizzaInsStove)
        .Method("DectivatePizzaInsStove", &CookerController::DectivatePizzaInsStove)
        .Method("ActivatePizzInPack", &CookerController::ActivatePizzInPack)
        .Method("DeactivatePizzaInStove", &CookerController::DeactivatePizzaInStove);
    registry.Add<CookingPizzaController>("CookingPizzaController")
        .Field("_rollDough", &CookingPizzaController::_rollDough)
        .Field("_useSouse", &CookingPizzaController::_useSouse);
    registry.Add<MaskCamera>("MaskCamera")
        .Field("_dust", &MaskCamera::_dust)
        .Field("_eraserMaterial", &MaskCamera::_eraserMaterial)
        .Field("_backgroundCollider", &MaskCamera::_backgroundCollider);
}

}  // namespace Quillo
