#pragma once
// Where sound goes. The frame's end phase asks the backend how many output frames this frame covers and
// advances every voice by exactly that much; a device then plays the frame's stretches on its own thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/detail/DeviceMix.h"

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Output frames per second.
    virtual int Rate() const = 0;
    // Output frames this frame covers, given the frame's unscaled delta (seconds).
    virtual int FramesFor(float unscaledDelta) = 0;
    // Where a device takes the frame's stretches; null for output nobody hears.
    virtual detail::DeviceMix* Feed() { return nullptr; }
};

// A sound device: it plays on its own thread, a little behind the frames, what they hand it. The frames
// keep `target` output frames handed over ahead of it, so sources advance by what it has played.
class DeviceBackend : public AudioBackend {
public:
    DeviceBackend(int rate, int target, int maxFrames);
    int Rate() const override { return rate_; }
    int FramesFor(float unscaledDelta) override;
    detail::DeviceMix* Feed() override { return &mix_; }
    // Most frames one frame may hand over (a stalled frame may need a whole target at once; more would
    // only pile up latency).
    int MaxFrames() const { return maxFrames_; }
    // The device's work: fills `frames` stereo frames (interleaved, -1..1), silence past what was handed
    // over. Returns the frames that were handed over.
    int Pull(float* stereo, int frames) { return mix_.Pull(stereo, frames); }
    // Plays at once, on the calling thread and into nothing, all that was handed over, with the device's
    // own thread held off meanwhile (tests: the device plays on its own clock).
    void Flush();
    const detail::DeviceMix& Mix() const { return mix_; }

protected:
    // Keep the device's thread out of Pull while held.
    virtual void Hold() {}
    virtual void Release() {}

private:
    int rate_;
    int target_;
    int maxFrames_;
    detail::DeviceMix mix_;
};

enum class AudioCallKind { Play, PlayDelayed, Stop, Pause, UnPause, End, Disable, ListenerPause, ListenerResume };
const char* AudioCallKindName(AudioCallKind kind);

// One entry of the headless call log. Recording one allocates nothing, so frames that start and end
// sounds stay free of heap allocations.
struct AudioCall {
    static constexpr std::size_t kMaxObjectName = 47;  // bytes kept of the object's name

    AudioCallKind kind = AudioCallKind::Play;
    std::string_view clip;  // clip name (clips live as long as the engine); empty for none and for the listener
    double time = 0;        // engine time, seconds, unscaled
    std::uint64_t frame = 0;
    float position = 0;     // the source's time in the clip after the call, seconds

    // The source's object name, cut at a character boundary when longer than kMaxObjectName.
    std::string_view Object() const { return {object_.data(), objectLength_}; }
    void SetObject(std::string_view name);

private:
    std::array<char, kMaxObjectName> object_{};
    std::uint8_t objectLength_ = 0;
};

// Headless output: the engine's clock drives it, nothing is heard, and every call is kept for tests.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr int kDefaultRate = 48000;
    // Oldest entries are dropped beyond this, so a long headless run stays small.
    static constexpr std::size_t kMaxCalls = 8192;

    explicit NullAudioBackend(int rate = kDefaultRate);
    int Rate() const override { return rate_; }
    int FramesFor(float unscaledDelta) override;

    void Record(const AudioCall& call);
    const std::vector<AudioCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Calls of a kind, optionally only those of one clip name (exact).
    std::size_t Count(AudioCallKind kind, std::string_view clip = {}) const;

private:
    int rate_;
    double carry_ = 0;  // fraction of a frame left from earlier frames
    std::vector<AudioCall> calls_;
};

}  // namespace eng
