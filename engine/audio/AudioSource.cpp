#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {

void AudioSource::SetClip(AudioClip* clip) {
    if (Clip() == clip) return;
    voice_.Reset();
    clip_ = Ref<AudioClip>(clip);
    // Keeps the data field in step, so a copy of this object gets the clip too (in the room it has).
    if (clip)
        clipAsset_.path.assign(clip->Path());
    else
        clipAsset_.path.clear();
}

bool AudioSource::CanPlay() const {
    if (!IsAlive()) return false;
    if (Enabled() && gameObject().ActiveInHierarchy()) return true;
    Log::Warning("Audio: can not play a disabled audio source on '" + gameObject().Name() + "'");
    return false;
}

void AudioSource::Begin(double delaySeconds, AudioCallKind kind) {
    if (!CanPlay()) return;
    AudioClip* clip = Clip();
    if (!clip) {
        voice_.Reset();
        Record(kind);
        return;
    }
    const double start = voice_.startPosition;
    voice_.playing = true;
    voice_.paused = false;
    voice_.position = start >= 0 ? std::min(start, static_cast<double>(clip->Samples())) : 0.0;
    voice_.delay = delaySeconds > 0 && std::isfinite(delaySeconds) ? delaySeconds : 0.0;
    if (!listed_)
        if (AudioSystem* audio = AudioSystem::Find()) audio->Enlist(*this);
    Record(kind);
}

void AudioSource::Play() { Begin(0, AudioCallKind::Play); }

void AudioSource::PlayDelayed(float seconds) { Begin(seconds, AudioCallKind::PlayDelayed); }

void AudioSource::Stop() {
    voice_.Reset();
    Record(AudioCallKind::Stop);
}

void AudioSource::Pause() {
    if (!voice_.playing || voice_.paused) return;
    voice_.paused = true;
    Record(AudioCallKind::Pause);
}

void AudioSource::UnPause() {
    if (!voice_.playing || !voice_.paused) return;
    voice_.paused = false;
    Record(AudioCallKind::UnPause);
}

float AudioSource::Time() const {
    const AudioClip* clip = Clip();
    return clip ? static_cast<float>(voice_.position / clip->Frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* clip = Clip();
    if (!clip) return;
    const double s = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
    voice_.position = std::min(s * clip->Frequency(), static_cast<double>(clip->Samples()));
    voice_.startPosition = voice_.position;
}

void AudioSource::SetTimeSamples(std::int64_t samples) {
    const AudioClip* clip = Clip();
    if (!clip) return;
    voice_.position = static_cast<double>(std::clamp<std::int64_t>(samples, 0, clip->Samples()));
    voice_.startPosition = voice_.position;
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
    voice_.OutputData(samples.data(), static_cast<int>(samples.size()), channel);
}

void AudioSource::Awake() {
    if (clipAsset_.Empty() || Clip()) return;
    AudioClip* clip = LoadClip(clipAsset_.path);
    if (!clip) {
        Log::Warning("Audio: clip '" + clipAsset_.path + "' of the audio source on '" + gameObject().Name() +
                     "' was not found");
        return;
    }
    clip_ = Ref<AudioClip>(clip);
}

void AudioSource::OnEnable() {
    if (!listed_)
        if (AudioSystem* audio = AudioSystem::Find()) audio->Enlist(*this);
    if (playOnAwake_ && Clip()) Play();
}

void AudioSource::OnDisable() {
    // A source that goes inactive falls silent and forgets where it was.
    const bool sounding = voice_.playing;
    voice_.Reset();
    if (sounding) Record(AudioCallKind::Disable);
}

void AudioSource::Recycle() {
    OnDisable();
    voice_ = detail::Voice{};  // nor the output history of its last clip
    clip_ = {};
    clipAsset_.path.clear();
    volume_ = 1;
    pitch_ = 1;
    loop_ = mute_ = ignoreListenerPause_ = playOnAwake_ = false;
    mixerGroup_.clear();
}

void AudioSource::Record(AudioCallKind kind) const {
    if (AudioSystem* audio = AudioSystem::Find()) audio->Record(kind, *this);
}

}  // namespace eng
