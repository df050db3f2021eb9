// The forest barbecue at its busiest steady moment: the skewer roasts under the closed lid (the dial's
// arrow turning, the steam looping, the smoke above the grill), the four diners at the back play their
// seated animations and lift their plates and cups, the customer waits at the counter with its order
// on the sticker, the countdown ticks. Time per frame, and the heap allocations such a frame makes
// (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "game_core/progress/AgeController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/forest/ForestSorterController.h"

namespace {

using Grill = ForestSorterGrillState;

struct BarbecueWorld : bench::GameWorld {
    BarbecueWorld() {
        Quillo::SetupSorting(engine);
        engine.Settings().SetInt(AgeController::AGE_PREFERENCES, 0);
        engine.Start("ForestSorter");
        Frames(2);
        controller = engine.Scenes().Find("SceneController")->GetComponent<ForestSorterController>();
        Until([&] { return Grill_() && Grill_()->GetForestGrillState() == Grill::STATE_INGREDIENTS_SELECTION; });
        ForestSorterGrill* g = Grill_();
        if (!g) return;
        for (int i = 0; i < 4 && g->Customer().GetOrder().size() > 1; ++i) {
            if (eng::GameObject* kind = g->FindFirstOrderIngredient()) Tap(kind);
            Until([&] { return !g->FoodGoingToSkewer(); });
        }
        Until([&] { return g->GetForestGrillState() == Grill::STATE_SKEWER_TO_GRILL; });
        Tap(engine.Scenes().Find("stand/grill/grillcap"));
        // Into the roast: the lid closed (0.5 s after the skewer is in), the arrow turning and the
        // little smoke puffing (it comes 0.5 s into the roast; the take-out is at 4 s).
        Until([&] { return g->IndicatorArrow() != nullptr; });
        for (int i = 0; i < 80; ++i) engine.Tick(bench::kFrameDelta);
        ready = g->GetForestGrillState() == Grill::NONE && g->IndicatorArrow() != nullptr;
    }
    ForestSorterGrill* Grill_() const { return controller ? controller->CurrentGrill() : nullptr; }
    void Tap(const eng::GameObject* object) {
        GameWorld::Tap(object->GetComponent<eng::Collider2D>()->GetBounds().center);
    }
    template <class F>
    void Until(F&& done) {
        for (int i = 0; i < 60 * 60 && !done(); ++i) engine.Tick(bench::kFrameDelta);
    }
    ForestSorterController* controller = nullptr;
    bool ready = false;
};

void BM_ForestSorterFrame(benchmark::State& state) {
    BarbecueWorld world;
    if (!world.ready) state.SkipWithError("the skewer is not roasting");
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_ForestSorterFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyForestSorterFrameAllocations(benchmark::State& state) {
    BarbecueWorld world;
    if (!world.ready) state.SkipWithError("the skewer is not roasting");
    bench::CheckSteadyFrames(state, "a frame of the forest barbecue allocated on the heap", [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyForestSorterFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
