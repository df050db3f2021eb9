// The cupid's shot: a frame while the cupid flies back and its heart burst plays. Time per frame, and
// the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/data/SceneData.h"
#include "engine/scene/GameObject.h"
#include "game_core/decor/LumoCupidController.h"

namespace {

struct CupidWorld : bench::GameWorld {
    LumoCupidController* cupid = nullptr;
    eng::GameObject* target = nullptr;

    CupidWorld() {
        engine.DefineScene(
            "Bench", {{"objects", nlohmann::json::array({{{"name", "Client"}, {"position", {4, -2, 0}}}})}});
        engine.Start("Bench");
        Frames(3);
        cupid = eng::InstantiateTemplate("Game/Prefabs/LumoCupid")->GetComponent<LumoCupidController>();
        target = engine.Scenes().Find("Client");
        Shoot();
        Frames(400);  // one whole shot: every first-use allocation is behind us
        Shoot();
        // 3.65 s: flying back with the hearts bursting, past the end of the hit sound (whose source the
        // audio player frees).
        Frames(219);
    }
    void Shoot() {
        cupid->MakeLoveShot({-7, 0, 0}, {0, 0, 0}, &target->transform(), 10, "Closest", std::nullopt, 3.5f,
                            LumoCupidController::ParticleType::PINK_SHOT_PARTICLE,
                            LumoCupidController::ShotDirrection::BOTTOM);
    }
};

void BM_CupidFlightFrame(benchmark::State& state) {
    CupidWorld world;
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_CupidFlightFrame)->Iterations(45)->Unit(benchmark::kMicrosecond);

void BM_SteadyCupidFrameAllocations(benchmark::State& state) {
    CupidWorld world;
    bench::CheckSteadyFrames(state, "a frame of the cupid's flight back with its burst allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyCupidFrameAllocations)->Iterations(45)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
