#pragma once
// The desktop's sound: an SDL2 audio device whose callback, on SDL's audio thread, plays the stretches
// the frames hand it (see DeviceBackend). The callback takes no lock of ours and allocates nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioDeviceOptions {
    int rate = 48000;          // requested; SDL converts when the device differs
    float latency = 0.08f;     // seconds of sound kept handed over ahead of the device
};

class SdlAudioBackend : public DeviceBackend {
public:
    // Opens the default output device. Null, with the reason in `error`, when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(const AudioDeviceOptions& options, std::string& error);
    ~SdlAudioBackend() override;

protected:
    void Hold() override;
    void Release() override;

private:
    SdlAudioBackend(int rate, int target, int maxFrames) : DeviceBackend(rate, target, maxFrames) {}
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    std::uint32_t device_ = 0;
};

}  // namespace eng
