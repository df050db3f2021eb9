/*
 * Turns queued pointer, mouse button and key events into one snapshot per frame, then tells
 * colliders about the primary pointer's press, drag and release. Injected events wait in queue_
 * until BeginFrame folds them in order, so the polling reads don't change in between. InputPhase
 * must run after BeginFrame, since it routes from the down, held and up flags set there. The
 * pressed collider is remembered across frames, which ties a later drag or release to the object
 * that took the press.
 */
#include "engine/input/Input.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace eng {

Input::Input() {
    queue_.reserve(64);
    targets_.reserve(16);
}

// Both the static reads and the injectors go through here, so they need no check for an engine or
// module of their own.
Input& Input::Current() {
    Input* m = Engine::HasCurrent() ? Engine::Current().FindModule<Input>() : nullptr;
    if (!m) {
        static Input none;  // an engine without its modules reads nothing pressed
        return none;
    }
    return *m;
}

void Input::Push(Event e) { queue_.push_back(e); }

void Input::InjectPointerDown(Vector2 screen, int pointerId) { Current().Push({EventKind::PointerDown, pointerId, screen}); }
void Input::InjectPointerMove(Vector2 screen, int pointerId) { Current().Push({EventKind::PointerMove, pointerId, screen}); }
void Input::InjectPointerUp(Vector2 screen, int pointerId) { Current().Push({EventKind::PointerUp, pointerId, screen}); }
// Button 0 is queued as pointer 0, so the mouse and the first touch share one path. For buttons 1
// and 2 the position is queued but Fold doesn't use it.
void Input::InjectMouseButton(int button, bool down, Vector2 screen) {
    if (button == 0) Current().Push({down ? EventKind::PointerDown : EventKind::PointerUp, 0, screen});
    else Current().Push({down ? EventKind::ButtonDown : EventKind::ButtonUp, button, screen});
}
void Input::InjectKeyDown(KeyCode key) { Current().Push({EventKind::KeyDown, static_cast<int>(key), {}}); }
void Input::InjectKeyUp(KeyCode key) { Current().Push({EventKind::KeyUp, static_cast<int>(key), {}}); }
void Input::InjectKeyPress(KeyCode key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
}

// Applies one event to the state. The down and up flags are only ever set here, never cleared, so
// a short press still shows both at the end of the frame. Ids are range-checked before they index
// an array.
void Input::Fold(const Event& e) {
    switch (e.kind) {
        case EventKind::PointerDown:
        case EventKind::PointerMove:
        case EventKind::PointerUp: {
            if (e.id < 0 || e.id >= kMaxPointers) {
                Log::Warning("Input: pointer id " + std::to_string(e.id) + " ignored (0.." + std::to_string(kMaxPointers - 1) + ")");
                return;
            }
            PointerSlot& s = pointers_[static_cast<std::size_t>(e.id)];
            PointerState& p = s.state;
            if (e.kind == EventKind::PointerDown) {
                if (p.held) break;  // already down: a repeated down changes nothing
                p.down = p.held = true;
                p.position = p.pressPosition = e.position;
            } else if (e.kind == EventKind::PointerMove) {
                // A press and release inside one frame report the press's position.
                if (!(p.down && !p.held)) p.position = e.position;
            } else {
                if (!p.held) break;
                p.held = false;
                p.up = true;
                // No down in this frame means the press began in an earlier one. The flag is set
                // for a plain release too, not just when a new press follows. Example: held, then
                // up at (5,5) and down at (9,9) in one frame leaves earlierUpPosition (5,5) and
                // position (9,9), so InputPhase can release at the first and press at the second.
                if (!p.down) {
                    s.upBeforeDown = true;
                    s.earlierUpPosition = p.position = e.position;
                } else {
                    p.position = p.pressPosition;  // a tap inside one frame reports where it went down
                }
            }
            break;
        }
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: {
            // Slot 0 is refused because BeginFrame overwrites it from pointer 0.
            if (e.id < 1 || e.id > 2) return;
            Button& b = buttons_[static_cast<std::size_t>(e.id)];
            if (e.kind == EventKind::ButtonDown && !b.held) b.down = b.held = true;
            if (e.kind == EventKind::ButtonUp && b.held) b.held = false, b.up = true;
            break;
        }
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            if (e.id <= 0 || e.id >= kKeyCodeLimit) return;
            Button& k = keys_[static_cast<std::size_t>(e.id)];
            // A repeated down while the key is held gives no second down edge.
            if (e.kind == EventKind::KeyDown && !k.held) {
                k.down = k.held = true;
                anyKeyDown_ = true;
            }
            if (e.kind == EventKind::KeyUp && k.held) k.held = false, k.up = true;
            break;
        }
    }
}

