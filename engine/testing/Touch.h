#pragma once
// Touches for tests and scripts: press, release, tap and drag at a screen point or at an object.
// The Harness forms inject and step frames; ScreenPointOf gives the point of an object for callers
// that step frames themselves (the scenario runner).
#include <string>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace eng::testing {

class Harness;

// The screen point (pixels, bottom-left origin) of an object: the centre of its rect when it is a UI
// element on an overlay canvas; else its collider's centre, else its renderer's, else its position,
// through the main camera. False (and an error) when the object is none or there is no main camera.
bool ScreenPointOf(const GameObject* object, Vector2& out);
// The same without logging: false with the reason in `why`.
bool TryScreenPointOf(const GameObject* object, Vector2& out, std::string& why);
// A world point through the main camera; false (and an error) without one.
bool WorldToScreen(Vector3 world, Vector2& out);

// Injects a down and steps one frame.
void Press(Harness& h, Vector2 screen);
// Moves there, injects an up and steps one frame.
void Release(Harness& h, Vector2 screen);
// A press held for `holdFrames` frames, then released (one more frame). 0 gives a down and an up
// in the same frame.
void Tap(Harness& h, Vector2 screen, int holdFrames = 1);
// Press at `from` (one frame), move in a straight line over `frames` frames to `to`, release there
// (one more frame).
void Drag(Harness& h, Vector2 from, Vector2 to, int frames = 10);

// The same at an object's screen point; false (and an error) when it has none.
bool PressObject(Harness& h, const GameObject* object);
bool ReleaseObject(Harness& h, const GameObject* object);
bool TapObject(Harness& h, const GameObject* object, int holdFrames = 1);
// From the object to a screen point.
bool DragObject(Harness& h, const GameObject* object, Vector2 toScreen, int frames = 10);

}  // namespace eng::testing
