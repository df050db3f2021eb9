/*
 * Describes the forest barbecue's four component types to the engine's reflection registry, so
 * that their object references can be filled by field name and the tray events called by method
 * name. One function does it all, with one Add chain per type, and it keeps no state of its own.
 */
#include "games/sorting/forest/ForestSorter.h"

#include "engine/reflect/Registry.h"
#include "games/sorting/forest/BackgroundMug.h"
#include "games/sorting/forest/ForestSorterController.h"
#include "games/sorting/forest/SorterBgCustomer.h"
#include "games/sorting/forest/SorterBgCustomersController.h"

namespace Quillo {

void RegisterForestSorterTypes(eng::Registry& registry) {
    using C = ForestSorterController;
    // Each string stands apart from the member pointer beside it. A renamed member breaks the
    // build here, but a changed string compiles and no longer matches whatever looks the field up
    // by name, so the odd spellings have to stay.
    registry.Add<C>("ForestSorterController")
        .Field("_customers", &C::_customers)
        .Field("_points", &C::_points)
        .Field("_coockingpoints", &C::_coockingpoints)
        .Field("_grill", &C::_grill)
        .Field("_helpSticker", &C::_helpSticker)
        .Field("_grillHelperPoint", &C::_grillHelperPoint)
        .Field("_cupidController", &C::_cupidController)
        .Field("_centralTree", &C::_centralTree);
    registry.Add<SorterBgCustomersController>("SorterBgCustomersController")
        .Field("_backgroundCustomers", &SorterBgCustomersController::_backgroundCustomers)
        .Field("_backgroundMugs", &SorterBgCustomersController::_backgroundMugs);
    // The seated clips call the tray events by name.
    registry.Add<SorterBgCustomer>("SorterBgCustomer")
        .Field("_characterTransform", &SorterBgCustomer::_characterTransform)
        .Method("TakeFoodFromTray", &SorterBgCustomer::TakeFoodFromTray)
        .Method("PutFoodBackToTray", &SorterBgCustomer::PutFoodBackToTray)
        .Method("TakeDrinkFromTray", &SorterBgCustomer::TakeDrinkFromTray)
        .Method("PutDrinkBackToTray", &SorterBgCustomer::PutDrinkBackToTray);
    using M = BackgroundMug;
    registry.Add<M>("BackgroundMug")
        .Field("_mugPoints", &M::_mugPoints)
        .Field("_leftFoodOnMugTray", &M::_leftFoodOnMugTray)
        .Field("_rightFoodOnMugTray", &M::_rightFoodOnMugTray)
        .Field("_leftDrinkOnMugTray", &M::_leftDrinkOnMugTray)
        .Field("_rightDrinkOnMugTray", &M::_rightDrinkOnMugTray);
}

}  // namespace Quillo
