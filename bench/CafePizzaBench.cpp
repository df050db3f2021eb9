// The cafe pizza game at its busiest. The kitchen while the child wipes the sauce free: the finger
// moving over the pizza every frame, the mask camera stamping the brush into its target after it has
// drawn and counting the painted share, the cover drawn through that mask, the sauce hint's finger
// playing. The delivery scene while the pizza bakes: the oven's loop sounding, the countdown running,
// the client waiting with its wish cloud. Time per frame, and the heap allocations such a frame makes
// (none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/economy/TimeController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/cafe/CafeSorterController.h"
#include "games/sorting/cafe/CafeSorterSpawner.h"
#include "games/sorting/cafe/CookingPizzaController.h"
#include "games/sorting/cafe/MaskCamera.h"

namespace {

using Pastelle::Controllers::CafeCookingState;
using Pastelle::Controllers::CookingPizzaController;
using Pastelle::Controllers::MaskCamera;

struct KitchenWorld : bench::GameWorld {
    CookingPizzaController* kitchen = nullptr;
    eng::Vector2 centre{};
    int frame = 0;

    // The dough tapped to the board and rolled out, the sauce phase begun and the finger pressed on the
    // pizza.
    KitchenWorld() {
        Quillo::SetupSorting(engine);
        Quillo::LocalizationManager::Initialize(
            std::make_unique<Quillo::Localization::LocalizationResources>(),
            Quillo::Languages::Language::None);
        Pastelle::Settings::CafeSettings::pizzaName = "pizza_3";
        // The countdown as the delivery scene hands it over, still running.
        engine.Start("");
        TimeController::Instance()->LeftTime(100);
        engine.Scenes().LoadScene("CafeCooking");
        Frames(2);
        kitchen = CookingPizzaController::Instance.Get();
        if (!kitchen) return;
        eng::GameObject* root = engine.Scenes().Find("\u0441ooking_pizza");
        Tap(root->FindChild("containers/dough/dough_1")->transform().Position());
        for (int i = 0; i < 120 && kitchen->state() != CafeCookingState::ROLL_DOUGH_STATE; ++i) Frames(1);
        for (int stroke = 0; stroke < 30 && !kitchen->isDoughRolled; ++stroke)
            Drag(kitchen->rollDoughObject()->transform().Position(),
                 {stroke % 2 ? -4.0f : 6.0f, stroke % 2 ? 4.5f : -4.5f, 0});
        for (int i = 0; i < 600 && !kitchen->startCleaning; ++i) Frames(1);
        centre = MaskCamera::Instance->screenRect().Center();
        eng::Input::InjectPointerDown(Screen(centre));
        Frames(10);
    }
    static eng::Vector2 Screen(eng::Vector2 world) {
        const eng::Vector3 p = eng::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    void Drag(eng::Vector3 from, eng::Vector3 to) {
        eng::Input::InjectPointerDown(Screen({from.x, from.y}));
        Frames(1);
        for (int i = 1; i <= 30; ++i) {
            const float t = static_cast<float>(i) / 30;
            eng::Input::InjectPointerMove(
                Screen({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
            Frames(1);
        }
        eng::Input::InjectPointerUp(Screen({to.x, to.y}));
        Frames(1);
    }
    // One rubbing frame: the finger goes round a small circle over the pizza (its spots painted once,
    // the share stays below the fade's).
    void Rub() {
        const float a = static_cast<float>(frame++) * 0.3f;
        eng::Input::InjectPointerMove(Screen({centre.x + 0.3f * std::cos(a), centre.y + 0.3f * std::sin(a)}));
        Frames(1);
    }
    bool Wiping() const { return kitchen && kitchen->startCleaning && !MaskCamera::Instance->imageShowing(); }
};

constexpr int kRubFrames = 120;

void BM_CafeCookingWipeFrame(benchmark::State& state) {
    KitchenWorld world;
    if (!world.Wiping()) {
        state.SkipWithError("the wipe did not begin");
        return;
    }
    for (auto _ : state) world.Rub();
    if (!world.Wiping()) state.SkipWithError("the wipe ended during the frames");
}
BENCHMARK(BM_CafeCookingWipeFrame)->Iterations(kRubFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyCafeCookingWipeFrameAllocations(benchmark::State& state) {
    KitchenWorld world;
    if (!world.Wiping()) {
        bench::MarkSteadyFrameAllocated();
        state.SkipWithError("the wipe did not begin");
        return;
    }
    for (int i = 0; i < 30; ++i) world.Rub();  // the circle's spots painted once
    bench::CheckSteadyFrames(state, "a frame of the sauce wipe allocated on the heap", [&] { world.Rub(); });
}
BENCHMARK(BM_SteadyCafeCookingWipeFrameAllocations)->Iterations(kRubFrames)->Unit(benchmark::kMicrosecond);

// A pizza back from the kitchen for the first client, baked along the cook's chain.
struct DeliveryWorld : bench::GameWorld {
    DeliveryWorld() {
        Quillo::SetupSorting(engine);
        Quillo::LocalizationManager::Initialize(
            std::make_unique<Quillo::Localization::LocalizationResources>(),
            Quillo::Languages::Language::None);
        using Pastelle::Settings::CafeSettings;
        CafeSettings::pizzaName = "pizza_1";
        CafeSettings::spawnClientName = "char_dog_mom";
        CafeSettings::clientPos = Pastelle::Spawners::CafeSorterSpawner::kTargetPos;
        CafeSettings::isSpawnClient = true;
        // The countdown as the kitchen hands it back, still running.
        engine.Start("");
        TimeController::Instance()->LeftTime(100);
        engine.Scenes().LoadScene("CafeSorter");
        Frames(1);
        // Into the 2 s of baking (its row starts 4 s after the scene): no row begins or ends and no cook
        // event fires in the frames measured.
        Frames(static_cast<int>(4.3f * 60));
    }
    bool Baking() const {
        auto* c = Pastelle::Controllers::CafeSorterController::Instance.Get();
        return c && c->baked() == 5 && TimeController::Instance()->LeftTime() > 0;
    }
};

constexpr int kBakeFrames = 80;

void BM_CafeSorterBakingFrame(benchmark::State& state) {
    DeliveryWorld world;
    for (auto _ : state) world.Frames(1);
    if (!world.Baking()) state.SkipWithError("the frames left the baking row");
}
BENCHMARK(BM_CafeSorterBakingFrame)->Iterations(kBakeFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyCafeSorterBakingFrameAllocations(benchmark::State& state) {
    DeliveryWorld world;
    if (!world.Baking()) {
        bench::MarkSteadyFrameAllocated();
        state.SkipWithError("the pizza is not baking");
        return;
    }
    bench::CheckSteadyFrames(state, "a frame of the baking allocated on the heap", [&] { world.Frames(1); });
    if (!world.Baking()) state.SkipWithError("the frames left the baking row");
}
BENCHMARK(BM_SteadyCafeSorterBakingFrameAllocations)->Iterations(kBakeFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
