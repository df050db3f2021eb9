#pragma once
// The engine instance: owns the clock, the scenes, the routines and the services of the frame loop.
// One engine is current at a time (the app's, or a test's fresh one).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/data/SceneData.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

namespace eng {

class SceneRuntime;

struct EngineConfig {
    std::filesystem::path assetsDir;  // packed content
    // Content made by the build (the placeholder sounds), found before assetsDir; empty: none.
    std::filesystem::path generatedAssetsDir;
    std::unique_ptr<PrefsBackend> prefs;  // null: in-memory
    std::uint64_t seed = 0x5eed;
    ApplicationFacts facts{};
};

// A start-up hook: before the first scene loads, or after it has loaded (before its Start).
enum class StartupMoment { BeforeFirstScene, AfterFirstScene };

// A module that takes part in the frame (tweens, input, physics, rendering, audio...). The engine calls
// each phase in registration order; a module overrides the phases it needs.
class FrameModule {
public:
    virtual ~FrameModule() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void InputPhase() {}
    virtual void TweenPhase() {}
    virtual void AnimationPhase() {}
    virtual void AfterLateUpdate() {}
    virtual void RenderPhase() {}
    virtual void EndOfFrame() {}
    virtual void Shutdown() {}
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame with the given unscaled delta (seconds). The first call also runs the start-up.
    void Tick(float unscaledDelta);
    // Loads the launch scene and runs the start-up hooks around it (done by the first Tick when not called).
    void Start(const std::string& firstScene);
    bool Started() const { return started_; }
    // Quit notice, then every object torn down, then modules shut down. Idempotent.
    void Shutdown();
    // Whether Shutdown saves the stored settings itself after the quit notices (on by default); a
    // test switches it off to see the save that the game makes from its own quit handling.
    bool saveOnShutdown = true;
    // How a script's `open scene` step changes scene, so that it goes through the same loader as the
    // game's own buttons; unset, the scene manager loads it directly.
    std::function<void(const std::string&)> sceneOpener;

    Clock& Time() { return clock_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    Registry& Types() { return registry_; }
    Random& Rng() { return random_; }
    Prefs& Settings() { return *prefs_; }
    Resources& Assets() { return resources_; }
    Application& App() { return app_; }
    SceneRuntime& Runtime() { return *runtime_; }
    TemplateLibrary& Templates() { return *templates_; }

    // A scene given as JSON ({"objects": [...]}) instead of a file; added to the build list (tests).
    void DefineScene(const std::string& name, const nlohmann::json& doc);

    void AddStartupHook(StartupMoment moment, std::string name, std::function<void()> hook);
    // Modules are owned by the engine and called in the order added.
    template <class M, class... A>
    M& AddModule(A&&... args) {
        auto m = std::make_unique<M>(std::forward<A>(args)...);
        M& ref = *m;
        modules_.push_back(std::move(m));
        return ref;
    }
    template <class M>
    M* FindModule() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }

private:
    void RunStartupHooks(StartupMoment moment);
    void DeliverApplicationNotices();

    Engine* previous_ = nullptr;
    Clock clock_;
    Random random_;
    Registry registry_;
    std::unique_ptr<Prefs> prefs_;
    Resources resources_;
    Application app_;
    std::unique_ptr<SceneRuntime> runtime_;
    std::unique_ptr<TemplateLibrary> templates_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<FrameModule>> modules_;
    struct Hook {
        StartupMoment moment;
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    std::string firstScene_;
    bool started_ = false;
    bool shutDown_ = false;
};

// Short forms for game code.
inline Clock& Time() {
    return Engine::Current().Time();
}
inline Random& Rng() {
    return Engine::Current().Rng();
}

}  // namespace eng
