// The fair's finding game at its busiest: the search open with the countdown running, the crowd
// walking its curved paths and a found cookie in flight to its logo. Time per frame, and the heap
// allocations such a frame makes (none). The frames measured start just after a walker set off and
// the tap's own frames, so no walker sets off or lands within them.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "audio/Audio.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/Framework.h"
#include "game_core/GameCore.h"
#include "games/finding/Finding.h"
#include "games/finding/fair/FairFindController.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 45;  // well within a flight and before the next walker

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
        Frames(60 * 4);  // more walkers out
        // Just after a walker set off, a cookie is tapped; its flight starts at the next frame.
        const std::size_t walking = fair->customersOnScene().size();
        for (int i = 0; i < 60 * 4 && fair->customersOnScene().size() <= walking; ++i) Frames(1);
        Tap(fair->objectsToFind()[0]->ItemObjectsOnSceene[0]->transform().Position());
        Frames(2);
    }
    void Tap(eng::Vector3 world) {
        const eng::Vector3 p = eng::Camera::Main()->WorldToScreenPoint(world);
        eng::Input::InjectPointerDown({p.x, p.y});
        Frames(1);
        eng::Input::InjectPointerUp({p.x, p.y});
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
