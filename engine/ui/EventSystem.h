#pragma once
// The UI event system: finds the topmost raycast target under the pointer and sends it pointer
// events, before colliders see the press (a UI raycast target under the pointer blocks the collider
// press). Also lays out the UI once a frame and runs the immediate-mode debug drawing.
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;
class Canvas;

// The scene's UI event dispatcher. Switched off (disabled or inactive), no UI pointer events and no
// collider press notices are sent; polling the pointer still works.
class EventSystem : public Component {
public:
    static EventSystem* Current();  // the first enabled one, or null
    void Awake() override;
    void OnDestroy() override;
    GameObject* SelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

private:
    Ref<GameObject> selected_;
};

class UiModule : public FrameModule {
public:
    // Hooks into the renderer (overlay canvases are drawn after the cameras) when there is one.
    UiModule();

    // Feeds this frame's primary pointer. Returns true when the press went to the UI.
    bool ProcessPointer(const PointerSample& pointer);
    // True unless an event system exists and is switched off.
    bool EventsEnabled() const;

    // The topmost raycast-target graphic's object under a screen point (null when none).
    GameObject* RaycastTop(Vector2 screen) const;
    // All raycast-target graphics under a screen point, topmost first.
    void RaycastAll(Vector2 screen, std::vector<Graphic*>& out) const;

    // The first enabled event system, in the order they were made; null when none.
    EventSystem* FirstEnabledEventSystem() const;
    // Canvases register while enabled, event systems while they exist.
    void Track(Canvas& canvas, bool enabled);
    void Track(EventSystem& system, bool exists);
    // Enabled root canvases, in the order they were enabled.
    void RootCanvases(std::vector<Canvas*>& out) const;

    DebugGui& Gui() { return gui_; }
    const PointerSample& LastPointer() const { return pointer_; }
    // Pixels the pointer must move before a press becomes a drag.
    float dragThreshold = 10;

    void AfterLateUpdate() override;  // canvases and layout groups
    void RenderPhase() override;      // immediate-mode drawing after the scene

private:
    void EndPress();
    void SendClick(GameObject& press);
    void RunGui();  // the OnGUI hooks of this frame with this frame's pointer

    std::vector<Handle> canvases_;
    std::vector<Handle> eventSystems_;
    std::vector<Canvas*> scratch_;  // reused every frame, valid within one walk
    std::vector<Canvas*> cameraScratch_;  // the same for the cameras' lists (built also on demand)
    // Most items the canvases added to one list in a frame so far: each list is given room for twice
    // as many more before they are added, so that a pop-up or a panel shown in play finds it.
    std::size_t uiItemsHighWater_ = 0;
    PointerSample pointer_;
    PointerEventData data_;
    bool pressing_ = false;
    Ref<GameObject> pressHit_;
    Ref<GameObject> downHandler_;
    Vector2 lastPosition_{};
    DebugGui gui_;
    bool guiDrawn_ = false;  // the renderer's overlay collection runs the immediate-mode pass
};

// Finds the nearest ancestor-or-self component of an interface type, on an active object.
template <class I>
I* FindHandler(GameObject* from, GameObject** owner = nullptr) {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = ComponentCast<I>(c.get())) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}

}  // namespace eng
