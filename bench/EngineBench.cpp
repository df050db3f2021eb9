// One engine frame with many updating objects, and the heap allocations a steady frame makes (the
// goal is none).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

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

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
