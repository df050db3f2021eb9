// The desktop window on SDL's offscreen video driver: frames are drawn and saved without a display.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include "../prefs/TempDir.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/detail/SdlRenderBackend.h"
#include "support/EngineTest.h"
#include "support/ScreenPixels.h"

namespace {

using nlohmann::json;

json SpriteObject(const std::string& name, json position, float rotation, json color) {
    return {
        {"name", name},
        {"position", position},
        {"rotation", rotation},
        {"components",
         {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", name}, {"size", {2, 2}}, {"color", color}}}}}}};
}

class WindowTest : public EngineTest {
protected:
    bool OpenSmall() {
        eng::DesktopWindowDef def;
        def.width = 320;
        def.height = 180;
        def.offscreen = true;
        return window.Open(h.engine(), def);
    }
    eng::DesktopWindow window;
};

// A 320 x 180 offscreen window over a black screen with one overlay canvas (scale 1, centred): its
// "Label" is a 200 x 80 text box at the centre, screen x 60..260 and rows 50..130.
class WindowUiTest : public WindowTest {
protected:
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    struct Box {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // inclusive; rows from the top
        bool Empty() const { return x1 < x0; }
        int Width() const { return Empty() ? 0 : x1 - x0 + 1; }
    };

    void SetUp() override {
        ASSERT_TRUE(OpenSmall()) << h.log().Dump();
        h.DefineScene("Ui", nlohmann::json::parse(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [
               {"type": "RectTransform", "fields": {"anchoredPosition": [-130, -60], "sizeDelta": [40, 40]}},
               {"type": "Image", "fields": {"color": [0, 1, 0, 1]}}]},
            {"name": "Label", "components": [
               {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
               {"type": "Text", "fields": {"text": "Hi", "fontSize": 20}}]}]}]})"));
        h.LoadScene("Ui");
        label = h.Find("Canvas/Label")->GetComponent<eng::Text>();
    }
    eng::SdlRenderBackend& Backend() {
        auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Rendering().Backend());
        EXPECT_NE(backend, nullptr);
        return *backend;
    }
    // Steps one frame and reads it back through a saved PNG, as a screenshot would.
    Surface Frame() {
        window.PumpEvents();
        h.Step();
        // Tests run in parallel processes: a file of this test's own.
        const auto file =
            std::filesystem::temp_directory_path() /
            (std::string("quillo-window-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
             "-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(window.SaveScreenshot(file));
        Surface image(IMG_Load(file.string().c_str()), &SDL_FreeSurface);
        std::filesystem::remove(file);
        EXPECT_NE(image, nullptr) << IMG_GetError();
        // A blank frame instead, so that the checks fail rather than crash.
        if (!image) image.reset(SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32));
        return image;
    }
    // Pixels that pass `ink` within the region (rows from the top).
    template <class Ink>
    static Box InkIn(SDL_Surface* image, int x0, int y0, int x1, int y1, Ink&& ink) {
        Box b;
        for (int y = std::max(0, y0); y < std::min(image->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(image->w, x1); ++x)
                if (ink(PixelAt(image, x, y))) {
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    static Box Bright(SDL_Surface* image, int x0 = 0, int y0 = 0, int x1 = 1 << 20, int y1 = 1 << 20) {
        return InkIn(image, x0, y0, x1, y1, [](SDL_Color c) { return c.r > 100 && c.g > 100 && c.b > 100; });
    }
    void Click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
    }
    eng::Text* label = nullptr;
};

TEST_F(WindowUiTest, ATextIsDrawnInsideItsBoxWhereItsAlignmentPutsIt) {
    struct Case {
        eng::TextAnchor anchor;
        int x0, x1, y0, y1;  // where the whole ink must lie (rows from the top)
    };
    // The box spans x 60..260 and rows 50..130; "Hi" at 20 pixels is about 25 x 15 pixels of ink.
    const Case cases[] = {
        {eng::TextAnchor::UpperLeft, 60, 100, 50, 80},
        {eng::TextAnchor::MiddleCenter, 140, 180, 75, 105},
        {eng::TextAnchor::LowerRight, 220, 261, 100, 131},
    };
    for (const Case& c : cases) {
        label->alignment = c.anchor;
        Surface image = Frame();
        const Box ink = Bright(image.get(), 0, 0, 320, 180);
        SCOPED_TRACE(static_cast<int>(c.anchor));
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.x0, c.x0);
        EXPECT_LE(ink.x1, c.x1);
        EXPECT_GE(ink.y0, c.y0);
        EXPECT_LE(ink.y1, c.y1);
        EXPECT_GE(ink.Width(), 12);  // two letters, not a dot
    }
}

TEST_F(WindowUiTest, ATextGrowsWithTheCanvasScaleAndBestFitKeepsItInItsBox) {
    label->alignment = eng::TextAnchor::MiddleCenter;
    label->text = "Hi";
    const Box normal = Bright(Frame().get());
    // Twice the canvas scale: twice the size on screen (the box grows too).
    h.Find("Canvas")->AddComponent<eng::CanvasScaler>()->scaleFactor = 2;
    const Box doubled = Bright(Frame().get());
    EXPECT_NEAR(doubled.Width(), 2 * normal.Width(), 3);
    EXPECT_NEAR(doubled.y1 - doubled.y0, 2 * (normal.y1 - normal.y0), 3);

    // A long text at a large size overflows its box; best fit shrinks it until it fits.
    h.Find("Canvas")->GetComponent<eng::CanvasScaler>()->scaleFactor = 1;
    label->text = "A sentence far too long for this box at forty pixels";
    label->fontSize = 40;
    const Box overflowing = Bright(Frame().get());
    EXPECT_TRUE(overflowing.y0 < 50 || overflowing.y1 >= 130);
    label->bestFit = true;
    label->minSize = 6;
    label->maxSize = 40;
    const Box fitted = Bright(Frame().get());
    EXPECT_GE(fitted.x0, 60);
    EXPECT_LE(fitted.x1, 260);
    EXPECT_GE(fitted.y0, 50);
    EXPECT_LE(fitted.y1, 130);
    EXPECT_GT(fitted.y1 - fitted.y0, 40);  // shrunk only as far as needed: it still fills the box
}

TEST_F(WindowUiTest, ACameraCanvasDrawsItsTextsAtTheSizeAnOverlayWould) {
    label->alignment = eng::TextAnchor::MiddleCenter;
    label->text = "Camera";
    const Box overlay = Bright(Frame().get());
    ASSERT_FALSE(overlay.Empty());

    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({3, 0, -10});  // off centre: the canvas follows its camera
    cam->AddComponent<eng::Camera>()->backgroundColor = {0, 0, 0, 1};
    auto* canvas = h.Find("Canvas")->GetComponent<eng::Canvas>();
    canvas->renderMode = eng::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = eng::Ref<eng::GameObject>(cam);
    Frame();  // the canvas is placed in front of its camera at the end of this frame
    const Box inCamera = Bright(Frame().get());
    EXPECT_NEAR(inCamera.x0, overlay.x0, 1);
    EXPECT_NEAR(inCamera.x1, overlay.x1, 1);
    EXPECT_NEAR(inCamera.y0, overlay.y0, 1);
    EXPECT_NEAR(inCamera.y1, overlay.y1, 1);
}

TEST_F(WindowUiTest, ImagesWithoutASpriteAreFilledRectanglesFillsAndMasksCutThem) {
    // The panel: 40 x 40 at screen x 10..50, rows 130..170.
    auto green = [](SDL_Color c) { return c.g > 200 && c.r < 60 && c.b < 60; };
    Surface image = Frame();
    Box box = InkIn(image.get(), 0, 0, 320, 180, green);
    EXPECT_EQ(box.x0, 10);
    EXPECT_EQ(box.x1, 49);
    EXPECT_EQ(box.y0, 130);
    EXPECT_EQ(box.y1, 169);

    auto* panel = h.Find("Canvas/Panel")->GetComponent<eng::Image>();
    panel->type = eng::Image::Type::Filled;
    panel->fillMethod = eng::Image::FillMethod::Horizontal;
    panel->fillAmount = 0.25f;
    image = Frame();
    box = InkIn(image.get(), 0, 0, 320, 180, green);
    EXPECT_EQ(box.x0, 10);
    EXPECT_EQ(box.x1, 19);
    EXPECT_EQ(box.y1, 169);

    // Under a mask (its own graphic hidden) only the mask's rectangle shows: x 15..35, rows 135..155.
    panel->type = eng::Image::Type::Simple;
    eng::GameObject* mask = eng::GameObject::Create("Mask");
    mask->SetParent(h.Find("Canvas"));
    auto* rt = mask->AddComponent<eng::RectTransform>();
    rt->anchoredPosition = {-135, -55};
    rt->sizeDelta = {20, 20};
    mask->AddComponent<eng::Mask>()->showMaskGraphic = false;
    mask->AddComponent<eng::Image>()->color = {1, 0, 0, 1};
    panel->gameObject().SetParent(mask);
    panel->GetComponent<eng::RectTransform>()->anchoredPosition = {5, -5};  // where it was
    image = Frame();
    box = InkIn(image.get(), 0, 0, 320, 180, green);
    EXPECT_EQ(box.x0, 15);
    EXPECT_EQ(box.x1, 34);
    EXPECT_EQ(box.y0, 135);
    EXPECT_EQ(box.y1, 154);
    EXPECT_TRUE(
        InkIn(image.get(), 0, 0, 320, 180, [](SDL_Color c) { return c.r > 200 && c.g < 60; }).Empty());
}

TEST_F(WindowUiTest, RichTextTagsStyleTheTextInsteadOfShowingUp) {
    label->alignment = eng::TextAnchor::MiddleLeft;
    label->text = "<color=#FF0000>Red</color> <b>bold</b>";
    Surface rich = Frame();
    auto red = [](SDL_Color c) { return c.r > 180 && c.g < 70 && c.b < 70; };
    auto white = [](SDL_Color c) { return c.r > 180 && c.g > 180 && c.b > 180; };
    const Box redInk = InkIn(rich.get(), 0, 0, 320, 180, red);
    const Box whiteInk = InkIn(rich.get(), 0, 0, 320, 180, white);
    ASSERT_FALSE(redInk.Empty());
    ASSERT_FALSE(whiteInk.Empty());
    EXPECT_LT(redInk.x1, whiteInk.x0);  // "Red" in red, then "bold" in the text's white
    const int richWidth = Bright(rich.get()).Width();

    // With rich text off the tags are text: far wider (wrapped over more lines, too).
    label->richText = false;
    Surface plain = Frame();
    const Box plainInk = Bright(plain.get());
    EXPECT_TRUE(InkIn(plain.get(), 0, 0, 320, 180, red).Empty());
    EXPECT_GT(plainInk.Width(), richWidth * 3 / 2);
    EXPECT_GT(plainInk.y1 - plainInk.y0, Bright(rich.get()).y1 - Bright(rich.get()).y0);
}

TEST_F(WindowUiTest, LaidOutTextsAreKeptWhileDrawnAndFreedWhenUnused) {
    Frame();
    eng::SdlRenderBackend& backend = Backend();
    const auto first = backend.TextStats();
    EXPECT_EQ(first.entries, 1u);
    // Steady frames, a fade and a colour change reuse the laid-out text.
    for (int i = 0; i < 5; ++i) {
        label->color = {1, 0.5f, 0.2f, 1 - 0.15f * static_cast<float>(i)};
        h.Step();
    }
    EXPECT_EQ(backend.TextStats().layouts, first.layouts);

    // A new string is laid out once; the old one goes after it was not drawn for a while.
    label->text = "Hello";
    h.Step(3);
    EXPECT_EQ(backend.TextStats().layouts, first.layouts + 1);
    EXPECT_EQ(backend.TextStats().entries, 2u);
    h.Step(static_cast<int>(eng::SdlRenderBackend::kUnusedFrames) + 2);
    EXPECT_EQ(backend.TextStats().entries, 1u);
    EXPECT_EQ(backend.TextStats().layouts, first.layouts + 1);

    // Many texts at once: the cache stays bounded, and what is on screen still draws.
    eng::GameObject* canvas = h.Find("Canvas");
    for (std::size_t i = 0; i < eng::SdlRenderBackend::kMaxTexts + 40; ++i) {
        std::string text = std::to_string(i);
        eng::GameObject* o = eng::GameObject::Create(text);
        o->SetParent(canvas);
        o->AddComponent<eng::RectTransform>();
        o->AddComponent<eng::Text>()->text = text;
    }
    h.Step();
    EXPECT_EQ(backend.TextStats().entries, eng::SdlRenderBackend::kMaxTexts);
    EXPECT_GT(backend.TextStats().evictions, 0u);
}

class GuiOverlay : public eng::Component {
public:
    void OnGUI() override {
        eng::DebugGui& gui = eng::Engine::Current().FindModule<eng::UiModule>()->Gui();
        gui.Button({20, 20, 100, 30}, "Close");
        gui.Label({200, 20, 100, 30}, "<b>label</b>");
    }
};

TEST_F(WindowUiTest, TheDevelopersImmediateModeWidgetsShowInTheFrameThatDeclaredThem) {
    label->gameObject().SetActive(false);
    eng::GameObject::Create("gui")->AddComponent<GuiOverlay>();
    Surface image = Frame();
    // The button: a grey box at x 20..120, rows 20..50 (the top-left origin is the window's), its
    // text in the middle; the label's text at its top left.
    const SDL_Color body = PixelAt(image.get(), 24, 24);
    EXPECT_GT(body.r, 40);
    EXPECT_NEAR(body.r, body.b, 12);
    EXPECT_EQ(PixelAt(image.get(), 18, 24).r, 0);
    const Box buttonText = InkIn(image.get(), 20, 20, 120, 50, [](SDL_Color c) { return c.r > 200; });
    ASSERT_FALSE(buttonText.Empty());
    EXPECT_NEAR((buttonText.x0 + buttonText.x1) / 2, 70, 4);
    const Box labelText = Bright(image.get(), 190, 0, 320, 60);
    ASSERT_FALSE(labelText.Empty());
    EXPECT_GE(labelText.x0, 200);
    EXPECT_LE(labelText.y0, 26);
}

TEST_F(WindowUiTest, ATestAdCoversTheGameTakesItsClickAndABannerShowsAtItsPosition) {
    label->gameObject().SetActive(false);
    eng::AdSdkStandIn& sdk = eng::Platform().AdsStandIn();
    sdk.loadSeconds = 0;
    auto manager = sdk.Initialize({.enabledKinds = eng::AdKind::Everything}).manager;
    ASSERT_TRUE(manager);
    h.Step();
    manager->Show(eng::AdFormat::Interstitial);
    ASSERT_TRUE(sdk.Overlay().visible);

    // A dark panel over everything (the green UI panel too), "Test Ad" bright in the middle, the
    // hint near the bottom.
    Surface image = Frame();
    const SDL_Color covered = PixelAt(image.get(), 30, 150);
    EXPECT_LT(covered.g, 40);
    EXPECT_GT(covered.b, 5);  // the panel's colour, not the black screen
    const Box title = Bright(image.get(), 0, 40, 320, 90);
    ASSERT_FALSE(title.Empty());
    EXPECT_NEAR((title.x0 + title.x1) / 2, 160, 6);
    EXPECT_FALSE(Bright(image.get(), 0, 150, 320, 170).Empty());

    // A click closes it and does not reach the game.
    Click(160, 90);
    window.PumpEvents();
    EXPECT_FALSE(sdk.Overlay().visible);
    h.Step();
    EXPECT_FALSE(eng::Input::Pointer().down);
    EXPECT_FALSE(eng::Input::Pointer().up);
    image = Frame();
    EXPECT_GT(PixelAt(image.get(), 30, 150).g, 200);

    // The banner: 320 x 50 at the bottom centre, light, with its label; clicks on it stay its own.
    manager->BannerView(eng::BannerSize::Banner)->SetActive(true);
    image = Frame();
    EXPECT_GT(PixelAt(image.get(), 3, 175).r, 200);
    EXPECT_GT(PixelAt(image.get(), 316, 135).r, 200);
    EXPECT_EQ(PixelAt(image.get(), 300, 125).r, 0);
    const Box bannerText = InkIn(image.get(), 0, 130, 320, 180, [](SDL_Color c) { return c.r < 120; });
    ASSERT_FALSE(bannerText.Empty());
    EXPECT_NEAR((bannerText.x0 + bannerText.x1) / 2, 160, 6);
    Click(10, 170);
    window.PumpEvents();
    h.Step();
    EXPECT_FALSE(eng::Input::Pointer().down);
}

// The main camera of a test scene, over a plain background.
json MainCamera(const char* background) {
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", {0, 0, -10}},
            {"components", {{{"type", "Camera"}, {"fields", {{"backgroundColor", background}}}}}}};
}

// A sprite drawn at its own size from the sprite of the same name.
json PictureObject(const char* name, json position) {
    return {{"name", name},
            {"position", position},
            {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", name}}}}}}};
}

TEST_F(WindowTest, AScreenshotShowsTheSpritesAsPlaceholdersWithoutADisplay) {
    ASSERT_TRUE(OpenSmall()) << h.log().Dump();
    EXPECT_EQ(h.engine().App().facts.screenWidth, 320);
    EXPECT_EQ(h.engine().App().facts.screenHeight, 180);
    h.DefineScene("S",
                  {{"objects",
                    {MainCamera("#336699"),
                     SpriteObject("Red", {2, 1}, 0, "#FF0000"),
                     SpriteObject("Blue", {-4, 0}, 45, "#0000FF")}}});
    h.LoadScene("S");
    window.PumpEvents();
    h.Step();
    window.Present();
    const auto file = std::filesystem::temp_directory_path() /
                      (std::string("quillo-window-test-") + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 180);
    // 18 pixels a unit (10 units over 180 pixels). Red spans x 1..3, y 0..2: pixels 178..214 across
    // and rows 54..90 from the top; sampled away from its name in the middle.
    auto expectColor = [&](int x, int y, int r, int g, int b) { ExpectPixelNear(image, x, y, r, g, b, 2); };
    expectColor(182, 58, 255, 0, 0);
    expectColor(210, 86, 255, 0, 0);
    expectColor(5, 5, 0x33, 0x66, 0x99);
    // Blue is turned 45 degrees about (-4, 0), pixel (88, 90): its square's corners are background,
    // a point along its diagonal is blue.
    expectColor(88 - 16, 90 - 16, 0x33, 0x66, 0x99);
    expectColor(88 - 22, 90 + 2, 0, 0, 255);
    SDL_FreeSurface(image);
    std::filesystem::remove(file);
}

// A sprite with a picture is drawn as its SVG: red top left, blue right, nothing bottom left; its
// placeholder colour (green) is nowhere. A picture SDL2_image cannot draw stays the flat colour.
TEST_F(WindowTest, ASpriteWithAPictureIsDrawnAsItsSvgRasterisedOnce) {
    ASSERT_TRUE(OpenSmall()) << h.log().Dump();
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("quillo-window-pictures") + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sprites");
    auto write = [&](const char* name, const char* text) {
        std::FILE* f = std::fopen((dir / "sprites" / name).string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    write("Quads.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
        <rect x="0" y="0" width="5" height="5" fill="#FF0000"/>
        <rect x="5" y="0" width="5" height="10" fill="#0000FF"/></svg>)");
    write("Broken.svg", "<svg this is not a drawing");
    h.engine().Assets().AddOverlay(dir);
    h.engine().Assets().Override("sprites/Props", R"({"sprites": {
        "Quads": {"size": [4, 4], "color": "#00FF00", "picture": "Quads.svg"},
        "Broken": {"size": [2, 2], "color": "#FFFF00", "picture": "Broken.svg"}}})");
    h.ExpectError("Broken.svg");
    h.DefineScene("S",
                  {{"objects",
                    {MainCamera("#336699"),
                     PictureObject("Quads", {-3, 0}),
                     PictureObject("Broken", {5, 0})}}});
    h.LoadScene("S");
    auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Rendering().Backend());
    ASSERT_NE(backend, nullptr);
    for (int i = 0; i < 3; ++i) {
        window.PumpEvents();
        h.Step();
    }
    // The good picture is rasterised once, however many frames draw it; the broken one is refused
    // by the sprite library (logged once) and never reaches the rasteriser.
    EXPECT_EQ(backend->PictureRasterisations(), 1u);
    window.Present();
    const auto file = dir / "frame.png";
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    std::filesystem::remove_all(dir);
    ASSERT_NE(image, nullptr) << IMG_GetError();
    auto expectColor = [&](int x, int y, int r, int g, int b) { ExpectPixelNear(image, x, y, r, g, b, 8); };
    // 18 pixels a unit: Quads spans x -5..-1, y -2..2, pixels 70..142 across and rows 54..126.
    expectColor(80, 64, 255, 0, 0);
    expectColor(132, 64, 0, 0, 255);
    expectColor(132, 116, 0, 0, 255);
    expectColor(80, 116, 0x33, 0x66, 0x99);
    // Broken spans x 4..6, y -1..1: pixels 232..268 and rows 72..108, yellow away from its name.
    expectColor(235, 75, 255, 255, 0);
    EXPECT_EQ(h.log().Count("Broken.svg"), 1u) << h.log().Dump();
    SDL_FreeSurface(image);

    // A sprite resized every frame is drawn scaled from its nearest raster, not rasterised at every
    // size; the size it settles at is rasterised once, after it has kept it for a few frames.
    auto* quads = h.Find("Quads")->GetComponent<eng::SpriteRenderer>();
    auto step = [&](std::uint64_t frames) {
        for (std::uint64_t i = 0; i < frames; ++i) {
            window.PumpEvents();
            h.Step();
        }
    };
    const std::uint64_t before = backend->PictureRasterisations();
    for (int i = 1; i <= 160; ++i) {
        quads->size = {0.01f * static_cast<float>(i), 1};
        step(1);
    }
    EXPECT_EQ(backend->PictureRasterisations(), before);
    step(eng::SdlRenderBackend::kResizeFrames + 1);
    EXPECT_EQ(backend->PictureRasterisations(), before + 1);
    step(30);
    EXPECT_EQ(backend->PictureRasterisations(), before + 1);
    EXPECT_LE(backend->PicturesKept(), eng::SdlRenderBackend::kMaxPictures);
    EXPECT_EQ(h.log().Count("Broken.svg"), 1u);
}

// Sprites with pictures and plain ones on a 320 x 180 offscreen window, 18 pixels a unit, over a
// grey background: each frame is read back from a saved PNG.
class WindowDrawingTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenSmall()) << h.log().Dump();
        dir =
            std::filesystem::temp_directory_path() /
            (std::string("quillo-window-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
             "-" + std::to_string(::getpid()));  // other checkouts may run the same test at once
        std::filesystem::create_directories(dir / "sprites");
        // Red on the left half, blue on the right.
        std::FILE* f = std::fopen((dir / "sprites" / "Halves.svg").string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
            <rect x="0" y="0" width="5" height="10" fill="#FF0000"/>
            <rect x="5" y="0" width="5" height="10" fill="#0000FF"/></svg>)",
                   f);
        std::fclose(f);
        h.engine().Assets().AddOverlay(dir);
        h.engine().Assets().Override("sprites/Props", R"({"sprites": {
            "Halves": {"size": [4, 4], "color": "#00FF00", "picture": "Halves.svg"},
            "Stall": {"size": [14, 10], "color": "#00FF00", "picture": "Halves.svg"},
            "Plain": {"size": [4, 4], "color": "#FFFF00"}}})");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WindowTest::TearDown();
    }
    static json Camera() { return MainCamera("#808080"); }
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    Surface Frame() {
        window.PumpEvents();
        h.Step();
        const auto file = dir / "frame.png";
        EXPECT_TRUE(window.SaveScreenshot(file));
        Surface image(IMG_Load(file.string().c_str()), &SDL_FreeSurface);
        if (!image)
            image.reset(SDL_CreateRGBSurfaceWithFormat(0, window.Width(), window.Height(), 32,
                                                       SDL_PIXELFORMAT_RGBA32));
        return image;
    }
    std::filesystem::path dir;
};

