// The forest's finding game at its busiest steady moment: the search open and the forest drifting, a
// found flower on its way to its logo, a bush shaking with its leaves flying, a dropped flower lying
// on the ground. Time per frame, and the heap allocations such a frame makes (none). The frames
// measured start after the flight's whoosh and the bush's rustle, end before the flower lands, and
// lie between two bird calls, so no sound starts within them (starting sounds is the audio player's
// work, not a steady frame's).
//
// The endless forest costs the same per frame however long it has drifted: the drift's frame after
// 10 s and after 10 minutes of search (the countdown held, so the game does not end).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game_core/economy/TimeController.h"
#include "games/finding/Finding.h"
#include "games/finding/forest/Bush.h"
#include "games/finding/forest/ForestFindItem.h"
#include "games/finding/forest/NewForestFindController.h"
#include "games/finding/forest/NewForestPart.h"

namespace {

constexpr int kMeasuredFrames = 40;

struct ForestFindWorld : bench::GameWorld {
    NewForestFindController* forest = nullptr;

    ForestFindWorld() {
        Quillo::SetupFinding(engine);
        engine.Start("ForestFind");
        Frames(2);
        forest = engine.Scenes().Find("SceneController")->GetComponent<NewForestFindController>();
        for (int i = 0; i < 60 * 20 && !forest->isReadyToFind(); ++i) Frames(1);
    }
    double Now() { return engine.Time().Time(); }
    static bool InView(const eng::GameObject& o, float margin) {
        const eng::Camera* camera = eng::Camera::Main();
        const float half = camera->orthographicSize * camera->Aspect();
        const float x = o.transform().Position().x - camera->transform().Position().x;
        return x > -half + margin && x < half - margin;
    }
    // A wanted stem flower in the left half of the view (a long way to its logo), or none.
    eng::GameObject* WantedStemFlower() {
        for (const auto& ref : forest->_allFindContainers) {
            ForestFindItem* slot = ref.Get();
            if (slot->TypeOfFlower() != ForestFindItem::FlowerType::STEAM_FLOWER ||
                !slot->collider()->Enabled())
                continue;
            const auto* type =
                BaseFinderController::GetFindTypeByEnum(slot->gameObject().Name(), forest->foodToFind());
            const float x = slot->transform().Position().x - eng::Camera::Main()->transform().Position().x;
            if (type && !type->ItemIsFound && type->currentFindingCount == 0 &&
                InView(slot->gameObject(), 0.5f) && x < 0)
                return &slot->gameObject();
        }
        return nullptr;
    }
    Bush* FilledBushInView() {
        for (const auto& part : forest->strip().currentActiveParts())
            for (const auto& b : part->GetComponent<NewForestPart>()->_bushes)
                if (!b->activeBarries().empty() && InView(b->gameObject(), 1)) return b.Get();
        return nullptr;
    }
    // Reaches the busiest moment: false when the forest did not offer it within the search.
    bool ReachBusiest() {
        for (int attempt = 0; attempt < 60 * 50; ++attempt) {
            Frames(1);
            // Room before the next bird call for the drop, the flight's start and the measured frames.
            if (forest->nextRandomSoundTime() - Now() < 4.5) continue;
            Bush* bush = FilledBushInView();
            if (!bush || !WantedStemFlower()) continue;
            Tap(bush->gameObject().transform().Position() + eng::Vector3{0, 0.65f, 0});
            // The flower falls and lands, sounding once.
            Frames(75);
            eng::GameObject* flower = WantedStemFlower();
            if (!flower) return false;
            Tap(flower->transform().Position());
            // The whoosh half a second into the flight; then the bush rustles again (empty now).
            Frames(34);
            bush->TouchBush();
            Frames(1);
            return true;
        }
        return false;
    }
};

void BM_ForestFindBusiestFrame(benchmark::State& state) {
    ForestFindWorld world;
    if (!world.ReachBusiest()) {
        state.SkipWithError("the busiest moment did not come");
        return;
    }
    for (auto _ : state) world.Frames(1);
    state.counters["flying"] = world.forest->foundObjectsCount() == 0 ? 1 : 0;
}
BENCHMARK(BM_ForestFindBusiestFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyForestFindFrameAllocations(benchmark::State& state) {
    ForestFindWorld world;
    if (!world.ReachBusiest()) {
        state.SkipWithError("the busiest moment did not come");
        return;
    }
    bench::CheckSteadyFrames(state, "a busy frame of the forest's finding game allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyForestFindFrameAllocations)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// Argument: seconds of search drifted before the frames measured.
void BM_ForestFindDriftFrame(benchmark::State& state) {
    ForestFindWorld world;
    TimeController::Instance()->StopCount();
    world.Frames(static_cast<int>(state.range(0)) * 60);
    const int recycledBefore = world.forest->strip().recycledCount();
    for (auto _ : state) world.Frames(1);
    state.counters["parts_recycled"] = static_cast<double>(recycledBefore);
}
BENCHMARK(BM_ForestFindDriftFrame)->Arg(10)->Arg(600)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
