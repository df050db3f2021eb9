// The cafe lost and found at its busiest steady moment: a client waiting at the counter under its
// cloud with its patience running, holding the first thing it was given, a coin on the counter, the
// countdown running, and the child dragging its second thing around the shelf. Time per frame, and
// the heap allocations such a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/physics2d/Collider2D.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/progress/AgeController.h"
#include "games/finding/Finding.h"
#include "games/finding/cafe/AnimalCafeFindBehavior.h"
#include "games/finding/cafe/CafeFindClientsSpawner.h"
#include "games/finding/cafe/CafeFindController.h"

namespace {

using Pastelle::Controllers::AnimalCafeFindState;
using Pastelle::Controllers::CafeFindController;

struct CafeFindWorld : bench::GameWorld {
    CafeFindWorld() {
        Quillo::SetupFinding(engine);
        engine.Settings().SetInt(AgeController::AGE_PREFERENCES, static_cast<int>(Age::AGE_FIVE_PLUS));
        engine.Start("CafeFind");
        Frames(2);
        controller = CafeFindController::Instance.Get();
        Until([&] { return controller->currStateCafeFind == AnimalCafeFindState::STATE_CHOICE_CLIENT; });
        auto* client = controller->spawner()->activeClient.Get();
        Tap(&client->gameObject());
        Until(
            [&] { return controller->currStateCafeFind == AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT; });
        client->patienceDecrease(Pastelle::Spawners::CafeFindClientsSpawner::_minPatienceValue);
        // The first thing dragged onto the client and handed over; its coin lands on the counter.
        Drag(Shelf(0), client->character()->transform().Position());
        Until([&] { return client->receivedThings() == 1; });
        Until(
            [&] { return controller->currStateCafeFind == AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT; });
        Frames(90);
        // The second one picked up and held.
        start = Screen(Shelf(0)->transform().Position());
        eng::Input::InjectPointerDown(start);
        Frames(2);
        ready = controller->isDragable() && client->clientIsActive && client->patienceAmount() > 0.5f &&
                MoneyController::Instance()->CoinsOnTable().size() == 1;
    }
    eng::GameObject* Shelf(int i) const {
        auto* client = controller->spawner()->activeClient.Get();
        const std::string& name = client->thingsInCloud()[static_cast<std::size_t>(i)]->Name();
        eng::GameObject* shelf = controller->lostThings();
        for (int k = 0; k < shelf->ChildCount(); ++k)
            if (shelf->Child(k)->Name() == name && shelf->Child(k)->ActiveSelf()) return shelf->Child(k);
        return nullptr;
    }
    static eng::Vector2 Screen(eng::Vector3 world) {
        const eng::Vector3 p = eng::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Tap(const eng::GameObject* object) {
        GameWorld::Tap(object->GetComponent<eng::Collider2D>()->GetBounds().center);
    }
    void Drag(const eng::GameObject* object, eng::Vector3 to) {
        const eng::Vector2 a = Screen(object->transform().Position()), b = Screen(to);
        eng::Input::InjectPointerDown(a);
        Frames(1);
        for (int i = 1; i <= 20; ++i) {
            eng::Input::InjectPointerMove(a + (b - a) * (static_cast<float>(i) / 20));
            Frames(1);
        }
        eng::Input::InjectPointerUp(b);
        Frames(1);
    }
    // The finger circles around the shelf, away from the client.
    void Frame() {
        ++frame;
        const float t = static_cast<float>(frame) / 30;
        eng::Input::InjectPointerMove({start.x + 40 * std::cos(t), start.y + 30 * std::sin(t)});
        Frames(1);
    }
    template <class F>
    void Until(F&& done) {
        for (int i = 0; i < 60 * 60 && !done(); ++i) engine.Tick(bench::kFrameDelta);
    }
    CafeFindController* controller = nullptr;
    eng::Vector2 start{};
    int frame = 0;
    bool ready = false;
};

constexpr const char* kNotReady = "the client is not waiting with a thing held and a coin on the counter";

void BM_CafeFindFrame(benchmark::State& state) {
    CafeFindWorld world;
    if (!world.ready) state.SkipWithError(kNotReady);
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_CafeFindFrame)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_SteadyCafeFindFrameAllocations(benchmark::State& state) {
    CafeFindWorld world;
    if (!world.ready) state.SkipWithError(kNotReady);
    bench::CheckSteadyFrames(state, "a frame of the cafe lost and found allocated on the heap",
                             [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyCafeFindFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
