// Dialogs drawn in the desktop window (SDL's offscreen driver, so no display is needed).
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/window/DesktopWindow.h"
#include "framework/dialogs/WarningPanel.h"
#include "support/ScreenPixels.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// Draws a message box over a plain white scene in an offscreen 800 x 600 window and checks single
// pixels of the result. Frames are pumped, stepped and presented in turn, and the last one is then
// saved as a PNG and loaded back as a surface. The same two points are read while the box is open
// and after it has closed, so the second picture shows that both the dimming and the panel have
// gone.
class OnScreenTest : public FrameworkTest {
protected:
    eng::DesktopWindow window;
};

}  // namespace

TEST_F(OnScreenTest, AMessageBoxIsDrawnOverTheSceneUntilItCloses) {
    eng::DesktopWindowDef def;
    def.width = 800;
    def.height = 600;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    h.DefineScene(
        "S", {{"objects",
               {{{"name", "Main Camera"},
                 {"tag", "MainCamera"},
                 {"position", {0, 0, -10}},
                 {"components", {{{"type", "Camera"}, {"fields", {{"backgroundColor", "#FFFFFF"}}}}}}}}}});
    h.Start("S");
    WarningPanel* box = WarningPanel::Show("Do you want to quit ?", false, true)
                            ->SetTitle("Quillo")
                            ->OnAccept({}, false)
                            ->OnCancel({}, true);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            window.PumpEvents();
            h.Step();
            window.Present();
        }
    };
    auto screenshot = [&] {
        const auto file = std::filesystem::temp_directory_path() / "quillo-message-box.png";
        // A picture left by an earlier run would still load if the new save failed, and the test
        // would then check old pixels.
        std::filesystem::remove(file);
        EXPECT_TRUE(window.SaveScreenshot(file));
        SDL_Surface* image = IMG_Load(file.string().c_str());
        // The ASSERT macros return nothing, so they can't be used in a lambda that returns a
        // value; the callers assert on the pointer instead, and free the surface.
        EXPECT_NE(image, nullptr) << IMG_GetError();
        return image;
    };
    auto expectNear = [&](SDL_Surface* image, int x, int y, int r, int g, int b) {
        ExpectPixelNear(image, x, y, r, g, b, 12);
    };
    frames(3);
    SDL_Surface* shown = screenshot();
    ASSERT_NE(shown, nullptr);
    // The white scene darkened by the box's background, and the panel's own colour near its corner
    // (the 520 x 340 panel sits in the middle of the 800 x 600 canvas).
    expectNear(shown, 20, 20, 102, 102, 102);
    // The panel spans x 140 to 660 and y 130 to 470, so (150, 140) lies 10 pixels inside its
    // corner.
    expectNear(shown, 400 - 250, 300 - 160, 0xFF, 0xF4, 0xD6);
    SDL_FreeSurface(shown);

    box->HideMessage();
    // At 60 frames a second this is about 0.67 s, longer than the half second a closed box takes
    // to end.
    frames(40);
    SDL_Surface* gone = screenshot();
    ASSERT_NE(gone, nullptr);
    expectNear(gone, 20, 20, 255, 255, 255);
    expectNear(gone, 400 - 250, 300 - 160, 255, 255, 255);
    SDL_FreeSurface(gone);
}
