#pragma once
// Components: behaviour attached to a scene object, called by the engine through lifecycle hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <climits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct ComponentType;

namespace detail {
// What one concrete component class is, for each type it has been asked about (GetComponent<T> and
// ComponentCast<T>): not known yet, not a T, or a T at this byte offset. Filled by one dynamic_cast
// per pair of types; every later question is an index into this table. Main thread only.
struct ComponentClass {
    static constexpr std::int32_t kUnknown = INT32_MIN, kNotOne = INT32_MIN + 1;
    std::vector<std::int32_t> offsets;  // by query type id
};
// The table of a concrete class, made on first use (when a component of it is attached).
const ComponentClass* ClassOf(const std::type_info& concrete);
// Dense ids of the types components are asked about, and how many have been handed out.
std::uint32_t NextQueryTypeId();
std::uint32_t QueryTypeCount();
template <class T>
std::uint32_t QueryTypeId() {
    static const std::uint32_t id = NextQueryTypeId();
    return id;
}
// Hands every type that ComponentCast is instantiated for its id during static initialisation, so
// that a class's table, sized to every id when the class is first attached (at a scene's load), has
// room for a question a game first asks in the middle of play.
template <class T>
inline const std::uint32_t kQueryTypeIdBeforeMain = QueryTypeId<T>();
}  // namespace detail

// Which per-frame hooks a component type declares; found at compile time so that types without an
// Update cost nothing per frame.
enum HookBits : std::uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4, kHookOnGui = 8 };

class Component : public Object {
public:
    ENG_BLOCK_ALLOCATION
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

    // Once when the scene or template file that holds this component has been built, before any hook
    // runs: reads what its fields name (a sprite, a skeleton, a controller) into the shared caches, so
    // that a running game finds them without reading a file or allocating. Game code never runs here.
    virtual void PrepareAssets() {}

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

    template <class T>
    friend T* ComponentCast(Component* c);

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    const detail::ComponentClass* class_ = nullptr;  // set when attached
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

// dynamic_cast<T*>(c) for an attached component, without the cast on every call: the answer for the
// component's concrete class is kept after the first time.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c || !c->class_) return dynamic_cast<T*>(c);
        auto& offsets = const_cast<detail::ComponentClass*>(c->class_)->offsets;
        static_cast<void>(&detail::kQueryTypeIdBeforeMain<T>);
        const std::uint32_t id = detail::QueryTypeId<T>();
        if (id < offsets.size()) {
            const std::int32_t at = offsets[id];
            if (at == detail::ComponentClass::kNotOne) return nullptr;
            if (at != detail::ComponentClass::kUnknown)
                return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + at);
        } else {
            // A type first named after the class's table was sized (only when a class is attached before
            // main ends its static initialisation).
            offsets.resize(id + 1, detail::ComponentClass::kUnknown);
        }
        T* t = dynamic_cast<T*>(c);
        // The offset of a base within a complete object of one class is the same for every object.
        offsets[id] = t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c))
                        : detail::ComponentClass::kNotOne;
        return t;
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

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