// A picture half off the screen shows the right part of itself up to the edge, upright, turned,
// flipped or mirrored, at any edge, and zoomed far past the screen: every pixel inside it is the
// half it belongs to. On a 1280 x 720 screen (72 pixels a unit), where large triangles tore.
TEST_F(WindowDrawingTest, APictureThatStraddlesTheScreensEdgeShowsItsOwnPartUpToTheEdge) {
    eng::DesktopWindowDef def;
    def.width = 1280;
    def.height = 720;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def));
    struct Case {
        const char* what;
        float x, y;      // world centre (the screen spans x -8.9..8.9, y -5..5)
        float rotation;  // degrees, anticlockwise
        float scaleX;    // negative mirrors
        float scaleY;
        bool flipX;
        const char* sprite = "Halves";  // 4 x 4 units; "Stall" 14 x 10, far more pixels than a screen
    };
    const Case cases[] = {
        {"upright over the left edge", -8.9f, 0, 0, 1, 1, false},
        {"upright over the top right corner", 8.2f, 4.3f, 0, 1, 1, false},
        {"turned over the bottom edge", 1, -5, 30, 1, 1, false},
        {"turned over the left edge", -8.5f, 1, -70, 1, 1, false},
        {"flipped over the right edge", 8.9f, 0, 0, 1, 1, true},
        {"mirrored over the top edge", -2, 5, 0, -1, 1, false},
        // Zoomed in far past the screen on every side: still one picture, its halves meeting at x 1.
        {"zoomed past every edge", 1, 0, 0, 6, 6, false},
        {"zoomed and turned past every edge", 1, 0, 15, 6, 6, false},
        {"larger than any raster, over the top edge", 0, 2, 0, 1, 1, false, "Stall"},
        {"larger than any raster, zoomed and turned", 1, 0, 10, 6, 6, false, "Stall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.DefineScene(
            "S",
            {{"objects",
              {Camera(),
               {{"name", "Picture"},
                {"position", {c.x, c.y, 0}},
                {"rotation", c.rotation},
                {"scale", {c.scaleX, c.scaleY, 1}},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", c.sprite}, {"flipX", c.flipX}}}}}}}}}});
        h.LoadScene("S");
        Surface image = Frame();
        const float angle = c.rotation * 3.14159265f / 180.0f;
        const float cs = std::cos(angle), sn = std::sin(angle);
        const bool stall = std::string_view(c.sprite) == "Stall";
        const float halfW = stall ? 7.0f : 2.0f, halfH = stall ? 5.0f : 2.0f;
        int inside = 0, wrong = 0;
        for (int py = 0; py < 720; py += 5)
            for (int px = 0; px < 1280; px += 5) {
                // The pixel's centre in the sprite's own units, from its bottom-left corner.
                const float wx = (static_cast<float>(px) + 0.5f - 640) / 72 - c.x,
                            wy = (360 - static_cast<float>(py) - 0.5f) / 72 - c.y;
                float lx = (wx * cs + wy * sn) / c.scaleX, ly = (-wx * sn + wy * cs) / c.scaleY;
                lx += halfW, ly += halfH;
                const float margin = 0.05f;
                if (lx < -margin || lx > 2 * halfW + margin || ly < -margin || ly > 2 * halfH + margin) {
                    const SDL_Color p = PixelAt(image.get(), px, py);
                    wrong += std::abs(p.r - 128) > 8 || std::abs(p.g - 128) > 8 || std::abs(p.b - 128) > 8;
                    continue;
                }
                if (lx < margin || lx > 2 * halfW - margin || ly < margin || ly > 2 * halfH - margin ||
                    std::fabs(lx - halfW) < margin)
                    continue;
                ++inside;
                const bool red = (lx < halfW) != c.flipX;
                const SDL_Color p = PixelAt(image.get(), px, py);
                wrong += red ? (p.r < 230 || p.b > 25) : (p.b < 230 || p.r > 25);
            }
        EXPECT_GT(inside, 40);
        EXPECT_EQ(wrong, 0);
    }
}

// An upright picture with an opaque part and translucent and clear parts around it (the opaque part
// is copied, the rest blended) shows each part as it is, untinted and faded alike.
TEST_F(WindowDrawingTest, APictureIsDrawnWithItsOpaqueTranslucentAndClearPartsEachAsTheyAre) {
    std::FILE* f = std::fopen((dir / "sprites" / "Framed.svg").string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Green opaque in the middle; half-transparent red down the right side and along the bottom; clear
    // above and left of the green.
    std::fputs(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
        <rect x="1" y="3" width="6" height="6" fill="#00FF00"/>
        <rect x="7" y="0" width="3" height="10" fill="#FF0000" fill-opacity="0.5"/>
        <rect x="0" y="9" width="7" height="1" fill="#FF0000" fill-opacity="0.5"/></svg>)",
               f);
    std::fclose(f);
    h.engine().Assets().Override("sprites/Props", R"({"sprites": {
        "Framed": {"size": [8, 8], "color": "#FFFF00", "picture": "Framed.svg"}}})");
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        h.DefineScene("S", {{"objects",
                             {Camera(),
                              {{"name", "Picture"},
                               {"components",
                                {{{"type", "SpriteRenderer"},
                                  {"fields", {{"sprite", "Framed"}, {"color", {1, 1, 1, alpha}}}}}}}}}}});
        h.LoadScene("S");
        Surface image = Frame();
        // The drawing's own units (0..10 from its top left) to screen pixels: 144 pixels wide, centred.
        auto at = [&](float u, float v, int r, int g, int b) {
            auto mix = [alpha](int c) { return static_cast<int>(std::lround(c * alpha + 128 * (1 - alpha))); };
            ExpectPixelNear(image.get(), static_cast<int>(88 + u * 14.4f), static_cast<int>(18 + v * 14.4f), mix(r),
                            mix(g), mix(b), 3);
        };
        at(4, 6, 0, 255, 0);        // opaque
        at(8.5f, 5, 191, 64, 64);   // translucent, beside it
        at(8.5f, 1.5f, 191, 64, 64);  // translucent, above its row
        at(4, 9.5f, 191, 64, 64);   // translucent, below it
        at(4, 1.5f, 128, 128, 128);  // clear, above it
        at(0.5f, 6, 128, 128, 128);  // clear, left of it
    }
}

// A turned picture keeps the renderer's tint and fade (its halves red and blue before the tint, over
// grey), and turning it a little each frame keeps drawing both halves where they are.
TEST_F(WindowDrawingTest, ATurnedPictureIsDrawnInItsTintAndFadeWhereverItTurns) {
    struct Case {
        const char* what;
        json color;             // the renderer's tint
        int left[3], right[3];  // the left (red) and right (blue) halves as drawn over grey
    };
    const Case cases[] = {
        {"untinted", {1, 1, 1, 1}, {255, 0, 0}, {0, 0, 255}},
        {"half faded", {1, 1, 1, 0.5}, {191, 64, 64}, {64, 64, 191}},
        {"tinted yellow", {1, 1, 0, 1}, {255, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.DefineScene("S", {{"objects",
                             {Camera(),
                              {{"name", "Picture"},
                               {"components",
                                {{{"type", "SpriteRenderer"},
                                  {"fields", {{"sprite", "Halves"}, {"color", c.color}}}}}}}}}});
        h.LoadScene("S");
        eng::GameObject* picture = h.Find("Picture");
        for (float degrees : {30.0f, 31.5f, 200.0f}) {
            picture->transform().SetEulerAngles({0, 0, degrees});
            Surface image = Frame();
            // A unit either side of the centre along the picture's own width (18 pixels a unit, y down).
            const float a = degrees * 3.14159265f / 180.0f;
            const int dx = static_cast<int>(std::lround(18 * std::cos(a))),
                      dy = static_cast<int>(std::lround(-18 * std::sin(a)));
            ExpectPixelNear(image.get(), 160 - dx, 90 - dy, c.left[0], c.left[1], c.left[2], 3);
            ExpectPixelNear(image.get(), 160 + dx, 90 + dy, c.right[0], c.right[1], c.right[2], 3);
            ExpectPixelNear(image.get(), 160 + 60, 90, 128, 128, 128, 3);  // outside it
        }
    }
}

// A window that draws only the frames it saves (a headless run's) draws none while the game runs;
// a screenshot draws the scene as it is at that moment, and shows nothing.
TEST_F(WindowDrawingTest, AWindowThatDrawsOnlySavedFramesDrawsTheSceneWhenItIsSaved) {
    eng::DesktopWindowDef def;
    def.width = 320;
    def.height = 180;
    def.offscreen = true;
    def.drawOnlySaved = true;
    ASSERT_TRUE(window.Open(h.engine(), def));
    h.DefineScene("S", {{"objects",
                         {Camera(),
                          {{"name", "Plain"},
                           {"position", {-4, 0, 0}},
                           {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "Plain"}}}}}}}}}});
    h.LoadScene("S");
    auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Rendering().Backend());
    ASSERT_NE(backend, nullptr);
    h.Step(30);
    EXPECT_EQ(backend->FramesDrawn(), 0u);
    // Moved after the last frame: the screenshot shows where it is now (pixels 43..115 across).
    h.Find("Plain")->transform().SetPosition({4, 0, 0});
    const auto file = dir / "saved.png";
    ASSERT_TRUE(window.SaveScreenshot(file));
    EXPECT_EQ(backend->FramesDrawn(), 1u);
    Surface image(IMG_Load(file.string().c_str()), &SDL_FreeSurface);
    ASSERT_NE(image, nullptr);
    ExpectPixelNear(image.get(), 240, 90, 255, 255, 0, 4);
    ExpectPixelNear(image.get(), 80, 90, 128, 128, 128, 4);
    h.Step(10);
    EXPECT_EQ(backend->FramesDrawn(), 1u);
}

