// The framework in a steady frame: the queue's drain (with one action queued per frame), repeating
// delayed calls on both clocks, the key watcher and the overlay stack at rest. Time per frame, and the
// heap allocations a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/DelayedCallHandler.h"
#include "framework/Framework.h"
#include "framework/KeyListener.h"
#include "framework/NextFrameCall.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
int g_calls = 0;

void Tick() { ++g_calls; }

struct FrameworkWorld {
    eng::Engine engine{eng::EngineConfig{}};
    eng::Delegate<> action{&Tick};
    FrameworkWorld() {
        Quillo::SetupFramework(engine);
        engine.DefineScene("Bench", {{"objects", nlohmann::json::array({{{"name", "Root"}}})}});
        engine.Start("Bench");
        Quillo::DelayedCallHandler::InvokeRepeating(nullptr, eng::Delegate<>(&Tick), 0.1f, false, true);
        Quillo::DelayedCallHandler::InvokeRepeating(nullptr, eng::Delegate<>(&Tick), 0.25f, true, false);
        Quillo::KeyListener::OnKeyPressed += eng::Delegate<int>([](int) { ++g_calls; });
        for (int i = 0; i < 120; ++i) Frame();  // past every first-use allocation
    }
    void Frame() {
        Quillo::NextFrameCall::Add(action);
        engine.Tick(kDelta);
    }
};

void BM_SteadyFrameworkFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    FrameworkWorld world;
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_SteadyFrameworkFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameworkFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    FrameworkWorld world;
    bench::CheckSteadyFrames(state, "a steady frame of the framework allocated on the heap", [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyFrameworkFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
