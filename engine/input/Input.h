#pragma once
// Pointer, touches and keys, snapshotted once a frame at its Begin phase: every reader in the frame
// sees the same values. Everything enters through one queue (the window and tests inject the same
// way); queued events fold into the next snapshot in order.
//
// Pointer routing in the Input phase, in this order:
//  1. The UI pass (registered by the UI module): it gets the frame's primary pointer first and sends
//     the UI pointer events. A pass may claim a press so that no collider hears it; the engine's UI
//     module does not (UI elements do not hide colliders: see RouteUiBeforeColliders).
//  2. Collider notices, unless the UI claimed the press or the notice gate (the event system
//     switched off) says no: on the press frame, the components of the object whose collider is
//     under the pointer (the 2D point query through the main camera) get OnMouseDown; on every later
//     frame while the pointer stays down, OnMouseDrag; on release, OnMouseUp wherever the pointer is
//     then, and OnMouseUpAsButton too when it is still over the same collider. A press and release
//     in one frame give down and up, no drag. Only enabled components on active objects hear them.
// Polling (the reads below) is never blocked.
#include <array>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

namespace eng {

class Collider2D;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{};  // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Stationary;
};

// The primary pointer (the first touch, or mouse button 0) in one frame.
struct PointerState {
    Vector2 position{};       // screen pixels, origin bottom-left; a down and up in one frame report the down's
    Vector2 pressPosition{};  // where the current (or last) press went down
    bool down = false;        // went down this frame
    bool held = false;        // down at the end of this frame (false when it went down and up in the frame)
    bool up = false;          // went up this frame
};

class Input : public FrameModule {
public:
    static constexpr int kMaxPointers = 10;  // pointer 0 is the primary (the mouse's left button)

    Input();

    // Injection (tests, the window, the scenario runner). Screen pixels, origin bottom-left.
    static void InjectPointerDown(Vector2 screen, int pointerId = 0);
    static void InjectPointerMove(Vector2 screen, int pointerId = 0);
    static void InjectPointerUp(Vector2 screen, int pointerId = 0);
    // Mouse buttons 1 and 2 (button 0 is pointer 0).
    static void InjectMouseButton(int button, bool down, Vector2 screen);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    // Down and up, folded into the same frame.
    static void InjectKeyPress(KeyCode key);

    // Reads of the current frame's snapshot.
    static const PointerState& Pointer();
    static Vector3 MousePosition();  // the primary pointer's screen position, z 0
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Touches that were down at some time in this frame (held, or went up in it).
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool AnyTouchDown();  // some touch went down this frame
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();
    // The device back key (Escape on the desktop) went down this frame.
    static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }

    // The current engine's input module.
    static Input& Current();

    // The UI module's pointer pass; runs first in the Input phase with this frame's primary pointer
    // and returns true when a UI element claimed this frame's press. One pass; a new one replaces it.
    using UiPointerPass = std::function<bool(const PointerState&)>;
    void SetUiPointerPass(UiPointerPass pass) { uiPass_ = std::move(pass); }
    // Collider notices are sent only while the gate says yes (the event system is on).
    void SetColliderNoticeGate(std::function<bool()> gate) { gate_ = std::move(gate); }

    // The collider the primary pointer pressed, while it is held (none otherwise).
    Collider2D* PressedCollider() const;

    void BeginFrame() override;
    void InputPhase() override;
    void Shutdown() override;

private:
    enum class EventKind { PointerDown, PointerMove, PointerUp, ButtonDown, ButtonUp, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id = 0;  // pointer id, mouse button or key code
        Vector2 position{};
    };
    struct PointerSlot {
        PointerState state;
        bool wasHeld = false;       // held at the start of the frame
        bool upBeforeDown = false;  // a press from an earlier frame ended before a new one began
        Vector2 earlierUpPosition{};  // where that earlier press ended
        TouchPhase phase = TouchPhase::Stationary;
        Vector2 lastPosition{};
    };
    struct Button {
        bool down = false, held = false, up = false;
    };

    void Push(Event e);
    void Fold(const Event& e);
    void Press(const PointerState& p);
    void Drag();
    void Release(Vector2 where);
    template <class F>
    void Notify(GameObject& object, const char* hook, F&& call);

    std::vector<Event> queue_;
    std::array<PointerSlot, kMaxPointers> pointers_{};
    std::array<Button, 3> buttons_{};  // mouse buttons; [0] mirrors pointer 0
    std::array<Button, kKeyCodeLimit> keys_{};
    bool anyKeyDown_ = false;
    UiPointerPass uiPass_;
    std::function<bool()> gate_;
    Ref<Collider2D> pressed_;
    bool routedIdle_ = false;  // the last routed frame had the pointer at rest
    std::vector<Handle> targets_;
};

}  // namespace eng
