// The cake kitchen drawn through the desktop window's software renderer at its busiest moment (three
// layers on the table, the last cream begun under the finger, the board showing the layer),
// read back from the saved screenshot, on the reference screen and on a tall phone.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "engine/input/Input.h"
#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"
#include "tests/games/sorting/FairSorterTest.h"

namespace {

struct Screen {
    int width, height;
};

class FairCookingDrawTest : public FairSorterTest, public ::testing::WithParamInterface<Screen> {
protected:
    eng::DesktopWindow window;
};

TEST_P(FairCookingDrawTest, TheRubbingIsDrawnWithTheCakeTheStacksAndTheBoard) {
    eng::DesktopWindowDef def;
    def.width = GetParam().width;
    def.height = GetParam().height;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder());
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(Tap(kitchen->NeededCorn()));
    h.Step(35);
    ASSERT_TRUE(Tap(kitchen->NeededJar()));
    h.Step();
    PaintingAlpha* surface = kitchen->CurrentSurface();
    ASSERT_NE(surface, nullptr);
    const eng::Rect b = surface->WorldBounds();
    eng::Vector2 from, to;
    ASSERT_TRUE(eng::testing::WorldToScreen({b.x + 0.1f, b.y + b.height / 2, 0}, from));
    to = from;
    // The finger down on the cream: a disc of it shows, the rest still to rub.
    eng::Input::InjectPointerDown(from);
    h.Step(2);
    ASSERT_EQ(kitchen->State(), FairCookingState::STATE_DRAWING_CREAM);
    window.PumpEvents();
    h.Step();
    window.Present();
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillo-fair-cooking-" + std::to_string(def.width) + ".png");
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    eng::Input::InjectPointerUp(to);
    h.Step();
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, def.width);
    // Not blank: the kitchen's warm wall at the top, and the many colours of the drawings.
    const SDL_Color wall = PixelAt(image, image->w / 10, image->h / 2);
    EXPECT_GT(wall.r, wall.b + 20) << "the wall is warm";
    std::set<Uint32> colours;
    for (int y = 0; y < image->h; y += 3)
        for (int x = 0; x < image->w; x += 3) {
            const SDL_Color c = PixelAt(image, x, y);
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    EXPECT_GT(colours.size(), 40u);
    SDL_FreeSurface(image);
    if (!getenv("KEEP_SCREENSHOTS")) std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Screens, FairCookingDrawTest, ::testing::Values(Screen{1280, 720}, Screen{780, 360}));

}  // namespace
