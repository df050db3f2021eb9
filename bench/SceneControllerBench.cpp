// A game scene's touch handling at work: a scene controller on the scene-controller base drags a box
// under a finger that keeps moving. Time per frame, and the heap allocations a steady frame makes
// (none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "audio/Audio.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "framework/Framework.h"
#include "game_core/GameCore.h"
#include "game_core/scenes/BaseSceneController.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

// Takes what the finger pressed and keeps it under the finger, as the games' drag controllers do.
class DragController : public BaseSceneController {
protected:
    void SUpdate() override {
        if (mouseDown()) {
            eng::Collider2D* touched = TouchedColliderWorld();
            draggableObject = touched ? &touched->gameObject() : nullptr;
        }
        eng::GameObject* held = draggableObject.Get();
        if (held && mouseDrag() && currMouseScreenPos()) {
            const eng::Vector2 p = SceneTouch::ScreenToWorld(*currMouseScreenPos());
            held->transform().SetPosition({p.x, p.y, 0});
        }
        if (mouseUp()) draggableObject = nullptr;
    }
};

struct DragWorld {
    eng::Engine engine{eng::EngineConfig{}};
    DragController* controller = nullptr;
    int frame = 0;

    DragWorld() {
        Quillo::SetupFramework(engine);
        Quillo::SetupAudio(engine);
        Quillo::SetupGameCore(engine);
        engine.DefineScene("Bench", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "box", "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]},
            {"name": "shelf", "position": [3, 0, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]},
            {"name": "Controller"}]})"));
        engine.Start("Bench");
        Tick();
        controller = engine.Scenes().Find("Controller")->AddComponent<DragController>();
        Tick();
        eng::Input::InjectPointerDown(Finger());
        for (int i = 0; i < 120; ++i) Frame();  // past every first-use allocation
    }
    // A small circle about the screen centre, so the box stays under the finger.
    eng::Vector2 Finger() const {
        const float a = static_cast<float>(frame) * 0.05f;
        return {960 + 40 * std::cos(a), 540 + 40 * std::sin(a)};
    }
    void Tick() { engine.Tick(kDelta); }
    void Frame() {
        ++frame;
        eng::Input::InjectPointerMove(Finger());
        Tick();
    }
};

void BM_SceneControllerDragFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    DragWorld world;
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_SceneControllerDragFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadySceneControllerFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    DragWorld world;
    if (!world.controller->draggableObject) state.SkipWithError("the finger holds nothing");
    bench::CheckSteadyFrames(state, "a steady frame of a dragging scene controller allocated on the heap",
                             [&] { world.Frame(); });
}
BENCHMARK(BM_SteadySceneControllerFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
