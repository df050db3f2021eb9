#pragma once
// The desktop's sound: an SDL2 audio device fed from the main thread through SDL's queue. The mixer keeps
// a short queue filled, so sources advance by what the device has consumed.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioDeviceOptions {
    int rate = 48000;          // requested; SDL converts when the device differs
    float latency = 0.08f;     // seconds of sound kept queued ahead
};

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default output device. Null, with the reason in `error`, when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(const AudioDeviceOptions& options, std::string& error);
    ~SdlAudioBackend() override;

    int Rate() const override { return rate_; }
    int FramesFor(float unscaledDelta) override;
    bool WantsMix() const override { return true; }
    void Submit(const float* stereo, int frames) override;
    // Most frames one frame may mix (the mix buffer's size).
    int MaxFrames() const { return maxFrames_; }

private:
    SdlAudioBackend() = default;
    std::uint32_t device_ = 0;
    int rate_ = 48000;
    int target_ = 0;     // frames kept queued
    int maxFrames_ = 0;
};

}  // namespace eng