// A sprite without a picture is its colour; its name is written on it only in a development run.
// A UI image of such a sprite is drawn in the sprite's colour (times the image's), not white.
TEST_F(WindowDrawingTest, APlaceholderWithoutAPictureIsItsColourAndNamedOnlyInADevelopmentRun) {
    h.DefineScene("S", nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fields": {"backgroundColor": "#808080"}}]},
        {"name": "Plain", "position": [-4, 0, 0], "components": [
           {"type": "SpriteRenderer", "fields": {"sprite": "Plain", "size": [5, 3]}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Icon", "components": [
             {"type": "RectTransform", "fields": {"anchoredPosition": [80, 0], "sizeDelta": [90, 54]}},
             {"type": "Image", "fields": {"sprite": "Plain"}}]}]}]})"));
    h.LoadScene("S");
    // The sprite spans pixels 43..133 across and rows 63..117; the image 195..285 and 63..117.
    auto dark = [](SDL_Color c) { return c.r < 100 && c.g < 100 && c.b < 100; };
    auto countDark = [&](SDL_Surface* image, int x0, int x1) {
        int n = 0;
        for (int y = 66; y < 114; ++y)
            for (int x = x0; x < x1; ++x) n += dark(PixelAt(image, x, y));
        return n;
    };
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development run" : "shipped run");
        h.engine().App().facts.isDevelopment = development;
        Surface image = Frame();
        ExpectPixelNear(image.get(), 48, 68, 255, 255, 0, 4);
        ExpectPixelNear(image.get(), 200, 68, 255, 255, 0, 4);
        if (development) {
            EXPECT_GT(countDark(image.get(), 46, 130), 20);  // its name, in dark ink on yellow
        } else {
            EXPECT_EQ(countDark(image.get(), 46, 130), 0);
            EXPECT_EQ(countDark(image.get(), 198, 282), 0);
        }
    }
}

