// The finger hint at work: a frame while the finger drags along a curved path, pressing, moving and
// lifting, loop after loop. Time per frame, and the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"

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

// Hints made as play moves on: a piece that keeps a tap and a drag hands them to a new tutorial in
// turn, in place (a piece's hints) and from the hint blocks (the scene bases' hints), and lets the
// old one go. Making and letting go allocate nothing; the playing is the gesture frame's above.
void BM_HintMadeMidGameAllocations(benchmark::State& state) {
    FingerWorld world;
    world.tutorial.reset();
    auto tap = std::make_shared<Tap>(eng::Vector3{1, 1, 0}, false);
    auto drag = std::make_shared<DragNDrop>(std::vector<eng::Vector3>{{-3, -1, 0}, {3, -1, 0}}, 1.0f,
                                            eng::PathType::Linear, eng::PathMode::Full3D);
    std::array<std::optional<Quillo_Tutorials::FingerTutorial>, 2> hints;
    std::shared_ptr<Quillo_Tutorials::FingerTutorial> shared;
    std::size_t turn = 0;
    const auto next = [&] {
        const auto& gesture = turn % 2 ? std::shared_ptr<TutorialPrimitiveBase>(tap) : drag;
        hints[turn % 2].emplace(gesture);
        hints[(turn + 1) % 2].reset();
        shared.reset();
        shared = Quillo_Tutorials::FingerTutorial::MakeShared(gesture);
        ++turn;
    };
    next();
    next();  // each gesture has had a tutorial
    if (!hints[(turn + 1) % 2] || !hints[(turn + 1) % 2]->FingerTransform())
        state.SkipWithError("the hint has no finger");
    bench::CheckSteadyFrames(state, "a finger hint made mid-game allocated on the heap", next);
}
BENCHMARK(BM_HintMadeMidGameAllocations)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
