// The fair feeding game at its busiest steady moment: a five-plus visitor waits at the stall with its
// wish in the cloud and its patience bar running down, the filled tray in front of it and the drag
// hint looping, a passer-by walking behind, the countdown ticking. Time per frame, and the heap
// allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/fair/FairFeedingClient.h"
#include "games/feeding/fair/FairFeedingController.h"
#include "games/feeding/fair/FairFeedingSpawner.h"
#include "games/feeding/fair/RandomClientsSpawner.h"

namespace {

struct FairWorld : bench::GameWorld {
    FairWorld() {
        Quillo::SetupFeeding(engine);
        engine.Settings().SetInt(AgeController::AGE_PREFERENCES, 1);
        engine.Start("FairFeeding");
        Frames(2);
        controller = engine.Scenes().Find("SceneController")->GetComponent<FairFeedingController>();
        passersBy = engine.Scenes().Find("FairFeeding/Rand_ckients_on_background")->GetComponent<RandomClientsSpawner>();
        FairFeedingClient* v = Waiting();
        if (!v) return;
        Tap(controller->candyShelf()->FindChild(std::string(FairFeeding::ItemName(v->orderedCandies())) + "_jar_candies"));
        eng::GameObject* lollipop =
            controller->lollipopShelf()->FindChild("item_lollipop_" + std::string(FairFeeding::ItemName(v->orderedLollipop())));
        Until([&] { return lollipop->GetComponent<eng::Collider2D>()->Enabled(); });
        Tap(lollipop);
        // A patient visitor: the moment is reached after a few passers-by.
        v->_patienceDecValue = FairFeedingSpawner::_minPatienceValue;
        // The hand-over hint comes 4 s after the tray is complete. The measured frames lie within a
        // passer-by's walk that brought no cupid, past the moment it would have come, so no walk
        // ends and no flight starts while they run.
        Until([&] { return controller->Finger() && controller->Finger()->IsPlaying(); });
        for (int tries = 0; tries < 4; ++tries) {
            const int walks = passersBy->walks();
            Until([&] { return passersBy->walks() > walks; });
            const int flights = passersBy->cupidCalls();
            Frames(static_cast<int>((RandomClientsSpawner::kCupidAfter + 0.1f) * 60));
            if (passersBy->cupidCalls() == flights) break;
        }
        ready = v->IsWaiting() && v->_patienceAmount > 0.2f &&
                controller->currStateCafe == FairFeedingState::STATE_MOVE_TRAY_TO_CLIENT &&
                controller->Finger()->IsPlaying() && passersBy->current() && passersBy->current()->ActiveSelf();
    }
    FairFeedingClient* Waiting() {
        Until([&] {
            return controller->ActiveClient() && controller->currStateCafe == FairFeedingState::STATE_CHOISE_ORDER;
        });
        FairFeedingClient* v = controller->ActiveClient();
        return v && v->IsWaiting() ? v : nullptr;
    }
    FairFeedingController* controller = nullptr;
    RandomClientsSpawner* passersBy = nullptr;
    bool ready = false;
};

void BM_FairFeedingFrame(benchmark::State& state) {
    FairWorld world;
    if (!world.ready) state.SkipWithError("the visitor is not waiting for its filled tray with the hint");
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_FairFeedingFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyFairFeedingFrameAllocations(benchmark::State& state) {
    FairWorld world;
    if (!world.ready) state.SkipWithError("the visitor is not waiting for its filled tray with the hint");
    bench::CheckSteadyFrames(state, "a frame of the fair feeding game allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyFairFeedingFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
