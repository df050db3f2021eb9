// The beach ice-cream bar at its busiest: just after a cone was handed over, while the cone flies
// into the customer's hand, the coins fly into the wallet, the bubble and its order fade out, the
// camera swings back and the seller walks. Time per frame, and the heap allocations such a frame
// makes (none).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/beach/BeachSorterController.h"
#include "games/sorting/beach/SorterBar.h"
#include "games/sorting/beach/SorterCustomer.h"

namespace {

struct BeachWorld : bench::GameWorld {
    BeachSorterController* controller = nullptr;

    // The first cone built by a player that reads the order, then `afterFrames` more frames.
    explicit BeachWorld(int afterFrames) {
        Quillo::SetupSorting(engine);
        Quillo::LocalizationManager::Initialize(
            std::make_unique<Quillo::Localization::LocalizationResources>(),
            Quillo::Languages::Language::None);
        engine.Start("BeachSorter");
        Frames(2);
        controller = engine.Scenes().Find("SceneController")->GetComponent<BeachSorterController>();
        SorterBar* bar = nullptr;
        for (int i = 0; i < 60 * 30 && !bar; ++i, Frames(1)) bar = controller->CurrentSorterBar();
        if (!bar) return;
        const std::vector<std::string> order = bar->Customer().GetOrder();
        // Each choice's right item, tapped as soon as the bar waits for it.
        for (int guard = 0; guard < 60 * 60 && bar->State() < BeachSorterBarState::STATE_GIVE_ORDER;
             ++guard) {
            if (bar->IsWaitingForChoice()) {
                const auto state = bar->State();
                Tap(bar->StationOf(state)->FindChild(order[static_cast<std::size_t>(state) - 1]));
            }
            Frames(1);
        }
        Frames(afterFrames);
    }
    void Tap(const eng::GameObject* item) {
        if (item) GameWorld::Tap(item->transform().Position());
    }
};

// From 1.09 s (65 frames) after the hand-over for 11 frames: the cone is still in flight, three coins fly,
// the ordered parts fade out of the bubble and the bubble begins to shrink; no step starts or ends and no
// coin lands (a landing stores the balance) in between.
constexpr int kBusiest = 65;
constexpr int kBusyFrames = 11;

void BM_BeachSorterHandOverFrame(benchmark::State& state) {
    BeachWorld world(kBusiest);
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_BeachSorterHandOverFrame)->Iterations(kBusyFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyBeachSorterFrameAllocations(benchmark::State& state) {
    BeachWorld world(kBusiest);
    bench::CheckSteadyFrames(state, "a frame of the beach bar's hand-over allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyBeachSorterFrameAllocations)->Iterations(kBusyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
