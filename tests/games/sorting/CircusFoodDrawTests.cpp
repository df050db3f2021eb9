// The circus food pair drawn through the desktop window's software renderer at its busiest moments,
// read back from saved screenshots on the reference screen and on a tall phone: the stand just after
// a hand-over (the food flying to the hand, coins flying, the next customer walking up), and the
// cooking scene while the sauce is painted, where the painted pixels show in the sauce's colour
// under the finger and stay clear where it has not been.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"
#include "tests/games/sorting/CircusSorterTest.h"

namespace {

struct Screen {
    int width, height;
};

class CircusFoodDrawTest : public CircusSorterTest, public ::testing::WithParamInterface<Screen> {
protected:
    void OpenWindow() {
        eng::DesktopWindowDef def;
        def.width = GetParam().width;
        def.height = GetParam().height;
        def.offscreen = true;
        ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    }
    void CarryOrder(Age age, const std::string& scene) {
        auto order = std::make_shared<CircusSorterOrder>(
            CircusSorterFoodType::FOOD_BURGER, CircusSorterBunsColor::COLOR_WHITE,
            std::vector<CircusSorterIngridient>{CircusSorterIngridient::INGRIDIENT_SAUSAGE,
                                                CircusSorterIngridient::INGRIDIENT_CHEESE,
                                                CircusSorterIngridient::INGRIDIENT_TOMATO},
            CircusSorterSauce::SAUСE_KETCHUP);
        BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, order);
        BufferController::AddTemporaryData(
            BufferKey::KEY_CIRCUS_SORTER_CUSTOMER,
            std::make_shared<CircusCustomer>(std::string("Character_Puma_mama"), nullptr, order));
        BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, 1);
        Open(age, scene);
    }
    // The frame drawn and read back; null (a failure) when it could not be saved.
    SDL_Surface* Shot(const std::string& name) {
        window.PumpEvents();
        h.Step();
        window.Present();
        file = std::filesystem::temp_directory_path() / ("quillo-" + name + "-" + std::to_string(GetParam().width) + ".png");
        std::filesystem::remove(file);
        if (!window.SaveScreenshot(file)) return nullptr;
        return IMG_Load(file.string().c_str());
    }
    static std::size_t Colours(SDL_Surface* image) {
        std::set<Uint32> colours;
        for (int y = 0; y < image->h; y += 3)
            for (int x = 0; x < image->w; x += 3) {
                const SDL_Color c = PixelAt(image, x, y);
                colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        return colours.size();
    }
    // The window pixel (x from the left, y from the top) of a world point.
    eng::Vector2 Pixel(eng::Vector3 world, SDL_Surface* image) const {
        const eng::Vector3 s = eng::Camera::Main()->WorldToScreenPoint(world);
        const float sx = s.x * static_cast<float>(image->w) / static_cast<float>(eng::Camera::Main()->PixelWidth());
        const float sy = s.y * static_cast<float>(image->h) / static_cast<float>(eng::Camera::Main()->PixelHeight());
        return {sx, static_cast<float>(image->h) - sy};
    }
    void TearDown() override {
        if (!getenv("KEEP_SCREENSHOTS") && !file.empty()) std::filesystem::remove(file);
        CircusSorterTest::TearDown();
    }
    eng::DesktopWindow window;
    std::filesystem::path file;
};

TEST_P(CircusFoodDrawTest, TheStandIsDrawnJustAfterAHandOver) {
    OpenWindow();
    // The countdown running, as it does on the way back from cooking.
    Open(Age::AGE_TWO_PLUS, "MainMenu");
    TimeController::Instance()->ActivateTimer({553, 220, 0}, false);
    TimeController::Instance()->StartCount(80);
    TimeController::Instance()->StopCount();
    CarryOrder(Age::AGE_TWO_PLUS, "CircusSorter");
    ASSERT_TRUE(PackAndHandOver(false));
    h.Step(30);
    SDL_Surface* image = Shot("circus-stand");
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, GetParam().width);
    const SDL_Color sky = PixelAt(image, image->w / 2, 4);
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    EXPECT_GT(Colours(image), 40u);
    EXPECT_FALSE(PopUpController::IsShowing());
    SDL_FreeSurface(image);
}

TEST_P(CircusFoodDrawTest, TheSauceIsSeenWhereTheFingerPaintedIt) {
    OpenWindow();
    CarryOrder(Age::AGE_TWO_PLUS, "CircusCooking");
    CicrusSorterCookingController* c = CircusCook(h, false).Cooking();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(eng::testing::TapObject(h, c->OrderedPair()));
    ASSERT_TRUE(WaitFor([&] { return std::abs(eng::Camera::Main()->orthographicSize - 3.5f) < 0.01f; }, 4));
    ASSERT_TRUE(eng::testing::TapObject(h, &c->chosenSauceCollider()->gameObject()));
    auto* paint = c->drawRenderer()->gameObject().GetComponent<PaintingAlpha>();
    paint->_alfaPercentForFinish = 1;  // held in mid-stroke for the picture
    const eng::Rect b = paint->WorldBounds();
    const float y = b.y + b.height / 2;
    eng::Vector2 s;
    ASSERT_TRUE(eng::testing::WorldToScreen({b.x + 0.1f, y, 0}, s));
    eng::testing::Press(h, s);
    for (int i = 1; i <= 20; ++i) {  // the left half, the finger still down
        ASSERT_TRUE(eng::testing::WorldToScreen({b.x + 0.1f + b.width * 0.35f * static_cast<float>(i) / 20, y, 0}, s));
        eng::Input::InjectPointerMove(s);
        h.Step();
    }
    SDL_Surface* image = Shot("circus-cooking");
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_GT(Colours(image), 40u);
    // Ketchup red where the finger went; the bun's own colour at the right end, not yet painted.
    const eng::Vector2 painted = Pixel({b.x + b.width * 0.25f, y, 0}, image);
    const SDL_Color red = PixelAt(image, static_cast<int>(painted.x), static_cast<int>(painted.y));
    EXPECT_GT(red.r, red.g + 80) << "painted: " << int(red.r) << "," << int(red.g) << "," << int(red.b);
    const eng::Vector2 clear = Pixel({b.x + b.width * 0.9f, y, 0}, image);
    const SDL_Color bun = PixelAt(image, static_cast<int>(clear.x), static_cast<int>(clear.y));
    EXPECT_LT(bun.r, bun.g + 80) << "unpainted: " << int(bun.r) << "," << int(bun.g) << "," << int(bun.b);
    SDL_FreeSurface(image);
}

INSTANTIATE_TEST_SUITE_P(Screens, CircusFoodDrawTest, ::testing::Values(Screen{1280, 720}, Screen{780, 360}));

}  // namespace
