// Animation in a steady frame: animators that loop clips with events, skeletal animations with a
// queue, look-at constraints. Time per frame, and the heap allocations a steady frame makes (none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

std::uint64_t g_events = 0;
constexpr float kDelta = 1.0f / 60.0f;

// Receives the clips' events, as game components do ("StartСhompingSound" with a Cyrillic С).
class Chomper : public eng::Component {
public:
    void Chomp() { ++g_events; }
};

const char* kController = R"({
  "clips": [{"name": "eat", "length": 0.5, "loop": true,
             "events": [{"time": 0.1, "method": "StartСhompingSound"}, {"time": 0.4, "method": "EndChompingSound"}]},
            {"name": "idle", "length": 0.3, "loop": false}],
  "parameters": [{"name": "rest", "type": "trigger"}],
  "states": ["eat", "idle"],
  "transitions": [{"from": "*", "to": "idle", "conditions": [{"parameter": "rest"}]},
                  {"from": "idle", "to": "eat", "exitTime": 1.0}]})";

struct World {
    explicit World(int count) : engine(Config()) {
        engine.Types().Add<Chomper>("Chomper").Method("StartСhompingSound", &Chomper::Chomp).Method(
            "EndChompingSound", &Chomper::Chomp);
        engine.Assets().Override("animations/Eater", kController);
        engine.Assets().Override("animations/Finger",
                                 R"({"animations": [{"name": "Tap_Down", "length": 0.3},
                                                    {"name": "Tap_Down_Idle", "length": 0.5}]})");
        engine.Start("");
        auto* target = eng::GameObject::Create("Target");
        for (int i = 0; i < count; ++i) {
            auto* o = eng::GameObject::Create("Eater");
            o->AddComponent<Chomper>();
            auto* a = o->AddComponent<eng::Animator>();
            a->controller.path = "animations/Eater";
            a->Play("eat", 0, static_cast<float>(i % 10) / 10.0f);
            auto* s = o->AddComponent<eng::SkeletonAnimation>();
            s->skeletonData.path = "animations/Finger";
            s->SetAnimation("Tap_Down", false);
            s->AddAnimation("Tap_Down_Idle", true);
            o->AddComponent<eng::LookAtConstraint>()->SetTarget(&target->transform());
            animators.push_back(a);
        }
        for (int i = 0; i < 60; ++i) engine.Tick(kDelta);
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
        return c;
    }
    // Every few frames some animators take a trigger, so that transitions run in the measured frames.
    void Frame(std::uint64_t n) {
        animators[n % animators.size()]->SetTrigger("rest");
        engine.Tick(kDelta);
    }
    eng::Engine engine;
    std::vector<eng::Animator*> animators;  // live for the whole run
};

void BM_AnimationFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(static_cast<int>(state.range(0)));
    std::uint64_t n = 0;
    for (auto _ : state) world.Frame(n++);
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Events, loops, transitions and hand-overs all happen within these frames.
void BM_SteadyAnimationFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    World world(200);
    std::uint64_t n = 0;
    const std::uint64_t eventsBefore = g_events;
    bench::CheckSteadyFrames(state, "a steady animation frame allocated on the heap", [&] { world.Frame(n++); });
    // Shows that the measured frames did call events.
    state.counters["events"] = static_cast<double>(g_events - eventsBefore);
}
BENCHMARK(BM_SteadyAnimationFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
