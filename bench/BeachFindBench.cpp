// The beach's finding game at its busiest steady moment: the search open with the countdown running and
// the sea murmuring, the hint pulsing on a toy while the cupid flies in to shoot. Time per frame, and
// the heap allocations such a frame makes (none). The frames measured start just after the cupid set
// off and end before it shoots, with the hint pulsing on for longer and no bird call due, so no sound
// starts within them (starting a sound is the audio player's work, not a steady frame's).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "games/finding/Finding.h"
#include "games/finding/beach/BeachFindController.h"

namespace {

constexpr int kMeasuredFrames = 45;

struct BeachFindWorld : bench::GameWorld {
    BeachFindController* beach = nullptr;

    BeachFindWorld() {
        Quillo::SetupFinding(engine);
        engine.Start("BeachFind");
        Frames(2);
        beach = engine.Scenes().Find("SceneController")->GetComponent<BeachFindController>();
        // Nobody taps: the first hint pulses 8 s after the search opens, between two bird calls; the
        // cupid is called as it starts, and sets off 1 or 2 s later, within the hint's 3 s.
        for (int i = 0; i < 60 * 20 && !beach->isShowingHelp; ++i) Frames(1);
        beach->CallCupidon();
        eng::GameObject* body = engine.Scenes().Find("LumoCupid/Body");
        for (int i = 0; i < 60 * 3; ++i) {
            const eng::Vector3 before = body->transform().Position();
            Frames(1);
            // Put at its start at once, where it flies from smoothly.
            if ((body->transform().Position() - before).Length() > 3) break;
        }
        Frames(3);
    }
};

void BM_BeachFindBusiestFrame(benchmark::State& state) {
    BeachFindWorld world;
    for (auto _ : state) world.Frames(1);
    state.counters["hint"] = world.beach->isShowingHelp ? 1 : 0;
    state.counters["birds_quiet"] = world.beach->nextBirdCallTime() > world.engine.Time().Time() ? 1 : 0;
    state.counters["cupid_y"] = world.engine.Scenes().Find("LumoCupid/Body")->transform().Position().y;
}
BENCHMARK(BM_BeachFindBusiestFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyBeachFindFrameAllocations(benchmark::State& state) {
    BeachFindWorld world;
    bench::CheckSteadyFrames(state, "a busy frame of the beach's finding game allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyBeachFindFrameAllocations)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
