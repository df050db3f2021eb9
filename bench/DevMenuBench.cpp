// The hidden developer menu open over a game scene: a deep UI tree (the scroll view with its control
// lines, buttons, toggles and texts, the facts block) on a canvas with a scaler, a pointer resting
// over it. Time per UI frame (layout, canvas collection, pointer raycast, the overlay draw list), and
// the heap allocations a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "framework/Framework.h"
#include "framework/devmenu/HiddenWindow.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

struct DevMenuWorld {
    eng::Engine engine{
        eng::EngineConfig{.assetsDir = GAME_ASSETS_DIR, .facts = {.screenWidth = 1280, .screenHeight = 720}}};
    std::shared_ptr<Quillo::HiddenInformation::HiddenWindow> window;
    DevMenuWorld() {
        Quillo::SetupFramework(engine);
        engine.DefineScene("Game", {{"objects",
                                     {{{"name", "Main Camera"},
                                       {"tag", "MainCamera"},
                                       {"position", {0, 0, -10}},
                                       {"components", {{{"type", "Camera"}}}}}}}});
        engine.Start("Game");
        engine.Tick(kDelta);
        window = Quillo::HiddenInformation::HiddenWindow::Open("Game");
        eng::Input::InjectPointerMove({640, 360});
        for (int i = 0; i < 120; ++i) Frame();  // past the six build frames and every first-use allocation
    }
    void Frame() { engine.Tick(kDelta); }
};

void BM_DevMenuFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    DevMenuWorld world;
    const bench::Allocations before = bench::CountAllocations();
    for (auto _ : state) world.Frame();
    bench::ReportAllocations(state, bench::CountAllocations() - before, state.iterations());
    state.counters["overlay_items"] = static_cast<double>(eng::Rendering().OverlayList().items.size());
}
BENCHMARK(BM_DevMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadyDevMenuFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    DevMenuWorld world;
    bench::CheckSteadyFrames(state, "a steady frame of the open developer menu allocated on the heap",
                             [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyDevMenuFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
