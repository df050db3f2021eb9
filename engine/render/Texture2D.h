#pragma once
// Textures with pixel access: RGBA, 8 bits a channel, held in memory. Pixel x runs left to right and
// y bottom to top. Render targets are textures too (a camera with a target draws into one on the CPU).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Texture2DDef {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::string name;
    bool readable = true;  // pixel reads and writes allowed (a sprite's texture must be to be copied)
    Color32 fill{0, 0, 0, 0};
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

    // Uploads the pixel changes (the null backend only counts the calls).
    void Apply() { ++applyCount_; }
    int ApplyCount() const { return applyCount_; }

    // The raw buffer for the engine's rasteriser; no readable check.
    Color32* Data() { return pixels_.data(); }

private:
    Texture2D() = default;
    bool CheckReadable(const char* what) const;

    int width_ = 0, height_ = 0;
    std::string name_;
    bool readable_ = true;
    int applyCount_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace eng
