/*
 * Turns the polled pointer into one touch hook a frame plus running drag totals, and moves the
 * object a subclass picks up. In a drag TakeObject comes first, SetOffset measures the grip
 * against the held object, DragItem applies it and ReleseObject ends it. They share
 * `_takenObject`, and the last three do nothing while it is empty.
 */
#include "game_core/scenes/ABaseLevel.h"

#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "game_core/scenes/BaseSceneController.h"

namespace Pastelle::Common {

void ABaseLevel::Update() {
    const eng::PointerState& pointer = eng::Input::Pointer();
    mouseDown_ = pointer.down;
    mouseDrag_ = pointer.held;
    mouseUp_ = pointer.up;

    // One hook a frame; a press and release within one frame is only a down.
    if (mouseDown_)
        OnTouchDown();
    else if (mouseDrag_)
        OnTouch();
    else if (mouseUp_)
        OnTouchUp();

    if (mouseDown_) currMouseScreenPos_ = pointer.position;
    // A down frame that is also held sets both positions to the press point, so the touch starts
    // with a zero delta.
    if (mouseDrag_) {
        prevMouseScreenPos_ = currMouseScreenPos_;
        currMouseScreenPos_ = pointer.position;
        const eng::Vector2 w = GetMouseDeltaWorld();
        dragDeltaVectorWorld_ += w;
        // Adds up lengths, not the net way: 3 units right and 3 back give 6 here and zero in the
        // vector.
        dragDeltaWorld += w.Length();
    }
    // Runs after OnTouchUp, which can therefore still read the touch's totals.
    if (mouseUp_) {
        prevMouseScreenPos_.reset();
        currMouseScreenPos_.reset();
        dragDeltaVectorWorld_ = {};
        dragDeltaWorld = 0;
    }
}

eng::Vector2 ABaseLevel::WorldPoint(eng::Vector2 screen) const {
    // Prefers the camera cached in Awake; without it the shared helper looks up the main camera
    // anew.
    if (const eng::Camera* camera = mainCamera.Get()) {
        const eng::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        return {world.x, world.y};
    }
    return SceneTouch::ScreenToWorld(screen);
}

void ABaseLevel::TakeObject(const std::function<void()>& OnSucceededAction) {
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint(WorldPoint(eng::Input::Pointer().position));
    if (!hit) {
        _isDragable = false;
        return;
    }
    eng::GameObject& object = hit->gameObject();
    _takenObject = &object;
    const eng::Vector3 pos = object.transform().Position();
    const eng::Vector3 scale = object.transform().LocalScale();
    _oldPos = {pos.x, pos.y};
    _oldScale = {scale.x, scale.y};
    // Runs last, so the callback already finds the taken object and its old position and scale.
    if (OnSucceededAction) OnSucceededAction();
}

void ABaseLevel::ReleseObject(const std::function<void()>& OnSucceededAction) {
    if (!_takenObject) return;
    _isDragable = false;
    if (OnSucceededAction) OnSucceededAction();
    _takenObject = nullptr;
}

void ABaseLevel::SetOffset() {
    eng::GameObject* object = _takenObject.Get();
    if (!object) return;
    const eng::Vector3 pos = object->transform().Position();
    // An object at (5, 2) gripped at (4, 2) gives (1, 0); dragging the finger to (7, 3) then puts
    // it at (8, 3), without a jump to the finger.
    _offset = eng::Vector2{pos.x, pos.y} - WorldPoint(eng::Input::Pointer().position);
}

void ABaseLevel::DragItem() {
    eng::GameObject* object = _takenObject.Get();
    if (!object) return;
    // Reads the live pointer because the tracked position is still the previous frame's while a
    // hook runs.
    const eng::Vector2 p = WorldPoint(eng::Input::Pointer().position) + _offset;
    object->transform().SetPosition({p.x, p.y, 0});
}

eng::Vector2 ABaseLevel::GetMouseDeltaWorld() const {
    if (!prevMouseScreenPos_ || !currMouseScreenPos_) return {};
    return WorldPoint(*currMouseScreenPos_) - WorldPoint(*prevMouseScreenPos_);
}

}  // namespace Pastelle::Common
