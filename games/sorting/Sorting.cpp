#include "games/sorting/Sorting.h"

#include "engine/Engine.h"
#include "games/sorting/beach/BeachSorterController.h"
#include "games/sorting/circus/CicrusSorterCookingController.h"
#include "games/sorting/circus/CircusSorterController.h"
#include "games/sorting/cafe/CafePizza.h"
#include "games/sorting/fair/FairSorting.h"
#include "games/sorting/forest/ForestSorter.h"
#include "games/sorting/paint/PaintingAlpha.h"

namespace Quillo {

void RegisterSortingTypes(eng::Registry& registry) {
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
}

void SetupSorting(eng::Engine& engine) {
    RegisterSortingTypes(engine.Types());
}

}  // namespace Quillo
