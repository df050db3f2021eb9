#pragma once
// Where mixed sound goes. The mixer runs on the main thread in the frame's end phase and asks the backend
// how many output frames this frame covers; positions advance by exactly that much.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Output frames per second.
    virtual int Rate() const = 0;
    // Output frames this frame covers, given the frame's unscaled delta (seconds).
    virtual int FramesFor(float unscaledDelta) = 0;
    // Whether Submit wants the mixed samples (a device does; the headless backend does not).
    virtual bool WantsMix() const = 0;
    // Mixed stereo frames, interleaved, -1..1.
    virtual void Submit(const float* /*stereo*/, int /*frames*/) {}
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
    bool WantsMix() const override { return false; }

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
