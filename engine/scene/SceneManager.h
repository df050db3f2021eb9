#pragma once
// Loading, unloading and switching scenes; the active scene and its notices; finds across scenes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/FunctionRef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

// An asynchronous scene load or unload. While activation is held back, a load never reports done and
// its progress stays at 0.9.
class SceneOperation : public IAsyncOperation {
public:
    bool IsDone() const override { return done_; }
    float Progress() const override { return progress_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }
    bool IsUnload() const { return unload_; }
    // Called when the operation completes; at once when it already has.
    void OnComplete(std::function<void(SceneOperation&)> callback);

private:
    friend class SceneManager;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    bool unload_ = false;
    bool done_ = false;
    bool allowActivation_ = true;
    bool read_ = false;
    float progress_ = 0;
    int framesWaited_ = 0;
    std::vector<std::function<void(SceneOperation&)>> callbacks_;
};

enum class FindScope {
    ActiveScene,        // the active game scene only
    LoadedScenes,       // every loaded scene
    IncludePersistent,  // loaded scenes and the objects kept across loads
};

class SceneManager {
public:
    // Builds the objects of a scene by name into `scene`; false when the scene cannot be built.
    using SceneBuilder = std::function<bool(const std::string& name, Scene& scene)>;

    SceneManager();
    ~SceneManager();

    // The ordered list of scenes packed with the application (index 0 is the launch scene).
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList() const { return buildList_; }
    // The build list's spelling of a scene name: exact, else a unique case-insensitive match.
    std::optional<std::string> ResolveName(std::string_view name) const;
    bool CanLoad(std::string_view name) const { return ResolveName(name).has_value(); }
    int BuildIndexOf(std::string_view name) const;
    void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }

    // Applied at the next frame's scene phase; false (and an error) when the name cannot load.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // None when the name cannot load.
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // None when no loaded scene has that name.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
    // Drops a load that has not activated yet: its scene never appears, and the loads queued behind it
    // (a held load keeps them waiting) go on. False when the operation is done or not pending.
    bool CancelLoad(const SceneOperation& operation);
    // An empty scene made now; not active until set. Raises no notice.
    Scene* CreateScene(std::string_view name);

    Scene* ActiveScene() const;
    SceneInfo ActiveSceneInfo() const;
    bool SetActiveScene(Scene* scene);
    Scene* SceneByName(std::string_view name) const;
    int LoadedSceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* LoadedScene(int index) const;
    Scene& PersistentScene() { return *persistent_; }
    // The scene that new parentless objects join (the scene being built during a load).
    Scene* CreationScene() const;

    // Raised at every change of the active scene (previous, next), and after each load, after the
    // new scene's Awake/OnEnable and before its Start.
    Event<const SceneInfo&, const SceneInfo&> activeSceneChanged;
    Event<const SceneInfo&, LoadSceneMode> sceneLoaded;
    Event<const SceneInfo&> sceneUnloaded;

    // Test knob: a load takes at least this many frames before it can activate.
    void SetMinimumLoadFrames(int frames) { minLoadFrames_ = frames; }
    bool HasPendingOperations() const { return !pending_.empty(); }

    // Global find by name: active objects only; loaded scenes in load order, then the persistent set.
    // "a/b" walks a path from a root named "a"; a leading "/" anchors at a root.
    GameObject* Find(std::string_view nameOrPath) const;

    template <class T>
    void FindComponents(std::vector<T*>& out, FindScope scope, bool includeInactive = false) const {
        ForEachRoot(scope, [&](GameObject* root) { root->GetComponentsInChildren<T>(out, includeInactive); });
    }
    template <class T>
    T* FindComponent(FindScope scope = FindScope::IncludePersistent, bool includeInactive = false) const {
        T* found = nullptr;
        ForEachRoot(scope, [&](GameObject* root) {
            if (!found) found = root->GetComponentInChildren<T>(includeInactive);
        });
        return found;
    }
    // Calls `fn` for each live root object of the scope (the callable is referred to, not copied).
    void ForEachRoot(FindScope scope, FunctionRef<void(GameObject*)> fn) const;

    // Frame loop: runs the pending operations that are due.
    void RunScenePhase();
    // Tears every scene down (application quit).
    void UnloadAll();

private:
    // What a load leaves waiting in the block pool: this many free blocks of every class up to this size.
    static constexpr std::size_t kReservedBlockBytes = 1024;
    static constexpr std::size_t kReservedBlocks = 16;

    Scene* NewScene(std::string name, int buildIndex);
    void TearDown(Scene* scene);
    void FreeScene(Scene* scene);
    bool Activate(SceneOperation& op);
    void CompleteOp(SceneOperation& op);
    void ChangeActive(Scene* next);

    std::vector<std::string> buildList_;
    SceneBuilder builder_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::uint32_t nextId_ = 1;
    std::vector<std::shared_ptr<SceneOperation>> pending_;
    int minLoadFrames_ = 0;
    bool startupScene_ = true;  // the implicit scene objects join before the first load
};

}  // namespace eng
