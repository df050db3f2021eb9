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
    want.callback = &SdlAudioBackend::Callback;
    const int target =
        std::max(256, static_cast<int>(std::lround(std::max(0.02f, options.latency) * want.freq)));
    // The backend exists before the device, so the callback never sees it half made; it starts paused.
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(want.freq, target, target + want.freq / 4));
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the device's own format and rate behind the callback.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->device_ = device;
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Closing waits for the audio thread, so no callback runs past this.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Pull(reinterpret_cast<float*>(stream), bytes / kStereoBytes);
}

void SdlAudioBackend::Hold() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioBackend::Release() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

}  // namespace eng
