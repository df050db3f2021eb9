// The fair's finding game at its busiest steady moment: the search open with the countdown running,
// five walkers on their curved paths and a hint pulsing on the stall. Time per frame, and the heap
// allocations such a frame makes (none). The frames measured start just after a walker set off, with
// the hint pulsing on for longer than they last, so no walker sets off and no sound starts within
// them (starting and ending sounds is the audio player's work, not a steady frame's). The same moment
// drawn in the desktop window on SDL's software renderer (the offscreen driver, as a desktop without a
// GPU and every screenshot draw), at 1280 x 720 and 2340 x 1080: the whole frame, drawing and showing
// included, and its heap allocations (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/detail/SdlRenderBackend.h"
#include "games/finding/Finding.h"
#include "games/finding/fair/FairFindController.h"

namespace {

constexpr int kMeasuredFrames = 45;
// Drawn before the window's frames are measured: the pictures settled at their drawn sizes, the
// hint's first pulse begun (its scaled copies made).
constexpr int kWarmFrames = 32;

struct FairFindWorld : bench::GameWorld {
    FairFindController* fair = nullptr;
    eng::DesktopWindow window;

    // `width` x `height`: drawn in an offscreen window of that many pixels; 0: not drawn.
    explicit FairFindWorld(int width = 0, int height = 0) {
        Quillo::SetupFinding(engine);
        if (width > 0) {
            eng::DesktopWindowDef def;
            def.width = width;
            def.height = height;
            def.offscreen = true;
            // Drawn from the measured moment on.
            def.drawOnlySaved = true;
            window.Open(engine, def);
        }
        engine.Start("FairFind");
        Frames(2);
        fair = engine.Scenes().Find("SceneController")->GetComponent<FairFindController>();
        for (int i = 0; i < 60 * 20 && !fair->isReadyToFind(); ++i) Frames(1);
        // Nobody taps, so a hint pulses every 8 s; wait for a walker to set off early in one.
        const float needed = (kMeasuredFrames + (width > 0 ? kWarmFrames : 0) + 5) * bench::kFrameDelta;
        for (int i = 0; i < 60 * 50; ++i) {
            const int sent = fair->customersSent();
            Frames(1);
            const eng::Sequence& hint = fair->helperSequence;
            if (fair->customersSent() > sent && fair->isShowingHelp &&
                hint.Duration() - hint.Elapsed() > needed)
                break;
        }
        Frames(1);
        window.SetDrawOnlySaved(false);
        // The pictures of the moment rasterised, the texts laid out, the window's surface made: what a
        // steady frame finds.
        if (window.IsOpen())
            for (int i = 0; i < kWarmFrames; ++i) DrawnFrame();
    }
    void DrawnFrame() {
        Frames(1);
        window.Present();
    }
};

void BM_FairFindBusiestFrame(benchmark::State& state) {
    FairFindWorld world;
    for (auto _ : state) world.Frames(1);
    state.counters["walkers"] = static_cast<double>(world.fair->customersOnScene().size());
    state.counters["hint"] = world.fair->isShowingHelp ? 1 : 0;
}
BENCHMARK(BM_FairFindBusiestFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyFairFindFrameAllocations(benchmark::State& state) {
    FairFindWorld world;
    bench::CheckSteadyFrames(state, "a busy frame of the fair's finding game allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyFairFindFrameAllocations)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// One frame drawn and shown; its own function, so that callgrind can count it alone
// (--toggle-collect='*::WindowFrame(*', which BM_FairFindWindowFrame does not match).
[[gnu::noinline]] void WindowFrame(FairFindWorld& world) {
    world.DrawnFrame();
}

// Arguments: the screen's width and height in pixels.
void BM_FairFindWindowFrame(benchmark::State& state) {
    FairFindWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!world.window.IsOpen()) {
        state.SkipWithError("no offscreen window");
        return;
    }
    auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Rendering().Backend());
    const std::uint64_t rasterised = backend ? backend->PictureRasterisations() : 0;
    for (auto _ : state) WindowFrame(world);
    if (backend)
        state.counters["pictures_rasterised"] = static_cast<double>(backend->PictureRasterisations() - rasterised);
}
BENCHMARK(BM_FairFindWindowFrame)
    ->Args({1280, 720})
    ->Args({2340, 1080})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

void BM_SteadyFairFindWindowFrameAllocations(benchmark::State& state) {
    FairFindWorld world(1280, 720);
    if (!world.window.IsOpen()) {
        state.SkipWithError("no offscreen window");
        return;
    }
    bench::CheckSteadyFrames(state, "a busy frame of the fair's finding game drawn in the window allocated",
                             [&] { WindowFrame(world); });
}
BENCHMARK(BM_SteadyFairFindWindowFrameAllocations)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