// A readable sprite is drawn from its own pixels: they match the window's drawing of the same picture
// (within the tolerance of two scalings), and a write shows once applied, uploaded only then.
TEST_F(WindowTest, AReadableSpritesPixelsMatchTheWindowsPictureAndItsWritesShow) {
    ASSERT_TRUE(OpenSmall()) << h.log().Dump();
    eng::testing::TempDir dir;
    std::filesystem::create_directories(dir / "sprites");
    eng::testing::WriteFileBytes(dir / "sprites/Face.svg",
                                 R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
        <rect width="10" height="10" fill="#FFE080"/><circle cx="3" cy="3" r="1.5" fill="#202020"/>
        <circle cx="7" cy="3" r="1.5" fill="#202020"/><rect x="2" y="6" width="6" height="2" fill="#C00000"/></svg>)");
    h.engine().Assets().AddOverlay(dir.Path());
    h.engine().Assets().Override("sprites/Props", R"({"sprites": {
        "Face": {"size": [3, 3], "color": "#00FF00", "picture": "Face.svg"},
        "FaceR": {"size": [3, 3], "color": "#00FF00", "picture": "Face.svg", "readable": true}}})");
    h.DefineScene("S",
                  {{"objects",
                    {MainCamera("#336699"),
                     PictureObject("Face", {-3, 0}),
                     PictureObject("FaceR", {3, 0})}}});
    h.LoadScene("S");
    auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Rendering().Backend());
    ASSERT_NE(backend, nullptr);
    window.PumpEvents();
    h.Step();
    window.Present();
    const auto file = dir / "frame.png";
    ASSERT_TRUE(window.SaveScreenshot(file));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(IMG_Load(file.string().c_str()),
                                                                   &SDL_FreeSurface);
    ASSERT_NE(image, nullptr) << IMG_GetError();
    const auto& pixels = eng::Sprites().Find("FaceR")->Texture();
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->Width(), 300);
    // 18 screen pixels a unit: Face spans screen x 79..133, FaceR 187..241, rows 63..117 from the top.
    // Each is sampled on a grid. An edge may land a pixel apart between two scalings, and the window
    // smooths edges its own way: a sample agrees when each channel lies within the range (widened by a
    // tolerance) of the pixels around the same place in the other drawing, or the texels in the texture.
    struct Range {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        void Add(int r, int g, int b) {
            const int c[3] = {r, g, b};
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
        }
        bool Holds(SDL_Color p) const {
            const int c[3] = {p.r, p.g, p.b};
            for (int i = 0; i < 3; ++i)
                if (c[i] < lo[i] - 24 || c[i] > hi[i] + 24) return false;
            return true;
        }
    };
    int samples = 0, agree = 0, agreeWithTexture = 0;
    for (int row = 2; row < 52; row += 3)
        for (int col = 2; col < 52; col += 3) {
            const SDL_Color a = PixelAt(image.get(), 79 + col, 63 + row);
            Range window, texture;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const SDL_Color b = PixelAt(image.get(), 187 + col + dx, 63 + row + dy);
                    const eng::Color32 t =
                        pixels->GetPixel32((col + dx) * 300 / 54 + 3, 299 - (row + dy) * 300 / 54 - 3);
                    window.Add(b.r, b.g, b.b);
                    texture.Add(t.r, t.g, t.b);
                }
            ++samples;
            agree += window.Holds(a) ? 1 : 0;
            agreeWithTexture += texture.Holds(a) ? 1 : 0;
        }
    EXPECT_GE(agree, samples * 99 / 100) << agree << " of " << samples;
    EXPECT_GE(agreeWithTexture, samples * 99 / 100) << agreeWithTexture << " of " << samples;

    // Unchanged frames upload nothing; a write shows once applied.
    const auto uploads = backend->TextureUploads();
    window.PumpEvents();
    h.Step();
    EXPECT_EQ(backend->TextureUploads(), uploads);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 150; ++x) pixels->SetPixel32(x, y, {0, 255, 0, 255});
    window.PumpEvents();
    h.Step();
    EXPECT_EQ(backend->TextureUploads(), uploads);  // not applied yet
    pixels->Apply();
    window.PumpEvents();
    h.Step();
    EXPECT_EQ(backend->TextureUploads(), uploads + 1);
    window.Present();
    ASSERT_TRUE(window.SaveScreenshot(file));
    image.reset(IMG_Load(file.string().c_str()));
    ASSERT_NE(image, nullptr);
    ExpectPixelNear(image.get(), 190, 90, 0, 255, 0, 4);         // written
    ExpectPixelNear(image.get(), 238, 66, 0xFF, 0xE0, 0x80, 8);  // as drawn
}

