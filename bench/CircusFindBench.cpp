// The circus's finding game at its busiest steady moment: the search open with the countdown running,
// the big wheel turning with its cabins kept upright, and four packages arcing into the open bin. Time
// per frame, and the heap allocations such a frame makes (none). The packages are the four farthest
// from the bin, tapped after the opening voices, and the frames measured lie within their arcs, before
// the first lands, so no sound starts within them (starting a sound is the audio player's work, not a
// steady frame's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "games/finding/Finding.h"
#include "games/finding/circus/CircusFindController.h"

namespace {

constexpr int kMeasuredFrames = 45;
constexpr int kFlying = 4;

struct CircusFindWorld : bench::GameWorld {
    CircusFindController* circus = nullptr;

    CircusFindWorld() {
        Quillo::SetupFinding(engine);
        engine.Start("CircusFind");
        Frames(2);
        circus = engine.Scenes().Find("SceneController")->GetComponent<CircusFindController>();
        for (int i = 0; i < 60 * 10 && !circus->isReadyToFind(); ++i) Frames(1);
        Frames(60 * 6);  // the bin open, the counter in, both voices over
        const eng::Vector3 bin = engine.Scenes().Find("Bin/find_target")->transform().Position();
        std::vector<eng::GameObject*> packages;
        for (const auto& p : circus->objectsToFind()[0]->ItemObjectsOnSceene) packages.push_back(p.Get());
        std::sort(packages.begin(), packages.end(), [&](eng::GameObject* a, eng::GameObject* b) {
            return (a->transform().Position() - bin).Length() > (b->transform().Position() - bin).Length();
        });
        for (int i = 0; i < kFlying; ++i) Tap(packages[static_cast<std::size_t>(i)]->transform().Position());
        Frames(62);  // past the punches, into the arcs
    }
};

void BM_CircusFindBusiestFrame(benchmark::State& state) {
    CircusFindWorld world;
    for (auto _ : state) world.Frames(1);
    state.counters["flying"] = world.circus->objectsToFind()[0]->currentFindingCount;
}
BENCHMARK(BM_CircusFindBusiestFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyCircusFindFrameAllocations(benchmark::State& state) {
    CircusFindWorld world;
    bench::CheckSteadyFrames(state, "a busy frame of the circus's finding game allocated on the heap",
                             [&] { world.Frames(1); });
    state.counters["flying"] = world.circus->objectsToFind()[0]->currentFindingCount;
}
BENCHMARK(BM_SteadyCircusFindFrameAllocations)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
