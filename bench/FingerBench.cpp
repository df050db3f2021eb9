// The finger hint at work: a frame while the finger drags along a curved path, pressing, moving and
// lifting, loop after loop. Time per frame, and the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"

namespace {

struct FingerWorld : bench::GameWorld {
    std::unique_ptr<Quillo_Tutorials::FingerTutorial> tutorial;

    FingerWorld() {
        engine.DefineScene("Bench", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})"));
        engine.Start("Bench");
        Frames(3);
        auto gesture =
            std::make_shared<DragNDrop>(std::vector<eng::Vector3>{{-3, -1, 0}, {0, 1.5f, 0}, {3, -1, 0}},
                                        2.0f, eng::PathType::CatmullRom, eng::PathMode::Full3D);
        gesture->SetLoops(-1, eng::LoopType::Restart);
        tutorial = std::make_unique<Quillo_Tutorials::FingerTutorial>(gesture);
        tutorial->Play();
        Frames(600);  // several loops: every first-use allocation is behind us
    }
};

void BM_FingerGestureFrame(benchmark::State& state) {
    FingerWorld world;
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_FingerGestureFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadyFingerFrameAllocations(benchmark::State& state) {
    FingerWorld world;
    if (!world.tutorial->IsPlaying() || !world.tutorial->FingerTransform())
        state.SkipWithError("the finger does not play");
    const eng::Vector3 before = world.tutorial->FingerTransform()->transform().Position();
    world.Frames(20);
    if (eng::Vector3::Distance(before, world.tutorial->FingerTransform()->transform().Position()) < 0.01f)
        state.SkipWithError("the finger does not move");
    // 600 frames: several whole loops of press, move and lift.
    bench::CheckSteadyFrames(state, "a frame of a finger gesture playing allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyFingerFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
