#pragma once
// What UI elements receive from the pointer. A component takes part by implementing an interface.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;

struct PointerEventData {
    Vector2 position{};       // screen pixels, origin bottom left
    Vector2 pressPosition{};  // where the press began
    Vector2 delta{};          // movement since the last frame
    int button = 0;
    bool dragging = false;
    Ref<GameObject> pointerPress;  // the object that will get the click
    Ref<GameObject> pointerDrag;   // the object that gets the drag
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
// A drag taken by this handler cancels the click of the press (scroll views).
struct ICancelsClickOnDrag {
    virtual ~ICancelsClickOnDrag() = default;
};

// The primary pointer in one frame, as the UI sees it.
struct PointerSample {
    Vector2 position{};  // screen pixels, origin bottom left
    bool down = false;   // went down this frame
    bool held = false;
    bool up = false;     // went up this frame
};

}  // namespace eng
