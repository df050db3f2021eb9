#pragma once
// Destroys its object `seconds` of game time after OnStart, which a scene event calls.
#include "engine/scene/Component.h"

namespace Quillo {

class DestroyWithDelay : public eng::Component {
public:
    float seconds = 3;
    void OnStart();
};

}  // namespace Quillo
