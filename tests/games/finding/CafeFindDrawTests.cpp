// The cafe lost and found drawn through the desktop window's software renderer at its busiest moment
// (a client waiting at the counter under its cloud with its patience running, a coin on the counter,
// a thing dragged from the shelf), read back from the saved screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/input/Input.h"
#include "engine/window/DesktopWindow.h"
#include "game_core/economy/MoneyController.h"
#include "support/ScreenPixels.h"
#include "tests/games/finding/CafeFindTest.h"

namespace {

class CafeFindDrawTest : public CafeFindTest {
protected:
    eng::DesktopWindow window;
};

TEST_F(CafeFindDrawTest, TheBusiestMomentIsDrawnWithTheShelfTheClientAndItsCloud) {
    eng::DesktopWindowDef def;
    def.width = 640;
    def.height = 360;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    Open(Age::AGE_FIVE_PLUS);
    ClientWaits();
    Give(Wanted(0));
    ASSERT_TRUE(h.StepUntil([&] { return client()->receivedThings() == 1; }, kSecond));
    ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 1));
    h.StepSeconds(1);
    ASSERT_EQ(MoneyController::Instance()->CoinsOnTable().size(), 1u);
    // The second thing held half-way to the client.
    eng::Vector2 from;
    ASSERT_TRUE(eng::testing::ScreenPointOf(Wanted(0), from));
    eng::testing::Press(h, from);
    eng::Input::InjectPointerMove({from.x - 60, from.y - 20});
    h.Step(3);
    ASSERT_TRUE(controller->isDragable());
    window.PumpEvents();
    h.Step();
    window.Present();
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillo-cafe-find-" + std::to_string(getpid()) + ".png");  // of this process
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 640);
    EXPECT_EQ(image->h, 360);
    // Not blank: the shelf's light back between the things, the counter's wood below the client, the
    // wall's stripes at the top, and the many colours of the things between.
    ExpectPixelNear(image, 333, 97, 0xD7, 0xCC, 0xC8, 8);
    const SDL_Color wood = PixelAt(image, 150, 330);
    EXPECT_GT(wood.r, wood.b + 15) << "the counter is brown";
    EXPECT_GT(DistinctColours(image), 60u);
    SDL_FreeSurface(image);
    eng::testing::Release(h, {from.x - 60, from.y - 20});
    std::filesystem::remove(file);
}

}  // namespace
