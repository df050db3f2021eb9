#pragma once
// Scene objects: a name, an active flag, a transform, components and ordered children.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class Scene;
class GameObject;

// An object's children (a scene's roots) and its components, in order, owned; their storage comes
// from the block pool, so that re-made objects reuse it.
using ObjectList = std::vector<std::unique_ptr<GameObject>, BlockAllocator<std::unique_ptr<GameObject>>>;
using ComponentList = std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;

class GameObject : public Object {
public:
    ENG_BLOCK_ALLOCATION
    // Makes an active object. Without a parent it becomes a root of the active scene (of the scene
    // being built, during a load). The object is owned by its scene or parent, not by the caller.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // In place: the name keeps its storage, so a name switched back and forth allocates nothing once
    // it has held the longer one. `name` may view the current name.
    void AssignName(std::string_view name) { name_.assign(name.data(), name.size()); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // The object's layer (0..31) for physics layer masks; 0 is the default layer.
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // OnEnable/OnDisable of the affected components run inside the call, parents before children.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The loaded scene this object belongs to, or the persistent scene.
    Scene* GetScene() const { return scene_; }

    // Components, in the order they were added.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        return AttachComponent(std::move(c), typeid(T), HookBitsOf<T>()) ? raw : nullptr;
    }
    // Adds a component made elsewhere (the registry's factories). Null when refused.
    Component* AttachComponent(std::unique_ptr<Component> component, std::type_index type, std::uint8_t hooks);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (child->IsAlive())
                if (T* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_)
            if (child->IsAlive()) child->template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const ComponentList& Components() const { return components_; }

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Child path ("a/b/c") relative to this object, byte for byte, first match per segment; sees
    // inactive children, skips destroyed ones.
    GameObject* FindChild(std::string_view path) const;
    GameObject* Root();

    // Marks this object (and its subtree) to be kept across scene loads. A non-root marks its root.
    void MarkPersistent();

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class SceneRuntime;
    friend class Engine;

    GameObject(std::string name, Scene* scene);
    ObjectList& SiblingList();
    void RefreshHierarchy();          // recomputes active-in-hierarchy for the subtree and syncs components
    void RecomputeActiveFlags();      // flags only, no hooks
    void SetSceneRecursive(Scene* scene);
    void MarkSubtreeDestroyed();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    ObjectList children_;
    ComponentList components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

inline Transform& Component::transform() const { return owner_->transform(); }

// Deferred destroy: the object reads as gone at once; OnDisable/OnDestroy run in the frame's
// destruction phase (or after `delaySeconds` of scaled time). Destroying twice does nothing more.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);

// A copy of `original` (a template or a live object) with its components, fields and internal
// references; Awake/OnEnable of its active part run before this returns. The copy keeps the name.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

}  // namespace eng
