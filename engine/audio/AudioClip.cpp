/*
 * Brings a file clip's samples into memory on first need and turns stored samples into floats.
 * DecodeFile either keeps the file's own bytes or has them converted to 16 bits, and sets format_
 * last; At picks its conversion by that format. A failed read leaves the format at None, which
 * Sample and HasData treat as no sound.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/detail/WavFile.h"
#include "engine/core/Log.h"

namespace eng {

// Samples are used as they lie in the file (WAV is little-endian) and as SDL converts them (native).
static_assert(std::endian::native == std::endian::little);

// The index counts interleaved samples and is not range-checked here; Sample does that before
// calling.
float AudioClip::At(std::size_t index) const {
    switch (format_) {
        // 128 is the middle: byte 0 gives -1, 192 gives 0.5.
        case Format::U8: return (static_cast<float>(data_[index]) - 128.0f) * (1.0f / 128.0f);
        case Format::S16: {
            std::int16_t v;
            std::memcpy(&v, data_.data() + index * 2, 2);
            return static_cast<float>(v) * (1.0f / 32768.0f);
        }
        case Format::F32: {
            std::uint32_t bits;
            std::memcpy(&bits, data_.data() + index * 4, 4);
            const float v = std::bit_cast<float>(bits);
            return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;  // a file's NaN or overload stays in range
        }
        case Format::None: break;
    }
    return 0.0f;
}

void AudioClip::DecodeFile() const {
    // Cleared before reading, so a failure is not retried on each access.
    pending_ = false;
    const std::size_t frames = static_cast<std::size_t>(samples_);
    const std::size_t channels = static_cast<std::size_t>(channels_);
    if (reader_ == Reader::Raw) {
        const std::size_t width = fileFormat_ == Format::U8 ? 1 : fileFormat_ == Format::S16 ? 2 : 4;
        data_.resize(frames * channels * width);
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(dataOffset_));
        // A file with fewer bytes than the header promised fails as a whole; no partial clip is
        // kept.
        if (!in || !in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(data_.size()))) {
            Log::Error("Audio: " + file_ + " could not be read; the clip stays silent");
            data_.clear();
            data_.shrink_to_fit();
            return;
        }
        format_ = data_.empty() ? Format::None : fileFormat_;
        return;
    }
    int channelsRead = 0, frequencyRead = 0;
    std::string error;
    // Length and frame positions already rest on the header's channel count and rate, so a file
    // that now differs is refused.
    if (!detail::DecodeWavS16(file_, channelsRead, frequencyRead, data_, error) || channelsRead != channels_ ||
        frequencyRead != frequency_) {
        Log::Error("Audio: " + file_ + " could not be decoded (" + (error.empty() ? "it changed" : error) +
                   "); the clip stays silent");
        data_.clear();
        data_.shrink_to_fit();
        return;
    }
    // The length was promised from the header: the samples match it.
    data_.resize(frames * channels * 2, 0);
    format_ = data_.empty() ? Format::None : Format::S16;
}

}  // namespace eng