// A cover showing a mask camera's target: wiped where the mask is painted, gone when all of it is,
// as headless; a picture cover keeps its drawing where it shows.
TEST_F(WindowTest, ACoverIsWipedWhereItsMaskIsPaintedAndDrawsNothingOverAFullMask) {
    ASSERT_TRUE(OpenSmall()) << h.log().Dump();
    h.DefineScene(
        "S",
        {{"objects",
          {MainCamera("#336699"),
           {{"name", "MaskCam"},
            {"position", {0, 0, -10}},
            {"components",
             {{{"type", "Camera"},
               {"fields", {{"cullingMask", 0}, {"clearFlags", "Nothing"}, {"targetSize", {100, 75}}}}}}}},
           {{"name", "Cover"},
            {"components",
             {{{"type", "SpriteRenderer"},
               {"fields",
                {{"size", {4, 3}}, {"color", "#FF0000"}, {"maskCamera", {{"path", "MaskCam"}}}}}}}}},
           {{"name", "PictureCover"},
            {"position", {-6, 0}},
            {"components",
             {{{"type", "SpriteRenderer"},
               {"fields", {{"sprite", "Green"}, {"maskCamera", {{"path", "MaskCam"}}}}}}}}}}}});
    eng::testing::TempDir dir;
    std::filesystem::create_directories(dir / "sprites");
    eng::testing::WriteFileBytes(dir / "sprites/Green.svg",
                                 R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 3">
        <rect width="4" height="3" fill="#00FF00"/></svg>)");
    h.engine().Assets().AddOverlay(dir.Path());
    h.engine().Assets().Override(
        "sprites/Props",
        R"({"sprites": {"Green": {"size": [2, 2], "color": "#FFFF00", "picture": "Green.svg"}}})");
    h.LoadScene("S");
    auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Rendering().Backend());
    ASSERT_NE(backend, nullptr);
    auto& mask = *h.Find("MaskCam")->GetComponent<eng::Camera>()->targetTexture;
    const auto brush = eng::Texture2D::Create({.width = 1, .height = 1, .fill = eng::Color32{}});
    const auto file = dir / "frame.png";
    auto frame = [&] {
        window.PumpEvents();
        h.Step();
        window.Present();
        EXPECT_TRUE(window.SaveScreenshot(file));
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(IMG_Load(file.string().c_str()),
                                                                       &SDL_FreeSurface);
        std::filesystem::remove(file);
        return image;
    };
    // 18 pixels a unit: the cover spans screen x 124..196 and rows 63..117.
    auto image = frame();
    ASSERT_NE(image, nullptr);
    ExpectPixelNear(image.get(), 130, 110, 255, 0, 0, 4);
    ExpectPixelNear(image.get(), 190, 70, 255, 0, 0, 4);
    const auto uploads = backend->TextureUploads();
    mask.StampMaxAlpha(*brush, {0, 0, 50, 75});  // the left half
    image = frame();
    EXPECT_EQ(backend->TextureUploads(), uploads + 2);  // each cover's pixels made again, once
    ExpectPixelNear(image.get(), 130, 110, 0x33, 0x66, 0x99, 4);
    ExpectPixelNear(image.get(), 130, 70, 0x33, 0x66, 0x99, 4);
    ExpectPixelNear(image.get(), 190, 70, 255, 0, 0, 4);
    // The picture cover spans screen x 34..70, rows 72..108: its drawing where the mask is clear.
    ExpectPixelNear(image.get(), 40, 90, 0x33, 0x66, 0x99, 4);
    ExpectPixelNear(image.get(), 64, 90, 0, 255, 0, 4);
    const auto masked = backend->TextureUploads();
    image = frame();
    EXPECT_EQ(backend->TextureUploads(), masked);  // unchanged: not made again
    mask.StampMaxAlpha(*brush, {0, 0, 100, 75});
    image = frame();
    int red = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 120; x < 200; ++x) red += PixelAt(image.get(), x, y).r > 128 ? 1 : 0;
    EXPECT_EQ(red, 0);
}

