// Touches, colliders and drawing in a steady frame: many sprites with colliders under a main camera,
// a few triggers that slots fall through, and a finger that taps and drags every few frames. Time
// per frame and per point query, and the heap allocations of a steady frame (none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {


constexpr float kDelta = 1.0f / 60.0f;

// Counts the presses it hears, as a game's tap handler would.
class Tappable : public eng::Component {
public:
    int taps = 0;
    void OnMouseDown() override { ++taps; }
    void OnMouseDrag() override { transform().Translate({0.001f, 0, 0}); }
    void OnTriggerEnter2D(eng::Collider2D&) override { ++taps; }
};

struct World {
    explicit World(int count) : engine(Config()) {
        engine.Start("");
        auto* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>();
        for (int i = 0; i < count; ++i) {
            auto* o = eng::GameObject::Create("item");
            o->transform().SetPosition({static_cast<float>(i % 16) - 8, static_cast<float>(i / 16 % 10) - 5,
                                        static_cast<float>(i % 3)});
            auto* r = o->AddComponent<eng::SpriteRenderer>();
            r->size = {0.8f, 0.8f};
            r->sortingOrder = i % 5;
            if (i % 2) o->AddComponent<eng::BoxCollider2D>();
            else o->AddComponent<eng::CircleCollider2D>();
            o->AddComponent<Tappable>();
        }
        for (int i = 0; i < 4; ++i) {
            auto* t = eng::GameObject::Create("fallinTrigger");
            t->transform().SetPosition({static_cast<float>(i * 4 - 6), -2, 0});
            t->AddComponent<eng::BoxCollider2D>()->isTrigger = true;
            mover = t;
        }
        // Past one whole cycle of the triggers' motion, so that every contact list has reached its size.
        for (int i = 0; i < 300; ++i) Frame(static_cast<std::uint64_t>(i));
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
        return c;
    }
    // A finger taps, then drags across the items; the triggers move, so contacts begin and end.
    void Frame(std::uint64_t n) {
        const float x = 200.0f + static_cast<float>(n % 120) * 12.0f;
        switch (n % 30) {
            case 0: eng::Input::InjectPointerDown({x, 400}); break;
            case 1: eng::Input::InjectPointerUp({x, 400}); break;
            case 10: eng::Input::InjectPointerDown({x, 600}); break;
            case 20: eng::Input::InjectPointerUp({x, 600}); break;
            default: eng::Input::InjectPointerMove({x, 600}); break;
        }
        if (eng::GameObject* t = mover.Get())
            t->transform().SetPosition({std::sin(static_cast<float>(n) * 0.05f) * 6, -2, 0});
        engine.Tick(kDelta);
    }
    eng::Engine engine;
    eng::Ref<eng::GameObject> mover;
};

void BM_InteractionFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(static_cast<int>(state.range(0)));
    std::uint64_t n = 0;
    for (auto _ : state) world.Frame(n++);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_InteractionFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The trigger pass alone (one physics step) over the same colliders, the triggers moving as in a frame.
void BM_TriggerPass(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(static_cast<int>(state.range(0)));
    auto* physics = world.engine.FindModule<eng::PhysicsModule>();
    std::uint64_t n = 0;
    for (auto _ : state) {
        if (eng::GameObject* t = world.mover.Get())
            t->transform().SetPosition({std::sin(static_cast<float>(n++) * 0.05f) * 6, -2, 0});
        physics->FixedStep();
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
    state.counters["contacts"] = static_cast<double>(physics->ContactCount());
}
BENCHMARK(BM_TriggerPass)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PointQuery(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(static_cast<int>(state.range(0)));
    float x = -8;
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::Physics2D::OverlapPoint({x, 0.1f}));
        x = x > 8 ? -8 : x + 0.37f;
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PointQuery)->Arg(100)->Arg(1000);

void BM_SteadyInteractionFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(200);
    std::uint64_t n = 0;
    bench::CheckSteadyFrames(state, "a steady frame with touches and trigger contacts allocated on the heap", [&] { world.Frame(n++); });
}
BENCHMARK(BM_SteadyInteractionFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
