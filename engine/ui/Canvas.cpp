/*
 * Sizes and places root canvases from the screen size, converts points between the screen and a
 * canvas's world space, and combines group settings by walking up the parents. UpdateLayout runs
 * once in Awake, then every frame from the UI module before the tree below is laid out. Its scale
 * comes from the scaler, its placement from the camera facts. The two point conversions first
 * climb to the root canvas and use the same units-per-pixel ratio as the layout, so the three must
 * change together.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {
// The walk starts at the parent, so the canvas does not find itself. The enabled state is not
// tested: a disabled canvas above still makes this one nested.
bool Canvas::IsRootCanvas() const {
    for (GameObject* p = gameObject().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// Each canvas found replaces the last, so the topmost wins; with none above, the result is this
// canvas.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().Parent(); p; p = p->Parent())
        if (Canvas* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::IsOverlay() const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) return true;
    if (renderMode == CanvasRenderMode::WorldSpace) return false;
    // The IsAlive test comes first because it guards the dereference. A live object without an
    // enabled camera reads as invalid too, as does any object while no reader is installed.
    return !worldCamera.IsAlive() || !CanvasCameraInfo::Get(*worldCamera.Get()).valid;
}

// Only a scaler on this same object counts; a nested canvas does not inherit the root's scale.
float Canvas::ScaleFactor() const {
    const ApplicationFacts& f = Engine::Current().App().facts;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ComputeScale(static_cast<float>(f.screenWidth), static_cast<float>(f.screenHeight)) : 1.0f;
}

void Canvas::Awake() { UpdateLayout(); }

// The UI module walks only the canvases it knows, not the whole scene.
void Canvas::OnEnable() {
    // Track removes the handle before adding it, so enabling again moves the canvas to the end of
    // the list, which breaks ties in raycasts.
    if (UiModule* ui = Engine::Current().FindModule<UiModule>()) ui->Track(*this, true);
}

void Canvas::OnDisable() {
    if (UiModule* ui = Engine::Current().FindModule<UiModule>()) ui->Track(*this, false);
}

void Canvas::UpdateLayout() {
    if (!IsRootCanvas() || renderMode == CanvasRenderMode::WorldSpace) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    const ApplicationFacts& f = Engine::Current().App().facts;
    const float scale = ScaleFactor();
    const float w = static_cast<float>(f.screenWidth), h = static_cast<float>(f.screenHeight);
    rt->drivenByCanvas = true;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {};
    // The size is in canvas units: 1920 pixels at scale 2 become 960 units, which the local scale
    // turns back into 1920. A scale of 0 or less falls back to raw pixels.
    rt->sizeDelta = {scale > 0 ? w / scale : w, scale > 0 ? h / scale : h};
    Transform& t = transform();
    if (IsOverlay()) {
        // The pivot is the middle, so the position is the screen centre. World units are then
        // pixels, which both point conversions rely on for overlays.
        t.SetPosition({w / 2, h / 2, 0});
        t.SetRotation(Quaternion::Identity());
        t.SetLocalScale({scale, scale, 1});
        return;
    }
    // IsOverlay returned false above, so the camera object is alive here.
    const CanvasCameraInfo cam = CanvasCameraInfo::Get(*worldCamera.Get());
    // Twice the half height over the pixel height: size 5 on 1000 pixels gives 0.01 units per
    // pixel.
    const float unitsPerPixel = h > 0 ? cam.orthographicSize * 2 / h : 1;
    t.SetPosition({cam.position.x, cam.position.y, cam.position.z + planeDistance});
    t.SetRotation(Quaternion::Identity());
    t.SetLocalScale({unitsPerPixel * scale, unitsPerPixel * scale, 1});
}

namespace {
// A canvas in the world may name no camera (a world-space one need not): it reads the screen through
// the default view then, rather than through a camera that is not there.
CanvasCameraInfo CameraOf(const Canvas& root) {
    const GameObject* camera = root.worldCamera.Get();
    return camera ? CanvasCameraInfo::Get(*camera) : CanvasCameraInfo{};
}
}  // namespace

// With a camera at the origin, size 5 and a 2000 by 1000 screen, the point (1500, 500) becomes x =
// 500 * 0.01 = 5 and y = 0. The depth is that of the root's plane. The cast only reaches the
// non-const RootCanvas; nothing is modified.
Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->IsOverlay()) return {screen.x, screen.y, 0};
    const ApplicationFacts& f = Engine::Current().App().facts;
    const CanvasCameraInfo cam = CameraOf(*root);
    const float h = static_cast<float>(f.screenHeight), w = static_cast<float>(f.screenWidth);
    const float upp = h > 0 ? cam.orthographicSize * 2 / h : 1;
    return {cam.position.x + (screen.x - w / 2) * upp, cam.position.y + (screen.y - h / 2) * upp,
            root->transform().Position().z};
}

// The inverse of ScreenToWorld; depth is dropped for overlays and cameras alike.
Vector2 Canvas::WorldToScreen(Vector3 world) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->IsOverlay()) return {world.x, world.y};
    const ApplicationFacts& f = Engine::Current().App().facts;
    const CanvasCameraInfo cam = CameraOf(*root);
    const float h = static_cast<float>(f.screenHeight), w = static_cast<float>(f.screenWidth);
    const float upp = h > 0 ? cam.orthographicSize * 2 / h : 1;
    return {(world.x - cam.position.x) / upp + w / 2, (world.y - cam.position.y) / upp + h / 2};
}

float CanvasScaler::ComputeScale(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // For 1600 by 900 against 800 by 600 the ratios are 2 and 1.5. Expand takes 1.5, so the canvas
    // covers at least the reference size; Shrink takes 2, so it never exceeds it.
    const float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case MatchMode::Expand: return std::min(sx, sy);
        case MatchMode::Shrink: return std::max(sx, sy);
        case MatchMode::MatchWidthOrHeight: {
            // Blend in log space so that width and height weigh alike.
            const float m = math::Clamp01(matchWidthOrHeight);
            // Ratios 4 and 1 at an even blend give 2^((2 + 0) / 2) = 2, where a plain average
            // would give 2.5.
            return std::pow(2.0f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
    }
    return 1;
}

// A disabled group is skipped whole, its ignoreParentGroups included. An ignoring group still
// multiplies in its own alpha before the walk stops. ChildGroupAlpha in the event system computes
// the same product going down and must stay in step.
float GroupAlpha(const GameObject& object) {
    float a = 1;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) {
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    return a;
}

// The flag is tested before ignoreParentGroups, so a group that ignores its parents can still
// answer false itself.
bool GroupBlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) {
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

bool GroupInteractable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

}  // namespace eng
