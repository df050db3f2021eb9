/*
 * Turns the device's safe area from pixels into something the scene can use. The container polls
 * it each frame and writes it as anchor fractions of the screen, doing the work only when the area
 * has changed. The alignment component instead converts edges to world units through the camera
 * and places its object once, at Awake or at Start. Both read the area through the same function,
 * which falls back to the full screen.
 */
#include "framework/dialogs/SafeAreaContainer.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "framework/core/NextFrameCall.h"
#include "framework/widgets/GetScreen.h"

namespace Quillo::Utility {

namespace {
const eng::ApplicationFacts& Facts() {
    return eng::Engine::Current().App().facts;
}
}  // namespace

eng::Rect SafeAreaContainer::SafeArea() {
    const eng::ApplicationFacts& f = Facts();
    // A zero or negative size counts as no report. A 1080 x 1920 screen then gives the area 0, 0,
    // 1080, 1920.
    if (f.safeAreaWidth <= 0 || f.safeAreaHeight <= 0)
        return {0, 0, static_cast<float>(f.screenWidth), static_cast<float>(f.screenHeight)};
    return {f.safeAreaX, f.safeAreaY, f.safeAreaWidth, f.safeAreaHeight};
}

void SafeAreaContainer::Awake() {
    container = GetComponent<eng::RectTransform>();
    if (!container) {
        // Makes Update skip its work, so the error is logged once and not every frame.
        missingRect_ = true;
        eng::Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject().Name());
        return;
    }
    Refresh();
}

void SafeAreaContainer::Update() {
    if (!missingRect_) Refresh();
}

void SafeAreaContainer::Refresh() {
    const eng::Rect area = SafeArea();
    // The stored area starts as all zeros. While the screen size is still 0 the fallback area
    // equals it, so nothing is applied, and Update tries again until a real size arrives.
    if (area == lastSafeArea) return;
    lastSafeArea = area;
    Refresh(area, container.Get(), ignoreX, ignoreY);
}

void SafeAreaContainer::Refresh(eng::RectTransform* rect, bool IgnoreX, bool IgnoreY) {
    Refresh(SafeArea(), rect, IgnoreX, IgnoreY);
}

void SafeAreaContainer::Refresh(eng::Rect safeArea, eng::RectTransform* rect, bool IgnoreX, bool IgnoreY) {
    if (!rect) return;
    const float W = static_cast<float>(Facts().screenWidth);
    const float H = static_cast<float>(Facts().screenHeight);
    // An ignored axis is widened to the full screen, so its anchors come out as 0 and 1.
    if (IgnoreX) {
        safeArea.x = 0;
        safeArea.width = W;
    }
    if (IgnoreY) {
        safeArea.y = 0;
        safeArea.height = H;
    }
    if (W <= 0 || H <= 0) {
        // The screen's size is not known yet: try again next frame (skipped once the rect is gone).
        NextFrameCall::Add(eng::Delegate<>::Keyed(
            rect, [rect, IgnoreX, IgnoreY] { Refresh(rect, IgnoreX, IgnoreY); }, rect));
        return;
    }
    // Anchors are fractions of the screen. On a 1000 x 2000 screen, an area with y 100 and height
    // 1800 gives vertical anchors of 0.05 and 0.95. This matches the safe area only when the
    // rect's parent covers the whole screen.
    rect->SetAnchors({safeArea.x / W, safeArea.y / H},
                     {(safeArea.x + safeArea.width) / W, (safeArea.y + safeArea.height) / H});
}

eng::Vector3 SafeAreaContainer::MinSafeAreaWorld() {
    const eng::Rect a = SafeArea();
    return GetScreen::ScreenToWorldPoint({a.x, a.y, 0});
}

eng::Vector3 SafeAreaContainer::MaxSafeAreaWorld() {
    const eng::Rect a = SafeArea();
    return GetScreen::ScreenToWorldPoint({a.xMax(), a.yMax(), 0});
}

