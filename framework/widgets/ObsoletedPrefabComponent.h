#pragma once
// Marks content that should no longer be in a scene: at its first frame it logs an error with the
// object, the scene and the comment, then deactivates its object.
#include <string>

#include "engine/scene/Component.h"

namespace Quillo {

class ObsoletedPrefabComponent : public eng::Component {
public:
    std::string comment;
    void Start() override;
};

}  // namespace Quillo
