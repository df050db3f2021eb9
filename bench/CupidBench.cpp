// The cupid's shot: a frame while the cupid flies back and its heart burst plays. Time per frame, and
// the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "audio/Audio.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/scene/GameObject.h"
#include "framework/Framework.h"
#include "game_core/GameCore.h"
#include "game_core/decor/LumoCupidController.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

struct CupidWorld {
    eng::Engine engine{Config()};
    LumoCupidController* cupid = nullptr;
    eng::GameObject* target = nullptr;

    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = GAME_ASSETS_DIR;
        return c;
    }
    CupidWorld() {
        Quillo::SetupFramework(engine);
        Quillo::SetupAudio(engine);
        Quillo::SetupGameCore(engine);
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
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDelta);
    }
};

void BM_CupidFlightFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    CupidWorld world;
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_CupidFlightFrame)->Iterations(45)->Unit(benchmark::kMicrosecond);

void BM_SteadyCupidFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    CupidWorld world;
    bench::CheckSteadyFrames(state, "a frame of the cupid's flight back with its burst allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyCupidFrameAllocations)->Iterations(45)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
