/*
 * Registers the component types of the sorting games, so that scene data can create them by name.
 * SetupSorting hands the engine's type registry to RegisterSortingTypes, which adds the beach
 * controller itself and leaves the other games to their own registration functions. The enum names
 * come last and need the enum types alone, not the registered components.
 */
#include "games/sorting/Sorting.h"

#include "engine/Engine.h"
#include "games/sorting/beach/BeachSorterController.h"
#include "games/sorting/beach/BeachSorterState.h"
#include "games/sorting/circus/CicrusSorterCookingController.h"
#include "games/sorting/circus/CircusSorterController.h"
#include "games/sorting/cafe/CafePizza.h"
#include "games/sorting/fair/FairSorterCookingController.h"
#include "games/sorting/fair/FairSorterCookingRemadeController.h"
#include "games/sorting/fair/FairSorterOrder.h"
#include "games/sorting/fair/FairSorting.h"
#include "games/sorting/forest/ForestSorter.h"
#include "games/sorting/paint/PaintingAlpha.h"

namespace Quillo {

void RegisterSortingTypes(eng::Registry& registry) {
    // The strings are the keys that scene data uses. Renaming a C++ member is harmless while its
    // string stays, but changing a string cuts the link to existing scenes.
    registry.Add<BeachSorterController>("BeachSorterController")
        .Field("_customers", &BeachSorterController::_customers)
        .Field("_seller", &BeachSorterController::_seller)
        .Field("_bar", &BeachSorterController::_bar)
        .Field("_points", &BeachSorterController::_points);
    RegisterCafePizzaTypes(registry);
    RegisterFairSortingTypes(registry);
    RegisterPaintingTypes(registry);
    RegisterCircusSorterTypes(registry);
    RegisterCircusCookingTypes(registry);
    RegisterForestSorterTypes(registry);
    // Member names the sorting games look up in play (customer and kitchen states, cake parts), built
    // at start-up rather than at a customer's first order.
    registry.PrepareEnumNames<CustomerBeachState, Dance, BeachSorterBarState,
                              FairSorterCookingController::FairCookingSceneStates, FairCookingState, FairSorterCorn,
                              FairSorterIngredient, FairSorterCream, FairSorterPrint>();
}

void SetupSorting(eng::Engine& engine) {
    RegisterSortingTypes(engine.Types());
}

}  // namespace Quillo
