// One engine frame with many updating objects, and the heap allocations a steady frame makes (the
// goal is none).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

// A typical per-frame behaviour: reads the clock and moves its object.
class Spinner : public eng::Component {
public:
    float degreesPerSecond = 90;
    void Update() override {
        eng::Transform& t = transform();
        eng::Vector3 e = t.LocalEulerAngles();
        e.z += degreesPerSecond * eng::Time().DeltaTime();
        t.SetLocalEulerAngles(e);
    }
};

// The least an updating component can do, so that the figure is the engine's own cost per object.
class Ticker : public eng::Component {
public:
    int frames = 0;
    void Update() override { ++frames; }
};

// An engine with `count` objects, each with a C (and a placeholder sprite seen by a main camera when
// `sprites`), past its first frames (started, lists merged, draw lists grown).
template <class C = Spinner>
struct World {
    explicit World(int count, bool sprites = false) : engine(Config()) {
        engine.Start("");
        const std::uint64_t before = bench::AllocationCount();
        if (sprites) {
            eng::GameObject* camera = eng::GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            camera->transform().SetLocalPosition({0, 0, -10});
            camera->AddComponent<eng::Camera>();
        }
        for (int i = 0; i < count; ++i) {
            eng::GameObject* o = eng::GameObject::Create("Updating");
            o->transform().SetLocalPosition(
                {static_cast<float>(i % 100) * 0.1f - 5, static_cast<float>(i / 100) * 0.05f - 2.5f, 0});
            o->AddComponent<C>();
            if (sprites) o->AddComponent<eng::SpriteRenderer>()->size = {0.1f, 0.1f};
            objects.emplace_back(o);
        }
        for (int i = 0; i < 5; ++i) engine.Tick(kDelta);
        setupAllocations = bench::AllocationCount() - before;
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
        return c;
    }
    eng::Engine engine;
    std::vector<eng::Ref<eng::GameObject>> objects;  // the updating ones, in creation order
    std::uint64_t setupAllocations = 0;              // shows that the count sees the engine's allocations
};

template <class C, bool Sprites = false>
void BM_Frame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World<C> world(static_cast<int>(state.range(0)), Sprites);
    const bench::Allocations before = bench::CountAllocations();
    for (auto _ : state) world.engine.Tick(kDelta);
    bench::ReportAllocations(state, bench::CountAllocations() - before, state.iterations());
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["setup_allocs"] = static_cast<double>(world.setupAllocations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame<Spinner>)->Name("BM_Frame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<Ticker>)
    ->Name("BM_FrameEmptyUpdate")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<Spinner, true>)
    ->Name("BM_FrameWithSprites")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// Frames that destroy objects, at once and after a delay, as games do with coins and effects: freeing
// them must not allocate either once the queues have grown. First in the binary, so that no earlier
// run has grown the object table's free list for it.
void BM_SteadyFrameAllocationsWhileDestroying(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World<> world(1000, true);
    std::size_t next = 0;
    const auto destroyTwo = [&] {
        eng::Destroy(world.objects[next++].Get());
        eng::Destroy(world.objects[next++].Get(), 0.05f);
        world.engine.Tick(kDelta);
    };
    for (int i = 0; i < 10; ++i) destroyTwo();  // the queues grow to their steady size
    bench::CheckSteadyFrames(state, "a frame that destroys objects allocated on the heap", destroyTwo);
}
BENCHMARK(BM_SteadyFrameAllocationsWhileDestroying)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The count of one steady frame on its own, so that a non-zero figure cannot hide in an average.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World<> world(1000, true);
    bench::CheckSteadyFrames(state, "a steady frame allocated on the heap",
                             [&] { world.engine.Tick(kDelta); });
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

// What game code does with callbacks and routines in play: each frame it starts a short coroutine,
// subscribes a bound handler to an event, raises it and unsubscribes, and sets a delayed call with a
// lambda of a few pointers.
class Caller : public eng::Component {
public:
    eng::Event<int> changed;
    int heard = 0, calls = 0, ended = 0;
    void Hear(int v) { heard += v; }
    void Update() override {
        StartRoutine(Blink(ended));
        changed += eng::Bind(this, &Caller::Hear);
        changed.Raise(1);
        changed -= eng::Bind(this, &Caller::Hear);
        eng::tween::DelayedCall(0.05f, eng::Delegate<>([this, &n = calls] { n += heard > 0; }),
                                eng::TimeMode::Scaled);
    }
    static eng::Co Blink(int& ended) {
        co_yield eng::Wait::Seconds(0.1f);
        co_yield eng::Wait::NextFrame();
        ++ended;
    }
};

void BM_SteadyFrameAllocationsStartingRoutines(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World<Caller> world(100);
    for (int i = 0; i < 30; ++i) world.engine.Tick(kDelta);  // routines and delayed calls come and go
    bench::CheckSteadyFrames(state, "a frame that starts routines and sets callbacks allocated on the heap",
                             [&] { world.engine.Tick(kDelta); });
}
BENCHMARK(BM_SteadyFrameAllocationsStartingRoutines)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A bound member function called through its delegate (the target's liveness checked each call).
void BM_DelegateInvoke(benchmark::State& state) {
    World<Caller> world(1);
    auto* caller = world.objects[0]->GetComponent<Caller>();
    const eng::Delegate<int> d = eng::Bind(caller, &Caller::Hear);
    for (auto _ : state) d.Invoke(1);
    benchmark::DoNotOptimize(caller->heard);
}
BENCHMARK(BM_DelegateInvoke);

// A coroutine started on a host and swept: its frame and the scheduler's entry come from free lists.
void BM_RoutineStart(benchmark::State& state) {
    World<Ticker> world(1);
    eng::Component* host = world.objects[0]->GetComponent<Ticker>();
    int steps = 0;
    const auto once = [](int& n) -> eng::Co {
        ++n;
        co_return;
    };
    for (auto _ : state) {
        host->StartRoutine(once(steps));
        world.engine.Routines().ResumeFrame();
    }
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_RoutineStart);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
