// The circus feeding game at its busiest steady moment: a five-plus child holds the finger on the
// cotton candy maker while the candy spins (held longer than the game's 2.5 s, so that the moment
// lasts), the ordered popcorn on the tray, the customer's patience bar running, passers-by walking
// their curves, the big wheel turning with its cabins kept upright and the candy's ghost pulsing.
// Time per frame, and the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/SceneManager.h"
#include "game_core/progress/AgeController.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/circus/CircusFeedingController.h"

namespace {

struct CircusWorld : bench::GameWorld {
    CircusWorld() {
        Quillo::SetupFeeding(engine);
        engine.Settings().SetInt(AgeController::AGE_PREFERENCES, static_cast<int>(Age::AGE_FIVE_PLUS));
        engine.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
        engine.Start("Blank");
        Frames(2);
        engine.Scenes().LoadScene("CircusFeeding");
        Frames(2);
        controller = engine.Scenes().Find("SceneController")->GetComponent<CircusFeedingController>();
        controller->_neededDragSugarTime = 1000;
        Until([&] { return controller->IsCloudsActive(); });
        Tap(Find("Stand/PopcornPlaces/PopcornPlace_" + Word(controller->orderedPopcorn())));
        Tap(Find(SugarPath(controller->orderedSugar())));
        Until([&] { return controller->trayOnTable()->containsPopcorn; });
        Frames(90);  // the popcorn lands and the replacement package is in
        const eng::Vector3 maker = Find("Stand/CottonCandyMaker")->GetComponent<eng::Collider2D>()->GetBounds().center;
        press = eng::Camera::Main()->WorldToScreenPoint(maker);
        eng::Input::InjectPointerDown({press.x, press.y});
        Frames(30);
        // Measured frames start right after a passer-by set off, so that none sets off within them.
        const int sent = controller->customersSent();
        Until([&] { return controller->customersSent() > sent; });
        Frames(1);
        ready = controller->IsCloudsActive() && controller->IsBarActive() && controller->draggableCandy() &&
                controller->customersOnScene().size() >= 3;
    }
    // A finger held still on the maker: the frame's pointer sample repeats the held position.
    void HeldFrames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(bench::kFrameDelta);
    }
    eng::GameObject* Find(const std::string& path) { return engine.Scenes().Find(path); }
    static std::string Word(CircusFeedingPopCorn c) { return std::string(CircusFeeding::ColorWord(c)); }
    static std::string SugarPath(CircusFeedingSugar c) {
        std::string w(CircusFeeding::ColorWord(c)), cap = w;
        cap[0] = static_cast<char>(cap[0] - 'a' + 'A');
        return "Stand/Sugar" + cap + "/SugarPackage_" + w;
    }
    CircusFeedingController* controller = nullptr;
    eng::Vector3 press{};
    bool ready = false;
};

void BM_CircusFeedingFrame(benchmark::State& state) {
    CircusWorld world;
    if (!world.ready) state.SkipWithError("the cotton candy is not spinning for an ordering customer");
    for (auto _ : state) world.HeldFrames(1);
}
BENCHMARK(BM_CircusFeedingFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyCircusFeedingFrameAllocations(benchmark::State& state) {
    CircusWorld world;
    if (!world.ready) state.SkipWithError("the cotton candy is not spinning for an ordering customer");
    bench::CheckSteadyFrames(state, "a frame of the circus feeding game allocated on the heap",
                             [&] { world.HeldFrames(1); });
}
BENCHMARK(BM_SteadyCircusFeedingFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
