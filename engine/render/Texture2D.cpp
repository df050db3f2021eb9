/*
 * Keeps a texture's pixels in one row-major array and guards, copies or paints them. The pixel and
 * block accessors first pass CheckReadable, while Fill, StampMaxAlpha and CountAlphaAtLeast work
 * on the array directly. Pixel writes and Fill leave the revision alone, so they need Apply to be
 * noticed; a stamp that covers pixels moves it by itself.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<Texture2D> Texture2D::Create(const Texture2DDef& def) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    if (def.width < 0 || def.height < 0)
        Log::Error("Texture2D: negative size for '" + def.name + "', made empty");
    t->width_ = std::max(def.width, 0);
    t->height_ = std::max(def.height, 0);
    t->name_ = def.name;
    t->readable_ = def.readable;
    // Each side is widened before multiplying, so the product of two large sides is not computed
    // in int.
    t->pixels_.assign(static_cast<std::size_t>(t->width_) * static_cast<std::size_t>(t->height_),
                      def.fill.color);
    return t;
}

bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) return true;
    Log::Error(std::string("Texture '") + name_ + "' is not readable: " + what + " refused");
    return false;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // An empty texture must leave here: at least one clamp below would get an upper bound of -1,
    // under its lower one.
    if (!CheckReadable("GetPixel") || pixels_.empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (!CheckReadable("SetPixel")) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, Color32::From(c));
}

bool Texture2D::GetPixels32(int x, int y, int w, int h, std::vector<Color32>& out) const {
    out.clear();
    if (!CheckReadable("GetPixels")) return false;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture '" + name_ + "': GetPixels block outside the texture");
        return false;
    }
    out.reserve(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            out.push_back(pixels_[static_cast<std::size_t>(y + row) * width_ + x + col]);
    return true;
}

bool Texture2D::SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& pixels) {
    if (!CheckReadable("SetPixels")) return false;
    // Everything is checked before the first write, so a refused block changes no pixel.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_ ||
        pixels.size() != static_cast<std::size_t>(w) * h) {
        Log::Error("Texture '" + name_ + "': SetPixels block outside the texture or of the wrong size");
        return false;
    }
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            pixels_[static_cast<std::size_t>(y + row) * width_ + x + col] =
                pixels[static_cast<std::size_t>(row) * w + col];
    return true;
}

void Texture2D::Fill(Color32 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Texture2D::StampMaxAlpha(const Texture2D& brush, Rect dest, Color color) {
    const int bw = brush.width_, bh = brush.height_;
    if (bw <= 0 || bh <= 0 || width_ <= 0 || height_ <= 0 || !(dest.width > 0) || !(dest.height > 0)) return;
    // Pixels whose centre (i + 0.5) lies in [x, x + width).
    const int x0 = std::max(0, static_cast<int>(std::ceil(dest.x - 0.5f)));
    // With dest.x 1.2 and width 2, x0 is ceil(0.7) = 1 and x1 is ceil(2.7) = 3, so columns 1 and 2
    // are covered; x1 itself is excluded.
    const int x1 = std::min(width_, static_cast<int>(std::ceil(dest.xMax() - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(dest.y - 0.5f)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(dest.yMax() - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;
    const Color32 rgb = Color32::From(color);
    const int alpha = static_cast<int>(std::lround(math::Clamp01(color.a) * 255.0f));
    const float toBrushX = static_cast<float>(bw) / dest.width,
                toBrushY = static_cast<float>(bh) / dest.height;
    // Brush columns in 16.16 fixed point, stepped along the row: no division or rounding per pixel.
    const auto step = static_cast<std::int64_t>(toBrushX * 65536.0f);
    // A brush 4 wide over a dest 8 wide from x 0 gives step 32768 and first 16384; shifted right
    // by 16, the columns read texels 0, 0, 1, 1 and so on.
    const auto first =
        static_cast<std::int64_t>((static_cast<float>(x0) + 0.5f - dest.x) * toBrushX * 65536.0f);
    for (int y = y0; y < y1; ++y) {
        const int by =
            std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f - dest.y) * toBrushY), 0, bh - 1);
        const Color32* brushRow = brush.pixels_.data() + static_cast<std::size_t>(by) * bw;
        Color32* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::int64_t fx = first;
        for (int x = x0; x < x1; ++x, fx += step) {
            // The step is cut to a whole number and floats round, so the clamp keeps the index
            // inside the brush row.
            const int bx = std::clamp(static_cast<int>(fx >> 16), 0, bw - 1);
            // Adding 127 rounds to the nearest: brush alpha 200 with alpha 128 gives 25727 / 255 =
            // 100. Full alpha needs no scaling.
            const int a = alpha == 255 ? brushRow[bx].a : (brushRow[bx].a * alpha + 127) / 255;
            // Strictly greater: on equal alpha the old colour stays. A winning pixel is replaced,
            // not blended.
            if (a > row[x].a) row[x] = {rgb.r, rgb.g, rgb.b, static_cast<std::uint8_t>(a)};
        }
    }
    MarkDrawn();
}

std::size_t Texture2D::CountAlphaAtLeast(std::uint8_t minimum) const {
    std::size_t n = 0;
    for (const Color32& p : pixels_) n += p.a >= minimum ? 1 : 0;
    return n;
}

}  // namespace eng
