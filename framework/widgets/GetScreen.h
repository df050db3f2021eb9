#pragma once
// The scene camera's view in world units. Every call looks the camera up again.
#include "engine/core/Math.h"

namespace eng {
class Camera;
}

namespace Quillo {

class GetScreen {
public:
    // The main-tagged camera; else the first camera (engine order) on an object named "Main Camera";
    // else the first camera; else null. Held for the call only.
    static eng::Camera* FindCamera();

    // Edges and extents of the found camera's orthographic view (world units). Without a camera they
    // read 0 and a warning is logged, rather than reading through a missing camera.
    static float left();
    static float right();
    static float bottom();
    static float top();
    static float width();
    static float height();

    // Lower-left and upper-right corners of `camera`'s view, at the camera's z.
    static eng::Vector3 MinWorld(const eng::Camera& camera);
    static eng::Vector3 MaxWorld(const eng::Camera& camera);

    // Through the found camera (screen pixels, bottom-left origin). Without a camera the point comes
    // back unchanged (and a warning is logged).
    static eng::Vector3 ScreenToWorldPoint(eng::Vector3 point);
    static eng::Vector2 WorldToScreenPoint(eng::Vector3 point);
};

}  // namespace Quillo
