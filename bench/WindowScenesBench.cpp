// Every real game drawn in the desktop window on SDL's software renderer (the offscreen driver, as a
// desktop without a GPU and every screenshot draw), as the app shows it: the whole game set up as the
// app sets it up, the game opened by name from the main menu, its first second played, then frames of
// idle play drawn and shown, at 1280 x 720 and 2340 x 1080. Which game costs the window most: the mean,
// median and slowest frame of each. (fair_find_bench times the busiest of them at its busiest
// moment.) `QUILLO_WINDOW_SHOTS=DIR` saves each game's last drawn frame there, to compare pixels
// across builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/render/RenderModule.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/detail/SdlRenderBackend.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
constexpr const char* kGames[] = {
    "CafeFeeding", "BeachSorter", "FairFind",  "CircusSorter", "ForestFeeding", "CafeSorter",
    "BeachFeeding", "FairSorter", "CircusFeeding", "ForestFind", "CafeFind", "BeachFind",
    "FairFeeding", "CircusFind", "ForestSorter", "CafeCooking", "CircusCooking", "FairCooking",
};
constexpr int kWarmFrames = 10;    // drawn first: the pictures of the scene rasterised, its texts laid out
constexpr int kDrawnFrames = 240;  // then 4 s of idle play, drawn and measured

struct WindowWorld {
    WindowWorld(const std::string& game, int width, int height) : engine(Config()) {
        quillo::SetupGame(engine);
        eng::DesktopWindowDef def;
        def.width = width;
        def.height = height;
        def.offscreen = true;
        def.drawOnlySaved = true;  // the menu and the load are not drawn
        window.Open(engine, def);
        engine.Start("InitScene");
        Until([&] { return Active("MainMenu"); });
        engine.Scenes().LoadScene(game);
        Until([&] { return Active(game); });
        ready = Active(game) && window.IsOpen();
        for (int i = 0; i < 60; ++i) engine.Tick(kDelta);  // its first second
        window.SetDrawOnlySaved(false);
        for (int i = 0; i < kWarmFrames; ++i) Frame();
    }
    void Frame() {
        engine.Tick(kDelta);
        window.Present();
    }
    static eng::EngineConfig Config() {
        eng::Log::SetConsoleEnabled(false);
        eng::EngineConfig c;
        c.assetsDir = GAME_ASSETS_DIR;
        c.generatedAssetsDir = GAME_GENERATED_ASSETS_DIR;
        const auto data = std::filesystem::temp_directory_path() / "quillo-bench-window-scenes";
        std::filesystem::remove_all(data);
        c.facts.dataDirectory = data;
        c.facts.temporaryCacheDirectory = data / "cache";
        return c;
    }
    bool Active(const std::string& name) {
        const eng::Scene* s = engine.Scenes().ActiveScene();
        return s && s->Name() == name;
    }
    template <class F>
    void Until(F&& done) {
        for (int i = 0; i < 60 * 30 && !done(); ++i) engine.Tick(kDelta);
    }
    eng::Engine engine;
    eng::DesktopWindow window;
    bool ready = false;
};

// One frame drawn and shown; its own function, so that callgrind can count it alone
// (--toggle-collect='*::WindowFrame(*').
[[gnu::noinline]] void WindowFrame(WindowWorld& world) {
    world.Frame();
}

void BM_GameWindowFrame(benchmark::State& state, const char* game) {
    WindowWorld world(game, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!world.ready) {
        state.SkipWithError("the game did not open in an offscreen window");
        return;
    }
    auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Rendering().Backend());
    const std::uint64_t rasterised = backend ? backend->PictureRasterisations() : 0;
    std::vector<double> times;  // milliseconds a frame
    times.reserve(kDrawnFrames);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        WindowFrame(world);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The median: a frame that rasterises a picture coming in, or a busy machine, moves it little.
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["slowest_ms"] = times.empty() ? 0 : times.back();
    if (backend)
        state.counters["pictures_rasterised"] = static_cast<double>(backend->PictureRasterisations() - rasterised);
    if (!world.Active(game)) state.SkipWithError("the game left during the drawn frames");
    if (const char* dir = std::getenv("QUILLO_WINDOW_SHOTS")) {
        std::filesystem::create_directories(dir);
        world.window.SaveScreenshot(std::filesystem::path(dir) / (std::string(game) + "-" +
                                                                 std::to_string(state.range(0)) + "x" +
                                                                 std::to_string(state.range(1)) + ".png"));
    }
}

const bool registered = [] {
    for (const char* game : kGames)
        benchmark::RegisterBenchmark((std::string("BM_GameWindowFrame/") + game).c_str(), BM_GameWindowFrame, game)
            ->Args({1280, 720})
            ->Args({2340, 1080})
            ->Iterations(kDrawnFrames)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
