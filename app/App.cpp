#include "app/App.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace quillo {
namespace {

constexpr const char* kFirstScene = "InitScene";
constexpr const char* kPrefsFile = "prefs.json";
// Real-time runs are paced to the target frame rate instead of spinning.
constexpr std::chrono::duration<double> kTargetFrame{1.0 / 60.0};

volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) { g_stopRequested = 1; }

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

}  // namespace

int RunApp(const AppOptions& options) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? eng::DefaultDataDirectory("quillo") : options.dataDir;

    eng::EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.prefs = OpenPrefs(dataDir);
    if (options.seed) config.seed = *options.seed;
    config.facts.dataDirectory = dataDir;
    config.facts.temporaryCacheDirectory = dataDir / "cache";
    if (!options.language.empty()) config.facts.systemLanguage = options.language;

    eng::Engine engine(std::move(config));
    SetupGame(engine);
    if (!engine.Scenes().CanLoad(kFirstScene)) {
        eng::Log::Error(std::string("App ► the launch scene ") + kFirstScene + " is not in the build list");
        return 1;
    }
    engine.Start(kFirstScene);

    g_stopRequested = 0;
    auto previousStop = std::signal(SIGINT, OnStopSignal);
    auto previousTerm = std::signal(SIGTERM, OnStopSignal);

    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    int exitCode = 0;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (g_stopRequested) break;
        // Pump window events here (the desktop window feeds mouse, touch and keys to engine input).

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

        // Present the frame here (the desktop window draws the renderer's list).
        if (engine.App().QuitRequested()) break;
    }

    if (!options.screenshot.empty())
        eng::Log::Warning("App ► no screenshot written to " + options.screenshot.string() +
                          ": this build has no renderer that can read the screen back");

    engine.Shutdown();
    std::signal(SIGINT, previousStop);
    std::signal(SIGTERM, previousTerm);
    return exitCode;
}

}  // namespace quillo
