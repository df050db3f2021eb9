// The circus feeding game drawn through the desktop window's software renderer at its busiest moment
// (passers-by walking, a customer ordering with his patience running, popcorn pouring, a cotton candy
// spinning under the finger), read back from the saved screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"
#include "tests/games/feeding/CircusFeedingTest.h"

namespace {

class CircusFeedingDrawTest : public CircusFeedingTest {
protected:
    eng::DesktopWindow window;
};

TEST_F(CircusFeedingDrawTest, TheBusiestMomentIsDrawnWithItsSceneryStandAndCustomer) {
    eng::DesktopWindowDef def;
    def.width = 320;
    def.height = 180;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    Open(Age::AGE_FIVE_PLUS);
    ASSERT_TRUE(WaitOrdering());
    ASSERT_TRUE(Tap(SugarPath(controller->orderedSugar())));
    ASSERT_TRUE(Tap(PopcornPlace(controller->orderedPopcorn())));
    ASSERT_TRUE(h.StepUntil([&] { return controller->sugarReady(); }, 2 * kSecond));
    ASSERT_TRUE(eng::testing::PressObject(h, Obj("Stand/CottonCandyMaker")));
    h.Step(40);
    window.PumpEvents();
    h.Step();
    window.Present();
    ASSERT_NE(controller->draggableCandy(), nullptr);
    const auto file = std::filesystem::temp_directory_path() / "quillo-circus-feeding.png";
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 180);
    // Not blank: the sky over the square at the top right, the counter's wood at the bottom left
    // corner, and the many colours of the drawings between.
    ExpectPixelNear(image, 315, 60, 0x4F, 0xC3, 0xF7, 8);
    const SDL_Color wood = PixelAt(image, 1, 178);
    EXPECT_GT(wood.r, wood.b + 20) << "the counter is brown";
    std::set<Uint32> colours;
    for (int y = 0; y < image->h; y += 2)
        for (int x = 0; x < image->w; x += 2) {
            const SDL_Color c = PixelAt(image, x, y);
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    EXPECT_GT(colours.size(), 40u);
    SDL_FreeSurface(image);
    std::filesystem::remove(file);
}

}  // namespace