TEST_F(WindowTest, MouseKeysAndTheCloseButtonReachTheEngineSide) {
    ASSERT_TRUE(OpenSmall());
    std::vector<std::string> seen;
    window.onPointer = [&](const eng::WindowPointerEvent& e) {
        const char* kind = e.kind == eng::WindowPointerEvent::Kind::Down ? "down"
                           : e.kind == eng::WindowPointerEvent::Kind::Up ? "up"
                                                                         : "move";
        seen.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                       std::to_string(static_cast<int>(e.position.y)));
    };
    window.onKey = [&](int code, bool down) {
        seen.push_back("key " + std::to_string(code) + (down ? " down" : " up"));
    };

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 30;
    e.button.y = 170;
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
    k.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&k);
    window.PumpEvents();
    // Screen points are bottom-up; Escape is the back key's 27, F12 is 293.
    EXPECT_THAT(seen, ::testing::ElementsAre("down 10,160", "up 30,10", "key 27 down", "key 293 down"));
    EXPECT_FALSE(h.engine().App().QuitRequested());
    // The engine's input saw the same: a press and release in one frame report the press's point.
    h.DefineScene("S", {{"objects", json::array()}});
    h.LoadScene("S");
    h.Step();
    EXPECT_TRUE(eng::Input::Pointer().down);
    EXPECT_TRUE(eng::Input::Pointer().up);
    EXPECT_EQ(eng::Input::Pointer().position, eng::Vector2(10, 160));
    EXPECT_TRUE(eng::Input::BackKeyDown());
    EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::F12));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window.PumpEvents();
    EXPECT_TRUE(h.engine().App().QuitRequested());
}

