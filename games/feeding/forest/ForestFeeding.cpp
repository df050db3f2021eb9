/*
 * Binds the forest game's components to strings in the reflection registry, so that scene data can
 * fill their fields and animation clips can call their methods. Each entry pairs a string with a
 * member pointer: the compiler checks the pointer, but the string has to match the data exactly.
 * Renaming a member in C++ therefore leaves its string as it is.
 */
#include "games/feeding/forest/ForestFeeding.h"

#include "engine/reflect/Registry.h"
#include "games/feeding/forest/ForestCloudWish.h"
#include "games/feeding/forest/ForestController.h"
#include "games/feeding/forest/ForestFeedingCustomer.h"

namespace Quillo {

void RegisterForestFeedingTypes(eng::Registry& registry) {
    using C = ForestController;
    // Spellings such as _foodAsortment have to stay in the strings, since scene data finds the
    // fields by this text.
    registry.Add<C>("ForestController")
        .Field("_sittinPointsPool", &C::_sittinPointsPool)
        .Field("_startPointsPool", &C::_startPointsPool)
        .Field("_customerPool", &C::_customerPool)
        .Field("_foodAsortment", &C::_foodAsortment)
        .Field("_paniniButton", &C::_paniniButton)
        .Field("_meatBurgerButton", &C::_meatBurgerButton)
        .Field("_sausageBurgerButton", &C::_sausageBurgerButton)
        .Field("_greenBurgerButton", &C::_greenBurgerButton)
        .Field("_orangeJuiceButton", &C::_orangeJuiceButton)
        .Field("_kiwiJuiceButton", &C::_kiwiJuiceButton)
        .Field("_appleJuiceButton", &C::_appleJuiceButton)
        .Field("_lizardGirl", &C::_lizardGirl)
        .Field("_leftLizardPoint", &C::_leftLizardPoint)
        .Field("_rightLizardPoint", &C::_rightLizardPoint)
        .Field("_birds", &C::_birds);
    // The clips' events call the sound methods by name; the С of StartСhompingSound is Cyrillic.
    registry.Add<ForestFeedingCustomer>("ForestFeedingCustomer")
        .Field("_controller", &ForestFeedingCustomer::_controller)
        .Method("Start\u0421hompingSound", &ForestFeedingCustomer::StartСhompingSound)
        .Method("EndChompingSound", &ForestFeedingCustomer::EndChompingSound)
        .Method("StartDrinkingSound", &ForestFeedingCustomer::StartDrinkingSound);
    // Bound for HideCloud alone; no field of this type is registered.
    registry.Add<ForestCloudWish>("ForestCloudWish").Method("HideCloud", &ForestCloudWish::HideCloud);
}

}  // namespace Quillo
