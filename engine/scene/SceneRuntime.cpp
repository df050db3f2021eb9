/*
 * Drives the life of components: creation hooks, Start, per-frame hooks, delayed calls and
 * destruction. A new component is registered for the per-frame hooks it has, then synced at once
 * or, during a build, by RunCreationHooks(); syncing runs Awake and OnEnable and queues Start. The
 * walks pass over it until StartPhase() has started it. A destroy marks and queues its target, and
 * FreeFlagged() later runs the destroy hooks and frees it. Hooks may create or destroy objects, so
 * the queues hold handles that are resolved again before use.
 */
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace eng {
namespace {

// An exception ends only the hook that threw: it is reported with the object and component type,
// and the phase goes on with the next component.
template <class F>
void CallHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (...) {
        ReportCurrentException(hook, c.gameObject().Name(), c.TypeName());
    }
}

Component* ResolveComponent(Handle h) {
    return static_cast<Component*>(ObjectTable::Instance().Resolve(h));
}

// The running size is the pre-order index: a root with two components and a child with one give 0,
// 1 and 2. An inactive object leaves out its whole subtree.
template <class Out>
void CollectActive(GameObject& object, Out& out) {
    if (!object.ActiveInHierarchy() || !object.IsAlive()) return;
    for (const auto& c : object.Components()) out.push_back({c->Priority(), out.size(), c->GetHandle()});
    for (int i = 0; i < object.ChildCount(); ++i) CollectActive(*object.Child(i), out);
}

}  // namespace

SceneRuntime::BuildScope::BuildScope(SceneRuntime& runtime, Scene* target)
    : runtime_(runtime), previousTarget_(runtime.buildTarget_) {
    ++runtime_.buildDepth_;
    runtime_.buildTarget_ = target;
}

SceneRuntime::BuildScope::~BuildScope() {
    --runtime_.buildDepth_;
    runtime_.buildTarget_ = previousTarget_;
}

void SceneRuntime::RunCreationHooks(const std::vector<GameObject*>& roots) {
    RunCreationHooks(roots.data(), roots.size());
}

void SceneRuntime::RunCreationHooks(GameObject& root) {
    GameObject* const roots[] = {&root};
    RunCreationHooks(roots, 1);
}

// An Awake may create objects and so call this again; each call takes its own list from the spares
// and returns it emptied. Handles are resolved one by one, since an earlier hook may have
// destroyed a later component.
void SceneRuntime::RunCreationHooks(GameObject* const* roots, std::size_t count) {
    std::vector<Creation> order;
    if (!spareOrders_.empty()) {
        order = std::move(spareOrders_.back());
        spareOrders_.pop_back();
    }
    for (std::size_t i = 0; i < count; ++i) CollectActive(*roots[i], order);
    // Type priority first, file order (pre-order) within a priority; a sort with the pre-order index
    // as the tie-break needs no buffer, unlike a stable sort.
    std::sort(order.begin(), order.end(), [](const Creation& a, const Creation& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.preorder < b.preorder;
    });
    // Awake and OnEnable of one component before the next one's Awake.
    for (const Creation& e : order)
        if (Component* c = ResolveComponent(e.handle)) SyncComponent(*c);
    order.clear();
    spareOrders_.push_back(std::move(order));
}

// Registers even a disabled component, as Walk() filters by state. During a build no hook runs
// yet; RunCreationHooks() syncs the finished tree in priority order.
void SceneRuntime::OnComponentAdded(Component& c) {
    const Entry e{c.Priority(), c.CreationOrder(), c.GetHandle()};
    if (c.hooks_ & kHookUpdate) update_.pending.push_back(e);
    if (c.hooks_ & kHookLateUpdate) late_.pending.push_back(e);
    if (c.hooks_ & kHookFixedUpdate) fixed_.pending.push_back(e);
    if (c.hooks_ & kHookOnGui) gui_.pending.push_back(e);
    if (!Building()) SyncComponent(c);
}

