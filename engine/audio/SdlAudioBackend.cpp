#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr int kStereoBytes = 2 * sizeof(float);

// ALSA writes every step of a failed device search to stderr (a machine without a sound card prints
// a screenful). SDL reports the failure itself, and the caller logs that in one line.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const AudioDeviceOptions& options,
                                                       std::string& error) {
    // SDL opens the same shared ALSA library this process links, so the handler reaches its calls.
    snd_lib_error_set_handler(QuietAlsaError);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = std::clamp(options.rate, 8000, 192000);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queue mode: nothing of ours runs on the device thread
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
    backend->device_ = device;
    backend->rate_ = want.freq;
    backend->target_ =
        std::max(256, static_cast<int>(std::lround(std::max(0.02f, options.latency) * want.freq)));
    // A stalled frame may need a whole queue at once; more than that would only pile up latency.
    backend->maxFrames_ = backend->target_ + want.freq / 4;
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudioBackend::FramesFor(float /*unscaledDelta*/) {
    // What the device consumed since the last frame is what is missing from the target.
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kStereoBytes);
    return std::clamp(target_ - queued, 0, maxFrames_);
}

void SdlAudioBackend::Submit(const float* stereo, int frames) {
    if (frames <= 0) return;
    SDL_QueueAudio(device_, stereo, static_cast<Uint32>(frames) * kStereoBytes);
}

}  // namespace eng
