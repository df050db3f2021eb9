// The desktop window drawing a steady frame on SDL's offscreen driver: placeholder sprites with
// their names and sprites drawn from an SVG picture (rasterised once, at first draw), an overlay canvas of
// images and texts (rich text, one fading), a camera canvas, the developer's immediate-mode widgets and a
// test-ad banner. Time per frame, and the heap allocations of a steady frame (none: laid-out texts come from
// the window's cache).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DesktopWindow.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

// A developer overlay as the hidden menu draws one: buttons, a toggle, a slider, labels in a scroll view.
class DevOverlay : public eng::Component {
public:
    float volume = 0.5f;
    bool sounds = true;
    eng::Vector2 scroll{};
    void OnGUI() override {
        eng::DebugGui& gui = eng::Engine::Current().FindModule<eng::UiModule>()->Gui();
        gui.Button({10, 10, 160, 30}, "Close developer menu");
        sounds = gui.Toggle({10, 50, 160, 24}, sounds, "Sounds");
        volume = gui.HorizontalSlider({10, 80, 160, 20}, volume, 0, 1);
        scroll = gui.BeginScrollView({10, 110, 200, 100}, scroll, {0, 0, 200, 300});
        for (int i = 0; i < 6; ++i)
            gui.Label({0, static_cast<float>(i) * 30, 200, 28},
                      i % 2 ? "<b>Scene</b> MainMenu" : "Language: English");
        gui.EndScrollView();
    }
};

struct Scene {
    Scene() : engine(Config()) {
        eng::DesktopWindowDef def;
        def.width = 640;
        def.height = 360;
        def.offscreen = true;
        opened = window.Open(engine, def);
        engine.Start("");
        auto* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>();
        eng::PlaceholderSpriteDef star;
        star.name = "Star";
        star.picture = std::make_shared<eng::SpritePicture>(eng::SpritePicture{
            "bench/Star.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
              <circle cx="5" cy="5" r="4.8" fill="#F5C518"/><path d="M5 1 L6.2 4 L9 4 L6.8 6 L7.6 9 L5 7.2
              L2.4 9 L3.2 6 L1 4 L3.8 4 Z" fill="#FFF3B0"/></svg>)"});
        eng::Sprites().Add(eng::Sprite::CreatePlaceholder(star));
        for (int i = 0; i < 40; ++i) {
            auto* o = eng::GameObject::Create("item");
            o->transform().SetPosition(
                {static_cast<float>(i % 8) * 2 - 8, static_cast<float>(i / 8) * 2 - 4, 0});
            auto* r = o->AddComponent<eng::SpriteRenderer>();
            if (i % 2) r->sprite = "Star";
            r->size = {1.5f, 1.5f};
        }
        auto* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        for (int i = 0; i < 12; ++i) {
            auto* o = eng::GameObject::Create("Element");
            o->SetParent(canvas);
            auto* rt = o->AddComponent<eng::RectTransform>();
            rt->anchoredPosition = {static_cast<float>(i % 4) * 150 - 220,
                                    static_cast<float>(i / 4) * 60 - 60};
            rt->sizeDelta = {140, 50};
            if (i % 3 == 0) {
                o->AddComponent<eng::Image>()->color = {0.2f, 0.4f, 0.8f, 0.8f};
            } else {
                auto* text = o->AddComponent<eng::Text>();
                text->text = i % 2 ? "<color=#FFCC00>Coins:</color> <b>125</b>"
                                   : "Привет, мир! A longer line that wraps";
                text->fontSize = 16;
                text->alignment = eng::TextAnchor::MiddleCenter;
                fading = text;
            }
        }
        // A camera-space canvas among the sprites, as the finding panels are.
        auto* panels = eng::GameObject::Create("Panels");
        auto* panelCanvas = panels->AddComponent<eng::Canvas>();
        panelCanvas->renderMode = eng::CanvasRenderMode::ScreenSpaceCamera;
        panelCanvas->worldCamera = eng::Ref<eng::GameObject>(cam);
        panelCanvas->sortingLayerName = "Canvas";
        auto* found = eng::GameObject::Create("Found");
        found->SetParent(panels);
        found->AddComponent<eng::RectTransform>()->sizeDelta = {200, 40};
        found->AddComponent<eng::Text>()->text = "<b>3</b> / 5";
        eng::GameObject::Create("DevOverlay")->AddComponent<DevOverlay>();
        eng::AdSdkStandIn& ads = eng::Platform().AdsStandIn();
        ad = ads.Initialize({.enabledKinds = eng::AdKind::Banner}).manager;
        if (ad) ad->BannerView(eng::BannerSize::Banner)->SetActive(true);
        for (int i = 0; i < 120; ++i) Frame(static_cast<std::uint64_t>(i));
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
        return c;
    }
    void Frame(std::uint64_t n) {
        // A fade: the alpha changes every frame, the laid-out text does not.
        if (fading) fading->color.a = 0.5f + 0.5f * static_cast<float>(n % 60) / 60.0f;
        window.PumpEvents();
        engine.Tick(kDelta);
        window.Present();
    }
    eng::Engine engine;
    eng::DesktopWindow window;
    bool opened = false;
    eng::Text* fading = nullptr;  // owned by its object, which lives as long as the scene
    std::shared_ptr<eng::IAdManager> ad;
};

void BM_WindowFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    Scene scene;
    if (!scene.opened) {
        state.SkipWithError("no offscreen window");
        return;
    }
    std::uint64_t n = 0;
    const bench::Allocations before = bench::CountAllocations();
    for (auto _ : state) scene.Frame(n++);
    bench::ReportAllocations(state, bench::CountAllocations() - before, state.iterations());
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadyWindowFrameAllocations(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    Scene scene;
    if (!scene.opened) {
        bench::MarkSteadyFrameAllocated();  // no window, no check: fail rather than pass unmeasured
        state.SkipWithError("no offscreen window");
        return;
    }
    std::uint64_t n = 0;
    bench::CheckSteadyFrames(state,
                             "a steady window frame with texts, widgets and a banner allocated on the heap",
                             [&] { scene.Frame(n++); });
}
BENCHMARK(BM_SteadyWindowFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
