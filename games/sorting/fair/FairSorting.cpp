/*
 * Ties the fair cake game's three component classes to the strings that scene data knows them by.
 * The registry passed in receives each class under its type string, followed, for two of the
 * three, by one string and member pointer per field. Nothing is kept here: all the bindings live
 * in that registry, so they have to be in place before it is asked for any of these types.
 */
#include "games/sorting/fair/FairSorting.h"

#include "engine/reflect/Registry.h"
#include "games/sorting/fair/FairSorterController.h"
#include "games/sorting/fair/FairSorterCookingController.h"
#include "games/sorting/fair/FairSorterCookingRemadeController.h"

namespace Quillo {

// The component classes sit outside this namespace; only the function belongs to it.
void RegisterFairSortingTypes(eng::Registry& registry) {
    // The strings, not the C++ names, are what scene data is matched against. When a member is
    // renamed, only the pointer should change and the string should stay. Underscores count too:
    // "_points" has one, "prints" has none.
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
    // Listed without fields, so scene data can name this type but has no member to fill through
    // this entry.
    registry.Add<FairSorterCookingController>("FairSorterCookingController");
    using Kitchen = FairSorterCookingRemadeController;
    // The alias only shortens the member pointers below; the type string is the full class name,
    // so renaming the alias changes nothing for scene data.
    registry.Add<Kitchen>("FairSorterCookingRemadeController")
        .Field("_printsBg", &Kitchen::_printsBg)
        .Field("_printsHolder", &Kitchen::_printsHolder)
        .Field("_dropTime", &Kitchen::_dropTime)
        .Field("_activeBgColor", &Kitchen::_activeBgColor)
        .Field("_printsOnCamPos", &Kitchen::_printsOnCamPos)
        .Field("_jumpTime", &Kitchen::_jumpTime)
        .Field("_inactiveBgColor", &Kitchen::_inactiveBgColor)
        .Field("_printsOutPos", &Kitchen::_printsOutPos)
        .Field("_helperTable", &Kitchen::_helperTable)
        .Field("_blackCornSprite", &Kitchen::_blackCornSprite)
        .Field("_whiteCornSprite", &Kitchen::_whiteCornSprite)
        .Field("_helperOnCamPos", &Kitchen::_helperOnCamPos)
        .Field("_helperOutPos", &Kitchen::_helperOutPos)
        .Field("_failPhrases", &Kitchen::_failPhrases)
        .Field("_creamsParent", &Kitchen::_creamsParent)
        .Field("_ingridientsParent", &Kitchen::_ingridientsParent)
        .Field("_tableStarting", &Kitchen::_tableStarting)
        .Field("_whiteCornsParent", &Kitchen::_whiteCornsParent)
        .Field("_blackCornsParent", &Kitchen::_blackCornsParent)
        .Field("_prints", &Kitchen::_prints)
        .Field("_layersOffset", &Kitchen::_layersOffset)
        .Field("_draggableOverlayingOrder", &Kitchen::_draggableOverlayingOrder);
}

}  // namespace Quillo
