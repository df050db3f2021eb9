// The forest feeding game at its busiest steady moment: a five-plus child has filled the tray for the
// customer waiting on the rug, the finger hint drags it over and over, the customer's patience bar runs
// down with its order in the cloud, the lizard runs across, the countdown ticks and the birdsong has
// just played. Time per frame, and the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "audio/player/AudioPlayer.h"
#include "engine/physics2d/Collider2D.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/forest/ForestController.h"

namespace {

using State = CustomerForestState;

struct ForestWorld : bench::GameWorld {
    ForestWorld() {
        Quillo::SetupFeeding(engine);
        engine.Settings().SetInt(AgeController::AGE_PREFERENCES, 1);
        engine.Start("ForestFeeding");
        Frames(2);
        controller = engine.Scenes().Find("SceneController")->GetComponent<ForestController>();
        ForestFeedingCustomer* c = nullptr;
        Until([&] {
            c = controller->CurrentServicedCustomer();
            return c && c->state == State::STATE_WAITING_ORDER;
        });
        if (!c) return;
        Tap(Button(c->activeFood()->Name()));
        Tap(Button(c->activeDrink()->Name()));
        // The hand-over hint comes 4 s after the last item.
        Until([&] { return controller->Finger() && controller->Finger()->IsPlaying(); });
        AudioPlayer* audio = AudioPlayer::Instance();
        Until([&] { return audio->IsSoundPlaying("Ptizu") || audio->IsSoundPlaying("datel"); });
        controller->CallLizard();
        Frames(2);
        ready = c->state == State::STATE_WAITING_ORDER && c->_patienceAmount > 0.2f &&
                controller->CurrentTray()->IsAllOrderOnTray() && controller->Finger()->IsPlaying();
    }
    eng::GameObject* Button(const std::string& item) {
        eng::GameObject* assortment = engine.Scenes().Find("forest/assortment");
        if (item == "food_greenburger") return assortment->FindChild("meat_green_basket/GreenBurger");
        if (item == "food_meatburger") return assortment->FindChild("meat_green_basket/MeatBurger");
        if (item == "food_sausageburger") return assortment->FindChild("panini_sausage_basket/SausageBurger");
        if (item == "food_panini") return assortment->FindChild("panini_sausage_basket/Panini");
        return assortment->FindChild(item.substr(0, item.find('_')) + "_thermos");
    }
    ForestController* controller = nullptr;
    bool ready = false;
};

void BM_ForestFeedingFrame(benchmark::State& state) {
    ForestWorld world;
    if (!world.ready) state.SkipWithError("the customer is not waiting for its filled tray with the hint");
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_ForestFeedingFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyForestFeedingFrameAllocations(benchmark::State& state) {
    ForestWorld world;
    if (!world.ready) state.SkipWithError("the customer is not waiting for its filled tray with the hint");
    bench::CheckSteadyFrames(state, "a frame of the forest feeding game allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyForestFeedingFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
