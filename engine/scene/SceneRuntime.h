#pragma once
// Engine-internal book keeping of the scene layer: per-frame lists, the start queue, destruction,
// named timed calls and the build scope that loaders use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
class GameObject;
class Scene;
class Clock;

class SceneRuntime {
public:
    explicit SceneRuntime(const Clock& clock) : clock_(clock) {}

    // While a build scope is open, new objects and components run no hooks; parentless objects join
    // `target`. The loader then calls RunCreationHooks for the roots it made.
    class BuildScope {
    public:
        BuildScope(SceneRuntime& runtime, Scene* target);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        SceneRuntime& runtime_;
        Scene* previousTarget_;
    };
    bool Building() const { return buildDepth_ > 0; }
    Scene* BuildTarget() const { return buildTarget_; }

    // Awake then OnEnable per component, by type priority then pre-order (file order), for the active
    // part of the given trees.
    void RunCreationHooks(const std::vector<GameObject*>& roots);
    void RunCreationHooks(GameObject& root);

    // Called by the scene layer.
    void OnComponentAdded(Component& c);
    void SyncComponent(Component& c);  // runs Awake/OnEnable/OnDisable as the effective state requires
    void RequestDestroy(Object& target, float delaySeconds);
    // OnDisable/OnDestroy for the subtree now (children first); idempotent per component.
    void RunDestroyHooks(GameObject& object);
    void RunDestroyHooks(Component& component);

    // Frame phases.
    void StartPhase();
    void UpdatePhase();
    void LateUpdatePhase();
    void FixedUpdatePhase();
    void GuiPhase();
    void InvokePhase();  // due named calls
    // Runs due delayed destroys and frees flagged objects; repeats while hooks destroy more.
    void DestructionPhase();
    // Frees everything flagged now (scene unload, quit).
    void FreeFlagged();

    // Named timed calls (Component::Invoke).
    void ScheduleInvoke(Component& c, const std::string& method, float seconds);
    void CancelInvoke(const Component& c, const std::string* method);
    bool IsInvoking(const Component& c, const std::string& method) const;

    std::uint64_t NextCreationOrder() { return ++creationCounter_; }
    std::size_t UpdateListSize() const { return update_.entries.size(); }

private:
    struct Entry {
        int priority;
        std::uint64_t order;
        Handle handle;
        bool operator<(const Entry& o) const {
            return priority != o.priority ? priority < o.priority : order < o.order;
        }
    };
    struct List {
        std::vector<Entry> entries;
        std::vector<Entry> pending;
        std::vector<Entry> merged;  // swapped with `entries` when pending ones join, so both keep their room
        void Merge();
    };
    template <class F>
    void Walk(List& list, std::uint8_t hook, F&& call);
    void Free(Object& target);
    // Components in creation-hook order. Hooks may make objects whose hooks run inside (nested calls):
    // each call takes a list of its own from `spareOrders_` and gives it back, so that their room is
    // kept and a steady game's Instantiate allocates nothing here.
    struct Creation {
        int priority;
        std::size_t preorder;
        Handle handle;
    };
    void RunCreationHooks(GameObject* const* roots, std::size_t count);
    std::vector<std::vector<Creation>> spareOrders_;
    std::vector<Handle> startBatch_;  // the start queue being worked, kept for its room

    const Clock& clock_;
    int buildDepth_ = 0;
    Scene* buildTarget_ = nullptr;
    std::uint64_t creationCounter_ = 0;
    List update_, late_, fixed_, gui_;
    std::vector<Handle> startQueue_;
    std::vector<Handle> destroyQueue_;  // objects and components flagged, to free
    // The batch being freed and the delayed destroys falling due, kept so that their storage is reused
    // and a frame that destroys something allocates nothing.
    std::vector<Handle> freeBatch_, dueScratch_;
    struct Delayed {
        Handle target;
        double at;  // scaled time
    };
    std::vector<Delayed> delayed_;
    struct Invoke {
        Handle component;
        std::string method;
        double at;
        bool cancelled = false;
    };
    std::vector<Invoke> invokes_;
};

}  // namespace eng
