/*
 * Ties the beach game's controller to the names its scene data uses. One chained call adds the
 * type and then pairs each name with a pointer to the member it fills.
 */
#include "games/finding/beach/BeachFindTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransform.h"
#include "games/finding/beach/BeachFindController.h"

namespace Quillo {

void RegisterBeachFindTypes(eng::Registry& registry) {
    using C = BeachFindController;
    // Just the public handles are listed; private run-time state starts from its in-class values.
    // If a member is renamed, its string has to stay, or scene data that uses the old name no
    // longer matches.
    registry.Add<C>("BeachFindController")
        .Field("_ballPool", &C::_ballPool)
        .Field("_bucketPool", &C::_bucketPool)
        .Field("_circlePool", &C::_circlePool)
        .Field("_hatPool", &C::_hatPool)
        .Field("_shellPool", &C::_shellPool)
        .Field("_shipPool", &C::_shipPool)
        .Field("_shovelPool", &C::_shovelPool)
        .Field("_allObjectsToFind", &C::_allObjectsToFind)
        .Field("_ballLogo", &C::_ballLogo)
        .Field("_bucketLogo", &C::_bucketLogo)
        .Field("_circleLogo", &C::_circleLogo)
        .Field("_hatLogo", &C::_hatLogo)
        .Field("_shellLogo", &C::_shellLogo)
        .Field("_shipLogo", &C::_shipLogo)
        .Field("_shovelLogo", &C::_shovelLogo)
        .Field("_cupidController", &C::_cupidController)
        .Field("_leftShotTarget", &C::_leftShotTarget)
        .Field("_rightShotTarget", &C::_rightShotTarget);
}

}  // namespace Quillo
