#include "engine/Engine.h"

#include <algorithm>

#include "engine/Modules.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : previous_(g_current),
      random_(config.seed),
      prefs_(std::make_unique<Prefs>(config.prefs ? std::move(config.prefs)
                                                  : std::make_unique<MemoryPrefsBackend>())),
      resources_(config.assetsDir),
      runtime_(std::make_unique<SceneRuntime>(clock_)),
      routines_(clock_) {
    // Current before anything below can make objects.
    g_current = this;
    Log::SetMainThread();
    app_.facts = std::move(config.facts);
    if (!config.generatedAssetsDir.empty()) resources_.AddOverlay(config.generatedAssetsDir);
    templates_ = std::make_unique<TemplateLibrary>();
    RegisterEngineTypes(registry_);
    InstallEngineModules(*this);
    if (const nlohmann::json* list = resources_.LoadJson("scenes/BuildList")) {
        std::vector<std::string> names;
        if (list->is_object() && list->contains("scenes") && (*list)["scenes"].is_array())
            for (const auto& n : (*list)["scenes"])
                if (n.is_string()) names.push_back(n.get<std::string>());
        scenes_.SetBuildList(std::move(names));
    }
    scenes_.SetSceneBuilder([this](const std::string& name, Scene&) {
        const std::string path = "scenes/" + name;
        const nlohmann::json* doc = resources_.LoadJson(path);
        if (!doc) {
            Log::Error("Scene file " + path + ".json is missing or not valid JSON");
            return false;
        }
        SceneData::Build(*doc, path + ".json");
        // Parsed again on the next visit: kept, every scene visited would stay parsed for the run.
        resources_.ForgetJson(path);
        return true;
    });
}

void Engine::DefineScene(const std::string& name, const nlohmann::json& doc) {
    resources_.Override("scenes/" + name, doc.dump());
    auto list = scenes_.BuildList();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
        scenes_.SetBuildList(std::move(list));
    }
}

Engine::~Engine() {
    Shutdown();
    modules_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::AddStartupHook(StartupMoment moment, std::string name, std::function<void()> hook) {
    hooks_.push_back({moment, std::move(name), std::move(hook)});
}

void Engine::RunStartupHooks(StartupMoment moment) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].moment != moment) continue;
        const std::string name = hooks_[i].name;
        const auto fn = hooks_[i].fn;
        GuardedCall("Startup hook " + name, {}, {}, fn);
    }
}

void Engine::Start(const std::string& firstScene) {
    if (started_) return;
    started_ = true;
    firstScene_ = firstScene;
    RunStartupHooks(StartupMoment::BeforeFirstScene);
    if (!firstScene.empty()) {
        scenes_.LoadScene(firstScene);
        scenes_.RunScenePhase();
    }
    RunStartupHooks(StartupMoment::AfterFirstScene);
}

void Engine::DeliverApplicationNotices() {
    if (!Log::IsMainThread()) return;
    for (const Application::Notice& n : app_.TakeNotices()) {
        const bool pause = n.kind == Application::Notice::Kind::Pause;
        (pause ? app_.paused : app_.focused)
            .RaiseIsolated(pause ? "OnApplicationPause" : "OnApplicationFocus", n.value);
        std::vector<Component*> all;
        scenes_.FindComponents(all, FindScope::IncludePersistent);
        std::vector<Ref<Component>> targets(all.begin(), all.end());
        for (const auto& ref : targets) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            GuardedCall(pause ? "OnApplicationPause" : "OnApplicationFocus", c->gameObject().Name(),
                        c->TypeName(),
                        [&] { pause ? c->OnApplicationPause(n.value) : c->OnApplicationFocus(n.value); });
        }
        // A phone may end a paused app without a quit notice.
        if (pause && n.value) prefs_->Save();
    }
}

// One frame. The phases run in this order:
//  1. Begin: advance the clock (clamped delta, then scaled); hand over log lines from other threads,
//     application notices and module input snapshots (injected input uses the same queue).
//  2. Scene phase: pending scene loads and unloads that are due (teardown, activation, creation,
//     then the active-scene-changed and scene-loaded notices).
//  3. Start phase: Start on every enabled component that has not started.
//  4. Fixed steps (none while the time scale is 0): FixedUpdate, physics and triggers, then routines
//     waiting for the next physics step.
//  5. Input phase: UI pointer events, then collider press/drag/release notices.
//  6. Update phase: components by type priority, then creation order.
//  7. Routines: due named calls, then routines whose wait is over.
//  8. Tweens: scaled with the scaled delta, unscaled with the unscaled delta, in creation order.
//  9. Animation: animators and their events.
// 10. LateUpdate, then look-at constraints and UI layout.
// 11. End of frame: rendering, then end-of-frame routine waits, then backends flush (audio, a
//     requested stored-settings save).
// 12. Destruction: due delayed destroys, then flagged objects get OnDisable/OnDestroy (children
//     first) and are freed; repeated while destroy hooks destroy more, at most 10 passes.
void Engine::Tick(float unscaledDelta) {
    if (shutDown_) return;
    if (!started_) Start(firstScene_);

    // 1
    const int fixedSteps = clock_.BeginFrame(unscaledDelta);
    Log::DeliverPending();
    DeliverApplicationNotices();
    for (auto& m : modules_) m->BeginFrame();
    // 2
    scenes_.RunScenePhase();
    // 3
    runtime_->StartPhase();
    // 4
    for (int i = 0; i < fixedSteps; ++i) {
        runtime_->FixedUpdatePhase();
        for (auto& m : modules_) m->FixedStep();
        routines_.ResumeFixedStep();
    }
    // 5
    for (auto& m : modules_) m->InputPhase();
    // 6
    runtime_->UpdatePhase();
    // 7
    runtime_->InvokePhase();
    routines_.ResumeFrame();
    // 8
    for (auto& m : modules_) m->TweenPhase();
    // 9
    for (auto& m : modules_) m->AnimationPhase();
    // 10
    runtime_->LateUpdatePhase();
    for (auto& m : modules_) m->AfterLateUpdate();
    // 11
    for (auto& m : modules_) m->RenderPhase();
    routines_.ResumeEndOfFrame();
    for (auto& m : modules_) m->EndOfFrame();
    prefs_->FlushRequested();
    // 12
    runtime_->DestructionPhase();

    if (app_.QuitRequested()) Shutdown();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    app_.quitting.RaiseIsolated("OnApplicationQuit");
    std::vector<Component*> all;
    scenes_.FindComponents(all, FindScope::IncludePersistent, true);
    std::vector<Ref<Component>> targets(all.begin(), all.end());
    for (const auto& ref : targets)
        if (Component* c = ref.Get())
            GuardedCall("OnApplicationQuit", c->gameObject().Name(), c->TypeName(),
                        [&] { c->OnApplicationQuit(); });
    if (saveOnShutdown) prefs_->Save();
    scenes_.UnloadAll();
    for (auto& m : modules_) m->Shutdown();
}

}  // namespace eng
