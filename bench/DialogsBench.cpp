// Dialogs in a steady frame: open message boxes with the endless indicator and the blinking picture,
// the status line, a paused game's pause panel, safe-area containers checking for a change. Time per
// frame, and the heap allocations a steady frame makes (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/Framework.h"
#include "framework/dialogs/ServiceMessage.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/screen/PauseManager.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

struct DialogsWorld {
    eng::Engine engine{eng::EngineConfig{.assetsDir = GAME_ASSETS_DIR}};
    explicit DialogsWorld(int containers) {
        Quillo::SetupFramework(engine);
        auto full = [] {
            return nlohmann::json{
                {"type", "RectTransform"},
                {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
        };
        nlohmann::json children = nlohmann::json::array(
            {{{"name", "Pause"},
              {"components",
               {full(),
                {{"type", "PausePanel"},
                 {"fields",
                  {{"pannel", {{"path", "Canvas/Pause/Panel"}}},
                   {"blocker", {{"path", "Canvas/Pause/Blocker"}}}}}}}},
              {"children",
               {{{"name", "Blocker"}, {"components", {full(), {{"type", "Image"}}}}},
                {{"name", "Panel"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}}});
        for (int i = 0; i < containers; ++i)
            children.push_back({{"name", "Safe"}, {"components", {full(), {{"type", "SafeAreaContainer"}}}}});
        engine.DefineScene(
            "Bench",
            {{"objects",
              {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
               {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}});
        engine.Start("Bench");
        engine.Tick(kDelta);
        Quillo::WarningPanel::ShowPleaseWait(false, true);
        Quillo::WarningPanel::ShowNoConnection(true, false);
        Quillo::ServiceMessage::Show("Loading", 0);
        Quillo::PauseManager::SetPause(true);
        for (int i = 0; i < 180; ++i) Frame();  // past every first-use allocation and the panel's animation
    }
    void Frame() { engine.Tick(kDelta); }
};

void BM_SteadyDialogsFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    DialogsWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_SteadyDialogsFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SteadyDialogsFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    DialogsWorld world(10);
    bench::CheckSteadyFrames(state, "a steady frame of the dialogs allocated on the heap",
                             [&] { world.Frame(); });
}
// Long enough for the indicator's fill to turn at both ends and the picture to blink both ways.
BENCHMARK(BM_SteadyDialogsFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
