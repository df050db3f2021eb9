// The hidden developer menu open over a game scene, with the extensions the game's layers declare (rows
// of buttons and toggles, lines of labels, build facts): a deep UI tree of a few hundred objects in a
// masked scroll view on a canvas with a scaler, a pointer resting over it. Time per UI frame (layout, canvas
// collection, pointer raycast, the overlay draw list), and the heap allocations a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "framework/Framework.h"
#include "framework/devmenu/HiddenMenuExtension.h"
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
        using Quillo::CanvasConstructor;
        using Quillo::HiddenMenuExtension;
        for (int i = 0; i < 28; ++i)
            Quillo::HiddenMenuExtensions::Declare(
                {HiddenMenuExtension::Utility, -i}, "Bench.Controls", "Control" + std::to_string(i),
                Quillo::ControlsExtension([i](eng::RectTransform& row) {
                    if (i % 2)
                        CanvasConstructor::AddToggle(&row, "Option " + std::to_string(i), i % 3 == 0, {});
                    else
                        CanvasConstructor::AddButton(&row, "Action " + std::to_string(i), {});
                }));
        for (int i = 0; i < 12; ++i)
            Quillo::HiddenMenuExtensions::Declare(
                {HiddenMenuExtension::GUILine, -i}, "Bench.Lines", "Line" + std::to_string(i),
                Quillo::ControlsExtension([i](eng::RectTransform& column) {
                    CanvasConstructor::AddText("<b>Counter " + std::to_string(i) + "</b>: 0", &column, 70, 0);
                }));
        Quillo::HiddenMenuExtensions::Declare({HiddenMenuExtension::BuildInfo, 0}, "Bench.Info", "Facts",
                                              Quillo::BuildInfoExtension([](std::string& text) {
                                                  text += "\nServer: test\nAds: test ads\nLevel: 12 of 15";
                                              }));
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

void BM_SteadyDevMenuFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    DevMenuWorld world;
    bench::CheckSteadyFrames(state, "a steady frame of the open developer menu allocated on the heap",
                             [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyDevMenuFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const long frames = bench::TakeFramesOption(argc, argv);  // --frames=N: BM_DevMenuFrame runs N frames
    auto* frame = benchmark::RegisterBenchmark("BM_DevMenuFrame", BM_DevMenuFrame);
    frame->Unit(benchmark::kMicrosecond);
    if (frames > 0) frame->Iterations(frames);
    return bench::RunBenchmarks(argc, argv);
}
