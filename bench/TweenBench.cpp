// Tweens: updates per second of the manager alone, and whole frames of sprites that each run a tween,
// drawn through a main camera as a game frame draws them, with the heap allocations of a steady frame
// (the goal is none).
//
//   tween_bench --frames=N   times BM_TweenFrame and BM_TweenFrameUndrawn over exactly N frames
//                            (bench/godot_compare.sh)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

// Frames run before any is timed, here and in Godot's script of bench/godot_compare.sh alike.
constexpr int kWarmUpFrames = 30;

// `count` sprites under a main camera (or, undrawn, without one: no draw list is built), each moving
// back and forth on an eased endless tween, past their first frames.
struct TweenWorld {
    explicit TweenWorld(int count, bool drawn = true) : engine(Config()) {
        engine.Start("");
        if (drawn) {
            eng::GameObject* camera = eng::GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            camera->transform().SetPosition({50, 50, -10});
            camera->AddComponent<eng::Camera>()->orthographicSize = 55;
        }
        for (int i = 0; i < count; ++i) {
            eng::GameObject* o = eng::GameObject::Create("Sprite");
            o->AddComponent<eng::SpriteRenderer>()->size = {1, 1};
            o->transform().SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
            eng::tween::Move(o->transform(),
                             {static_cast<float>(i % 100) + 5, static_cast<float>(i / 100) + 3, 0}, 2)
                .SetEase(eng::Ease::InOutSine)
                .SetLoops(-1, eng::LoopType::Restart);
        }
        for (int i = 0; i < kWarmUpFrames; ++i) engine.Tick(kDelta);
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
        return c;
    }
    eng::Engine engine;
};

