// The beach feeding game at its busiest steady moment (five-plus): two visitors seated with their
// wish clouds and patience running, an icebox door open, a food on the tray and the tray held under a
// moving finger, the countdown and the sea sound running, the other visitors walking. Time per frame,
// and the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "game_core/common/MemberName.h"
#include "game_core/progress/AgeController.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/beach/BeachController.h"
#include "games/feeding/beach/BeachIcebox.h"

namespace {

using Feeding::CustomerState;

struct BeachWorld : bench::GameWorld {
    BeachWorld() {
        Quillo::SetupFeeding(engine);
        engine.Settings().SetInt(AgeController::AGE_PREFERENCES, 1);
        engine.Start("BeachFeeding");
        Frames(2);
        controller = engine.Scenes().Find("SceneController")->GetComponent<BeachController>();
        Until([&] { return Seated() >= 1; });
        Feeding::Customer<BeachFood>* first = controller->ActiveCustomers().front();
        const BeachFood food = first->orderedFood()[0].first;
        eng::GameObject* door = engine.Scenes().Find(static_cast<int>(food) < 5 ? "Icebox/door_left" : "Icebox/door_right");
        Tap(Centre(door));
        Frames(30);
        Tap(Centre(engine.Scenes().Find("Icebox/" + std::string(Extensions::MemberName(food)))));
        Until([&] { return Seated() >= 2; });
        // The tray is picked up and held; the finger keeps moving over the sand.
        finger = eng::Camera::Main()->WorldToScreenPoint(Centre(controller->currentTray()->trayTransform()));
        eng::Input::InjectPointerDown({finger.x, finger.y});
        Frames(120);
        ready = Seated() >= 2 && controller->DraggedTray() && controller->currentTray()->Count() == 1;
    }
    int Seated() const {
        int n = 0;
        for (const auto& c : controller->Customers()) n += c->state == CustomerState::STATE_WAITING_ORDER;
        return n;
    }
    static eng::Vector3 Centre(const eng::GameObject* object) {
        const eng::Vector3 c = object->GetComponent<eng::Collider2D>()->GetBounds().center;
        return {c.x, c.y, 0};
    }
    template <class F>
    void Until(F&& done) {
        for (int i = 0; i < 60 * 60 && !done(); ++i) engine.Tick(bench::kFrameDelta);
    }
    // One frame with the finger a little to the side of where it was.
    void Frame() {
        wiggle = -wiggle;
        eng::Input::InjectPointerMove({finger.x + wiggle, finger.y + 40});
        engine.Tick(bench::kFrameDelta);
    }
    BeachController* controller = nullptr;
    eng::Vector3 finger{};
    float wiggle = 6;
    bool ready = false;
};

void BM_BeachFeedingFrame(benchmark::State& state) {
    BeachWorld world;
    if (!world.ready) state.SkipWithError("two visitors are not seated with the tray held");
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_BeachFeedingFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyBeachFeedingFrameAllocations(benchmark::State& state) {
    BeachWorld world;
    if (!world.ready) state.SkipWithError("two visitors are not seated with the tray held");
    bench::CheckSteadyFrames(state, "a frame of the beach feeding game allocated on the heap", [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyBeachFeedingFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
