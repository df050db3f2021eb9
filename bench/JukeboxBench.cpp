// The jukeboxes: a frame of the song-buttons jukebox zoomed in while a chosen song plays, and a frame
// of the song-scroll jukebox zoomed in with its column centring and its lights following the music.
// Time per frame, and the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "audio/player/AudioManager.h"
#include "games/jukebox/Jukebox.h"

namespace {

struct JukeboxWorld : bench::GameWorld {
    // Zoomed in on `scene` by a tap at the world point (x, y), with song 3 chosen and its disc change
    // and cross-fade over.
    JukeboxWorld(const char* scene, float x, float y) {
        Quillo::SetupJukebox(engine);
        engine.Start(scene);
        Frames(3);
        Tap({x, y, 0});
        Frames(150);
        AudioManager::Instance()->PlayChosenSong(2);
        Frames(300);
    }
};

void BM_JukeboxButtonsFrame(benchmark::State& state) {
    JukeboxWorld world("Jukebox", 0, 2.4f);
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_JukeboxButtonsFrame)->Iterations(60)->Unit(benchmark::kMicrosecond);

void BM_SteadyJukeboxButtonsFrameAllocations(benchmark::State& state) {
    JukeboxWorld world("Jukebox", 0, 2.4f);
    bench::CheckSteadyFrames(state, "a frame of the song-buttons jukebox allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyJukeboxButtonsFrameAllocations)->Iterations(60)->Unit(benchmark::kMicrosecond);

void BM_SteadyJukeboxScrollFrameAllocations(benchmark::State& state) {
    JukeboxWorld world("JukeboxScroll", 0, 3.2f);
    bench::CheckSteadyFrames(state, "a frame of the song-scroll jukebox allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyJukeboxScrollFrameAllocations)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
