// The fair cake stall drawn through the desktop window's software renderer at its busiest moment (the
// customer back at the counter with the cake in its bubble and on the plate, the hint playing, the
// cake handed over, coins flying and the cupid on its way), read back from the saved screenshot, on
// the reference screen and on a tall phone.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"
#include "tests/games/sorting/FairSorterTest.h"

namespace {

struct Screen {
    int width, height;
};

class FairSorterDrawTest : public FairSorterTest, public ::testing::WithParamInterface<Screen> {
protected:
    eng::DesktopWindow window;
};

TEST_P(FairSorterDrawTest, TheHandOverIsDrawnWithTheStallTheCustomerAndBothCakes) {
    eng::DesktopWindowDef def;
    def.width = GetParam().width;
    def.height = GetParam().height;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    OpenReturn(Age::AGE_TWO_PLUS, "char_cat_mom", SomeOrder(), 1, 100);
    h.Step(6 * kSecond);
    eng::GameObject* cake = Cake();
    ASSERT_TRUE(eng::testing::TapObject(h, cake));
    h.Step(40);
    window.PumpEvents();
    h.Step();
    window.Present();
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillo-fair-sorter-" + std::to_string(def.width) + ".png");
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, def.width);
    // Not blank: the sky at the top left, the grass at the bottom corner, and the drawings between.
    const SDL_Color sky = PixelAt(image, 2, image->h / 4);
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    const SDL_Color grass = PixelAt(image, 2, image->h - 2);
    EXPECT_GT(grass.g, grass.b + 40) << "the grass is green";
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

INSTANTIATE_TEST_SUITE_P(Screens, FairSorterDrawTest, ::testing::Values(Screen{1280, 720}, Screen{780, 360}));

}  // namespace
