#pragma once
// PNG files of textures (screen captures, read-backs): 8-bit RGBA, rows written top first as the
// format wants (our textures keep the bottom row first).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/Texture2D.h"

namespace eng {

class Camera;

// The PNG bytes of a texture (empty for an empty texture).
std::vector<std::uint8_t> EncodeToPng(const Texture2D& texture);
// Writes the texture to a PNG file; false (and an error) when it cannot be written.
bool WritePng(const Texture2D& texture, const std::filesystem::path& file);
// What the main camera sees now, at `scale` times the screen size, into a PNG file; false (and an
// error) without a main camera or when the file cannot be written.
bool CaptureScreenshot(const std::filesystem::path& file, int scale = 1);

}  // namespace eng