eng::Vector3 SafeAreaContainer::CenterSafeAreaWorld() {
    const eng::Vector2 c = SafeArea().Center();
    return GetScreen::ScreenToWorldPoint({c.x, c.y, 0});
}

// ---- alignment ----

void SafeAreaAlignment::Awake() {
    if (awakeApply) SetAlignment();
}

void SafeAreaAlignment::Start() {
    if (!awakeApply) SetAlignment();
}

// Reads the camera and the safe area once. A later change of either does not move the object until
// this is called again.
void SafeAreaAlignment::SetAlignment() {
    const eng::Camera* camera = GetScreen::FindCamera();
    eng::Transform& t = transform();
    t.SetPosition(
        CalculatePosition(t.Position(), camera, hAlign, vAlign, xOffset, yOffset, relativeSafeArea));
}

eng::Vector3 SafeAreaAlignment::CalculatePosition(eng::Vector3 current, const eng::Camera* mainCamera,
                                                  hAlignment horizontal, vAlignment vertical, float xOffset,
                                                  float yOffset, bool relativeSafeArea) {
    // Without a camera there is nothing to measure against, so the object stays where it is.
    if (!mainCamera) return current;
    eng::Vector3 min, max, centre;
    if (relativeSafeArea) {
        const eng::Rect a = SafeAreaContainer::SafeArea();
        const eng::Vector2 c = a.Center();
        min = mainCamera->ScreenToWorldPoint({a.x, a.y, 0});
        max = mainCamera->ScreenToWorldPoint({a.xMax(), a.yMax(), 0});
        centre = mainCamera->ScreenToWorldPoint({c.x, c.y, 0});
    } else {
        min = GetScreen::MinWorld(*mainCamera);
        max = GetScreen::MaxWorld(*mainCamera);
        centre = mainCamera->transform().Position();
    }
    // Starting from the current position is what keeps z, and any axis set to none.
    eng::Vector3 out = current;
    switch (horizontal) {
        case hAlignment::left:
            // The offset is added with its sign on either side: a positive one moves inward from
            // the left edge but outward from the right.
            out.x = min.x + xOffset;
            break;
        case hAlignment::center:
            out.x = centre.x + xOffset;
            break;
        case hAlignment::right:
            out.x = max.x + xOffset;
            break;
        case hAlignment::none:
            break;
    }
    switch (vertical) {
        case vAlignment::top:
            out.y = max.y + yOffset;
            break;
        case vAlignment::center:
            out.y = centre.y + yOffset;
            break;
        case vAlignment::bottom:
            out.y = min.y + yOffset;
            break;
        case vAlignment::none:
            break;
    }
    return out;
}

// The inverse of CalculatePosition with relativeSafeArea false. With the view's left edge at -5
// and the object at -4, left gives an offset of 1, and -5 + 1 leads back to -4. An axis set to
// none gives 0, as do both axes without a camera.
eng::Vector2 SafeAreaAlignment::CalculateOffsetForPosition(eng::Vector3 position,
                                                           const eng::Camera* mainCamera,
                                                           hAlignment horizontal, vAlignment vertical) {
    if (!mainCamera) return {};
    const eng::Vector3 min = GetScreen::MinWorld(*mainCamera);
    const eng::Vector3 max = GetScreen::MaxWorld(*mainCamera);
    const eng::Vector3 c = mainCamera->transform().Position();
    eng::Vector2 offset{};
    switch (horizontal) {
        case hAlignment::left:
            offset.x = position.x - min.x;
            break;
        case hAlignment::center:
            offset.x = position.x - c.x;
            break;
        case hAlignment::right:
            offset.x = position.x - max.x;
            break;
        case hAlignment::none:
            break;
    }
    switch (vertical) {
        case vAlignment::top:
            offset.y = position.y - max.y;
            break;
        case vAlignment::center:
            offset.y = position.y - c.y;
            break;
        case vAlignment::bottom:
            offset.y = position.y - min.y;
            break;
        case vAlignment::none:
            break;
    }
    return offset;
}

}  // namespace Quillo::Utility
