#pragma once
// Pixels of a saved frame (a PNG read back with SDL_image), for tests of what the window drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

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