// Without a change of state this does nothing. Awake waits until the object is first active in the
// hierarchy; a disabled component then gets Awake, but no OnEnable or Start.
void SceneRuntime::SyncComponent(Component& c) {
    GameObject& go = c.gameObject();
    auto gone = [&] { return !c.IsAlive() || go.IsDestroyRequested(); };
    if (c.destroyHooksDone_ || gone()) return;

    if (!c.awoken_) {
        if (!go.ActiveInHierarchy()) return;
        // Set before the hook, as enabledState_ is below: a hook that toggles its own component
        // comes back here and must not run Awake or OnEnable twice.
        c.awoken_ = true;
        CallHook(c, "Awake", [&] { c.Awake(); });
        // A component rejected in its own creation step is finished at once, never reaching Start.
        if (gone()) {
            RunDestroyHooks(c);
            return;
        }
    }
    const bool want = c.enabled_ && go.ActiveInHierarchy();
    if (want == c.enabledState_) return;
    c.enabledState_ = want;
    if (want) {
        // Enabled, disabled and enabled again before the start phase still makes one entry.
        if (!c.started_ && !c.inStartQueue_) {
            c.inStartQueue_ = true;
            startQueue_.push_back(c.GetHandle());
        }
        CallHook(c, "OnEnable", [&] { c.OnEnable(); });
        if (gone()) RunDestroyHooks(c);
    } else {
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// A delayed destroy leaves the target alive until due: 2 seconds asked for at time 10 is kept as
// 12. An immediate one marks the subtree but queues only the top object, whose destroy hooks
// descend by themselves.
void SceneRuntime::RequestDestroy(Object& target, float delaySeconds) {
    if (!target.IsAlive()) return;
    if (delaySeconds > 0) {
        delayed_.push_back({target.GetHandle(), clock_.Time() + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        go->MarkSubtreeDestroyed();
    } else if (dynamic_cast<Component*>(&target)) {
        target.MarkDestroyed();
    } else {
        Log::Error("Destroy: only objects and components can be destroyed");
        return;
    }
    destroyQueue_.push_back(target.GetHandle());
}

// The children's hooks run before those of the object's own components.
void SceneRuntime::RunDestroyHooks(GameObject& object) {
    for (int i = 0; i < object.ChildCount(); ++i) RunDestroyHooks(*object.Child(i));
    for (std::size_t i = 0; i < object.Components().size(); ++i) RunDestroyHooks(*object.Components()[i]);
}

void SceneRuntime::RunDestroyHooks(Component& c) {
    if (c.destroyHooksDone_) return;
    // Set first, so a hook that leads back here, or a later pass over the same component, does not
    // run the hooks again.
    c.destroyHooksDone_ = true;
    Engine& engine = Engine::Current();
    engine.Routines().StopAll(c);
    CancelInvoke(c, nullptr);
    if (c.enabledState_) {
        c.enabledState_ = false;
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // A component that never woke, such as one on an object that was never active, gets no
    // OnDestroy.
    if (c.awoken_) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
}

// A Start that enables other components fills startQueue_ again; those start in a further pass of
// the same frame, up to 8 passes.
void SceneRuntime::StartPhase() {
    if (startQueue_.empty()) return;
    // Taken from the member (and given back) so that both lists keep their room; a Start that runs the
    // start phase again (none does) would get an empty batch of its own.
    std::vector<Handle> batch;
    batch.swap(startBatch_);
    for (int pass = 0; pass < 8 && !startQueue_.empty(); ++pass) {
        batch.swap(startQueue_);
        startQueue_.clear();
        // Creation orders are unique, so the order is total: no stable sort (and its buffer) needed.
        std::sort(batch.begin(), batch.end(), [](Handle a, Handle b) {
            const Component* ca = ResolveComponent(a);
            const Component* cb = ResolveComponent(b);
            // Unresolved handles sort last and count as equal to each other, which keeps the order
            // valid for std::sort.
            if (!ca || !cb) return ca != nullptr && cb == nullptr;
            return Entry{ca->Priority(), ca->CreationOrder(), a} <
                   Entry{cb->Priority(), cb->CreationOrder(), b};
        });
        for (Handle h : batch) {
            Component* c = ResolveComponent(h);
            if (!c) continue;
            // Cleared even when Start is then skipped, so a component disabled meanwhile is queued
            // again when next enabled.
            c->inStartQueue_ = false;
            if (c->started_ || !c->enabledState_) continue;
            c->started_ = true;
            CallHook(*c, "Start", [&] { c->Start(); });
        }
        batch.clear();
    }
    startBatch_.swap(batch);
    if (!startQueue_.empty())
        Log::Warning("Start: new components kept being started for 8 passes; the rest start next frame");
}

// Needs `entries` sorted already, which each merge preserves. The swap leaves the old list as the
// spare for the next call.
void SceneRuntime::List::Merge() {
    if (pending.empty()) return;
    // Entries are unique by creation order: a plain sort and a merge into the spare list keep the
    // order without the buffers that stable sorting and merging in place ask the heap for.
    std::sort(pending.begin(), pending.end());
    merged.clear();
    merged.reserve(entries.size() + pending.size());
    std::merge(entries.begin(), entries.end(), pending.begin(), pending.end(), std::back_inserter(merged));
    entries.swap(merged);
    pending.clear();
}

// Entries of freed components are erased after the loop, so the indexes hold while hooks run. Each
// handle is resolved right before its call, because an earlier hook may have freed the component.
template <class F>
void SceneRuntime::Walk(List& list, std::uint8_t, F&& call) {
    list.Merge();
    bool sweep = false;
    const ObjectTable& table = ObjectTable::Instance();
    // Components added during the walk wait in `pending` for the next walk.
    for (std::size_t i = 0, n = list.entries.size(); i < n; ++i) {
        Object* o = table.ResolveRaw(list.entries[i].handle);
        if (!o) {
            sweep = true;
            continue;
        }
        auto* c = static_cast<Component*>(o);
        if (!c->IsAlive() || !c->enabledState_ || !c->started_) continue;
        call(*c);
    }
    if (sweep)
        std::erase_if(list.entries, [&](const Entry& e) { return table.ResolveRaw(e.handle) == nullptr; });
}

void SceneRuntime::UpdatePhase() {
    Walk(update_, kHookUpdate, [](Component& c) { CallHook(c, "Update", [&] { c.Update(); }); });
}

void SceneRuntime::LateUpdatePhase() {
    Walk(late_, kHookLateUpdate, [](Component& c) { CallHook(c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

void SceneRuntime::FixedUpdatePhase() {
    Walk(fixed_, kHookFixedUpdate,
         [](Component& c) { CallHook(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
}

void SceneRuntime::GuiPhase() {
    Walk(gui_, kHookOnGui, [](Component& c) { CallHook(c, "OnGUI", [&] { c.OnGUI(); }); });
}

void SceneRuntime::ScheduleInvoke(Component& c, const std::string& method, float seconds) {
    // A negative delay counts as 0 and is due at the next invoke phase.
    invokes_.push_back({c.GetHandle(), method, clock_.Time() + std::max(0.0f, seconds)});
}

// Only flags the entries, because InvokePhase() may be walking the list by index; it erases them
// at its end. A null method cancels all calls of the component.
void SceneRuntime::CancelInvoke(const Component& c, const std::string* method) {
    for (auto& i : invokes_)
        if (i.component == c.GetHandle() && (!method || i.method == *method)) i.cancelled = true;
}

bool SceneRuntime::IsInvoking(const Component& c, const std::string& method) const {
    for (const auto& i : invokes_)
        if (!i.cancelled && i.component == c.GetHandle() && i.method == method) return true;
    return false;
}

// Due calls run in the order they were scheduled, not by due time: entries due at 2 and then at 1
// run in that order in a frame at time 3.
void SceneRuntime::InvokePhase() {
    if (invokes_.empty()) return;
    const double now = clock_.Time();
    const Registry& registry = Engine::Current().Types();
    // Calls scheduled by these calls wait for the next frame.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].at > now) continue;
        // Flagged before the call, so IsInvoking() no longer counts this entry and the method can
        // schedule itself again as a new one.
        invokes_[i].cancelled = true;
        Component* c = ResolveComponent(invokes_[i].component);
        if (!c) continue;
        // Taken, not copied: the entry is done, and calls made now may move the list.
        const std::string method = std::move(invokes_[i].method);
        CallHook(*c, "Invoke", [&] {
            if (!registry.CallMethod(*c, method))
                Log::Error("Invoke: " + c->TypeName() + " has no method named '" + method + "'");
        });
    }
    std::erase_if(invokes_, [](const Invoke& i) { return i.cancelled; });
}

// Erasing the owning pointer deletes the target with what it owns, so `target` must not be used
// afterwards.
void SceneRuntime::Free(Object& target) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        auto& list = go->SiblingList();
        auto it = std::find_if(list.begin(), list.end(), [go](const auto& p) { return p.get() == go; });
        if (it != list.end()) list.erase(it);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
}

void SceneRuntime::FreeFlagged() {
    // Swapped with the queue, so both keep their capacity; a destroy hook that destroys more fills
    // the queue for the next pass, and a nested call (a hook freeing directly) gets a batch of its own.
    std::vector<Handle> batch;
    batch.swap(freeBatch_);
    for (int pass = 0; pass < 10 && !destroyQueue_.empty(); ++pass) {
        batch.swap(destroyQueue_);
        destroyQueue_.clear();
        const ObjectTable& table = ObjectTable::Instance();
        for (Handle h : batch) {
            Object* o = table.ResolveRaw(h);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                RunDestroyHooks(*go);
            else
                RunDestroyHooks(*static_cast<Component*>(o));
        }
        // Freed only after the hooks of the whole batch, which may still reach one another's
        // objects. Resolved again because freeing a parent also frees a child queued after it.
        for (Handle h : batch)
            if (Object* o = table.ResolveRaw(h)) Free(*o);
        batch.clear();
    }
    freeBatch_.swap(batch);
    if (!destroyQueue_.empty())
        Log::Warning(
            "Destroy: destroy hooks kept destroying more objects for 10 passes; the rest go next frame");
}

// Delayed destroys that fall due join the queue first, so their hooks run in this same phase; a
// time equal to now is due.
void SceneRuntime::DestructionPhase() {
    if (!delayed_.empty()) {
        const double now = clock_.Time();
        std::vector<Handle>& due = dueScratch_;
        due.clear();
        std::erase_if(delayed_, [&](const Delayed& d) {
            if (d.at > now) return false;
            due.push_back(d.target);
            return true;
        });
        for (Handle h : due)
            if (Object* o = ObjectTable::Instance().Resolve(h)) RequestDestroy(*o, 0);
        due.clear();
    }
    if (!destroyQueue_.empty()) FreeFlagged();
}

}  // namespace eng
