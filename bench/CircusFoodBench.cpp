// The circus cooking scene at its busiest: the child paints the sauce on the bun, the surface writing
// its pixels under the moving finger each frame while the camera zooms in on the bun, the recipe tab's
// outline moves and the sauce sound loops. Time per frame, and the heap allocations such a frame makes
// (none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/scenes/BufferController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/circus/CicrusSorterCookingController.h"
#include "games/sorting/circus/CircusCustomer.h"
#include "games/sorting/paint/PaintingAlpha.h"

namespace {

struct CookingWorld : bench::GameWorld {
    CicrusSorterCookingController* controller = nullptr;
    PaintingAlpha* paint = nullptr;
    eng::Rect bounds{};
    int frame = 0;

    // A hot dog order (the wider surface), its bun pair tapped onto the plate, the bottle tapped, and
    // the finger down on the surface.
    CookingWorld() {
        Quillo::SetupSorting(engine);
        Quillo::LocalizationManager::Initialize(std::make_unique<Quillo::Localization::LocalizationResources>(),
                                                Quillo::Languages::Language::None);
        auto order = std::make_shared<CircusSorterOrder>(
            CircusSorterFoodType::FOOD_HOTDOG, CircusSorterBunsColor::COLOR_WHITE,
            std::vector<CircusSorterIngridient>{CircusSorterIngridient::INGRIDIENT_ONION,
                                                CircusSorterIngridient::INGRIDIENT_SAUSAGE,
                                                CircusSorterIngridient::INGRIDIENT_CHEESE},
            CircusSorterSauce::SAUСE_KETCHUP);
        BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, order);
        BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, 1);
        engine.Start("CircusCooking");
        Frames(2);
        controller = engine.Scenes().Find("SceneController")->GetComponent<CicrusSorterCookingController>();
        if (eng::GameObject* pair = controller->OrderedPair()) Tap(pair->transform().Position());
        Frames(40);  // the pair on its way to the plate; the zoom has not begun
        if (eng::Collider2D* bottle = controller->chosenSauceCollider()) Tap(bottle->transform().Position());
        if (eng::SpriteRenderer* surface = controller->drawRenderer()) {
            paint = surface->gameObject().GetComponent<PaintingAlpha>();
            // Painting never finishes here: the frames measured all write pixels.
            paint->_alfaPercentForFinish = 1;
            bounds = paint->WorldBounds();
        }
        const eng::Vector3 p = eng::Camera::Main()->WorldToScreenPoint(Finger());
        eng::Input::InjectPointerDown({p.x, p.y});
        for (int i = 0; i < 30; ++i) Frame();  // past every first-use allocation
    }
    // Back and forth over the surface, a brisk stroke.
    eng::Vector3 Finger() const {
        const float t = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 0.35f);
        return {bounds.x + bounds.width * t, bounds.y + bounds.height * (0.3f + 0.4f * t), 0};
    }
    void Frame() {
        ++frame;
        const eng::Vector3 p = eng::Camera::Main()->WorldToScreenPoint(Finger());
        eng::Input::InjectPointerMove({p.x, p.y});
        Frames(1);
    }
};

// The camera zoom (1 s) runs over the measured frames.
constexpr int kBusyFrames = 40;

void BM_CircusCookingPaintingFrame(benchmark::State& state) {
    CookingWorld world;
    if (!world.paint || world.paint->PaintedPixels() == 0) state.SkipWithError("the finger painted nothing");
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_CircusCookingPaintingFrame)->Iterations(kBusyFrames)->Unit(benchmark::kMicrosecond);

void BM_SteadyCircusCookingFrameAllocations(benchmark::State& state) {
    CookingWorld world;
    if (!world.paint || world.paint->PaintedPixels() == 0) state.SkipWithError("the finger painted nothing");
    bench::CheckSteadyFrames(state, "a frame of painting the circus sauce allocated on the heap",
                             [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyCircusCookingFrameAllocations)->Iterations(kBusyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
