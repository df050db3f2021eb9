#pragma once
// Pixels of a saved frame (a PNG read back with SDL_image), for tests of what the window drew.
#include <SDL.h>

// The RGBA of the pixel at (x, y), y counted from the top as image rows are.
inline SDL_Color PixelAt(SDL_Surface* image, int x, int y) {
    SDL_Color c{};
    const Uint32 raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch +
                                                        x * image->format->BytesPerPixel);
    SDL_GetRGBA(raw, image->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
