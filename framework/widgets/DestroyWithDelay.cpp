/*
 * Leaves the countdown to the engine and keeps no timer itself.
 */
#include "framework/widgets/DestroyWithDelay.h"

#include "engine/scene/GameObject.h"

namespace Quillo {

void DestroyWithDelay::OnStart() {
    eng::Destroy(&gameObject(), seconds);
}

}  // namespace Quillo
