/*
 * Keeps the loaded scenes and a queue of loads and unloads. A request resolves a name and queues
 * an operation; RunScenePhase() later takes it from the front, tears down and frees what has to
 * go, builds the new scene, runs its creation hooks, raises the notices and completes the
 * operation. Hooks run before the freeing, so they can still reach objects of other scenes. New
 * parentless objects go where CreationScene() points, which is why building_ is set and restored
 * around hooks.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"

namespace eng {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Pre-order search: an object is tested before its children, and an inactive or destroyed one
// hides its whole subtree.
GameObject* FindActiveByName(GameObject& object, std::string_view name) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (GameObject* found = FindActiveByName(*object.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

// A callback given after completion runs inside this call, outside the catch in CompleteOp(), so
// its exception reaches the caller.
void SceneOperation::OnComplete(std::function<void(SceneOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

SceneManager::SceneManager() {
    // Ids start at 1 because 0 means no scene: the persistent scene takes 1, the startup scene 2.
    // The persistent scene stays out of loaded_, so single loads and name lookups pass it by.
    persistent_ = std::make_unique<Scene>(nextId_++, "DontDestroyOnLoad", -1);
    persistent_->persistent_ = true;
    // Objects made before the first load live here until that load replaces it.
    active_ = NewScene("", -1);
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

// An exact match beats a case-insensitive one. With "Menu" and "menu" listed, "menu" gives itself
// while "MENU" fits both and gives nothing; with only "Menu" listed, "MENU" gives "Menu".
std::optional<std::string> SceneManager::ResolveName(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    for (const auto& n : buildList_)
        if (n == name) return n;
    const std::string* match = nullptr;
    for (const auto& n : buildList_) {
        if (!EqualsIgnoreCase(n, name)) continue;
        if (match) return std::nullopt;  // ambiguous
        match = &n;
    }
    if (match) return *match;
    return std::nullopt;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    const auto resolved = ResolveName(name);
    if (!resolved) return -1;
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == *resolved) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    // RunScenePhase() raises the count before comparing: with a minimum of 3, a plain load goes
    // from 3 to 4 and passes at its first turn.
    if (op) op->framesWaited_ = minLoadFrames_;  // a plain load does not simulate loading time
    return op != nullptr;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const auto resolved = ResolveName(name);
    if (!resolved) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    op->sceneName_ = *resolved;
    op->mode_ = mode;
    pending_.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = SceneByName(name);
    if (!scene) {
        Log::Error("Unload: no loaded scene is named '" + std::string(name) + "'");
        return nullptr;
    }
    if (loaded_.size() <= 1) {
        Log::Error("Unload: '" + std::string(name) + "' is the only loaded scene and cannot be unloaded");
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    // The name is kept, not the pointer: the scene may be gone by this operation's turn, which
    // then merely completes.
    op->sceneName_ = scene->Name();
    op->unload_ = true;
    pending_.push_back(op);
    return op;
}

// A cancelled operation is never completed: IsDone() stays false and its callbacks do not run. One
// that is being activated has already left the queue, so it can't be cancelled.
bool SceneManager::CancelLoad(const SceneOperation& operation) {
    if (operation.done_ || operation.unload_) return false;
    const auto before = pending_.size();
    std::erase_if(pending_, [&operation](const auto& op) { return op.get() == &operation; });
    return pending_.size() != before;
}

Scene* SceneManager::CreateScene(std::string_view name) {
    if (name.empty() || SceneByName(name)) {
        Log::Error("CreateScene: a scene named '" + std::string(name) + "' cannot be made");
        return nullptr;
    }
    return NewScene(std::string(name), -1);
}

Scene* SceneManager::NewScene(std::string name, int buildIndex) {
    loaded_.push_back(std::make_unique<Scene>(nextId_++, std::move(name), buildIndex));
    return loaded_.back().get();
}

Scene* SceneManager::ActiveScene() const { return active_; }

// The startup scene reads as no scene (id 0), so the first change away from it reports an invalid
// previous scene.
SceneInfo SceneManager::ActiveSceneInfo() const {
    if (!active_ || startupScene_) return {};
    return active_->Info();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || std::none_of(loaded_.begin(), loaded_.end(), [scene](const auto& s) { return s.get() == scene; })) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    if (scene == active_) return true;
    ChangeActive(scene);
    return true;
}

void SceneManager::ChangeActive(Scene* next) {
    const SceneInfo previous = ActiveSceneInfo();
    active_ = next;
    startupScene_ = false;
    activeSceneChanged.RaiseIsolated("activeSceneChanged", previous, next->Info());
}

Scene* SceneManager::SceneByName(std::string_view name) const {
    for (const auto& s : loaded_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::LoadedScene(int index) const {
    if (index < 0 || index >= LoadedSceneCount()) return nullptr;
    return loaded_[static_cast<std::size_t>(index)].get();
}

// The runtime's build target wins over building_, which is set while hooks run. The result is null
// while no scene is active, as in a sceneUnloaded handler during a single load.
Scene* SceneManager::CreationScene() const {
    if (Scene* target = Engine::Current().Runtime().BuildTarget()) return target;
    if (building_) return building_;
    return active_;
}

// Runs the destroy hooks but frees no root: the objects stay in memory, marked destroyed, until
// FreeScene().
void SceneManager::TearDown(Scene* scene) {
    SceneRuntime& runtime = Engine::Current().Runtime();
    Scene* previous = building_;
    building_ = scene;  // objects made by teardown hooks die with this scene
    // The size is read again on each pass, so roots that a hook adds to this scene are torn down
    // too.
    for (std::size_t i = 0; i < scene->roots_.size(); ++i) {
        GameObject& root = *scene->roots_[i];
        if (i >= scene->roots_.size()) break;
        root.MarkSubtreeDestroyed();
        runtime.RunDestroyHooks(root);
    }
    building_ = previous;
    scene->loaded_ = false;
}

// Called after TearDown() has run the hooks. `scene` dangles once loaded_ drops it, so the notice
// uses the copied info; the nameless startup scene raises none.
void SceneManager::FreeScene(Scene* scene) {
    const SceneInfo info = scene->Info();
    scene->roots_.clear();
    if (active_ == scene) active_ = nullptr;
    std::erase_if(loaded_, [scene](const auto& s) { return s.get() == scene; });
    if (!info.name.empty()) sceneUnloaded.RaiseIsolated("sceneUnloaded", info);
}

void SceneManager::CompleteOp(SceneOperation& op) {
    op.progress_ = 1;
    op.done_ = true;
    // done_ is already true and the list is moved out, so a callback that registers another gets
    // it run at once, without disturbing this loop.
    auto callbacks = std::move(op.callbacks_);
    op.callbacks_.clear();
    for (auto& cb : callbacks) {
        try {
            cb(op);
        } catch (...) {
            ReportCurrentException("SceneOperation.OnComplete");
        }
    }
}

bool SceneManager::Activate(SceneOperation& op) {
    Engine& engine = Engine::Current();
    SceneRuntime& runtime = engine.Runtime();
    const SceneInfo previous = ActiveSceneInfo();
    const int buildIndex = BuildIndexOf(op.sceneName_);

    if (op.mode_ == LoadSceneMode::Single) {
        // Old scenes go first: their teardown may switch off shared objects the new scene switches on.
        std::vector<Scene*> old;
        for (const auto& s : loaded_) old.push_back(s.get());
        for (Scene* s : old) TearDown(s);
        for (Scene* s : old) FreeScene(s);
        // Finishes destroys that the teardown hooks asked for on persistent objects before the new
        // scene is built. Handles into the freed scenes no longer resolve and are skipped.
        runtime.FreeFlagged();
    }
    Scene* scene = NewScene(op.sceneName_, buildIndex);
    if (op.mode_ == LoadSceneMode::Single) {
        active_ = scene;
        startupScene_ = false;
        engine.Time().MarkSceneLoaded();
    }

    bool built = false;
    {
        // During the scope added components are registered but get no hooks. It closes before the
        // creation hooks, so components added in an Awake are synced at once.
        SceneRuntime::BuildScope scope(runtime, scene);
        // Without a builder, or when it fails, the load still goes through: the notices are raised
        // and the operation completes.
        built = builder_ && builder_(op.sceneName_, *scene);
    }
    if (!built) Log::Error("Scene '" + op.sceneName_ + "' could not be built; it is loaded empty");

    Scene* previousBuilding = building_;
    building_ = scene;  // parentless objects made in Awake of an additive scene join it
    std::vector<GameObject*> roots;
    scene->GetRootObjects(roots);
    runtime.RunCreationHooks(roots);
    building_ = previousBuilding;

    if (op.mode_ == LoadSceneMode::Single)
        activeSceneChanged.RaiseIsolated("activeSceneChanged", previous, scene->Info());
    sceneLoaded.RaiseIsolated("sceneLoaded", scene->Info(), op.mode_);
    CompleteOp(op);
    // Blocks waiting for what the game first makes or grows in play (a child list, an event's
    // handlers, a routine), taken now, in the load, rather than from the heap in the middle of play.
    ReserveBlocks(kReservedBlockBytes, kReservedBlocks);
    return built;
}

// A waiting or held load blocks everything queued after it. Several operations can finish in one
// call, including ones that hooks or callbacks queue during it.
void SceneManager::RunScenePhase() {
    while (!pending_.empty()) {
        std::shared_ptr<SceneOperation> op = pending_.front();
        if (op->unload_) {
            // Removed before any hook runs, since hooks may change pending_ by queueing or
            // cancelling; `op` keeps the operation alive.
            pending_.erase(pending_.begin());
            Scene* scene = SceneByName(op->sceneName_);
            if (scene) {
                const bool wasActive = scene == active_;
                const SceneInfo info = scene->Info();
                TearDown(scene);
                FreeScene(scene);
                Engine::Current().Runtime().FreeFlagged();
                if (wasActive && !loaded_.empty()) {
                    active_ = loaded_.back().get();
                    activeSceneChanged.RaiseIsolated("activeSceneChanged", info, active_->Info());
                }
            }
            CompleteOp(*op);
            continue;
        }
        ++op->framesWaited_;
        if (op->framesWaited_ <= minLoadFrames_) {
            // With a minimum of 3 the progress goes 0.225, 0.45, 0.675; the fourth call reaches
            // 0.9 and may activate.
            op->progress_ = 0.9f * static_cast<float>(op->framesWaited_) / static_cast<float>(minLoadFrames_ + 1);
            return;  // later operations queue behind this one
        }
        op->read_ = true;
        op->progress_ = 0.9f;
        if (!op->allowActivation_) return;
        pending_.erase(pending_.begin());
        Activate(*op);
    }
}

// No scene is freed until the hooks of all of them have run, the persistent one last. Operations
// still queued are dropped without completing.
void SceneManager::UnloadAll() {
    std::vector<Scene*> all;
    for (const auto& s : loaded_) all.push_back(s.get());
    for (Scene* s : all) TearDown(s);
    TearDown(persistent_.get());
    for (Scene* s : all) FreeScene(s);
    persistent_->roots_.clear();
    Engine::Current().Runtime().FreeFlagged();
    pending_.clear();
}

void SceneManager::ForEachRoot(FindScope scope, FunctionRef<void(GameObject*)> fn) const {
    auto visit = [&](const Scene& s) {
        // Indexed with the size read again, so `fn` may append roots; those are visited too.
        for (std::size_t i = 0; i < s.roots_.size(); ++i)
            if (s.roots_[i]->IsAlive()) fn(s.roots_[i].get());
    };
    if (scope == FindScope::ActiveScene) {
        if (active_) visit(*active_);
        return;
    }
    for (const auto& s : loaded_) visit(*s);
    if (scope == FindScope::IncludePersistent) visit(*persistent_);
}

GameObject* SceneManager::Find(std::string_view name) const {
    GameObject* result = nullptr;
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) {
        ForEachRoot(FindScope::IncludePersistent, [&](GameObject* root) {
            if (!result) result = FindActiveByName(*root, name);
        });
        return result;
    }
    const bool anchored = slash == 0;
    if (anchored) name.remove_prefix(1);
    const auto cut = name.find('/');
    // "/a/b/c" becomes first "a" and rest "b/c"; FindChild() walks the rest below each candidate.
    const std::string_view first = name.substr(0, cut);
    const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : name.substr(cut + 1);
    // Recursive through its own reference, so that a find builds no std::function.
    const auto search = [&](const auto& self, GameObject* o) -> void {
        if (result || !o->IsAlive() || !o->ActiveInHierarchy()) return;
        if (o->Name() == first) {
            GameObject* found = o->FindChild(rest);
            // FindChild() also returns inactive children, hence this check; when it fails, the
            // search goes on with other candidates.
            if (found && found->ActiveInHierarchy()) {
                result = found;
                return;
            }
        }
        // Without the leading slash, "a/b" can start at an "a" of any depth.
        if (anchored && !o->Parent()) return;  // anchored paths start at a root only
        for (int i = 0; i < o->ChildCount(); ++i) self(self, o->Child(i));
    };
    ForEachRoot(FindScope::IncludePersistent, [&](GameObject* root) { search(search, root); });
    return result;
}

}  // namespace eng
