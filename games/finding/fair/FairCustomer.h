#pragma once
// One visitor of the fair walking across the scene, made by the controller each time one sets off.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng
class FairFindController;
class SpriteOrderAndLayerController;

class FairCustomer {
public:
    // Takes the walker's animator and order controller (either may be missing) and the controller's
    // walk speed.
    FairCustomer(eng::GameObject* customer, FairFindController* controller);
    // The same visitor set for another walker; its way-point buffer is kept, so a walk set off again
    // reuses it.
    void Reset(eng::GameObject* customer, FairFindController* controller);

    eng::Ref<eng::GameObject> customer;  // held as a handle
    eng::Ref<eng::Animator> animator;
    float walkSpeed = 0;  // world units per second
    FairFindController* controller = nullptr;
    eng::Ref<SpriteOrderAndLayerController> orderController;

    // Walks through the points on a Catmull-Rom curve, facing the last one; with `fromStart` the
    // walker first jumps to the first point. The walk's length is the sum of the straight segments
    // over the walk speed. Returns the walk (none without a walker or points).
    eng::Tween Walk(const std::vector<eng::Ref<eng::Transform>>& points, eng::Vector3 scale, bool fromStart);

    eng::Tween walkTween() const { return _walkTween; }

private:
    eng::Tween _walkTween;
    std::vector<eng::Vector3> waypoints_;  // scratch: the tween copies the points it is given
};
