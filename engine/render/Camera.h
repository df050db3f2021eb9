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
    // The object layers (GameObject::Layer, bit n for layer n) this camera draws: -1 every layer, 0
    // none. What a camera does not draw costs it nothing but a look at the renderer's layer.
    int cullingMask = -1;
    // Pixels of a target texture the camera makes for itself when it wakes (scene data; 0: none). It
    // starts clear (transparent black) and, with clear flags Nothing, keeps what was drawn into it.
    Vector2 targetSize{0, 0};

    // The texture this camera draws into instead of the screen (none: the screen). Shared. A camera
    // with a target draws on the CPU, in the window as headless, so reading it back gives the same
    // pixels in every run.
    std::shared_ptr<Texture2D> targetTexture;

    // Draws objects of this layer.
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
    }
    void Awake() override;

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
