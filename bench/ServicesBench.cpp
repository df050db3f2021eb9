// What game code asks of the log stream and the stored settings in steady play: a line logged every
// frame (with a subscriber listening, as the developer console does) and the numbers and texts a game
// stores at a coin or a star, under keys it stored before. None of it allocates in a steady frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

struct ServicesWorld {
    ServicesWorld() : engine(Config()) {
        eng::Log::SetConsoleEnabled(false);
        listener = eng::Log::Subscribe([this](const eng::LogMessage& m) { heard += m.text.size(); });
        engine.Start("");
        for (int i = 0; i < 5; ++i) Frame();
    }
    ~ServicesWorld() { eng::Log::Unsubscribe(listener); }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
        return c;
    }
    // A frame of a game: a line about a customer (longer than any short-string buffer), a coin counted
    // and the progress text written again.
    void Frame() {
        ++frame;
        char line[160];
        std::snprintf(line, sizeof line, "CafeFeeding: char_raccoon_dad waits at the bar for pizza_%d after %d frames",
                      frame % 4, frame);
        eng::Log::Info(line, frame % 2 ? "" : "game");
        eng::Prefs& prefs = engine.Settings();
        prefs.SetInt("wallet_coins_of_the_player", frame);
        prefs.SetFloat("LOCATION_CAFE_last_game_seconds", static_cast<float>(frame) * kDelta);
        prefs.SetString("LOCATION_CAFE_gametypes_finished", frame % 2 ? "0 2 1" : "2 1");
        engine.Tick(kDelta);
    }
    eng::Engine engine;
    eng::Log::SubscriptionId listener = 0;
    std::size_t heard = 0;
    int frame = 0;
};

void BM_SteadyServicesFrameAllocations(benchmark::State& state) {
    ServicesWorld world;
    // QUILLO_TRACE_ALLOCATIONS=1 writes the allocating call stacks of the measured frames.
    bench::TraceAllocations(std::getenv("QUILLO_TRACE_ALLOCATIONS") != nullptr);
    bench::CheckSteadyFrames(state, "a log line or a stored setting of a steady frame allocated on the heap",
                             [&] { world.Frame(); });
    bench::TraceAllocations(false);
}
BENCHMARK(BM_SteadyServicesFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
