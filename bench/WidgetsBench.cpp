// UI widgets in a steady frame: spinners, endless smooth moves, an offline plug's repeating check and
// a view-bounds lookup from frame code. Time per frame, and the heap allocations a steady frame makes
// (none).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/Framework.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/widgets/DoSmoothInstruction.h"
#include "framework/widgets/GetScreen.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
float g_sink = 0;

void Sink(float v) {
    g_sink += v;
}

struct WidgetsWorld {
    eng::Engine engine{eng::EngineConfig{}};
    explicit WidgetsWorld(int spinners) {
        Quillo::SetupFramework(engine);
        nlohmann::json objects = nlohmann::json::array(
            {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
             {{"name", "Plug"}, {"active", false}},
             {{"name", "Shop"},
              {"components", {{{"type", "NoInternetPlug"}, {"fields", {{"plug", {{"path", "Plug"}}}}}}}}}});
        for (int i = 0; i < spinners; ++i)
            objects.push_back({{"name", "Spin"}, {"components", {{{"type", "EndlessRotation"}}}}});
        engine.DefineScene("Bench", {{"objects", objects}});
        engine.Start("Bench");
        for (int i = 0; i < 8; ++i) {
            auto move = std::make_shared<Quillo::DoSmoothInstruction>(0.0f, 1.0f + i, 0.5f,
                                                                      eng::Delegate<float>(&Sink));
            move->SetLoop(-1, (i % 2) == 0);
            Quillo::CoroutineHandler::Start(move, true);
        }
        for (int i = 0; i < 180; ++i) Frame();  // past every first-use allocation and several plug checks
    }
    void Frame() {
        engine.Tick(kDelta);
        g_sink += Quillo::GetScreen::right();
    }
};

void BM_SteadyWidgetsFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    WidgetsWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_SteadyWidgetsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SteadyWidgetsFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    WidgetsWorld world(100);
    bench::CheckSteadyFrames(state, "a steady frame of the widgets allocated on the heap",
                             [&] { world.Frame(); });
}
// Long enough for several once-a-second plug checks.
BENCHMARK(BM_SteadyWidgetsFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
