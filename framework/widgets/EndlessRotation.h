#pragma once
// A constant spinner: the object turns by `current_speed` (Euler degrees) every frame, not every second.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Quillo {

class EndlessRotation : public eng::Component {
public:
    eng::Vector3 current_speed{0, 0, 1};  // Euler degrees per frame
    eng::Quaternion rotate_per_frame = eng::Quaternion::Identity();

    eng::Vector3 speed() const { return current_speed; }
    void SetSpeed(eng::Vector3 degreesPerFrame) {
        current_speed = degreesPerFrame;
        rotate_per_frame = eng::Quaternion::Euler(degreesPerFrame);
    }

    void Awake() override { SetSpeed(current_speed); }
    void Update() override;
};

}  // namespace Quillo
