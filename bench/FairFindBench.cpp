// The fair's finding game at its busiest steady moment: the search open with the countdown running,
// five walkers on their curved paths and a hint pulsing on the stall. Time per frame, and the heap
// allocations such a frame makes (none). The frames measured start just after a walker set off, with
// the hint pulsing on for longer than they last, so no walker sets off and no sound starts within
// them (starting and ending sounds is the audio player's work, not a steady frame's).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "audio/Audio.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/Framework.h"
#include "game_core/GameCore.h"
#include "games/finding/Finding.h"
#include "games/finding/fair/FairFindController.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 45;

struct FairFindWorld {
    eng::Engine engine{Config()};
    FairFindController* fair = nullptr;

    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = GAME_ASSETS_DIR;
        return c;
    }
    FairFindWorld() {
        Quillo::SetupFramework(engine);
        Quillo::SetupAudio(engine);
        Quillo::SetupGameCore(engine);
        Quillo::SetupFinding(engine);
        engine.Start("FairFind");
        Frames(2);
        fair = engine.Scenes().Find("SceneController")->GetComponent<FairFindController>();
        for (int i = 0; i < 60 * 20 && !fair->isReadyToFind(); ++i) Frames(1);
        // Nobody taps, so a hint pulses every 8 s; wait for a walker to set off early in one.
        const float needed = (kMeasuredFrames + 5) * kDelta;
        for (int i = 0; i < 60 * 50; ++i) {
            const int sent = fair->customersSent();
            Frames(1);
            const eng::Sequence& hint = fair->helperSequence;
            if (fair->customersSent() > sent && fair->isShowingHelp &&
                hint.Duration() - hint.Elapsed() > needed)
                break;
        }
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDelta);
    }
};

void BM_FairFindBusiestFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    FairFindWorld world;
    for (auto _ : state) world.Frames(1);
    state.counters["walkers"] = static_cast<double>(world.fair->customersOnScene().size());
    state.counters["hint"] = world.fair->isShowingHelp ? 1 : 0;
}
BENCHMARK(BM_FairFindBusiestFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyFairFindFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    FairFindWorld world;
    bench::CheckSteadyFrames(state, "a busy frame of the fair's finding game allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyFairFindFrameAllocations)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
