#pragma once
// What the fair cake game's drawing tests share: a window frame saved and read back, and the test that
// it is no blank picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/window/DesktopWindow.h"
#include "support/ScreenPixels.h"

// Saves the window's last presented frame as `name`-<width>.png in the temporary folder and reads it
// back; null (with a failure) when either fails. The caller frees the surface.
inline SDL_Surface* SaveFrame(eng::DesktopWindow& window, const std::string& name, int width,
                              std::filesystem::path& file) {
    file = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(width) + ".png");
    std::filesystem::remove(file);
    if (!window.SaveScreenshot(file)) {
        ADD_FAILURE() << "no screenshot";
        return nullptr;
    }
    SDL_Surface* image = IMG_Load(file.string().c_str());
    if (!image) ADD_FAILURE() << IMG_GetError();
    return image;
}

// The picture holds many colours (a drawn scene, not a blank or a single backdrop); the file goes
// unless KEEP_SCREENSHOTS is set, to look at it.
inline void ExpectManyColoursAndClean(SDL_Surface* image, const std::filesystem::path& file) {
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
