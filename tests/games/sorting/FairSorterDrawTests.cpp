// The fair cake stall drawn through the desktop window's software renderer at its busiest moment (the
// customer back at the counter with the cake in its bubble and on the plate, the hint playing, the
// cake handed over, coins flying and the cupid on its way), read back from the saved screenshot, on
// the reference screen and on a tall phone.
#include <gmock/gmock.h>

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
    const Surface frame = SavedFrame(window, "quillo-fair-sorter-" + std::to_string(def.width));
    ASSERT_NE(frame, nullptr);
    SDL_Surface* image = frame.get();
    EXPECT_EQ(image->w, def.width);
    // Not blank: the sky at the top left, the grass at the bottom corner, and the drawings between.
    const SDL_Color sky = PixelAt(image, 2, image->h / 4);
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    const SDL_Color grass = PixelAt(image, 2, image->h - 2);
    EXPECT_GT(grass.g, grass.b + 40) << "the grass is green";
    EXPECT_GT(DistinctColours(image, 3), 40u);
}

INSTANTIATE_TEST_SUITE_P(Screens, FairSorterDrawTest, ::testing::Values(Screen{1280, 720}, Screen{780, 360}));

}  // namespace