// The order matters: last frame's held flag and position are saved and the edges cleared before
// folding, and phases are worked out after it.
void Input::BeginFrame() {
    for (PointerSlot& s : pointers_) {
        s.wasHeld = s.state.held;
        s.upBeforeDown = false;
        s.state.down = s.state.up = false;
        s.lastPosition = s.state.position;
    }
    for (Button& b : buttons_) b.down = b.up = false;
    for (Button& k : keys_) k.down = k.up = false;
    anyKeyDown_ = false;
    for (const Event& e : queue_) Fold(e);
    queue_.clear();
    for (PointerSlot& s : pointers_) {
        const PointerState& p = s.state;
        // Ended wins over Began, so a tap inside one frame reports Ended. An idle slot keeps its
        // old phase, which GetTouch never returns because it skips such slots.
        if (p.up) s.phase = TouchPhase::Ended;
        else if (p.down) s.phase = TouchPhase::Began;
        else if (p.held) s.phase = p.position == s.lastPosition ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    // Copied after folding, so button 0 agrees with pointer 0 for the whole frame.
    buttons_[0] = {pointers_[0].state.down, pointers_[0].state.held, pointers_[0].state.up};
}

// The reference is to the live slot, which the next BeginFrame changes; copy it to keep a frame's
// values.
const PointerState& Input::Pointer() { return Current().pointers_[0].state; }
Vector3 Input::MousePosition() { return Pointer().position; }

bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && Current().buttons_[static_cast<std::size_t>(button)].down; }
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && Current().buttons_[static_cast<std::size_t>(button)].held; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && Current().buttons_[static_cast<std::size_t>(button)].up; }

int Input::TouchCount() {
    int n = 0;
    for (const PointerSlot& s : Current().pointers_) n += (s.state.held || s.state.up) ? 1 : 0;
    return n;
}

// The index counts active touches in id order and is not the finger id: with pointers 0 and 3
// down, index 1 returns fingerId 3. A finger's index can change when a lower one lifts, so track
// touches by fingerId.
Touch Input::GetTouch(int index) {
    int n = 0;
    const auto& pointers = Current().pointers_;
    for (int id = 0; id < kMaxPointers; ++id) {
        const PointerSlot& s = pointers[static_cast<std::size_t>(id)];
        if (!(s.state.held || s.state.up)) continue;
        if (n++ == index) return {id, s.state.position, s.phase};
    }
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range");
    return {};
}

bool Input::AnyTouchDown() {
    for (const PointerSlot& s : Current().pointers_)
        if (s.state.down) return true;
    return false;
}

namespace {
// Same range as Fold accepts, so None and out-of-range codes read as not pressed instead of
// indexing past keys_.
bool ValidKey(KeyCode key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCodeLimit; }
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && Current().keys_[static_cast<std::size_t>(key)].down; }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && Current().keys_[static_cast<std::size_t>(key)].held; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && Current().keys_[static_cast<std::size_t>(key)].up; }
// Touches and mouse buttons count as keys here. Button 0 needs no test, being pointer 0 in
// AnyTouchDown.
bool Input::AnyKeyDown() { return Current().anyKeyDown_ || AnyTouchDown() || Current().buttons_[1].down || Current().buttons_[2].down; }

Collider2D* Input::PressedCollider() const { return pressed_.Get(); }

