#pragma once
// Textures with pixel access: RGBA, 8 bits a channel, held in memory. Pixel x runs left to right and
// y bottom to top. Render targets are textures too (a camera with a target draws into one on the CPU).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// A new texture's colour. `{}` is transparent black, unlike a Color32's own default (opaque white):
// a texture made to be painted or to be a mask starts clear.
struct TextureFill {
    Color32 color{0, 0, 0, 0};
    constexpr TextureFill() = default;
    constexpr TextureFill(Color32 c) : color(c) {}
    constexpr TextureFill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : color{r, g, b, a} {}
};

struct Texture2DDef {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::string name;
    bool readable = true;  // pixel reads and writes allowed (a sprite's texture must be to be copied)
    TextureFill fill;
};

class Texture2D {
public:
    // Shared by sprites, renderers' materials and cameras; freed with its last holder.
    static std::shared_ptr<Texture2D> Create(const Texture2DDef& def);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsReadable() const { return readable_; }

    // Out-of-range coordinates are clamped to the edge, as a clamped texture samples. An unreadable
    // texture logs an error and reads clear.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Out-of-range writes are ignored.
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    // A block of w × h pixels from (x, y), row by row from the bottom. False (and an error) when the
    // block leaves the texture or the texture is unreadable; `out` is then left empty.
    bool GetPixels32(int x, int y, int w, int h, std::vector<Color32>& out) const;
    bool SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& pixels);
    // The whole texture, row by row from the bottom.
    const std::vector<Color32>& Pixels32() const { return pixels_; }
    void Fill(Color32 c);

    // Draws `brush` stretched over `dest` (pixels, from the bottom-left corner; it may reach past the
    // edges, which clip it) the way a brush is drawn into a mask: each covered pixel whose alpha is
    // below brush alpha x `color.a` takes `color` with that alpha, every other pixel keeps what it
    // has, so spots drawn twice stay as they were and strokes add up. The brush is sampled at the
    // nearest texel; a pixel is covered when its centre lies in `dest`. A drawing, like a camera's:
    // it shows without Apply. Works on unreadable textures too (the engine draws them); allocates
    // nothing.
    void StampMaxAlpha(const Texture2D& brush, Rect dest, Color color = Color::White());
    // Pixels whose alpha is at least `minimum` (1: every pixel that is not fully clear).
    std::size_t CountAlphaAtLeast(std::uint8_t minimum) const;

    // Uploads the pixel changes (the null backend only counts the calls).
    void Apply() {
        ++applyCount_;
        ++revision_;
    }
    int ApplyCount() const { return applyCount_; }
    // Changes whenever what the window should show changed: at each Apply and each drawing into the
    // texture (stamps, a camera drawing into its target). The window uploads when it moved.
    std::uint64_t Revision() const { return revision_; }
    // Engine drawing wrote into the pixels.
    void MarkDrawn() { ++revision_; }

    // The raw buffer for the engine's rasteriser; no readable check.
    Color32* Data() { return pixels_.data(); }

private:
    Texture2D() = default;
    bool CheckReadable(const char* what) const;

    int width_ = 0, height_ = 0;
    std::string name_;
    bool readable_ = true;
    int applyCount_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace eng
