/*
 * Turns objects and world points into screen pixels, and plays pointer gestures by injecting input
 * and stepping the harness. The object forms look up the point once and pass it to the point
 * forms, so when no point is found nothing is injected and no frame runs. Every gesture ends on a
 * stepped frame.
 */
#include "engine/testing/Touch.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::testing {

bool WorldToScreen(Vector3 world, Vector2& out) {
    const Camera* cam = Camera::Main();
    if (!cam) {
        Log::Error("Touch: no main camera to place the touch");
        return false;
    }
    out = cam->WorldToScreenPoint(world).XY();
    return true;
}

// On false, `out` is left as it was and only `why` is set.
bool TryScreenPointOf(const GameObject* object, Vector2& out, std::string& why) {
    if (!object || !object->IsAlive()) {
        why = "no object to touch";
        return false;
    }
    // A UI element on an overlay canvas: its world position is already its screen point.
    if (const auto* rect = object->GetComponent<RectTransform>()) {
        const Canvas* canvas = object->GetComponentInParent<Canvas>();
        // The root canvas decides, not the nearest one. Elements under any other kind of root go
        // on to the camera path below.
        if (canvas && const_cast<Canvas*>(canvas)->RootCanvas()->IsOverlay()) {
            Vector3 c[4];
            rect->GetWorldCorners(c);
            // The middle of a diagonal, so it holds for a rotated rect too: corners (100, 50) and
            // (300, 150) give (200, 100).
            out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
            return true;
        }
    }
    const Camera* cam = Camera::Main();
    if (!cam) {
        why = "no main camera to place the touch";
        return false;
    }
    Vector3 world = object->transform().Position();
    // The position is only the object's origin, which an offset collider or sprite need not cover.
    if (const auto* c = object->GetComponent<Collider2D>()) world = c->GetBounds().center;
    else if (const auto* r = object->GetComponent<Renderer>()) world = r->GetBounds().center;
    out = cam->WorldToScreenPoint(world).XY();
    return true;
}

bool ScreenPointOf(const GameObject* object, Vector2& out) {
    std::string why;
    if (TryScreenPointOf(object, out, why)) return true;
    Log::Error("Touch: " + why);
    return false;
}

void Press(Harness& h, Vector2 screen) {
    Input::InjectPointerDown(screen);
    h.Step();
}

void Release(Harness& h, Vector2 screen) {
    // The press may have been elsewhere, so the pointer moves here before the up, within the same
    // frame.
    Input::InjectPointerMove(screen);
    Input::InjectPointerUp(screen);
    h.Step();
}

void Tap(Harness& h, Vector2 screen, int holdFrames) {
    Input::InjectPointerDown(screen);
    if (holdFrames > 0) h.Step(holdFrames);
    Input::InjectPointerUp(screen);
    h.Step();
}

void Drag(Harness& h, Vector2 from, Vector2 to, int frames) {
    // At least one move, which also keeps the division below from being by zero.
    frames = std::max(frames, 1);
    Press(h, from);
    for (int i = 1; i <= frames; ++i) {
        // Counting from 1 skips the start, already pressed: 0 to 100 in 4 frames visits 25, 50, 75
        // and 100, six frames with press and release.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Input::InjectPointerMove(from + (to - from) * t);
        h.Step();
    }
    Release(h, to);
}

bool PressObject(Harness& h, const GameObject* object) {
    Vector2 p;
    if (!ScreenPointOf(object, p)) return false;
    Press(h, p);
    return true;
}

bool ReleaseObject(Harness& h, const GameObject* object) {
    Vector2 p;
    if (!ScreenPointOf(object, p)) return false;
    Release(h, p);
    return true;
}

bool TapObject(Harness& h, const GameObject* object, int holdFrames) {
    Vector2 p;
    if (!ScreenPointOf(object, p)) return false;
    Tap(h, p, holdFrames);
    return true;
}

bool DragObject(Harness& h, const GameObject* object, Vector2 toScreen, int frames) {
    Vector2 p;
    if (!ScreenPointOf(object, p)) return false;
    Drag(h, p, toScreen, frames);
    return true;
}

}  // namespace eng::testing
