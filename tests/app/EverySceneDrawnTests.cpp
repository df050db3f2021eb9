// Every scene of the build list as a child sees it: the game set up as the app does, drawn through the
// window's software renderer (SDL's offscreen driver, drawing only the frames it saves) at a desktop and
// a wide phone screen, when the scene starts and after a few seconds of play. A scene that crashes the
// renderer, or draws nothing, fails here. The frames are kept in the build's temporary folder to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/GameSetup.h"
#include "engine/testing/Harness.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"

namespace {

struct Screen {
    int width, height;
};

constexpr float kRevealSeconds = 0.5f;  // after the load, while the fade clears
constexpr float kPlaySeconds = 3;

bool Loading() {
    return Quillo::SceneManagement::SceneLoaderBase::IsLoadingLevel();
}

class EverySceneDrawnTest : public ::testing::TestWithParam<Screen> {
protected:
    EverySceneDrawnTest() : h({.setup = [](eng::Engine& e) { quillo::SetupGame(e); }}) {}

    // Saves the frame as it is now and reads it back; unless `mayBeDark` (the launch scene shows
    // nothing but the dark screen it opens on), an image with fewer colours than a drawn scene fails.
    void ExpectDrawn(const std::string& scene, const char* moment, bool mayBeDark = false) {
        const auto file = folder / (scene + "-" + moment + ".png");
        ASSERT_TRUE(window.SaveScreenshot(file)) << scene << " " << moment;
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(IMG_Load(file.string().c_str()),
                                                                         &SDL_FreeSurface);
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, GetParam().width);
        EXPECT_EQ(image->h, GetParam().height);
        // A few distinct colours on a coarse grid: more than a cleared or single-coloured screen.
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image->h; y += 16)
            for (int x = 0; x < image->w; x += 16) {
                const SDL_Color c = PixelAt(image.get(), x, y);
                colours.insert((static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b);
            }
        if (!mayBeDark) {
            EXPECT_GE(colours.size(), 3u) << scene << " " << moment << " looks blank: " << file;
        }
    }

    eng::testing::Harness h;
    eng::DesktopWindow window;
    std::filesystem::path folder;
};

TEST_P(EverySceneDrawnTest, EachSceneIsDrawnAtItsStartAndAfterSomeSecondsOfPlay) {
    const Screen screen = GetParam();
    // Of this process: other checkouts may run the same test at the same time.
    folder = std::filesystem::temp_directory_path() / ("quillo-every-scene-" + std::to_string(getpid())) /
             (std::to_string(screen.width) + "x" + std::to_string(screen.height));
    std::filesystem::create_directories(folder);
    eng::DesktopWindowDef def;
    def.width = screen.width;
    def.height = screen.height;
    def.offscreen = true;
    def.drawOnlySaved = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();

    h.Start("InitScene");
    h.Step(2);
    ExpectDrawn("InitScene", "start", true);
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "MainMenu" && !Loading(); }, 900));
    for (const std::string& scene : h.engine().Scenes().BuildList()) {
        if (scene == "InitScene") continue;
        SCOPED_TRACE(scene);
        // Through the game's loader, with its fade; a scene the game puts first (the rate-me
        // question after a game) is passed by asking again.
        for (int attempt = 0; attempt < 3 && h.ActiveSceneName() != scene; ++attempt) {
            h.engine().sceneOpener(scene);
            h.Step();
            ASSERT_TRUE(h.StepUntil([&] { return !Loading(); }, 900)) << "still loading";
        }
        ASSERT_EQ(h.ActiveSceneName(), scene);
        h.StepSeconds(kRevealSeconds);
        ExpectDrawn(scene, "start");
        h.StepSeconds(kPlaySeconds);
        ExpectDrawn(scene, "play");
    }
    EXPECT_EQ(h.log().Count("cannot draw this picture"), 0u);
    std::printf("frames in %s\n", folder.string().c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, EverySceneDrawnTest, ::testing::Values(Screen{1280, 720}, Screen{2340, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
