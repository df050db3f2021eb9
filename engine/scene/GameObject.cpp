/*
 * Maintains the tree of scene objects. Each object is owned by exactly one list, its parent's
 * children or its scene's roots, and moves between lists by handing over the unique_ptr. Changes
 * to activity or parent first update the cached flags of the whole subtree and then sync its
 * components, which may run hooks, so structural work is finished before that point. Attaching a
 * component resolves its required types first and then reports it to the runtime.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace eng {

GameObject::GameObject(std::string name, Scene* scene)
    : name_(std::move(name)), transform_(this), scene_(scene) {}

GameObject::~GameObject() {
    // Children and components go first, while this object still exists for them.
    children_.clear();
    components_.clear();
}

// Without a parent the object becomes a root of the current creation scene. The raw pointer is
// taken before ownership moves into a list, and the flags are computed last because they depend on
// parent_.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (!Log::IsMainThread()) {
        Log::Error("GameObject::Create: objects can only be made on the main thread ('" + name + "')");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    Scene* scene = parent ? parent->scene_ : engine.Scenes().CreationScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        scene->roots_.push_back(std::move(object));
    }
    raw->RecomputeActiveFlags();
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchy();
}

// Works from the top down, as each object reads its parent's fresh flag. A child with activeSelf_
// true under an inactive parent gets false here, yet keeps activeSelf_ and becomes active again
// with the parent.
void GameObject::RecomputeActiveFlags() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& child : children_) child->RecomputeActiveFlags();
}

namespace {
// Syncs every component of the subtree with its object's current flags, parents first. Re-reads the
// lists each step: hooks may add, remove or re-parent objects while we walk.
void SyncSubtree(GameObject& object, SceneRuntime& runtime, RoutineScheduler& routines) {
    // Stops routines before the components are synced, so they are already flagged when those
    // components are told of the change.
    if (!object.ActiveInHierarchy()) routines.StopAllOn(object);
    for (std::size_t i = 0; i < object.Components().size(); ++i)
        runtime.SyncComponent(*object.Components()[i]);
    for (int i = 0; i < object.ChildCount(); ++i) SyncSubtree(*object.Child(i), runtime, routines);
}
}  // namespace

// If this object's effective flag is unchanged, nothing below it changed either, since descendants
// depend on it only through that flag. While the runtime is building, the flags are updated but no
// component is synced.
void GameObject::RefreshHierarchy() {
    const bool before = activeInHierarchy_;
    RecomputeActiveFlags();
    Engine& engine = Engine::Current();
    if (before == activeInHierarchy_ || engine.Runtime().Building()) return;
    SyncSubtree(*this, engine.Runtime(), engine.Routines());
}

// Takes ownership: on a refusal the component is destroyed with the parameter and null is
// returned. Otherwise the returned pointer is owned by components_.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::type_index type,
                                       std::uint8_t hooks) {
    if (!component) return nullptr;
    if (!IsAlive()) {
        Log::Error("AddComponent: object '" + name_ + "' was destroyed");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    const Registry& registry = engine.Types();
    const ComponentType* t = registry.Find(type);
    // Matches the exact class or a base listed in the component's registration. Destroyed
    // components still in the list are skipped, so they neither block a replacement nor satisfy a
    // requirement.
    auto hasType = [&](std::type_index wanted) {
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (std::type_index(typeid(*c)) == wanted) return true;
            if (c->type_ &&
                std::find(c->type_->bases.begin(), c->type_->bases.end(), wanted) != c->type_->bases.end())
                return true;
        }
        return false;
    };
    if (t) {
        if (t->onePerObject && hasType(type)) {
            Log::Error("AddComponent: '" + name_ + "' already has a " + t->name +
                       ", which allows one per object");
            return nullptr;
        }
        // Required components are attached before this one, so they come earlier in components_
        // and get lower creation orders. The recursion brings in their own requirements too. One
        // that is not registered is logged and skipped, and the attach goes on.
        for (const std::type_index& required : t->required) {
            if (hasType(required)) continue;
            const ComponentType* r = registry.Find(required);
            if (!r || !r->factory) {
                Log::Error("AddComponent: " + t->name + " requires a component type that is not registered");
                continue;
            }
            AttachComponent(r->factory(), required, r->hooks);
        }
    }
    Component* raw = component.get();
    raw->owner_ = this;
    raw->type_ = t;
    // Uses the object's real class, since the offsets ComponentCast stores are valid for one
    // concrete class only.
    raw->class_ = detail::ClassOf(typeid(*raw));
    raw->priority_ = t ? t->priority : 0;
    raw->hooks_ = hooks;
    raw->creationOrder_ = engine.Runtime().NextCreationOrder();
    components_.push_back(std::move(component));
    // Comes last because the runtime needs owner, type, hooks and order in place, and the
    // component must already be in the list.
    engine.Runtime().OnComponentAdded(*raw);
    return raw;
}

// Depends on the current parent_ and scene_, so a caller that changes either must fetch the old
// list first.
ObjectList& GameObject::SiblingList() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// Moves the object to the end of the new parent's children, or of its scene's roots when parent is
// null. With worldPositionStays the local values are recomputed to keep the world placement;
// without it they are kept and the object follows its new parent.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk begins at the new parent itself, so it refuses both this object and any of its
    // descendants, which would otherwise form a cycle.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: '" + name_ + "' cannot become a child of its own subtree");
            return;
        }
    }
    // World values have to be read before relinking, as they are derived through the old parent.
    const Vector3 worldPos = transform_.Position();
    const Quaternion worldRot = transform_.Rotation();
    const Vector3 worldScale = transform_.LossyScale();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which then removes an empty pointer instead of
    // deleting this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        // Joining a tree of another scene (or the persistent set) moves this subtree there.
        if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        if (parent) {
            const Transform& pt = parent->transform_;
            transform_.localPosition_ = pt.InverseTransformPoint(worldPos);
            transform_.localRotation_ = pt.Rotation().Inverse() * worldRot;
            const Vector3 ps = pt.LossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. A parent scale of 0
            // has no inverse, so the world value is used unchanged.
            auto div = [](float a, float b) { return b == 0 ? a : a / b; };
            transform_.localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                                      div(worldScale.z, ps.z)};
        } else {
            transform_.localPosition_ = worldPos;
            transform_.localRotation_ = worldRot;
            transform_.localScale_ = worldScale;
        }
    }
    transform_.localStale_ = true;  // the local values were written directly above
    transform_.Changed();
    // Runs last, so hooks triggered by a change of activity see the new parent and transform.
    RefreshHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Counts every entry of the list, including destroyed ones still in it; -1 means the object is not
// there.
int GameObject::SiblingIndex() const {
    const auto& list = const_cast<GameObject*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position and is clamped to the list. Moving A to 2 in A, B, C, D first
// leaves B, C, D and then gives B, C, A, D, so no correction for the removal is needed.
void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

// Walks one name per level and takes the first living child that matches, active or not, without
// going back to try a sibling of the same name. An empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // For "Arm/Hand" the segment is "Arm" and "Hand" remains; without a slash the rest becomes
        // empty and the loop ends after this segment.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips leading, trailing and doubled slashes, so "Arm//Hand" finds the same child as
        // "Arm/Hand".
        if (segment.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->IsAlive() && c->name_ == segment) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::Root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

// Acts on the root, since a child is owned by its parent and cannot change scene alone. Repeating
// the call does nothing more than warn for a non-root.
void GameObject::MarkPersistent() {
    GameObject* root = Root();
    if (root != this)
        Log::Warning("MarkPersistent: '" + name_ + "' is not a root object; its root '" + root->name_ +
                     "' is kept across scene loads instead");
    Scene& persistent = Engine::Current().Scenes().PersistentScene();
    if (root->scene_ == &persistent) return;
    auto& from = root->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [root](const auto& p) { return p.get() == root; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    persistent.roots_.push_back(std::move(owned));
    // The whole subtree has to follow, because each object stores its own scene pointer.
    root->SetSceneRecursive(&persistent);
}

// Only marks: the objects and components stay in their lists, where lookups such as FindChild pass
// over them by checking IsAlive.
void GameObject::MarkSubtreeDestroyed() {
    MarkDestroyed();
    transform_.MarkDestroyed();
    for (auto& c : components_) c->MarkDestroyed();
    for (auto& child : children_) child->MarkSubtreeDestroyed();
}

// Null is ignored; otherwise the request, with its delay, goes to the runtime and nothing is
// deleted directly here.
void Destroy(GameObject* object, float delaySeconds) {
    if (object) Engine::Current().Runtime().RequestDestroy(*object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
    if (component) Engine::Current().Runtime().RequestDestroy(*component, delaySeconds);
}

}  // namespace eng