TEST_F(WindowTest, ClosingGivesTheEngineTheNullBackendBack) {
    ASSERT_TRUE(OpenSmall());
    window.Close();
    EXPECT_FALSE(window.IsOpen());
    // Frames still render (to the null backend) and a screenshot is refused with a clear error.
    h.DefineScene("S", {{"objects", json::array()}});
    h.LoadScene("S");
    h.Step(2);
    h.ExpectError("the window is not open");
    EXPECT_FALSE(window.SaveScreenshot(std::filesystem::temp_directory_path() / "never.png"));
}

}  // namespace

namespace {

// The UI of the game in the window: a button, a toggle, a slider and a text are drawn, and clicks of
// the window's mouse reach them through the engine's input.
class WindowWidgetsTest : public WindowTest {};

TEST_F(WindowWidgetsTest, AButtonToggleSliderAndTextShowAndTheMouseWorksThem) {
    ASSERT_TRUE(OpenSmall()) << h.log().Dump();
    // On the 320 x 180 screen (y up): the button at x 20..100, y 110..150; the toggle at
    // x 140..180, y 110..150; the slider across x 60..260, y 40..60; the text at the top right.
    h.DefineScene("Widgets", nlohmann::json::parse(R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [-100, 40], "sizeDelta": [80, 40]}},
           {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}, {"type": "Button"}]},
        {"name": "Toggle", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [0, 40], "sizeDelta": [40, 40]}},
           {"type": "Image", "fields": {"color": [0, 1, 0, 1]}}, {"type": "Toggle", "fields": {"isOn": false}}]},
        {"name": "Slider", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [0, -40], "sizeDelta": [200, 20]}},
           {"type": "Image", "fields": {"color": [0, 0, 1, 1]}}, {"type": "Slider"}]},
        {"name": "Text", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [110, 60], "sizeDelta": [80, 40]}},
           {"type": "Text", "fields": {"text": "Play", "fontSize": 20}}]}]}]})"));
    h.LoadScene("Widgets");
    int clicks = 0;
    std::vector<bool> toggled;
    std::vector<float> slid;
    h.Find("Canvas/Button")->GetComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    h.Find("Canvas/Toggle")->GetComponent<eng::Toggle>()->onValueChanged.AddListener([&](bool on) {
        toggled.push_back(on);
    });
    h.Find("Canvas/Slider")->GetComponent<eng::Slider>()->onValueChanged.AddListener([&](float v) {
        slid.push_back(v);
    });

    const auto file = std::filesystem::temp_directory_path() /
                      (std::string("quillo-window-widgets-") + std::to_string(::getpid()) + ".png");
    window.PumpEvents();
    h.Step();
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    std::filesystem::remove(file);
    ASSERT_NE(image, nullptr) << IMG_GetError();
    // Rows count from the top: screen y 130 is row 50, y 50 is row 130.
    EXPECT_GT(PixelAt(image, 60, 50).r, 200);    // the button
    EXPECT_GT(PixelAt(image, 160, 50).g, 200);   // the toggle
    EXPECT_GT(PixelAt(image, 100, 130).b, 200);  // the slider
    bool textInk = false;                        // the text: bright ink in its box, x 230..310, rows 10..50
    for (int y = 10; y < 50 && !textInk; ++y)
        for (int x = 230; x < 310 && !textInk; ++x) textInk = PixelAt(image, x, y).r > 100;
    EXPECT_TRUE(textInk);
    SDL_FreeSurface(image);

    auto click = [&](int x, int row) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = row;
        SDL_PushEvent(&e);
        window.PumpEvents();
        h.Step();
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        window.PumpEvents();
        h.Step();
    };
    click(60, 50);
    EXPECT_EQ(clicks, 1);
    click(160, 50);
    EXPECT_THAT(toggled, ::testing::ElementsAre(true));
    click(210, 130);  // three quarters along the slider
    ASSERT_FALSE(slid.empty());
    EXPECT_NEAR(slid.back(), 0.75f, 0.02f);
    click(300, 170);  // nothing there
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(toggled.size(), 1u);
}

}  // namespace

