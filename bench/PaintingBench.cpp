// The paint-to-reveal surface at work: a finger painting sauce over a 300 x 200 surface, each frame a
// disc and a line of outlines of radius 30 to where the finger moved (about 20 texture pixels a
// frame, a brisk child's stroke). Time per frame, and the heap allocations of a steady frame (none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "games/sorting/paint/PaintingAlpha.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

struct PaintWorld {
    eng::Engine engine{eng::EngineConfig{}};
    PaintingAlpha* paint = nullptr;
    int frame = 0;

    PaintWorld() {
        Quillo::RegisterPaintingTypes(engine.Types());
        auto source = eng::Texture2D::Create({.width = 300, .height = 200, .name = "sauce", .fill = {{200, 30, 20, 255}}});
        eng::Sprites().Add(eng::Sprite::Create(source, {0, 0, 300, 200}, {0.5f, 0.5f}, 100, "BenchSauce"));
        // The view is 5.4 units high on a 1080-pixel screen: 2 screen pixels to a texture pixel.
        engine.DefineScene("Bench", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "fields": {"orthographicSize": 5.4}}]},
            {"name": "Sauce", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "BenchSauce"}},
                {"type": "BoxCollider2D"},
                {"type": "PaintingAlpha", "fields": {"_alfaPercentForFinish": 1}}]}]})"));
        engine.Start("Bench");
        Tick();
        Tick();
        paint = engine.Scenes().Find("Sauce")->GetComponent<PaintingAlpha>();
        eng::Input::InjectPointerDown(Finger());
        for (int i = 0; i < 120; ++i) Frame();  // past every first-use allocation
    }
    // Round and round over the surface (radius 60 texture pixels, 20 pixels a frame).
    eng::Vector2 Finger() const {
        const float a = static_cast<float>(frame) / 3.0f;
        return {960 + 120 * std::cos(a), 540 + 120 * std::sin(a)};
    }
    void Tick() { engine.Tick(kDelta); }
    void Frame() {
        ++frame;
        eng::Input::InjectPointerMove(Finger());
        Tick();
    }
};

void BM_PaintingFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    PaintWorld world;
    for (auto _ : state) world.Frame();
    state.counters["painted_pixels"] = world.paint ? world.paint->PaintedPixels() : 0;
}
BENCHMARK(BM_PaintingFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadyPaintingFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    PaintWorld world;
    if (!world.paint || world.paint->PaintedPixels() == 0) state.SkipWithError("the finger painted nothing");
    bench::CheckSteadyFrames(state, "a steady frame of painting allocated on the heap", [&] { world.Frame(); });
}
BENCHMARK(BM_SteadyPaintingFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
