/*
 * Encodes textures as PNG bytes, writes them to files and captures the main camera's view. A
 * capture reads the camera back into a texture, which is then encoded in memory and written out in
 * one go. The encoder flattens the pixels into rows, deflates them with zlib and wraps the result
 * in checksummed chunks.
 */
#include "engine/render/Png.h"

#include <fstream>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

namespace eng {
namespace {

// Appends the most significant byte first, the byte order PNG uses: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, hence `start`
// is taken after the length is written.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodeToPng(const Texture2D& texture) {
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0) return {};
    // Each row: filter byte 0, then RGBA; the top row first.
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(h) * (1 + 4 * static_cast<std::size_t>(w)));
    const auto& px = texture.Pixels32();
    // Texture rows are stored bottom first, so counting down puts the top row first.
    for (int y = h - 1; y >= 0; --y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const Color32 c = px[static_cast<std::size_t>(y) * w + x];
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    // Worst-case room for the deflated data; compress2 replaces the value with the size really
    // used, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) return {};
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(w));
    Put32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const Texture2D& texture, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = EncodeToPng(texture);
    // Returning before the stream is opened leaves an existing file untouched, as opening
    // truncates it.
    if (bytes.empty()) {
        Log::Error("PNG: nothing to write to " + file.string() + " (empty texture)");
        return false;
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is buffered, so the check below catches late write errors as well as a
    // failed open.
    f.close();
    if (!f) {
        Log::Error("PNG: cannot write " + file.string());
        return false;
    }
    return true;
}

bool CaptureScreenshot(const std::filesystem::path& file, int scale) {
    const Camera* cam = Camera::Main();
    if (!cam) {
        Log::Error("Screenshot: no main camera, nothing written to " + file.string());
        return false;
    }
    // Zero and negative scales count as 1; a 1280 x 720 camera at scale 2 is read back at 2560 x
    // 1440.
    scale = std::max(scale, 1);
    const auto shot = Rendering().ReadBack(*cam, cam->PixelWidth() * scale, cam->PixelHeight() * scale);
    return WritePng(*shot, file);
}

}  // namespace eng
