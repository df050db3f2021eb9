#pragma once
// The base of the cafe family's game controllers: each frame it calls exactly one touch hook for the
// primary pointer (down, held or up, in that order of precedence), then tracks the touch, so a hook
// sees the state of the frame before. It also takes, drags and releases the object under the finger.
//
// A subclass that declares its own Update calls this one first.
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game_core/scenes/AMonoScript.h"

namespace eng {
class GameObject;
}

namespace Pastelle::Common {

class ABaseLevel : public AMonoScript {
public:
    void Update() override;

    bool mouseDown() const { return mouseDown_; }
    bool mouseDrag() const { return mouseDrag_; }  // also on the down frame
    bool mouseUp() const { return mouseUp_; }
    // Screen pixels; none outside a touch.
    const std::optional<eng::Vector2>& prevMouseScreenPos() const { return prevMouseScreenPos_; }
    const std::optional<eng::Vector2>& currMouseScreenPos() const { return currMouseScreenPos_; }
    // Path length (world units) and summed movement of the current touch.
    float dragDeltaWorld = 0;
    eng::Vector2 dragDeltaVectorWorld() const { return dragDeltaVectorWorld_; }

protected:
    virtual void OnTouchDown() = 0;
    virtual void OnTouch() = 0;
    virtual void OnTouchUp() = 0;

    // Takes the object whose collider is under the pointer and remembers its world position and local
    // scale, then calls `OnSucceededAction`. On empty space only `_isDragable` is cleared.
    void TakeObject(const std::function<void()>& OnSucceededAction = {});
    // Lets go of the held object: clears `_isDragable`, calls `OnSucceededAction` (which still sees
    // `_takenObject`), then forgets the object. Nothing happens when nothing is held.
    void ReleseObject(const std::function<void()>& OnSucceededAction = {});
    // Keeps the grip point for later drags.
    void SetOffset();
    // Moves the held object under the finger (plus the offset), at depth 0.
    void DragItem();
    // World movement of the touch since the previous tracked frame; zero unless both positions exist.
    eng::Vector2 GetMouseDeltaWorld() const;

    // Held as a handle: an object destroyed while held reads as none.
    eng::Ref<eng::GameObject> _takenObject;
    eng::Vector2 _offset{};
    eng::Vector2 _oldScale{};
    eng::Vector2 _oldPos{};
    bool _isDragable = false;

private:
    eng::Vector2 WorldPoint(eng::Vector2 screen) const;

    bool mouseDown_ = false;
    bool mouseDrag_ = false;
    bool mouseUp_ = false;
    std::optional<eng::Vector2> prevMouseScreenPos_;
    std::optional<eng::Vector2> currMouseScreenPos_;
    eng::Vector2 dragDeltaVectorWorld_{};
};

}  // namespace Pastelle::Common
