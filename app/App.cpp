#include "app/App.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Png.h"
#include "engine/testing/Scenario.h"
#include "engine/window/DesktopWindow.h"

namespace quillo {
namespace {

constexpr const char* kFirstScene = "InitScene";
constexpr const char* kPrefsFile = "prefs.json";
// Real-time runs are paced to the target frame rate instead of spinning.
constexpr std::chrono::duration<double> kTargetFrame{1.0 / 60.0};

volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) {
    g_stopRequested = 1;
}

// The data folder with the stored settings in it; none when the folder cannot be made (the run then
// keeps its settings in memory).
std::unique_ptr<eng::PrefsBackend> OpenPrefs(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        eng::Log::Error("App ► cannot use the data folder " + dataDir.string() + " (" + ec.message() +
                        "): stored settings stay in memory for this run");
        return std::make_unique<eng::MemoryPrefsBackend>();
    }
    return std::make_unique<eng::FilePrefsBackend>(dataDir / kPrefsFile);
}

// The run's plan, then every scene it enters.
void AnnounceHeadless(eng::Engine& engine, const AppOptions& options) {
    std::string plan = "App ► running headless (no window) on a " + std::to_string(options.screenWidth) +
                       " x " + std::to_string(options.screenHeight) + " screen";
    if (!options.script.empty()) plan += ", until the script " + options.script.filename().string() + " ends";
    if (options.frames >= 0) plan += ", for at most " + std::to_string(options.frames) + " frames";
    eng::Log::Info(plan + "; stop it with Ctrl+C");
    engine.Scenes().activeSceneChanged += [](const eng::SceneInfo&, const eng::SceneInfo& entered) {
        if (entered.IsValid()) eng::Log::Info("App ► scene " + entered.name);
    };
}

}  // namespace

int RunApp(const AppOptions& options) {
    // The script is read first: one that cannot be read ends the run before anything is stored.
    std::optional<eng::testing::Scenario> scenario;
    if (!options.script.empty()) {
        std::string error;
        scenario = eng::testing::Scenario::Load(options.script, error);
        if (!scenario) {
            eng::Log::Error("Scenario ► " + error);
            return kExitUsage;
        }
        if (!scenario->Valid()) {
            std::string text = scenario->ErrorText();
            if (!text.empty() && text.back() == '\n') text.pop_back();
            eng::Log::Error("Scenario ► " + text);
            return kExitUsage;
        }
    }
    // The script sees every line of the run, from the stored settings' opening on.
    std::unique_ptr<eng::LogCapture> log;
    if (scenario) log = std::make_unique<eng::LogCapture>();

    const std::filesystem::path dataDir =
        options.dataDir.empty() ? eng::DefaultDataDirectory("quillo") : options.dataDir;

    eng::EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.generatedAssetsDir = options.generatedAssetsDir;
    config.prefs = OpenPrefs(dataDir);
    if (options.seed) config.seed = *options.seed;
    config.facts.dataDirectory = dataDir;
    config.facts.temporaryCacheDirectory = dataDir / "cache";
    // A window reports its own size when it opens; a run without one has the same screen.
    config.facts.screenWidth = options.screenWidth;
    config.facts.screenHeight = options.screenHeight;
    // The desktop's language is its locale's unless one is asked for.
    config.facts.systemLanguage = options.language.empty() ? eng::LanguageFromLocale() : options.language;
#ifdef NDEBUG
    config.facts.isDevelopment = options.development;
#else
    config.facts.isDevelopment = true;
#endif

    eng::Engine engine(std::move(config));
    SetupGame(engine);
    if (!engine.Scenes().CanLoad(kFirstScene)) {
        eng::Log::Error(std::string("App ► the launch scene ") + kFirstScene + " is not in the build list");
        return kExitFailed;
    }
    // A window unless headless (no display: logged, the run goes on headless). A headless run asked
    // for a screenshot draws on SDL's offscreen driver.
    eng::DesktopWindow window;
    if (!options.headless || !options.screenshot.empty()) {
        eng::DesktopWindowDef def;
        def.width = options.screenWidth;
        def.height = options.screenHeight;
        def.offscreen = options.headless;
        // Nobody sees a headless run: it draws only the frames it saves.
        def.drawOnlySaved = options.headless;
        const bool opened = window.Open(engine, def);
        const bool shown = opened && !window.IsOffscreen();
        if (!opened && !def.offscreen && !options.screenshot.empty()) {
            def.offscreen = def.drawOnlySaved = true;
            window.Open(engine, def);
        }
        // A shown window plays the listener's mix; without a device (logged) the run stays silent.
        // Headless runs, and windows nobody sees, keep the silent output on the frame clock.
        if (shown)
            if (auto* audio = engine.FindModule<eng::AudioSystem>()) audio->OpenDevice();
    }
    // Made before the start so that the script sees the launch's log lines.
    std::unique_ptr<eng::testing::ScenarioRunner> runner;
    if (scenario)
        runner = std::make_unique<eng::testing::ScenarioRunner>(engine, std::move(*scenario), std::move(log));
    // Nobody sees a headless run: it says what it does, so that it does not look hung.
    const bool seen = window.IsOpen() && !window.IsOffscreen();
    if (!seen) AnnounceHeadless(engine, options);
    engine.Start(kFirstScene);

    g_stopRequested = 0;
    auto previousStop = std::signal(SIGINT, OnStopSignal);
    auto previousTerm = std::signal(SIGTERM, OnStopSignal);

    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    int exitCode = kExitOk;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (g_stopRequested) break;
        window.PumpEvents();

        // The script acts between frames: its steps inject input and check what the last frame left.
        if (runner && runner->BeforeFrame() != eng::testing::ScenarioStatus::Running) break;

        float delta = 0;
        if (options.fixedDelta) {
            delta = *options.fixedDelta;
        } else {
            // Only the app reads the wall clock; the engine gets it as the frame's delta.
            auto now = SteadyClock::now();
            if (now - last < kTargetFrame) {
                std::this_thread::sleep_until(last + kTargetFrame);
                now = SteadyClock::now();
            }
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.Tick(delta);

        window.Present();
        if (engine.App().QuitRequested()) break;
    }

    if (runner) {
        if (runner->Status() == eng::testing::ScenarioStatus::Running)
            runner->BeforeFrame();  // steps that need no further frame
        if (runner->Status() == eng::testing::ScenarioStatus::Running)
            runner->Abort(g_stopRequested                ? "the run was stopped"
                          : engine.App().QuitRequested() ? "the game quit"
                                                         : "the frame limit was reached");
        if (runner->Status() == eng::testing::ScenarioStatus::Passed) {
            eng::Log::Info("Scenario ► " + options.script.filename().string() + ": " +
                           std::to_string(runner->StepCount()) + " steps passed");
        } else {
            eng::Log::Error("Scenario ► " + runner->FailureText());
            exitCode = kExitFailed;
        }
    }

    // The window's last frame; without a window, the main camera's view drawn on the CPU.
    if (!options.screenshot.empty()) {
        const bool saved = window.IsOpen() ? window.SaveScreenshot(options.screenshot)
                                           : eng::CaptureScreenshot(options.screenshot);
        if (!saved) exitCode = kExitFailed;
    }

    engine.Shutdown();
    std::signal(SIGINT, previousStop);
    std::signal(SIGTERM, previousTerm);
    return exitCode;
}

}  // namespace quillo
