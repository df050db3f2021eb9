#pragma once
// SVG drawings turned into texture pixels on the CPU (SDL2_image's rasteriser, no window needed).
#include <string>
#include <string_view>

namespace eng {
class Texture2D;
}

namespace eng::detail {

// Draws `svg` stretched over the whole of `out` (row 0 of the texture is the picture's bottom), as the
// window stretches a picture over its sprite's rectangle. False (and `error` says why) when SDL2_image
// cannot read the drawing; `out` is then left as it was.
bool DrawSvg(std::string_view svg, Texture2D& out, std::string& error);

}  // namespace eng::detail
