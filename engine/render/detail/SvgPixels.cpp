#include "engine/render/detail/SvgPixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

#include <pugixml.hpp>

#include "engine/render/Texture2D.h"

namespace eng::detail {

bool DrawSvg(std::string_view svg, Texture2D& out, std::string& error) {
    const int w = out.Width(), h = out.Height();
    if (w <= 0 || h <= 0) return true;
    // SDL2_image keeps (and never frees) what it parsed of a drawing without a size: such a drawing
    // is refused here before it gets there.
    pugi::xml_document doc;
    const pugi::xml_node root =
        doc.load_buffer(svg.data(), svg.size(), pugi::parse_default & ~pugi::parse_doctype)
            ? doc.child("svg")
            : pugi::xml_node();
    auto positive = [&](const char* attribute) { return root.attribute(attribute).as_double() > 0; };
    auto viewBoxSized = [&] {
        double box[4] = {0, 0, 0, 0};
        const char* p = root.attribute("viewBox").as_string();
        for (double& v : box) {
            while (*p == ' ' || *p == ',') ++p;
            char* end = nullptr;
            v = std::strtod(p, &end);
            if (end == p) return false;
            p = end;
        }
        return box[2] > 0 && box[3] > 0;
    };
    if (!root || (!viewBoxSized() && !(positive("width") && positive("height")))) {
        error = "the picture has no size (an <svg> with a viewBox, or a width and a height)";
        return false;
    }
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    Surface drawn(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr, &SDL_FreeSurface);
    if (rw) SDL_RWclose(rw);
    // Bytes in memory order r, g, b, a, whatever the machine's byte order.
    Surface image(drawn ? SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                  &SDL_FreeSurface);
    if (!image || image->w <= 0 || image->h <= 0) {
        error = std::string("SDL2_image cannot draw this picture (") + IMG_GetError() + ")";
        return false;
    }
    // SDL2_image keeps the drawing's proportions, so one side may come out shorter than asked: the
    // picture is stretched over the texture at the nearest pixel, as a quad drawn with it would be.
    const auto* base = static_cast<const std::uint8_t*>(image->pixels);
    Color32* pixels = out.Data();
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(image->h - 1, (h - 1 - y) * image->h / h);  // surface rows run from the top
        const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(sy) * image->pitch;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p =
                row + static_cast<std::ptrdiff_t>(std::min(image->w - 1, x * image->w / w)) * 4;
            pixels[static_cast<std::size_t>(y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    }
    return true;
}

}  // namespace eng::detail