namespace {

// The 40 x 40 green panel (x 10..50, rows 130..170) as a radial fill: a quarter shows the quarter
// from the top clockwise, the upper right; none shows nothing; a whole one shows the square.
TEST_F(WindowUiTest, ARadialFillIsDrawnAsItsPie) {
    auto* image = h.Find("Canvas/Panel")->GetComponent<eng::Image>();
    image->type = eng::Image::Type::Filled;
    image->fillMethod = eng::Image::FillMethod::Radial360;
    auto green = [](SDL_Color c) { return c.g > 150 && c.r < 80; };
    struct Case {
        float fill;
        int upperRight, upperLeft, lowerRight, lowerLeft;  // whether each quarter shows (1) or not (0)
    };
    for (const Case c :
         {Case{0.25f, 1, 0, 0, 0}, Case{0.5f, 1, 0, 1, 0}, Case{0, 0, 0, 0, 0}, Case{1, 1, 1, 1, 1}}) {
        SCOPED_TRACE(c.fill);
        image->fillAmount = c.fill;
        Surface frame = Frame();
        auto shows = [&](int x0, int y0) {
            return !InkIn(frame.get(), x0, y0, x0 + 16, y0 + 16, green).Empty();
        };
        EXPECT_EQ(shows(32, 132), c.upperRight == 1);
        EXPECT_EQ(shows(12, 132), c.upperLeft == 1);
        EXPECT_EQ(shows(32, 152), c.lowerRight == 1);
        EXPECT_EQ(shows(12, 152), c.lowerLeft == 1);
    }
}

}  // namespace
