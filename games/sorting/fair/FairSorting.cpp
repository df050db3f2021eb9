#include "games/sorting/fair/FairSorting.h"

#include "engine/reflect/Registry.h"
#include "games/sorting/fair/FairSorterController.h"
#include "games/sorting/fair/FairSorterCookingController.h"

namespace Quillo {

void RegisterFairSortingTypes(eng::Registry& registry) {
    registry.Add<FairSorterController>("FairSorterController")
        .Field("_customers", &FairSorterController::_customers)
        .Field("_points", &FairSorterController::_points)
        .Field("prints", &FairSorterController::prints)
        .Field("blackCornSprite", &FairSorterController::blackCornSprite)
        .Field("whiteCornSprite", &FairSorterController::whiteCornSprite)
        .Field("_plate", &FairSorterController::_plate)
        .Field("_cake", &FairSorterController::_cake)
        .Field("_ballonsAnimators", &FairSorterController::_ballonsAnimators)
        .Field("_isOnDebug", &FairSorterController::_isOnDebug)
        .Field("_cupidController", &FairSorterController::_cupidController)
        .Field("_shootTarget", &FairSorterController::_shootTarget)
        .Field("_leoPapaAnimator", &FairSorterController::_leoPapaAnimator)
        .Field("_pumaMamaAnimator", &FairSorterController::_pumaMamaAnimator);
    registry.Add<FairSorterCookingController>("FairSorterCookingController");
}

}  // namespace Quillo
