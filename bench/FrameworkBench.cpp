// The framework in a steady frame: the queue's drain (with one action queued per frame), repeating
// delayed calls on both clocks, the key watcher and the overlay stack at rest. Time per frame, and the
// heap allocations a steady frame makes (none). Also the clip lookup that every sound played goes
// through: time per lookup, and its allocations (none).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "framework/Framework.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/NextFrameCall.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/screen/KeyListener.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
int g_calls = 0;

void Tick() {
    ++g_calls;
}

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
    bench::CheckSteadyFrames(state, "a steady frame of the framework allocated on the heap",
                             [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyFrameworkFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The localization service started, with 60 voice clips and 60 effects, looked up in other letter cases.
struct SoundWorld {
    eng::Engine engine{eng::EngineConfig{}};
    std::vector<std::string> names = {"QV-7", "qv-42", "Effect 3", "EFFECT 59", "Cv_Qv-13"};
    SoundWorld() {
        Quillo::SetupFramework(engine);
        engine.DefineScene("Bench", {{"objects", nlohmann::json::array()}});
        engine.Start("Bench");
        eng::AudioClipLibrary& clips = eng::AudioSystem::Find()->Clips();
        for (int i = 0; i < 60; ++i) {
            Quillo::LocalizationManager::AddSound(
                clips.Create({.name = "qv-" + std::to_string(i), .length = 1}), true);
            Quillo::LocalizationManager::AddSound(
                clips.Create({.name = "cv_qv-" + std::to_string(i), .length = 1}), true);
            Quillo::LocalizationManager::AddSound(
                clips.Create({.name = "Effect " + std::to_string(i), .length = 1}), false);
        }
        Lookups();  // the lookup buffer grows once
    }
    void Lookups() {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(Quillo::LocalizationManager::GetSound(name));
    }
};

void BM_SoundLookup(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    SoundWorld world;
    for (auto _ : state) world.Lookups();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * world.names.size()));
}
BENCHMARK(BM_SoundLookup);

void BM_SoundLookupAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    SoundWorld world;
    bench::CheckSteadyFrames(state, "a clip lookup allocated on the heap", [&] { world.Lookups(); });
}
BENCHMARK(BM_SoundLookupAllocations)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
