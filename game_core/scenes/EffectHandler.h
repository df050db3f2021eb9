#pragma once
// Raises scene-bound events when its object's collider is pressed, on every held frame after that,
// and when that press is released (wherever the pointer is then).
#include "engine/reflect/SceneEvent.h"
#include "engine/scene/Component.h"

class EffectHandler : public eng::Component {
public:
    eng::SceneEvent<> mousePress;
    eng::SceneEvent<> mouseDrag;
    eng::SceneEvent<> mouseRelease;

    void OnMouseDown() override { mousePress.Invoke(); }
    void OnMouseDrag() override { mouseDrag.Invoke(); }
    void OnMouseUp() override { mouseRelease.Invoke(); }
};
