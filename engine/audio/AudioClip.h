#pragma once
// Sound clips: a name, a length and, when real audio was found, sample data. A clip without data is a
// silent placeholder of its stated length, which is all the game needs to time its steps.
//
// A clip from a WAV file knows its length from the file's header; its samples are read the first time
// they are asked for (a sound played on the device, output data read, Sample or HasData), and kept in
// the file's own sample format, so a sound nobody plays costs neither the time to decode nor memory.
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
    // Whether the clip holds sound (reads a file's samples the first time).
    bool HasData() const {
        Decode();
        return format_ != Format::None;
    }
    // Whether the samples are in memory (a file's clip before it was first needed: not).
    bool Decoded() const { return !pending_; }
    // Bytes of sample data held.
    std::size_t DataBytes() const { return data_.size(); }
    // One sample, -1..1; 0 for a placeholder or outside the clip.
    float Sample(std::int64_t frame, int channel) const {
        Decode();
        if (format_ == Format::None || frame < 0 || frame >= samples_ || channel < 0 || channel >= channels_)
            return 0.0f;
        return At(static_cast<std::size_t>(frame * channels_ + channel));
    }

private:
    friend class AudioClipLibrary;
    AudioClip() = default;

    // How the samples are held: as the file stores them (8-bit unsigned, 16-bit, 32-bit float); other
    // encodings are converted to 16 bits when read.
    enum class Format : std::uint8_t { None, U8, S16, F32 };
    // Where a file clip's samples come from when first needed.
    enum class Reader : std::uint8_t { Raw, Converted };

    float At(std::size_t index) const;
    void Decode() const {
        if (pending_) DecodeFile();
    }
    void DecodeFile() const;  // reads the file; on failure logs once and stays silent

    std::string name_;
    std::string path_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::int64_t samples_ = 0;
    // Filled on first need for a file's clip (main thread only, hence mutable behind const reads).
    mutable Format format_ = Format::None;
    mutable std::vector<std::uint8_t> data_;  // interleaved samples in format_
    mutable bool pending_ = false;
    Format fileFormat_ = Format::None;  // what the raw reader keeps
    Reader reader_ = Reader::Raw;
    std::string file_;                  // the file on disk
    std::uint64_t dataOffset_ = 0;      // byte offset of the samples in the file (raw reader)
};

}  // namespace eng
