#pragma once
// Orthographic cameras. Screen points are pixels with the origin at the bottom-left, y up. The pixel
// size is the screen's (the application's screen facts) unless the camera draws into a texture.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Scene data fields.
    float orthographicSize = 5;  // half the view height, world units
    float depth = 0;             // cameras draw in increasing depth
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;

    // The texture this camera draws into instead of the screen (none: the screen). Shared.
    std::shared_ptr<Texture2D> targetTexture;

    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height; 1 while the pixel size is not known yet.
    float Aspect() const;

    // Screen (pixels, bottom-left origin; z = distance in front of the camera) to world: x and y
    // through the view, z = camera z + screen z. A camera of unknown pixel size maps every point to
    // its own position.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World to screen pixels; z = world z - camera z.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport: 0..1 across the view.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The enabled camera tagged "MainCamera" on an active object, first created first; null if none.
    static Camera* Main();
    // Every enabled camera on an active object, in creation order.
    static void AllCameras(std::vector<Camera*>& out);
    static int AllCamerasCount();
    // True while this camera counts (active, enabled, not being destroyed).
    bool IsLive() const;

    // Every camera in existence, engine internal.
    static const std::vector<Camera*>& AllInstances();
};

}  // namespace eng
