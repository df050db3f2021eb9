#pragma once
// The cafe cook's animation events: as the cook's clips carry the pizza into the oven, out of it and
// into the box, they show and hide the pizza pictures in the oven and in the box and switch the two
// steam effects of the delivery scene.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Pastelle::Controllers {

class CookerController : public eng::Component {
public:
    // Scene data.
    eng::Ref<eng::GameObject> pizzaInStove;  // the pizza picture inside the oven
    eng::Ref<eng::GameObject> pizzaInPack;   // the pizza picture in the box

    void ActivatePizzaInsStove();
    // Also stops the oven's steam and starts the shovel's.
    void DectivatePizzaInsStove();
    // Also hides the shovel's steam object.
    void ActivatePizzInPack();
    // Hides the picture in the box (not the one in the oven, whatever the name says).
    void DeactivatePizzaInStove();
};

}  // namespace Pastelle::Controllers
