// Every real game left alone in the app: the whole game set up as the app sets it up (every layer,
// the services, the generated sounds), launched, the game opened by name from the main menu, then
// nobody touching anything. After its first second, no frame of the idle game allocates on the heap
// (clients walking in and ordering, timers, hints, the narrator and the music included). A game added
// to the chain is one more line in kGames.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;
// One game a line, in the chain's order.
constexpr const char* kGames[] = {
    "CafeFeeding",
    "BeachSorter",
    "FairFind",
    "CircusSorter",
    "CafeCooking",  // the cafe pizza game's kitchen: its delivery scene leaves for it by itself
    "BeachFeeding",
    "FairSorter",
    "ForestFind",
    "CafeFind",
    "BeachFind",
    "FairFeeding",
    "CircusFind",
    "ForestSorter",
};
// Frames of idle play checked after the first second: long enough for the games' own timers
// (clients arriving, orders, patience, hints) to fire.
constexpr int kIdleFrames = 1200;

struct AppWorld {
    explicit AppWorld(const std::string& game) : engine(Config()) {
        quillo::SetupGame(engine);
        engine.Start("InitScene");
        Until([&] { return Active("MainMenu"); });
        engine.Scenes().LoadScene(game);
        Until([&] { return Active(game); });
        ready = Active(game);
        Frames(60);  // its first second
    }
    static eng::EngineConfig Config() {
        eng::Log::SetConsoleEnabled(false);
        eng::EngineConfig c;
        c.assetsDir = GAME_ASSETS_DIR;
        c.generatedAssetsDir = GAME_GENERATED_ASSETS_DIR;
        const auto data = std::filesystem::temp_directory_path() / "quillo-bench-idle-games";
        std::filesystem::remove_all(data);
        c.facts.dataDirectory = data;
        c.facts.temporaryCacheDirectory = data / "cache";
        return c;
    }
    bool Active(const std::string& name) {
        const eng::Scene* s = engine.Scenes().ActiveScene();
        return s && s->Name() == name;
    }
    template <class F>
    void Until(F&& done) {
        for (int i = 0; i < 60 * 30 && !done(); ++i) engine.Tick(kDelta);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDelta);
    }
    eng::Engine engine;
    bool ready = false;
};

void BM_IdleGameAllocations(benchmark::State& state, const char* game) {
    AppWorld world(game);
    if (!world.ready) state.SkipWithError("the game did not open");
    const bench::Allocations before = bench::CountAllocations();
    std::int64_t framesWith = 0;
    // QUILLO_TRACE_ALLOCATIONS=1 writes each idle frame's allocating call stacks to the error stream.
    bench::TraceAllocations(std::getenv("QUILLO_TRACE_ALLOCATIONS") != nullptr);
    int frame = 0;
    for (auto _ : state) {
        if (std::getenv("QUILLO_TRACE_ALLOCATIONS")) std::fprintf(stderr, "frame %d\n", ++frame);
        const std::uint64_t n = bench::AllocationCount();
        world.Frames(1);
        if (bench::AllocationCount() != n) ++framesWith;
    }
    bench::TraceAllocations(false);
    const bench::Allocations made = bench::CountAllocations() - before;
    // Said on the error stream too, as a failed benchmark shows no counters.
    std::fprintf(stderr, "%s: %lld of %lld idle frames allocated (%llu allocations, %llu by libraries)\n", game,
                 static_cast<long long>(framesWith), static_cast<long long>(state.iterations()),
                 static_cast<unsigned long long>(made.Count()), static_cast<unsigned long long>(made.libraries));
    state.counters["frames_that_allocate"] = static_cast<double>(framesWith);
    if (framesWith > 0) {
        bench::MarkSteadyFrameAllocated();
        state.SkipWithError("a frame of an idle game allocated on the heap");
    }
    if (!world.Active(game)) state.SkipWithError("the game left during the idle frames");
}

const bool registered = [] {
    for (const char* game : kGames)
        benchmark::RegisterBenchmark((std::string("BM_IdleGameAllocations/") + game).c_str(),
                                     BM_IdleGameAllocations, game)
            ->Iterations(kIdleFrames)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
