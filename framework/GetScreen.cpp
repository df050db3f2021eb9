/*
 * Answers questions about the visible world area and converts points between screen and world.
 * Each call looks the camera up afresh, so results follow a camera change at once. The edges and
 * sizes derive from the orthographic size and aspect, and they ignore the camera's rotation.
 */
#include "framework/GetScreen.h"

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
    // The orthographic size is half the view's height: size 5 with aspect 1.5 gives (7.5, 5), so
    // width() reads 15 and height() 10.
    const float s = camera.orthographicSize;
    return {s * camera.Aspect(), s};
}

}  // namespace

eng::Camera* GetScreen::FindCamera() {
    if (eng::Camera* main = eng::Camera::Main()) return main;
    // Reused between calls: the lookup runs in frame code and should not allocate once warm.
    static thread_local std::vector<eng::Camera*> all;
    all.clear();
    eng::Camera::AllCameras(all);
    // Without a main camera, one named "Main Camera" wins over the first in the list; with no
    // cameras at all the result is null.
    for (eng::Camera* c : all)
        if (c->gameObject().Name() == "Main Camera") return c;
    return all.empty() ? nullptr : all.front();
}

float GetScreen::left() {
    const eng::Camera* c = CameraOrWarn();
    return c ? MinWorld(*c).x : 0.0f;
}
float GetScreen::right() {
    const eng::Camera* c = CameraOrWarn();
    return c ? MaxWorld(*c).x : 0.0f;
}
float GetScreen::bottom() {
    const eng::Camera* c = CameraOrWarn();
    return c ? MinWorld(*c).y : 0.0f;
}
float GetScreen::top() {
    const eng::Camera* c = CameraOrWarn();
    return c ? MaxWorld(*c).y : 0.0f;
}
float GetScreen::width() {
    const eng::Camera* c = CameraOrWarn();
    return c ? 2 * HalfView(*c).x : 0.0f;
}
float GetScreen::height() {
    const eng::Camera* c = CameraOrWarn();
    return c ? 2 * HalfView(*c).y : 0.0f;
}

// The lower left corner, at the camera's own z: a camera at (1, 2) with half extents (7.5, 5)
// gives (-6.5, -3).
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

// With no camera the point comes back unchanged, not as zero like the bounds.
eng::Vector3 GetScreen::ScreenToWorldPoint(eng::Vector3 point) {
    const eng::Camera* c = CameraOrWarn();
    return c ? c->ScreenToWorldPoint(point) : point;
}

eng::Vector2 GetScreen::WorldToScreenPoint(eng::Vector3 point) {
    const eng::Camera* c = CameraOrWarn();
    return c ? c->WorldToScreenPoint(point).XY() : point.XY();
}

}  // namespace Quillo
