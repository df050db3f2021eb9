#pragma once
// A finding game's frame as a child sees it: the window (opened offscreen, small) drawn and shown once,
// saved and read back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"

namespace finding_test {

using Image = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

inline constexpr int kWidth = 320, kHeight = 180;

inline bool OpenSmallWindow(eng::DesktopWindow& window, eng::testing::Harness& h) {
    eng::DesktopWindowDef def;
    def.width = kWidth;
    def.height = kHeight;
    def.offscreen = true;
    return window.Open(h.engine(), def);
}

// The next frame drawn, shown and read back from a temporary file (null, with a failure, when it
// cannot be saved or read).
inline Image DrawnFrame(eng::DesktopWindow& window, eng::testing::Harness& h, const std::string& name) {
    window.PumpEvents();
    h.Step();
    window.Present();
    const auto file = std::filesystem::temp_directory_path() / (name + ".png");
    std::filesystem::remove(file);
    Image none(nullptr, &SDL_FreeSurface);
    if (!window.SaveScreenshot(file)) {
        ADD_FAILURE() << "no screenshot " << file;
        return none;
    }
    Image image(IMG_Load(file.string().c_str()), &SDL_FreeSurface);
    std::filesystem::remove(file);
    if (!image) ADD_FAILURE() << IMG_GetError();
    return image;
}

}  // namespace finding_test
