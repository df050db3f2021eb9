/*
 * Renders the scene's sources once per frame and holds what they share: the listener volume and
 * pause, the lists of listeners and sources, and the output. Sources enlist themselves when
 * enabled or started, and the end-of-frame pass renders the active ones and drops the rest. Sound
 * goes to the device while one is open and otherwise to the null backend, which keeps the log of
 * calls in both cases.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"

namespace eng {

// Takes pointers to private fields, which works only through the friend declaration in
// AudioSource.
void RegisterAudioTypes(Registry& registry) {
    registry.Add<AudioSource>("AudioSource", {.fullName = "Engine.AudioSource"})
        .Field("clip", &AudioSource::clipAsset_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause_)
        .Field("outputAudioMixerGroup", &AudioSource::mixerGroup_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    registry.Add<AudioListener>("AudioListener", {.fullName = "Engine.AudioListener"});
}

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), clips_(engine.Assets()), null_(std::make_unique<NullAudioBackend>()) {
    sources_.reserve(64);
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<AudioSystem>() : nullptr;
}

void AudioSystem::SetListenerVolume(float volume) {
    volume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as 0 too
}

void AudioSystem::SetListenerPaused(bool paused) {
    // Setting the same state again must not add another entry to the call log.
    if (paused_ == paused) return;
    paused_ = paused;
    RecordListener(paused ? AudioCallKind::ListenerPause : AudioCallKind::ListenerResume);
}

// Order of enabling decides: the earliest listed listener that is still active wins, and null
// means nobody hears the mix.
AudioListener* AudioSystem::ActiveListener() const {
    for (const auto& ref : listeners_)
        if (AudioListener* l = ref.Get(); l && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), Ref<AudioListener>(&listener)) == listeners_.end())
        listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    const Handle h = listener.GetHandle();
    // Also clears out references whose listener is already gone.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r.GetHandle() == h || !r; });
}

bool AudioSystem::OpenDevice(const AudioDeviceOptions& options) {
    // An open device is kept, and the new options are then ignored.
    if (device_) return true;
    std::string error;
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::Open(options, error);
    if (!device) {
        Log::Warning("Audio: no sound output (" + error + "); playing silently");
        return false;
    }
    Log::Info("Audio: sound output at " + std::to_string(device->Rate()) + " Hz");
    UseDevice(std::move(device));
    return true;
}

void AudioSystem::UseDevice(std::unique_ptr<DeviceBackend> device) {
    CloseDevice();
    device_ = std::move(device);
    // Comes after CloseDevice, which has just stored the old device's totals here.
    closedOutput_ = {};
}

void AudioSystem::CloseDevice() {
    if (!device_) return;
    // Must be read before the reset, as the totals live in the device's mix; later queries get
    // this copy.
    closedOutput_ = DeviceOutputSoFar();
    device_.reset();
}

void AudioSystem::FlushDevice() {
    if (device_) device_->Flush();
}

AudioSystem::DeviceOutput AudioSystem::DeviceOutputSoFar() const {
    if (!device_) return closedOutput_;
    return {.frames = device_->Mix().FramesPlayed(), .peak = device_->Mix().Peak()};
}

int AudioSystem::OutputRate() const {
    return device_ ? device_->Rate() : null_->Rate();
}

void AudioSystem::Enlist(AudioSource& source) {
    // Callers test this flag first, which keeps a source in the list once. Only the sweep in
    // EndOfFrame clears it, so a source disabled and enabled again within a frame is not added
    // twice.
    source.listed_ = true;
    sources_.emplace_back(&source);
}

void AudioSystem::Record(AudioCallKind kind, const AudioSource& source) {
    const AudioClip* clip = source.Clip();
    AudioCall call;
    call.kind = kind;
    if (clip) call.clip = clip->Name();
    call.time = engine_.Time().UnscaledTime();
    call.frame = engine_.Time().FrameCount();
    call.position = source.Time();
    call.SetObject(source.gameObject().Name());
    null_->Record(call);
}

void AudioSystem::RecordListener(AudioCallKind kind) {
    AudioCall call;
    call.kind = kind;
    call.time = engine_.Time().UnscaledTime();
    call.frame = engine_.Time().FrameCount();
    null_->Record(call);
}

void AudioSystem::EndOfFrame() {
    AudioBackend& out = device_ ? static_cast<AudioBackend&>(*device_) : static_cast<AudioBackend&>(*null_);
    const int rate = out.Rate();
    // Unscaled time keeps the sound running at its own speed when the game's time scale changes.
    const int frames = out.FramesFor(engine_.Time().UnscaledDeltaTime());
    detail::DeviceMix* feed = out.Feed();
    // Without an active listener the gain is 0, but the voices are still rendered below.
    const float listenerGain = ActiveListener() ? volume_ : 0.0f;
    bool sweep = false;
    for (const Ref<AudioSource>& ref : sources_) {
        AudioSource* s = ref.Get();
        if (!s || !s->Enabled() || !s->gameObject().ActiveInHierarchy()) {
            // Only noted here, since erasing would upset the loop over the same list.
            sweep = true;
            continue;
        }
        // A volume of 1.5 plays as 1, and a negative or NaN volume as 0; the source's stored value
        // is left alone.
        detail::VoiceParams params{
            .gain = s->mute_ ? 0.0f : (s->volume_ >= 0 ? std::min(s->volume_, 1.0f) : 0.0f),
            .pitch = s->pitch_,
            .loop = s->loop_,
            .held = paused_ && !s->ignoreListenerPause_,
            .listenerGain = listenerGain,
        };
        // A true result is logged as the clip's end, apart from the Stop and Disable entries that
        // sources record themselves.
        if (s->voice_.Render(s->Clip(), params, frames, rate, feed)) Record(AudioCallKind::End, *s);
    }
    if (sweep) {
        // Repeats the test of the loop above. Clearing the flag lets a source that still exists
        // enlist again when it is next enabled or played.
        std::erase_if(sources_, [](const Ref<AudioSource>& ref) {
            AudioSource* s = ref.Get();
            if (s && s->Enabled() && s->gameObject().ActiveInHierarchy()) return false;
            if (s) s->listed_ = false;
            return true;
        });
    }
    // Committed once per frame, after all voices were given the feed, with the same frame count
    // they rendered.
    if (feed) feed->Commit(frames);
}

void AudioSystem::Shutdown() {
    // The frame count and peak of the closed device can still be read afterwards.
    CloseDevice();
}

}  // namespace eng
