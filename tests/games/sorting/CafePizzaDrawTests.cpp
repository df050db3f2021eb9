// The cafe pizza game drawn through the desktop window's software renderer at its busiest moments, read
// back from the saved screenshots: the kitchen while the child wipes the sauce (it shows under the
// finger, the flour cover elsewhere), and the delivery scene while the cook bakes for a waiting client.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/input/Input.h"
#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"
#include "tests/games/sorting/CafePizzaTest.h"

namespace {

using Image = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class CafePizzaDrawTest : public CafePizzaTest {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void OpenWindow() {
        eng::DesktopWindowDef def;
        def.width = kWidth;
        def.height = kHeight;
        def.offscreen = true;
        ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    }
    Image Shot(const char* name) {
        window.PumpEvents();
        h.Step();
        window.Present();
        const auto file = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove(file);
        EXPECT_TRUE(window.SaveScreenshot(file));
        return Image(IMG_Load(file.string().c_str()), &SDL_FreeSurface);
    }
    // The image pixel of a world point.
    static SDL_Color At(SDL_Surface* image, eng::Vector2 world) {
        const eng::Vector2 s = Screen(eng::Vector3{world.x, world.y, 0});
        return PixelAt(image, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
    static std::size_t Colours(SDL_Surface* image) {
        std::set<Uint32> colours;
        for (int y = 0; y < image->h; y += 4)
            for (int x = 0; x < image->w; x += 4) {
                const SDL_Color c = PixelAt(image, x, y);
                colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        return colours.size();
    }
    eng::DesktopWindow window;
};

TEST_F(CafePizzaDrawTest, TheSauceShowsUnderTheWipingFinger) {
    OpenWindow();
    Settings::pizzaName = "pizza_1";
    TimeController::Instance()->LeftTime(100);
    Open("CafeCooking", Age::AGE_TWO_PLUS);
    ASSERT_TRUE(PutDough(true));
    ASSERT_TRUE(Roll());
    ASSERT_TRUE(WaitFor([] { return kitchen()->startCleaning; }, 10));
    const eng::Rect r = mask()->screenRect();
    const eng::Vector2 c = r.Center();
    // The left half of the middle row, the finger still down at its end.
    eng::testing::Press(h, Screen(eng::Vector3{r.x + 0.2f, c.y, 0}));
    for (int i = 1; i <= 20; ++i) {
        eng::Input::InjectPointerMove(
            Screen(eng::Vector3{r.x + 0.2f + (c.x - 0.3f - r.x - 0.2f) * i / 20, c.y, 0}));
        h.Step();
    }
    ASSERT_FALSE(mask()->imageShowing());
    Image image = Shot("quillo-cafe-pizza-wipe.png");
    ASSERT_NE(image, nullptr) << IMG_GetError();
    const SDL_Color sauce = At(image.get(), {c.x - 0.8f, c.y});
    const SDL_Color flour = At(image.get(), {c.x + 0.8f, c.y});
    EXPECT_GT(sauce.r, sauce.g + 100) << "red sauce where the finger passed";
    EXPECT_GT(flour.g, sauce.g + 80) << "pale flour where it did not";
    EXPECT_GT(Colours(image.get()), 30u);
}

TEST_F(CafePizzaDrawTest, TheCookBakesForTheWaitingClient) {
    OpenWindow();
    Settings::pizzaName = "pizza_4";
    Settings::spawnClientName = "char_raccoon_dad";
    Settings::clientPos = Pastelle::Spawners::CafeSorterSpawner::kTargetPos;
    Settings::isSpawnClient = true;
    Settings::lastSpawnClient = {"char_dog_mom"};
    Settings::coutServicedClients = 1;
    TimeController::Instance()->LeftTime(100);
    Open("CafeSorter", Age::AGE_FIVE_PLUS);
    // The pizza is in the oven and baking.
    ASSERT_TRUE(WaitFor([] { return sorter()->baked() >= 5; }, 10));
    Image image = Shot("quillo-cafe-pizza-bake.png");
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, kWidth);
    EXPECT_GT(Colours(image.get()), 30u);
    // The raccoon at the counter is drawn (grey fur), the served dog is not there.
    const eng::Vector3 client = WaitingClient()->transform().Position();
    const SDL_Color fur = At(image.get(), {client.x, client.y + 1.2f});
    EXPECT_NEAR(fur.r, 0x9E, 24);
    EXPECT_NEAR(fur.g, fur.b, 10);
    EXPECT_FALSE(S("clients_pool/char_dog_mom")->ActiveSelf());
}

}  // namespace
