#pragma once
// An object that follows a pointer drag, keeping the offset between the pointer and the object
// where the drag began. The pointer's depth is the object's own depth in front of the main camera.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

class MovableObject : public eng::Component,
                      public eng::IBeginDragHandler,
                      public eng::IDragHandler,
                      public eng::IEndDragHandler {
public:
    // The component created last; held as a handle.
    static MovableObject* dragInstanse() { return dragInstanse_.Get(); }

    eng::Vector3 startPosition{};
    bool isDragging = false;

    void Awake() override;
    void OnBeginDrag(eng::PointerEventData& data) override;
    void OnDrag(eng::PointerEventData& data) override;
    void OnEndDrag(eng::PointerEventData& data) override;

private:
    // The world point under the pointer at the drag's depth; the object's own position without a camera.
    eng::Vector3 PointerWorld() const;

    static eng::Ref<MovableObject> dragInstanse_;
    eng::Vector3 screenPoint{};
    eng::Vector3 offset{};
    eng::Vector3 cursorPoint{};
    eng::Vector3 cursorPosition{};
};
