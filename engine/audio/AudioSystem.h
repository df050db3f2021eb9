#pragma once
// The audio module: clips, the sources that may sound, the listener's volume and pause, and the mixer
// that advances every source once per frame in the end phase.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Ref.h"

namespace eng {

class AudioListener;
class AudioSource;
class Registry;

// Registers "AudioSource" and "AudioListener" with their data fields.
void RegisterAudioTypes(Registry& registry);

class AudioSystem : public FrameModule {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The current engine's audio system; null when it has none.
    static AudioSystem* Find();

    AudioClipLibrary& Clips() { return clips_; }

    float ListenerVolume() const { return volume_; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return paused_; }
    void SetListenerPaused(bool paused);
    // The first enabled listener (in the order they were enabled); null when none is (nothing is heard).
    AudioListener* ActiveListener() const;

    // Sound on the desktop: opens the default output device. Only the app with a window calls this;
    // false (logged as a warning) when there is no device, and the headless output stays.
    bool OpenDevice(const AudioDeviceOptions& options = {});
    // Plays through the given device from the next frame (tests bring one without a thread of its own).
    void UseDevice(std::unique_ptr<DeviceBackend> device);
    void CloseDevice();
    bool DeviceOpen() const { return device_ != nullptr; }
    // Plays at once all that was handed to the device (tests: the device plays on its own clock).
    void FlushDevice();
    // The headless output and its call log (kept also while a device plays).
    NullAudioBackend& Headless() { return *null_; }
    int OutputRate() const;
    // What the sound device played since it opened: stereo frames, and the largest sample magnitude
    // (after the listener's volume).
    struct DeviceOutput {
        std::uint64_t frames = 0;
        float peak = 0;
    };
    DeviceOutput DeviceOutputSoFar() const;

    void EndOfFrame() override;
    void Shutdown() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void Enlist(AudioSource& source);
    void Record(AudioCallKind kind, const AudioSource& source);
    void RecordListener(AudioCallKind kind);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    Engine& engine_;
    AudioClipLibrary clips_;
    std::unique_ptr<NullAudioBackend> null_;
    std::unique_ptr<DeviceBackend> device_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    DeviceOutput closedOutput_;  // what the last device played, once it is closed
    float volume_ = 1;
    bool paused_ = false;
};

}  // namespace eng
