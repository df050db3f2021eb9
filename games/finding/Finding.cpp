/*
 * Registers the finding games' component types by name with the engine: SetupFinding hands the
 * engine's registry to RegisterFindingTypes, which describes the fair controller field by field
 * and calls one function each for the beach, cafe, forest and circus games.
 */
#include "games/finding/Finding.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "games/finding/beach/BeachFindTypes.h"
#include "games/finding/cafe/CafeFind.h"
#include "games/finding/circus/CircusFindTypes.h"
#include "games/finding/fair/FairFindController.h"
#include "games/finding/forest/ForestFind.h"

namespace Quillo {

void RegisterFindingTypes(eng::Registry& registry) {
    // The strings are the keys scene data uses, so they have to keep their spelling even when a
    // member is renamed; a new field that scenes should set needs a row here.
    registry.Add<FairFindController>("FairFindController")
        .Field("_customersParent", &FairFindController::_customersParent)
        .Field("_positionsPoolParent", &FairFindController::_positionsPoolParent)
        .Field("_cookiesSprites", &FairFindController::_cookiesSprites)
        .Field("_drinksSprites", &FairFindController::_drinksSprites)
        .Field("_allObjectsToFind", &FairFindController::_allObjectsToFind)
        .Field("_goldcookieLogo", &FairFindController::_goldcookieLogo)
        .Field("_chokocookieLogo", &FairFindController::_chokocookieLogo)
        .Field("_yellowcookieLogo", &FairFindController::_yellowcookieLogo)
        .Field("_bluecookieLogo", &FairFindController::_bluecookieLogo)
        .Field("_rosescookieLogo", &FairFindController::_rosescookieLogo)
        .Field("_lemonSodaLogo", &FairFindController::_lemonSodaLogo)
        .Field("_mojitoSodaLogo", &FairFindController::_mojitoSodaLogo)
        .Field("walkSpeed", &FairFindController::walkSpeed);
    RegisterBeachFindTypes(registry);
    RegisterCafeFindTypes(registry);
    RegisterForestFindTypes(registry);
    RegisterCircusFindTypes(registry);
}

void SetupFinding(eng::Engine& engine) {
    RegisterFindingTypes(engine.Types());
}

}  // namespace Quillo
