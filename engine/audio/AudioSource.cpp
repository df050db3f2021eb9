#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

// The room of the clip paths of sources that went: a source made for one voice line takes one, so
// that setting its clip allocates nothing once a few lines have come and gone. Main thread only, as
// every component.
class PathRoom {
public:
    static constexpr std::size_t kKept = 16;
    void Give(std::string& path) {
        if (path.capacity() <= std::string().capacity()) return;  // nothing beyond the inline buffer
        if (kept_.capacity() == 0) kept_.reserve(kKept);
        if (kept_.size() == kKept) return;
        path.clear();
        kept_.push_back(std::move(path));
    }
    // Swaps a kept room of at least `bytes` into `path`; false when none is kept.
    bool Take(std::string& path, std::size_t bytes) {
        for (std::size_t i = kept_.size(); i-- > 0;) {
            if (kept_[i].capacity() < bytes) continue;
            path.swap(kept_[i]);
            kept_[i].swap(kept_.back());
            kept_.pop_back();
            return true;
        }
        return false;
    }

private:
    std::vector<std::string> kept_;
};

PathRoom& Room() {
    // Never destroyed: sources of an engine that outlives the statics still give their room back.
    static PathRoom* room = new PathRoom;
    return *room;
}

}  // namespace

AudioSource::~AudioSource() {
    Room().Give(clipAsset_.path);
}

void AudioSource::SetClip(AudioClip* clip) {
    if (Clip() == clip) return;
    voice_.Reset();
    clip_ = Ref<AudioClip>(clip);
    // Keeps the data field in step, so a copy of this object gets the clip too (in the room it has, or
    // in the room of a source that went).
    if (!clip) {
        clipAsset_.path.clear();
        return;
    }
    const std::string& path = clip->Path();
    if (clipAsset_.path.capacity() < path.size()) Room().Take(clipAsset_.path, path.size());
    clipAsset_.path.assign(path);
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
