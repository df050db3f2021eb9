/*
 * Describes the forest game's components to the engine's registry, tying each text name to a
 * member pointer or method. It creates no components and touches no scene; it only fills the
 * registry it is given.
 */
#include "games/finding/forest/ForestFind.h"

#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "games/finding/forest/Bush.h"
#include "games/finding/forest/ForestFindItem.h"
#include "games/finding/forest/ForestPart.h"
#include "games/finding/forest/MainForestFinder.h"
#include "games/finding/forest/NewForestFindController.h"
#include "games/finding/forest/NewForestPart.h"

namespace Quillo {

// The strings are the contract with scene data, odd spellings included. A C++ member can be
// renamed freely while its string stays, but a changed string no longer matches the scenes that
// use it.
void RegisterForestFindTypes(eng::Registry& registry) {
    using C = NewForestFindController;
    registry.Add<C>("NewForestFindController")
        .Field("_fallingCollider", &C::_fallingCollider)
        .Field("_allFindContainers", &C::_allFindContainers)
        .Field("ForestParts", &C::ForestParts)
        .Field("_allFoodToFind", &C::_allFoodToFind)
        .Field("_startForestPart", &C::_startForestPart);
    registry.Add<NewForestPart>("NewForestPart")
        .Field("_mainController", &NewForestPart::_mainController)
        .Field("_steamFlowers", &NewForestPart::_steamFlowers)
        .Field("_bushes", &NewForestPart::_bushes);
    // Just the authored fields are listed. The start parent, start position and sorting are read
    // from the scene object by InitItemObject.
    registry.Add<ForestFindItem>("ForestFindItem")
        .Field("_mainController", &ForestFindItem::_mainController)
        .Field("_flowerType", &ForestFindItem::_flowerType);
    // FillFlower is listed so that it can be called by name, and _flowers, which it fills, is a
    // field beside it. The stack of hidden flowers is left out because ResetBush builds it during
    // play.
    registry.Add<Bush>("Bush")
        .Field("_mainController", &Bush::_mainController)
        .Field("_flowers", &Bush::_flowers)
        .Field("LeavesFall", &Bush::LeavesFall)
        .Field("itemMovingspeed", &Bush::itemMovingspeed)
        .Field("_barriesContainer", &Bush::_barriesContainer)
        .Field("_littleBarries", &Bush::_littleBarries)
        .Method("FillFlower", &Bush::FillFlower);
    // The earlier controller and its parts, which no shipped scene uses.
    registry.Add<MainForestFinder>("MainForestFinder")
        .Field("ForestParts", &MainForestFinder::ForestParts)
        .Field("_allFoodToFind", &MainForestFinder::_allFoodToFind)
        .Field("_startForestPart", &MainForestFinder::_startForestPart);
    registry.Add<ForestPart>("ForestPart")
        .Field("_mushrooms", &ForestPart::_mushrooms)
        .Field("_barries", &ForestPart::_barries)
        .Method("FillFindObjectsPools", &ForestPart::FillFindObjectsPools);
}

}  // namespace Quillo
