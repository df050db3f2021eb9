// The cafe feeding game at its busiest steady moment: a client at the bar in the close-up, one
// product on the salver, the order hint tapping at the coffee it wants, its patience bar and the
// countdown running, the other clients idling. Time per frame, and the heap allocations such a
// steady frame makes (none).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/cafe/AnimalFeedingBehavior.h"
#include "games/feeding/cafe/ClientsFeedingController.h"
#include "games/feeding/cafe/FeedingClientsSpawner.h"

namespace {

using Pastelle::Controllers::AnimalCafeFeedingState;
using Pastelle::Controllers::ClientsFeedingController;

struct CafeWorld : bench::GameWorld {
    CafeWorld() {
        Quillo::SetupFeeding(engine);
        engine.Start("CafeFeeding");
        Frames(2);
        ClientsFeedingController* controller = ClientsFeedingController::Instance.Get();
        Until([&] { return controller->currStateCafe == AnimalCafeFeedingState::STATE_CHOICE_CLIENT; });
        auto* client = controller->spawner()->activeClient.Get();
        Tap(&client->gameObject());
        Until([&] { return controller->currStateCafe == AnimalCafeFeedingState::STATE_CHOICE_PRODUCT; });
        Tap(controller->GetOrderPos(client->activeCoffee()->Name()));
        Until([&] { return controller->productPivotPoint() == 1; });
        // The order hint starts 3.5 s after the landing.
        Frames(4 * 60);
        ready = controller->currStateCafe == AnimalCafeFeedingState::STATE_CHOICE_PRODUCT &&
                controller->productPivotPoint() == 1 && client->orderHintPlaying() &&
                client->patienceAmount() > 0;
    }
    bool ready = false;
};

void BM_CafeFeedingFrame(benchmark::State& state) {
    CafeWorld world;
    if (!world.ready) state.SkipWithError("the client is not waiting at the bar with its order hint");
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_CafeFeedingFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyCafeFeedingFrameAllocations(benchmark::State& state) {
    CafeWorld world;
    if (!world.ready) state.SkipWithError("the client is not waiting at the bar with its order hint");
    bench::CheckSteadyFrames(state, "a frame of the cafe feeding game allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyCafeFeedingFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