template <class F>
void Input::Notify(GameObject& object, const char* hook, F&& call) {
    // Handles are collected first because a hook may add, remove or destroy components while the
    // loop runs. Each is resolved just before its call, so one that an earlier hook destroyed or
    // disabled is skipped. The loop walks the shared targets_, so a hook must not lead back into
    // Notify.
    targets_.clear();
    for (const auto& c : object.Components()) targets_.push_back(c->GetHandle());
    for (Handle h : targets_) {
        auto* c = static_cast<Component*>(ObjectTable::Instance().Resolve(h));
        if (!c || !c->IsActiveAndEnabled()) continue;
        GuardedCall(hook, c->gameObject().Name(), c->TypeName(), [&] { call(*c); });
    }
}

namespace {
// The point query leaves out triggers and picks the front collider by Physics2D::HitsBefore.
// Without a main camera nothing is hit.
Collider2D* ColliderUnder(Vector2 screen) {
    const Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    return Physics2D::OverlapPoint(cam->ScreenToWorldPoint({screen.x, screen.y, 0}).XY());
}
}  // namespace

// Uses pressPosition because a move later in the same frame may already have changed position. A
// miss stores null, so the drag and release that follow reach nobody.
void Input::Press(const PointerState& p) {
    Collider2D* hit = ColliderUnder(p.pressPosition);
    pressed_ = hit;
    if (hit) Notify(hit->gameObject(), "OnMouseDown", [](Component& c) { c.OnMouseDown(); });
}

// Goes to the collider that took the press, even when the pointer has left it. An inactive object
// gets no drag but keeps the press.
void Input::Drag() {
    Collider2D* c = pressed_.Get();
    if (c && c->gameObject().ActiveInHierarchy()) Notify(c->gameObject(), "OnMouseDrag", [](Component& x) { x.OnMouseDrag(); });
}

void Input::Release(Vector2 where) {
    Collider2D* c = pressed_.Get();
    // Cleared before the hooks run, so PressedCollider is already empty inside OnMouseUp.
    pressed_.Reset();
    if (!c) return;
    // Handles, not the pointer: the up hooks may destroy or disable the collider.
    const Ref<Collider2D> was = c;
    Notify(c->gameObject(), "OnMouseUp", [](Component& x) { x.OnMouseUp(); });
    c = was.Get();
    // The query runs again after OnMouseUp, so a collider which that hook moved away or disabled
    // gets no click.
    if (c && ColliderUnder(where) == c)
        Notify(c->gameObject(), "OnMouseUpAsButton", [](Component& x) { x.OnMouseUpAsButton(); });
}

void Input::InputPhase() {
    const PointerSlot& s = pointers_[0];
    const PointerState& p = s.state;
    // Routing stops after the first idle frame (the UI has seen the pointer at rest by then), so a
    // frame without touches costs nothing.
    const bool idle = !p.down && !p.held && !p.up && !s.wasHeld;
    if (idle && routedIdle_) return;
    routedIdle_ = idle;
    bool claimed = false;
    if (uiPass_) {
        // A throwing pass must not leave colliders deaf: it counts as unclaimed.
        GuardedCall("UI pointer pass", {}, {}, [&] { claimed = uiPass_(p); });
    }
    // Stays open when no gate is set or the gate throws.
    bool open = true;
    if (gate_) GuardedCall("Collider notice gate", {}, {}, [&] { open = gate_(); });
    if (!open) {
        // The press is dropped for good: if the gate reopens before the pointer lifts, no
        // OnMouseUp follows.
        pressed_.Reset();
        return;
    }
    // Must come before Press, which overwrites pressed_ and would lose the old collider's release.
    if (s.upBeforeDown) Release(s.earlierUpPosition);  // where that earlier press ended
    if (p.down) {
        if (claimed) pressed_.Reset();
        else Press(p);
        if (!p.held) Release(p.position);  // down and up in this frame: no drag
    } else if (p.held && s.wasHeld && !s.upBeforeDown) {
        // A press made this frame takes the branch above, so the first drag comes one frame later.
        Drag();
    }
}

// Drops events not yet folded and forgets the press, so no release is sent for it.
void Input::Shutdown() {
    queue_.clear();
    pressed_.Reset();
}

}  // namespace eng
