/*
 * Converts points between world, viewport and screen space for an orthographic camera, and finds
 * the live cameras. Conversions chain: screen points are scaled by the pixel size into viewport
 * points, which the view's half extents turn into world offsets from the object's position, and
 * the reverse. Constructor and destructor keep a shared instance list current, and the static
 * lookups filter it by liveness on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/detail/Instances.h"
#include "engine/scene/GameObject.h"

namespace eng {

Camera::Camera() {
    detail::Instances<Camera>::Add(this);
}
Camera::~Camera() {
    detail::Instances<Camera>::Remove(this);
}

const std::vector<Camera*>& Camera::AllInstances() {
    return detail::Instances<Camera>::All();
}

void Camera::Awake() {
    // A texture assigned beforehand wins over the scene's size, and a side below 1 makes none, so
    // the cast below cannot yield zero.
    if (targetTexture || targetSize.x < 1 || targetSize.y < 1) return;
    // A size from data: bounded, so a typo cannot take the machine's memory.
    constexpr float kMaxTargetPixels = 4096;
    // The cap applies to each side by itself: 5000 x 300.7 becomes 4096 x 300, the fraction being
    // cut.
    targetTexture = Texture2D::Create({.width = static_cast<int>(std::min(targetSize.x, kMaxTargetPixels)),
                                       .height = static_cast<int>(std::min(targetSize.y, kMaxTargetPixels)),
                                       .name = gameObject().Name(),
                                       .readable = true,
                                       .fill = {}});
}

bool Camera::IsLive() const {
    return IsAlive() && IsActiveAndEnabled() && gameObject().IsAlive();
}

int Camera::PixelWidth() const {
    if (targetTexture) return targetTexture->Width();
    return Engine::HasCurrent() ? Engine::Current().App().facts.screenWidth : 0;
}

int Camera::PixelHeight() const {
    if (targetTexture) return targetTexture->Height();
    return Engine::HasCurrent() ? Engine::Current().App().facts.screenHeight : 0;
}

float Camera::Aspect() const {
    const int w = PixelWidth(), h = PixelHeight();
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector3 cam = gameObject().transform().Position();
    // With size 5 and aspect 2 the half extents are 10 by 5, so viewport (1, 0.5) lies 10 units
    // right of the camera.
    const float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    return {cam.x + (v.x - 0.5f) * 2 * halfW, cam.y + (v.y - 0.5f) * 2 * halfH, cam.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Vector3 cam = gameObject().transform().Position();
    const float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    // Only zero height needs the guard: the aspect is never zero, so the half width is zero only
    // along with it.
    if (halfH == 0) return {0.5f, 0.5f, w.z - cam.z};
    return {(w.x - cam.x) / (2 * halfW) + 0.5f, (w.y - cam.y) / (2 * halfH) + 0.5f, w.z - cam.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const int w = PixelWidth(), h = PixelHeight();
    if (w <= 0 || h <= 0) return ViewportToWorldPoint({0.5f, 0.5f, s.z});
    return ViewportToWorldPoint({s.x / static_cast<float>(w), s.y / static_cast<float>(h), s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // Comparing creation orders makes the result independent of how the instance list is ordered.
    for (Camera* c : AllInstances())
        if (c->IsLive() && c->gameObject().CompareTag("MainCamera") &&
            (!best || c->CreationOrder() < best->CreationOrder()))
            best = c;
    return best;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : AllInstances())
        if (c->IsLive()) out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](const Camera* a, const Camera* b) { return a->CreationOrder() < b->CreationOrder(); });
}

int Camera::AllCamerasCount() {
    int n = 0;
    for (Camera* c : AllInstances()) n += c->IsLive() ? 1 : 0;
    return n;
}

}  // namespace eng
