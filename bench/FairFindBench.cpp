// The fair's finding game at its busiest steady moment: the search open with the countdown running,
// five walkers on their curved paths and a hint pulsing on the stall. Time per frame, and the heap
// allocations such a frame makes (none). The frames measured start just after a walker set off, with
// the hint pulsing on for longer than they last, so no walker sets off and no sound starts within
// them (starting and ending sounds is the audio player's work, not a steady frame's).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "games/finding/Finding.h"
#include "games/finding/fair/FairFindController.h"

namespace {

constexpr int kMeasuredFrames = 45;

struct FairFindWorld : bench::GameWorld {
    FairFindController* fair = nullptr;

    FairFindWorld() {
        Quillo::SetupFinding(engine);
        engine.Start("FairFind");
        Frames(2);
        fair = engine.Scenes().Find("SceneController")->GetComponent<FairFindController>();
        for (int i = 0; i < 60 * 20 && !fair->isReadyToFind(); ++i) Frames(1);
        // Nobody taps, so a hint pulses every 8 s; wait for a walker to set off early in one.
        const float needed = (kMeasuredFrames + 5) * bench::kFrameDelta;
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

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
