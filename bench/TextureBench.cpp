// Pixels games paint and read: a brush stroke painted into a 512 x 512 readable texture; a wipe mask
// camera's frame (the brush stamped into its 100 x 75 target, the painted share counted, the cover's
// alpha set) among 60 scene sprites in its view that it does not draw (and, for comparison, the same
// camera drawing them all, as every camera did before culling masks); a window frame that uploads one
// changed 512 x 512 texture. Each checks that its steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/window/DesktopWindow.h"

namespace {

constexpr float kDelta = 1.0f / 60.0f;

eng::EngineConfig Config() {
    eng::EngineConfig c;
    c.assetsDir = std::filesystem::temp_directory_path() / "quillo-bench-no-assets";
    return c;
}

// A soft round brush: opaque in the middle, fading to clear at its rim.
std::shared_ptr<eng::Texture2D> Brush(int size) {
    auto brush = eng::Texture2D::Create({.width = size, .height = size, .name = "brush", .fill = {}});
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            brush->SetPixel(x, y, {1, 1, 1, std::clamp(1.5f - 1.5f * d, 0.0f, 1.0f)});
        }
    return brush;
}

// One stroke a frame: a 60-pixel brush stamped every 4 pixels along a 200-pixel line across the
// texture (a finger's move in one frame), then applied. Each frame's line lies elsewhere.
void BM_SteadyBrushStroke512(benchmark::State& state) {
    auto texture = eng::Texture2D::Create({.width = 512, .height = 512, .name = "surface", .fill = {}});
    const auto brush = Brush(60);
    int frame = 0;
    bench::CheckSteadyFrames(state, "painting a brush stroke allocated on the heap", [&] {
        const float y0 = static_cast<float>((frame * 37) % 452), x0 = static_cast<float>((frame * 53) % 252);
        for (int step = 0; step <= 50; ++step)
            texture->StampMaxAlpha(
                *brush, {x0 + static_cast<float>(step) * 4, y0 + static_cast<float>(step), 60, 60});
        texture->Apply();
        ++frame;
        benchmark::DoNotOptimize(texture->Data());
    });
    state.counters["stamps_per_frame"] = 51;
}
BENCHMARK(BM_SteadyBrushStroke512)->Unit(benchmark::kMicrosecond);

// The wipe step's frame, as the pizza scene runs it: after its camera rendered, the brush goes where
// the finger is, the painted share is counted and the cover's "_Alpha" follows it.
class MaskPainter : public eng::Component {
public:
    void OnPostRender() override {
        auto& target = *gameObject().GetComponent<eng::Camera>()->targetTexture;
        const float x = static_cast<float>(frame % 90), y = static_cast<float>((frame * 7) % 65);
        ++frame;
        target.StampMaxAlpha(*brush, {x, y, 128 / 5.5f, 128 / 5.5f}, eng::Color::Red());
        share = static_cast<float>(target.CountAlphaAtLeast(1)) / 7500.0f;
        if (cover) cover->GetMaterial().SetFloat("_Alpha", share >= 0.3f ? 0.5f : 1.0f);
    }
    std::shared_ptr<eng::Texture2D> brush = Brush(128);
    eng::SpriteRenderer* cover = nullptr;  // owned by its object, which lives as long as the scene
    int frame = 0;
    float share = 0;
};

struct MaskScene {
    explicit MaskScene(bool culled) : engine(Config()) {
        engine.Start("");
        auto* main = eng::GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->transform().SetPosition({0, 0, -10});
        main->AddComponent<eng::Camera>();
        auto* maskObject = eng::GameObject::Create("MaskCam");
        maskObject->transform().SetPosition({0, 0, -10});
        auto* mask = maskObject->AddComponent<eng::Camera>();
        mask->clearFlags = eng::CameraClearFlags::Nothing;
        mask->cullingMask = culled ? 0 : -1;
        mask->orthographicSize = 3;
        mask->targetTexture =
            eng::Texture2D::Create({.width = 100, .height = 75, .name = "mask", .fill = {}});
        auto* painter = maskObject->AddComponent<MaskPainter>();
        auto* coverObject = eng::GameObject::Create("Cover");
        painter->cover = coverObject->AddComponent<eng::SpriteRenderer>();
        painter->cover->size = {8, 6};
        painter->cover->maskCamera = eng::Ref<eng::Camera>(mask);
        // The pizza scene's table: 60 sprites in the mask camera's view.
        for (int i = 0; i < 60; ++i) {
            auto* o = eng::GameObject::Create("piece");
            o->transform().SetPosition(
                {static_cast<float>(i % 10) * 0.8f - 3.6f, static_cast<float>(i / 10) * 0.8f - 2, 1});
            auto* r = o->AddComponent<eng::SpriteRenderer>();
            r->size = {0.7f, 0.7f};
            r->color = {0.8f, 0.3f, 0.2f, 0.9f};
        }
        for (int i = 0; i < 10; ++i) engine.Tick(kDelta);
    }
    eng::Engine engine;
};

void BM_SteadyMaskCameraFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    MaskScene scene(state.range(0) != 0);
    bench::CheckSteadyFrames(state, "a mask camera frame allocated on the heap",
                             [&] { scene.engine.Tick(kDelta); });
}
// 1: the mask camera draws no layer (the scene's setting); 0: it draws all 60 sprites into its target.
BENCHMARK(BM_SteadyMaskCameraFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A window frame over a 512 x 512 readable sprite that changes every frame: a row painted, applied,
// and uploaded once.
void BM_SteadyWindowTextureUpload(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(Config());
    eng::DesktopWindow window;
    eng::DesktopWindowDef def;
    def.width = 640;
    def.height = 360;
    def.offscreen = true;
    if (!window.Open(engine, def)) {
        bench::MarkSteadyFrameAllocated();  // no window, no check: fail rather than pass unmeasured
        state.SkipWithError("no offscreen window");
        return;
    }
    engine.Start("");
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>();
    eng::Sprites().Add(eng::Sprite::CreatePlaceholder(
        {.name = "Surface", .size = {5.12f, 5.12f}, .color = eng::Color::White(), .readable = true}));
    auto* surface = eng::GameObject::Create("Surface")->AddComponent<eng::SpriteRenderer>();
    surface->sprite = "Surface";
    const auto& texture = surface->GetSprite()->Texture();
    int frame = 0;
    auto step = [&] {
        const int row = frame++ % 512;
        for (int x = 0; x < 512; ++x)
            texture->SetPixel32(x, row, {static_cast<std::uint8_t>(x / 2), 80, 160, 255});
        texture->Apply();
        window.PumpEvents();
        engine.Tick(kDelta);
        window.Present();
    };
    for (int i = 0; i < 10; ++i) step();
    bench::CheckSteadyFrames(state, "a window frame uploading a changed texture allocated on the heap", step);
}
BENCHMARK(BM_SteadyWindowTextureUpload)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