// The first tweens of a run, as a game's first customer makes them minutes into play: one of every kind
// (moves, a value through a getter and a setter, sprite and camera tweens, punches and shakes, paths
// from braced lists with way-point callbacks, a sequence of steps, intervals and callbacks, delayed
// calls with more callbacks than a tween holds in itself), played to their ends. Their memory was
// reserved when the tween manager was made: none of it allocates. Registered first, so that in its
// CI run no other benchmark has made tweens before it.
void BM_FirstTweensAllocateNothing(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    TweenWorld world(20);
    std::vector<eng::GameObject*> roots;
    world.engine.Scenes().ActiveScene()->GetRootObjects(roots);
    std::vector<eng::Ref<eng::GameObject>> objects(roots.begin(), roots.end());
    std::vector<eng::SpriteRenderer*> sprites;
    for (eng::GameObject* o : roots) sprites.push_back(o->GetComponent<eng::SpriteRenderer>());
    eng::Camera* camera = eng::Camera::Main();
    int fired = 0;
    float value = 0;
    const auto make = [&](std::size_t round) {
        auto at = [&](std::size_t i) -> eng::GameObject& { return *objects[(round * 7 + i) % objects.size()]; };
        eng::Ref<eng::GameObject> o(&at(0));
        eng::tween::DelayedCall(
            0.05f,
            [o, &fired] {
                if (o) ++fired;
            },
            eng::TimeMode::Scaled)
            .OnStart([&fired] { ++fired; })
            .OnStepComplete([&fired] { ++fired; })
            .OnKill([&fired] { ++fired; })
            .OnComplete([&fired] { ++fired; })
            .OnUpdate([&fired] { ++fired; });
        eng::tween::LocalMove(at(1).transform(), {1, 2, 0}, 0.1f).SetRelative(true);
        eng::tween::Scale(at(2).transform(), 1.2f, 0.1f).SetLoops(2, eng::LoopType::Yoyo);
        eng::tween::Rotate(at(3).transform(), {0, 0, 90}, 0.1f);
        if (eng::SpriteRenderer* sprite = sprites[(round * 7 + 4) % sprites.size()]) {
            eng::tween::SpriteFade(*sprite, 0.5f, 0.1f);
            eng::tween::SpriteColor(*sprite, eng::Color::White(), 0.1f);
        }
        if (camera) eng::tween::CameraSize(*camera, camera->orthographicSize, 0.1f);
        eng::tween::To(&at(5), [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.1f);
        eng::tween::PunchScale(at(6).transform(), {0.1f, 0.1f, 0}, 0.3f);
        eng::tween::ShakePosition(at(7).transform(), 0.3f, {0.1f, 0.1f, 0});
        eng::Transform& walker = at(8).transform();
        const eng::Vector3 p = walker.Position();
        eng::tween::Path(walker, {p + eng::Vector3{0.1f, 0, 0}, p + eng::Vector3{0.1f, 0.1f, 0}, p}, 0.2f,
                         {.type = eng::PathType::CatmullRom})
            .OnWaypointChange([&fired](int) { ++fired; });
        eng::Transform& a = at(9).transform();
        eng::tween::NewSequence()
            .Append(eng::tween::Move(a, a.Position(), 0.05f))
            .Join(eng::tween::Scale(a, 1.0f, 0.05f))
            .AppendInterval(0.02f)
            .AppendCallback([&fired] { ++fired; })
            .Append(eng::tween::LocalPath(a, {a.LocalPosition()}, 0.05f))
            .InsertCallback(0.01f, [&fired] { ++fired; });
    };
    // QUILLO_TRACE_ALLOCATIONS=1 writes the allocating call stacks to the error stream.
    const bool tracing = std::getenv("QUILLO_TRACE_ALLOCATIONS") != nullptr;
    for (auto _ : state) {
        const bench::Allocations before = bench::CountAllocations();
        bench::TraceAllocations(tracing);
        for (std::size_t round = 0; round < 3; ++round) make(round);
        for (int i = 0; i < 40; ++i) world.engine.Tick(kDelta);
        bench::TraceAllocations(false);
        const bench::Allocations made = bench::CountAllocations() - before;
        state.counters["allocations"] = static_cast<double>(made.Count());
        if (tracing) std::fprintf(stderr, "allocations: ours %llu, libraries %llu\n", static_cast<unsigned long long>(made.ours), static_cast<unsigned long long>(made.libraries));
        if (made.Count() != 0) {
            bench::MarkSteadyFrameAllocated();
            state.SkipWithError("the first tweens of a run allocated on the heap");
        }
    }
    state.counters["callbacks_fired"] = static_cast<double>(fired);
}
BENCHMARK(BM_FirstTweensAllocateNothing)->Iterations(1)->Unit(benchmark::kMicrosecond);

// The manager's walk alone: items per second = tween updates per second.
void BM_TweenUpdates(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    TweenWorld world(static_cast<int>(state.range(0)));
    eng::TweenManager& tweens = eng::Tweens();
    for (auto _ : state) tweens.TweenPhase();
    state.counters["tweens"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A whole engine frame: every phase, the camera's draw list built and the null backend given it.
// Registered in main, which may fix its number of frames.
void BM_TweenFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    TweenWorld world(static_cast<int>(state.range(0)));
    const bench::Allocations before = bench::CountAllocations();
    for (auto _ : state) world.engine.Tick(kDelta);
    bench::ReportAllocations(state, bench::CountAllocations() - before, state.iterations());
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["drawn"] = static_cast<double>(eng::Rendering().MainDrawList().items.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same frame without a camera: the tweens and the engine's phases, no draw list.
void BM_TweenFrameUndrawn(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    TweenWorld world(static_cast<int>(state.range(0)), false);
    for (auto _ : state) world.engine.Tick(kDelta);
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each steady frame on its own: one allocation in any frame fails the run.
void BM_SteadyTweenFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    TweenWorld world(static_cast<int>(state.range(0)));
    bench::CheckSteadyFrames(state, "a steady frame with running tweens allocated on the heap",
                             [&] { world.engine.Tick(kDelta); });
}
BENCHMARK(BM_SteadyTweenFrameAllocations)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// Game code making short tweens all the time: each frame ten delayed calls and ten moves, each with a
// callback that holds a reference, as a tap's punch or a sound's delayed stop does, and a sequence of a
// move, a pause and a callback, a punch and a path from a fixed array of points. Once the first ones
// have come and gone, making more allocates nothing: the callbacks live in the tweens and a finished
// tween's memory (its sequence steps, points and samples too) is kept for the next.
void BM_SteadyTweenCallbackAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    TweenWorld world(100);
    std::vector<eng::GameObject*> roots;
    world.engine.Scenes().ActiveScene()->GetRootObjects(roots);
    std::vector<eng::Ref<eng::GameObject>> objects(roots.begin(), roots.end());
    int fired = 0;
    std::size_t next = 0;
    const auto churn = [&] {
        for (int i = 0; i < 10; ++i) {
            eng::Ref<eng::GameObject> o = objects[next++ % objects.size()];
            eng::tween::DelayedCall(
                0.1f,
                [o, &fired] {
                    if (o) ++fired;
                },
                eng::TimeMode::Scaled);
            eng::tween::Move(o->transform(), o->transform().Position(), 0.05f).OnComplete([o, &fired] {
                if (o) ++fired;
            });
        }
        eng::Ref<eng::GameObject> o = objects[next++ % objects.size()];
        eng::Transform& t = o->transform();
        eng::tween::NewSequence()
            .Append(eng::tween::Move(t, t.Position(), 0.05f))
            .AppendInterval(0.02f)
            .AppendCallback([o, &fired] {
                if (o) ++fired;
            });
        eng::tween::PunchScale(objects[next++ % objects.size()]->transform(), {0.1f, 0.1f, 0}, 0.1f);
        eng::Transform& walker = objects[next++ % objects.size()]->transform();
        const std::array<eng::Vector3, 2> points{walker.Position() + eng::Vector3{0.1f, 0, 0}, walker.Position()};
        eng::tween::Path(walker, points, 0.1f, {.type = eng::PathType::CatmullRom});
        world.engine.Tick(kDelta);
    };
    for (int i = 0; i < 60; ++i) churn();
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer build gives every tween back to the heap, to see a freed one used.
    for (auto _ : state) churn();
#else
    bench::CheckSteadyFrames(state, "making tweens with callbacks allocated on the heap", churn);
#endif
    state.counters["callbacks_fired"] = static_cast<double>(fired);
}
BENCHMARK(BM_SteadyTweenCallbackAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const long frames = bench::TakeFramesOption(argc, argv);
    using Bench = void (*)(benchmark::State&);
    for (auto [name, fn] : {std::pair<const char*, Bench>{"BM_TweenFrame", BM_TweenFrame},
                            {"BM_TweenFrameUndrawn", BM_TweenFrameUndrawn}}) {
        auto* frame = benchmark::RegisterBenchmark(name, fn);
        frame->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
        if (frames > 0) frame->Iterations(frames);
    }
    return bench::RunBenchmarks(argc, argv);
}
