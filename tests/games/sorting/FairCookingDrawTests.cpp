// The cake kitchen drawn through the desktop window's software renderer at its busiest moment (three
// layers on the table, the last cream begun under the finger, the board showing the layer),
// read back from the saved screenshot, on the reference screen and on a tall phone.
#include <gmock/gmock.h>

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
    eng::Vector2 from;
    ASSERT_TRUE(eng::testing::WorldToScreen({b.x + 0.1f, b.y + b.height / 2, 0}, from));
    // The finger down on the cream: a disc of it shows, the rest still to rub.
    eng::Input::InjectPointerDown(from);
    h.Step(2);
    ASSERT_EQ(kitchen->State(), FairCookingState::STATE_DRAWING_CREAM);
    window.PumpEvents();
    h.Step();
    window.Present();
    const Surface frame = SavedFrame(window, "quillo-fair-cooking-" + std::to_string(def.width));
    eng::Input::InjectPointerUp(from);
    h.Step();
    ASSERT_NE(frame, nullptr);
    SDL_Surface* image = frame.get();
    EXPECT_EQ(image->w, def.width);
    // Not blank: the kitchen's warm wall at the top, and the many colours of the drawings.
    const SDL_Color wall = PixelAt(image, image->w / 10, image->h / 2);
    EXPECT_GT(wall.r, wall.b + 20) << "the wall is warm";
    EXPECT_GT(DistinctColours(image, 3), 40u);
}

INSTANTIATE_TEST_SUITE_P(Screens, FairCookingDrawTest,
                         ::testing::Values(Screen{1280, 720}, Screen{780, 360}));

}  // namespace
