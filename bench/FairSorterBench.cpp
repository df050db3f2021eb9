// The fair cake game at its two busiest moments. In the kitchen: a finger rubbing the cream onto the
// first layer, back and forth across it each frame, while the board's pictures fade in and the hint
// waits (the surface is told to finish only when full, so every measured frame paints). At the stall:
// just after the hand-over, while the cake flies into the customer's hand, the coins fly into the
// wallet, the bubble's cake fades and the bubble shrinks. Time per frame, and the heap allocations
// such frames make (none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/economy/TimeController.h"
#include "game_core/scenes/BufferController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/fair/FairSorterController.h"
#include "games/sorting/fair/FairSorterCookingRemadeController.h"
#include "games/sorting/paint/PaintingAlpha.h"

namespace {

struct FairWorld : bench::GameWorld {
    FairWorld() {
        Quillo::SetupSorting(engine);
        Quillo::LocalizationManager::Initialize(
            std::make_unique<Quillo::Localization::LocalizationResources>(),
            Quillo::Languages::Language::None);
    }
    eng::Vector2 Screen(eng::Vector3 world) const {
        const eng::Vector3 p = eng::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void TapObject(const eng::GameObject* o) {
        if (o) Tap(o->transform().Position());
    }
};

// The kitchen opened with an empty buffer (its fixed order), the first sponge placed and its cream
// chosen, then the finger down on the cream and rubbing for `afterFrames` frames.
struct KitchenWorld : FairWorld {
    FairSorterCookingRemadeController* kitchen = nullptr;
    eng::Vector2 left, right;
    int stroke = 0;

    explicit KitchenWorld(int afterFrames) {
        engine.Start("FairCooking");
        Frames(2);
        kitchen = engine.Scenes().Find("SceneController")->GetComponent<FairSorterCookingRemadeController>();
        TapObject(kitchen->NeededCorn());
        Frames(40);
        TapObject(kitchen->NeededJar());
        Frames(2);
        PaintingAlpha* surface = kitchen->CurrentSurface();
        if (!surface) return;
        surface->_alfaPercentForFinish = 1;
        const eng::Rect b = surface->WorldBounds();
        left = Screen({b.x + b.width * 0.1f, b.y + b.height / 2, 0});
        right = Screen({b.x + b.width * 0.9f, b.y + b.height / 2, 0});
        eng::Input::InjectPointerDown(left);
        Frames(1);
        for (int i = 0; i < afterFrames; ++i) Rub();
    }
    // One frame of the finger moving a tenth of the cream's width, left to right and back.
    void Rub() {
        const float t = static_cast<float>(stroke % 18) / 9.0f;
        const float share = t <= 1 ? t : 2 - t;
        ++stroke;
        eng::Input::InjectPointerMove({left.x + (right.x - left.x) * share, left.y});
        Frames(1);
    }
};

// The stall on a return from the kitchen, the cake tapped, then `afterFrames` more frames.
struct StallWorld : FairWorld {
    explicit StallWorld(int afterFrames) {
        engine.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
        engine.Start("Blank");
        Frames(2);
        TimeController::Instance()->StartCount(FairSorterController::kGameSeconds);
        Frames(1);
        using I = FairSorterIngredient;
        auto order = std::make_shared<FairSorterOrder>(
            std::vector<CakeLayer<FairSorterCream>>{
                {FairSorterCorn::CORN_WHITE, I::INGREDIENT_KIWI, 6, FairSorterCream::CREAM_RED},
                {FairSorterCorn::CORN_BLACK, I::INGREDIENT_CHERRY, 6, FairSorterCream::CREAM_PURPLE},
                {FairSorterCorn::CORN_WHITE, I::INGREDIENT_BLUEBERRY, 6, FairSorterCream::CREAM_BLACK}},
            CakeLayer<FairSorterPrint>(FairSorterCorn::CORN_BLACK, I::INGREDIENT_PINEAPPLE, 6,
                                       FairSorterPrint::Print_2));
        BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, std::string("char_cat_mom"));
        BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, order);
        BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, 1);
        engine.Scenes().LoadScene("FairSorter");
        Frames(3 * 60);
        const eng::GameObject* stall = engine.Scenes().Find("stall");
        TapObject(stall ? stall->FindChild("plate/finished_cake") : nullptr);
        Frames(afterFrames);
        const eng::GameObject* holder = engine.Scenes().Find("SceneController");
        const auto* controller = holder ? holder->GetComponent<FairSorterController>() : nullptr;
        handedOver = controller && controller->customersServed() == 2;
    }
    bool handedOver = false;
};

// The rubbing from its tenth frame for 12 frames: every frame paints a disc and a line of outlines.
constexpr int kRubFrom = 10;
constexpr int kRubFrames = 12;

void BM_FairCookingRubbingFrame(benchmark::State& state) {
    KitchenWorld world(kRubFrom);
    if (!world.kitchen || world.kitchen->State() != FairCookingState::STATE_DRAWING_CREAM)
        state.SkipWithError("the kitchen is not rubbing");
    for (auto _ : state) world.Rub();
}
BENCHMARK(BM_FairCookingRubbingFrame)->Iterations(kRubFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyFairCookingFrameAllocations(benchmark::State& state) {
    KitchenWorld world(kRubFrom);
    bench::CheckSteadyFrames(state, "a frame of the cake kitchen's rubbing allocated on the heap",
                             [&] { world.Rub(); });
}
BENCHMARK(BM_SteadyFairCookingFrameAllocations)->Iterations(kRubFrames)->Unit(benchmark::kMicrosecond);

// From 0.1 s after the hand-over for 10 frames: the cake flies, the first coins fly, the bubble's cake
// fades; no step starts or ends in between.
constexpr int kHandOverFrom = 6;
constexpr int kHandOverFrames = 10;

void BM_FairSorterHandOverFrame(benchmark::State& state) {
    StallWorld world(kHandOverFrom);
    if (!world.handedOver) state.SkipWithError("the cake was not handed over");
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_FairSorterHandOverFrame)->Iterations(kHandOverFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyFairSorterFrameAllocations(benchmark::State& state) {
    StallWorld world(kHandOverFrom);
    bench::CheckSteadyFrames(state, "a frame of the fair stall's hand-over allocated on the heap",
                             [&] { world.Frames(1); });
}
BENCHMARK(BM_SteadyFairSorterFrameAllocations)->Iterations(kHandOverFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
