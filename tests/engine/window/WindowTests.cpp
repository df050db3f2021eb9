// The desktop window on SDL's offscreen video driver: frames are drawn and saved without a display.
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/window/DesktopWindow.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

json SpriteObject(const std::string& name, json position, float rotation, json color) {
    return {{"name", name},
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
    // The RGBA pixel at (x, y) of a PNG, y counted from the top as image rows are.
    static SDL_Color PixelAt(SDL_Surface* image, int x, int y) {
        SDL_Color c{};
        const Uint32 raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                            y * image->pitch + x * image->format->BytesPerPixel);
        SDL_GetRGBA(raw, image->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    eng::DesktopWindow window;
};

TEST_F(WindowTest, AScreenshotShowsTheSpritesAsPlaceholdersWithoutADisplay) {
    ASSERT_TRUE(OpenSmall()) << h.log().Dump();
    EXPECT_EQ(h.engine().App().facts.screenWidth, 320);
    EXPECT_EQ(h.engine().App().facts.screenHeight, 180);
    h.DefineScene("S", {{"objects",
                         {{{"name", "Main Camera"},
                           {"tag", "MainCamera"},
                           {"position", {0, 0, -10}},
                           {"components",
                            {{{"type", "Camera"}, {"fields", {{"backgroundColor", "#336699"}}}}}}},
                          SpriteObject("Red", {2, 1}, 0, "#FF0000"),
                          SpriteObject("Blue", {-4, 0}, 45, "#0000FF")}}});
    h.LoadScene("S");
    window.PumpEvents();
    h.Step();
    window.Present();
    const auto file = std::filesystem::temp_directory_path() / "quillo-window-test.png";
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 180);
    // 18 pixels a unit (10 units over 180 pixels). Red spans x 1..3, y 0..2: pixels 178..214 across
    // and rows 54..90 from the top; sampled away from its name in the middle.
    auto expectColor = [&](int x, int y, int r, int g, int b) {
        const SDL_Color c = PixelAt(image, x, y);
        EXPECT_NEAR(c.r, r, 2) << x << "," << y;
        EXPECT_NEAR(c.g, g, 2) << x << "," << y;
        EXPECT_NEAR(c.b, b, 2) << x << "," << y;
    };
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

TEST_F(WindowTest, MouseKeysAndTheCloseButtonReachTheEngineSide) {
    ASSERT_TRUE(OpenSmall());
    std::vector<std::string> seen;
    window.onPointer = [&](const eng::WindowPointerEvent& e) {
        const char* kind = e.kind == eng::WindowPointerEvent::Kind::Down ? "down" : e.kind == eng::WindowPointerEvent::Kind::Up ? "up" : "move";
        seen.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                       std::to_string(static_cast<int>(e.position.y)));
    };
    window.onKey = [&](int code, bool down) { seen.push_back("key " + std::to_string(code) + (down ? " down" : " up")); };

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
