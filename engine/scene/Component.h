#pragma once
// Components: behaviour attached to a scene object, called by the engine through lifecycle hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct ComponentType;

// Which per-frame hooks a component type declares; found at compile time so that types without an
// Update cost nothing per frame.
enum HookBits : std::uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4, kHookOnGui = 8 };

class Component : public Object {
public:
    ~Component() override;

    // The object this component is on. Valid as long as the component exists.
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable inside the call when the effective state changes.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledState_; }
    bool HasStarted() const { return started_; }

    // The registered name of this component's type (as written in scene data), else its short type name.
    const std::string& TypeName() const;
    const ComponentType* Type() const { return type_; }
    int Priority() const { return priority_; }
    std::uint64_t CreationOrder() const { return creationOrder_; }

    // Lifecycle hooks. The engine keeps the books; overrides need not call the base.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics notices: a collider of this object and another began (ended) to overlap, one of them
    // a trigger; `other` is the other side. Valid for the call only.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // Pointer notices for the object whose collider the primary pointer pressed: down on the press
    // frame, drag on each later frame while held, up on release wherever the pointer is then, and
    // up-as-button when it is released over the same collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    // After a camera on this object has drawn this frame.
    virtual void OnPostRender() {}
    // Immediate-mode drawing, after the scene was drawn (see DebugGui).
    virtual void OnGUI() {}

    // Routines hosted by this component: they stop when it is destroyed or its object is deactivated.
    // The first step runs inside the call; the handle is empty when the routine ended there.
    RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine);
    RoutineHandle StartRoutine(Co routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(const std::shared_ptr<IRoutine>& routine);
    void StopAllRoutines();

    // Calls a method of this component by its registered name after `seconds` of scaled time.
    void Invoke(const std::string& method, float seconds);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class SceneRuntime;
    friend class Engine;
    template <class T>
    friend struct ComponentFactory;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint64_t creationOrder_ = 0;
    int priority_ = 0;
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not run since
    bool started_ = false;
    bool destroyHooksDone_ = false;
    bool inStartQueue_ = false;
};

template <class T>
constexpr std::uint8_t HookBitsOf() {
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) bits |= kHookOnGui;
    return bits;
}

}  // namespace eng
