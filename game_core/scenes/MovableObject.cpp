/*
 * Drags the object in world space: the start of a drag stores the object's screen depth and its
 * offset from the pointer, and each later drag event adds that offset to the pointer's new world
 * point. OnBeginDrag must run before OnDrag, which relies on both stored values.
 */
#include "game_core/scenes/MovableObject.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

eng::Ref<MovableObject> MovableObject::dragInstanse_;

void MovableObject::Awake() {
    dragInstanse_ = this;
    startPosition = transform().Position();
}

eng::Vector3 MovableObject::PointerWorld() const {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return transform().Position();
    const eng::Vector3 pointer = eng::Input::MousePosition();
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
}

void MovableObject::OnBeginDrag(eng::PointerEventData&) {
    isDragging = true;
    // The depth is stored before PointerWorld is called, because that method reads screenPoint.z.
    if (const eng::Camera* camera = eng::Camera::Main())
        screenPoint = camera->WorldToScreenPoint(transform().Position());
    // With the object at x 5 and the pointer at x 3 the offset is 2, so a pointer moved to 4 puts
    // the object at 6.
    offset = transform().Position() - PointerWorld();
}

void MovableObject::OnDrag(eng::PointerEventData&) {
    const eng::Vector3 pointer = eng::Input::MousePosition();
    cursorPoint = {pointer.x, pointer.y, screenPoint.z};
    cursorPosition = PointerWorld() + offset;
    transform().SetPosition(cursorPosition);
}

void MovableObject::OnEndDrag(eng::PointerEventData&) {
    isDragging = false;
}
