#pragma once
// Sound clips: a name, a length and, when real audio was found, 16-bit PCM data. A clip without data is
// a silent placeholder of its stated length, which is all the game needs to time its steps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

struct AudioClipDef {
    std::string name;
    float length = 0;           // seconds; ignored when samples are given
    int channels = 1;           // 1..8
    int frequency = 44100;      // samples per second and channel
    std::vector<float> samples;  // interleaved, -1..1; empty: a silent placeholder
    std::string path;           // resource path; empty for clips made at run time
};

class AudioClip : public Object {
public:
    // The resource file name without folder or extension, byte for byte.
    const std::string& Name() const { return name_; }
    // Resource path it was loaded from; empty for clips made at run time.
    const std::string& Path() const { return path_; }
    // Seconds.
    float Length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Samples per channel.
    std::int64_t Samples() const { return samples_; }
    bool HasData() const { return !pcm_.empty(); }
    // One sample, -1..1; 0 for a placeholder or outside the clip.
    float Sample(std::int64_t frame, int channel) const {
        if (pcm_.empty() || frame < 0 || frame >= samples_ || channel < 0 || channel >= channels_) return 0.0f;
        return pcm_[static_cast<std::size_t>(frame * channels_ + channel)] * (1.0f / 32768.0f);
    }

private:
    friend class AudioClipLibrary;
    AudioClip() = default;

    std::string name_;
    std::string path_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::int64_t samples_ = 0;
    std::vector<std::int16_t> pcm_;  // interleaved; 16 bits halve the memory of long songs
};

}  // namespace eng
