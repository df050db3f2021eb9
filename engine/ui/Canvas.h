#pragma once
// Canvases: the roots of UI trees. An overlay canvas lays its elements out in screen pixels (a UI
// element's world position is its screen point); a camera canvas sits in front of its camera in world
// units. The scaler sizes the canvas from the screen and a reference resolution.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace eng {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    Ref<GameObject> worldCamera;  // the camera's object, for camera-space canvases; held as a handle
    float planeDistance = 100;    // world units in front of the camera

    // No canvas above this one.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Camera-space canvases without a live camera behave as overlays.
    bool IsOverlay() const;
    float ScaleFactor() const;
    // Sizes the root rect from the screen and places the canvas (root canvases only).
    void UpdateLayout();
    // A screen point (pixels, origin bottom left) in this canvas's world space.
    Vector3 ScreenToWorld(Vector2 screen) const;
    Vector2 WorldToScreen(Vector3 world) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    MatchMode screenMatchMode = MatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = width, 1 = height
    float scaleFactor = 1;         // for constant pixel size

    float ComputeScale(float screenWidth, float screenHeight) const;
};

// Opacity and interactivity of a subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;
};

// Products and conjunctions of the canvas groups from `object` up to its canvas.
float GroupAlpha(const GameObject& object);
bool GroupBlocksRaycasts(const GameObject& object);
bool GroupInteractable(const GameObject& object);

}  // namespace eng

namespace eng {
// What a camera-space canvas needs of a camera. The render module installs the reader, so that the UI
// does not depend on the renderer.
struct CanvasCameraInfo {
    bool valid = false;
    float orthographicSize = 5;  // half the view height, world units
    Vector3 position{};
    using Reader = CanvasCameraInfo (*)(const GameObject& cameraObject);
    static inline Reader reader = nullptr;
    static CanvasCameraInfo Get(const GameObject& cameraObject) { return reader ? reader(cameraObject) : CanvasCameraInfo{}; }
};
}  // namespace eng
