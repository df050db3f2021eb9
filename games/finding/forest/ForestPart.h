#pragma once
// A forest part of the earlier forest controller: pool parents whose children are shown at random
// when the part is filled (single findable objects, and bushes shown with the objects on them), and
// hidden again when it is cleared.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
}

class ForestPart : public eng::Component {
public:
    // Scene data, held as handles.
    std::vector<eng::Ref<eng::GameObject>> _mushrooms;  // each child: one findable object
    std::vector<eng::Ref<eng::GameObject>> _barries;    // each child: a bush with findable objects on it

    // Each pool parent shows one child drawn at random when it is hidden and has room around it.
    void ActivateObjects();
    // Hides every shown child (a bush with its objects).
    void ClearPart();
    // Nothing: the pools are the scene's.
    void FillFindObjectsPools() {}

    static constexpr float kMushroomRoom = 0.32f;  // world units free around a shown object
    static constexpr float kBushRoom = 0.4f;
};
