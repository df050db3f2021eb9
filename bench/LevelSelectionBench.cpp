// The level-selection wheel: a frame of the turning wheel with five upright cabins, six games
// finished and the next one's star bouncing, the ambience looping. Time per frame, and the heap
// allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <utility>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "game_core/hub/LevelSelectionController.h"
#include "game_core/progress/DataController.h"

namespace {

struct WheelWorld : bench::GameWorld {
    WheelWorld() {
        using L = LocationType;
        using G = GameType;
        const std::pair<L, G> played[] = {
            {L::LOCATION_CAFE, G::GAME_FEEDER},   {L::LOCATION_BEACH, G::GAME_SORTER},
            {L::LOCATION_FAIR, G::GAME_FINDER},   {L::LOCATION_CIRCUS, G::GAME_SORTER},
            {L::LOCATION_FOREST, G::GAME_FEEDER}, {L::LOCATION_CAFE, G::GAME_SORTER}};
        for (auto [l, g] : played) {
            DataController::GetLocationInfo(l)->OpenGameType(g);
            DataController::GetLocationInfo(l)->FinishGameType(g, true);
        }
        DataController::GetLocationInfo(L::LOCATION_BEACH)->OpenGameType(G::GAME_FEEDER);
        // The first visit speaks the intro; the measured one is a later visit, a second into it (its
        // star enters its game after seven).
        engine.Start("LevelSelection");
        Frames(300);
        engine.Scenes().LoadScene("LevelSelection");
        Frames(60);
    }
    // The wheel is up with the beach feeding star bouncing.
    bool Ready() {
        eng::GameObject* o = engine.Scenes().Find("LevelSelectionController");
        auto* wheel = o ? o->GetComponent<LevelSelectionController>() : nullptr;
        if (!wheel) return false;
        const Star* star =
            wheel->GetLocationByType(LocationType::LOCATION_BEACH)->GetStar(GameType::GAME_FEEDER);
        return star && star->IsBouncing() && !wheel->IsInTransition();
    }
};

void BM_LevelSelectionFrame(benchmark::State& state) {
    WheelWorld world;
    if (!world.Ready()) state.SkipWithError("the wheel is not up");
    for (auto _ : state) world.Frames(1);
    if (!world.Ready()) state.SkipWithError("the wheel left during the frames");
}
BENCHMARK(BM_LevelSelectionFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyLevelSelectionFrameAllocations(benchmark::State& state) {
    WheelWorld world;
    if (!world.Ready()) state.SkipWithError("the wheel is not up");
    bench::CheckSteadyFrames(state, "a frame of the level-selection wheel allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyLevelSelectionFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
