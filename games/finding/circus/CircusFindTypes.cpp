/*
 * Ties the controller's scene handles to the field names under which scene data fills them; the
 * strings, odd spellings included, must match that data, while a member can be renamed freely.
 */
#include "games/finding/circus/CircusFindTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Graphic.h"
#include "games/finding/circus/CircusFindController.h"

namespace Quillo {

void RegisterCircusFindTypes(eng::Registry& registry) {
    using C = CircusFindController;
    registry.Add<C>("CircusFindController")
        .Field("_packagePool", &C::_packagePool)
        .Field("_targetPoint", &C::_targetPoint)
        .Field("_tornado", &C::_tornado)
        .Field("_allObjectsToFind", &C::_allObjectsToFind)
        .Field("_packageTextCount", &C::_packageTextCount)
        .Field("_trash", &C::_trash)
        .Field("_whell", &C::_whell);
}

}  // namespace Quillo
