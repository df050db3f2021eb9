#pragma once
// Keeps a UI rectangle inside the screen's safe area (the part not cut off by notches or rounded
// corners): its anchors follow the safe area whenever it changes.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {
class Camera;
}

namespace Quillo::Utility {

class SafeAreaContainer : public eng::Component {
public:
    bool ignoreX = false;                    // keep the full screen width
    bool ignoreY = false;                    // keep the full screen height
    eng::Ref<eng::RectTransform> container;  // the object's own rect, taken at creation
    eng::Rect lastSafeArea{};                // pixels; the safe area last applied

    void Awake() override;
    void Update() override;

    // Applies the safe area when it changed since the last time.
    void Refresh();
    // Fits `rect` to the current safe area.
    static void Refresh(eng::RectTransform* rect, bool IgnoreX, bool IgnoreY);
    // Fits `rect` to `safeArea` (pixels, bottom-left origin); while the screen size is not known yet
    // the fit is tried again at the next frame, with the safe area read anew.
    static void Refresh(eng::Rect safeArea, eng::RectTransform* rect, bool IgnoreX, bool IgnoreY);

    // The screen's safe area in pixels (the whole screen when the device reports none).
    static eng::Rect SafeArea();
    // Its corners and centre in world units, through the scene camera.
    static eng::Vector3 MinSafeAreaWorld();
    static eng::Vector3 MaxSafeAreaWorld();
    static eng::Vector3 CenterSafeAreaWorld();
    static float left() { return MinSafeAreaWorld().x; }
    static float right() { return MaxSafeAreaWorld().x; }
    static float bottom() { return MinSafeAreaWorld().y; }
    static float top() { return MaxSafeAreaWorld().y; }

private:
    bool missingRect_ = false;
};

// Places a world object once at an edge or the centre of the safe area (or of the camera's view),
// with an offset in world units.
class SafeAreaAlignment : public eng::Component {
public:
    enum class vAlignment { none = 0, top = 1, center = 2, bottom = 3 };
    enum class hAlignment { none = 0, left = 1, center = 2, right = 3 };

    bool awakeApply = true;        // place at creation; false: at the first frame
    bool relativeSafeArea = true;  // false: the camera's whole view
    vAlignment vAlign = vAlignment::none;
    hAlignment hAlign = hAlignment::none;
    float xOffset = 0, yOffset = 0;  // world units

    void Awake() override;
    void Start() override;

    void SetAlignment();
    // `current` with the aligned axes replaced; none keeps that axis (and z is always kept).
    static eng::Vector3 CalculatePosition(eng::Vector3 current, const eng::Camera* mainCamera,
                                          hAlignment horizontal, vAlignment vertical, float xOffset,
                                          float yOffset, bool relativeSafeArea);
    // The offsets that keep `position` where it is, relative to the camera's view.
    static eng::Vector2 CalculateOffsetForPosition(eng::Vector3 position, const eng::Camera* mainCamera,
                                                   hAlignment horizontal, vAlignment vertical);
};

}  // namespace Quillo::Utility
