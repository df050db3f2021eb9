// Object work in a running game once its scene is loaded: copying templates the game has used before
// and destroying the copies again, and looking things
// up by name (sprites, sheets, templates, skeletons, controllers, parsed files). Neither allocates on
// the heap: lookups take a string_view without building a string, templates and what they name are
// read when first prepared, and objects, components and their lists reuse freed blocks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "engine/anim/AnimationModule.h"
#include "engine/data/SceneData.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

namespace {

// A template the game core copies mid-play (a coin flying to the wallet: a sprite, a collider), and
// a tree of the engine's own parts (sprites, a collider, children), defined here so that no game's
// Awake is measured.
constexpr std::string_view kTemplates[] = {"Game/Prefabs/Coin", "Bench/Basket"};
constexpr std::string_view kFinger = "FingerTutorial/Prefabs/FingerPrefab";

struct ObjectsWorld : bench::GameWorld {
    ObjectsWorld() {
        engine.DefineScene("Bench", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})"));
        engine.Templates().Define("Bench/Basket", nlohmann::json::parse(R"({"objects": [{"name": "Basket",
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Coin"}}, {"type": "BoxCollider2D"}],
            "children": [{"name": "Lid", "position": [0, 0.5], "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Coin"}}]},
                         {"name": "Handle", "children": [{"name": "Knot", "components": [{"type": "CircleCollider2D"}]}]}]}]})"));
        engine.Start("Bench");
        Frames(3);
        for (std::string_view t : kTemplates)
            if (!engine.Templates().Get(t)) ok = false;
        if (!engine.Templates().Get(kFinger)) ok = false;
        // The game has made and destroyed each once: what it makes again reuses that memory.
        for (int i = 0; i < 3; ++i) MakeAndDestroy();
    }
    // One copy of each template, a frame (they wake and start), then destroyed and freed a frame later.
    void MakeAndDestroy() {
        made.clear();
        for (std::string_view t : kTemplates)
            if (eng::GameObject* o = eng::InstantiateTemplate(t)) made.push_back(o);
        Frames(1);
        for (eng::GameObject* o : made) eng::Destroy(o);
        Frames(1);
    }
    std::vector<eng::GameObject*> made;
    bool ok = true;
};

void BM_InstantiateAndDestroy(benchmark::State& state) {
    ObjectsWorld world;
    for (auto _ : state) world.MakeAndDestroy();
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

void BM_SteadyInstantiateAllocations(benchmark::State& state) {
    ObjectsWorld world;
    if (!world.ok || world.made.size() != std::size(kTemplates)) state.SkipWithError("a template is missing");
    // QUILLO_TRACE_ALLOCATIONS=1 writes the allocating call stacks to the error stream.
    bench::TraceAllocations(std::getenv("QUILLO_TRACE_ALLOCATIONS") != nullptr);
    bench::CheckSteadyFrames(state, "copying a template used before allocated on the heap",
                             [&] { world.MakeAndDestroy(); });
    bench::TraceAllocations(false);
}
BENCHMARK(BM_SteadyInstantiateAllocations)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_SteadyLookupAllocations(benchmark::State& state) {
    ObjectsWorld world;
    eng::Engine& engine = world.engine;
    eng::AnimationModule* animation = eng::AnimationModule::Current();
    // Names held in a buffer of their own, as a game builds them, not as literals of a std::string.
    const char finger[] = "TutorialFinger";
    const char skeleton[] = "animations/Finger";
    const char controller[] = "animations/LumoCupid";
    if (!eng::Sprites().Find(finger) || !animation->LoadSkeleton(skeleton) || !animation->LoadController(controller))
        state.SkipWithError("a looked-up asset is missing");
    int found = 0;
    bench::CheckSteadyFrames(state, "a lookup by name allocated on the heap", [&] {
        found += eng::Sprites().Find(finger) != nullptr;
        found += eng::Sprites().Find("no such sprite, a long name past the short-string buffer") == nullptr;
        found += !eng::Sprites().FindSheet("no/such/sheet").empty();
        for (std::string_view t : kTemplates) found += engine.Templates().Get(t) != nullptr;
        found += engine.Templates().Get(kFinger) != nullptr;
        found += animation->LoadSkeleton(skeleton) != nullptr;
        found += animation->LoadController(controller) != nullptr;
        found += engine.Assets().LoadJson("templates/Game/Prefabs/Coin") != nullptr;
    });
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SteadyLookupAllocations)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
