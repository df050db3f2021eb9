#pragma once
// WAV files: the header read on its own (so a clip's length is known without its samples), and a full
// decode through SDL for the encodings the game does not read itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::detail {

struct WavHeader {
    enum class Kind { Pcm, Float, Other };
    Kind kind = Kind::Other;
    int formatTag = 0;  // after resolving the extensible form
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;              // bytes per sample frame
    std::uint64_t dataOffset = 0;    // bytes from the start of the file
    std::uint64_t dataBytes = 0;
    std::int64_t Frames() const { return blockAlign > 0 ? static_cast<std::int64_t>(dataBytes / blockAlign) : 0; }
};

// The header of a plain, well-formed RIFF WAVE file whose length follows from its data chunk (PCM,
// float, A-law, mu-law; no fact chunk; chunks inside the file). Empty for anything else, which is left
// to the full decode, with its tolerance and its error reports.
std::optional<WavHeader> ReadWavHeader(const std::string& file);

// The whole file decoded by SDL as interleaved 16-bit samples at the file's own rate and channel
// count. False, with the reason, when SDL cannot read or convert it.
bool DecodeWavS16(const std::string& file, int& channels, int& frequency, std::vector<std::uint8_t>& out,
                  std::string& error);

}  // namespace eng::detail
