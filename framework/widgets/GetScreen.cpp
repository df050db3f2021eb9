/*
 * Answers questions about the visible world area by finding a camera and working from its
 * position, orthographic size and aspect. The edge and extent getters go through Measure, which
 * supplies the 0 when no camera is found. MinWorld and MaxWorld do the corner arithmetic and can
 * also be called directly with a known camera.
 */
#include "framework/widgets/GetScreen.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

namespace {

const eng::Camera* CameraOrWarn() {
    const eng::Camera* camera = GetScreen::FindCamera();
    if (!camera) eng::Log::Warning("GetScreen: no camera in the scene, the view bounds read 0");
    return camera;
}

// Half extents of a camera's view: x = size * aspect, y = size.
eng::Vector2 HalfView(const eng::Camera& camera) {
    // The orthographic size is half the view's height: size 5 at aspect 1.6 gives half extents (8,
    // 5), so width() reads 16 and height() 10.
    const float s = camera.orthographicSize;
    return {s * camera.Aspect(), s};
}

// One measure of the found camera's view; 0 without a camera.
template <class F>
float Measure(F measure) {
    // Looks the camera up once per measure, so reading several edges repeats the search and,
    // without a camera, the warning.
    const eng::Camera* camera = CameraOrWarn();
    return camera ? measure(*camera) : 0.0f;
}

}  // namespace

eng::Camera* GetScreen::FindCamera() {
    if (eng::Camera* main = eng::Camera::Main()) return main;
    // Reused between calls: the lookup runs in frame code and should not allocate once warm.
    static thread_local std::vector<eng::Camera*> all;
    // Pointers from the previous call are still in the list and may be stale, so it is emptied
    // before being filled again.
    all.clear();
    eng::Camera::AllCameras(all);
    for (eng::Camera* c : all)
        if (c->gameObject().Name() == "Main Camera") return c;
    // Reached when no camera has the expected name; an empty list gives null, which callers must
    // check.
    return all.empty() ? nullptr : all.front();
}

float GetScreen::left() {
    return Measure([](const eng::Camera& c) { return MinWorld(c).x; });
}
float GetScreen::right() {
    return Measure([](const eng::Camera& c) { return MaxWorld(c).x; });
}
float GetScreen::bottom() {
    return Measure([](const eng::Camera& c) { return MinWorld(c).y; });
}
float GetScreen::top() {
    return Measure([](const eng::Camera& c) { return MaxWorld(c).y; });
}
float GetScreen::width() {
    return Measure([](const eng::Camera& c) { return 2 * HalfView(c).x; });
}
float GetScreen::height() {
    return Measure([](const eng::Camera& c) { return 2 * HalfView(c).y; });
}

// Offsets the camera's position along the world axes, ignoring its rotation: a camera at x = 2
// with a half width of 8 has its left edge at -6.
eng::Vector3 GetScreen::MinWorld(const eng::Camera& camera) {
    const eng::Vector3 c = camera.gameObject().transform().Position();
    const eng::Vector2 half = HalfView(camera);
    return {c.x - half.x, c.y - half.y, c.z};
}

eng::Vector3 GetScreen::MaxWorld(const eng::Camera& camera) {
    const eng::Vector3 c = camera.gameObject().transform().Position();
    const eng::Vector2 half = HalfView(camera);
    return {c.x + half.x, c.y + half.y, c.z};
}

eng::Vector3 GetScreen::ScreenToWorldPoint(eng::Vector3 point) {
    const eng::Camera* c = CameraOrWarn();
    return c ? c->ScreenToWorldPoint(point) : point;
}

eng::Vector2 GetScreen::WorldToScreenPoint(eng::Vector3 point) {
    const eng::Camera* c = CameraOrWarn();
    return c ? c->WorldToScreenPoint(point).XY() : point.XY();
}

}  // namespace Quillo
