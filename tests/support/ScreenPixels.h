#pragma once
// Pixels of a saved frame (a PNG read back with SDL_image), for tests of what the window drew.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/window/DesktopWindow.h"

// The RGBA of the pixel at (x, y), y counted from the top as image rows are.
inline SDL_Color PixelAt(SDL_Surface* image, int x, int y) {
    SDL_Color c{};
    const Uint32 raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                        y * image->pitch + x * image->format->BytesPerPixel);
    SDL_GetRGBA(raw, image->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Expects the pixel at (x, y) to have the colour (r, g, b), each channel within `tolerance`.
inline void ExpectPixelNear(SDL_Surface* image, int x, int y, int r, int g, int b, int tolerance) {
    const SDL_Color c = PixelAt(image, x, y);
    EXPECT_NEAR(c.r, r, tolerance) << x << "," << y;
    EXPECT_NEAR(c.g, g, tolerance) << x << "," << y;
    EXPECT_NEAR(c.b, b, tolerance) << x << "," << y;
}

struct FreeSurface {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The window's presented frame saved as `name`.png in the temporary folder (so it can be looked at)
// and read back; empty, with a test failure, when either fails.
inline Surface SavedFrame(eng::DesktopWindow& window, const std::string& name) {
    const auto file = std::filesystem::temp_directory_path() / (name + ".png");
    std::filesystem::remove(file);
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    Surface image(IMG_Load(file.string().c_str()));
    EXPECT_NE(image, nullptr) << IMG_GetError();
    return image;
}

// How many different colours (4 bits a channel) the pixels on a grid of `step` pixels show: a drawn
// scene shows many, a blank or single-coloured frame a few.
inline std::size_t DistinctColours(SDL_Surface* image, int step = 2) {
    std::set<Uint32> colours;
    for (int y = 0; y < image->h; y += step)
        for (int x = 0; x < image->w; x += step) {
            const SDL_Color c = PixelAt(image, x, y);
            colours.insert(static_cast<Uint32>((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)));
        }
    return colours.size();
}
