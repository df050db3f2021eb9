/*
 * Runs one audio group: it spreads the group's volume, mute and pitch over its streams, hands out
 * idle streams for new sounds, and stops or looks up the playing ones. elements_ is the state most
 * of these operations share, and volume_ serves both the immediate and the fading volume change.
 * Operations that stop streams walk a copy of the list, because a stopping stream may leave it.
 * Volume and counter events go through wrappers that log a throwing handler and carry on.
 */
#include "audio/library/AudioStreamContainer.h"

#include <charconv>
#include <cmath>

#include "audio/library/AudioControllerBase.h"
#include "audio/library/AudioStream.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/NextFrameCall.h"

namespace Quillo::Audio {

namespace {

// A number as the log shows it: the shortest text that reads back as the same value ("0.5", "2").
std::string NumberText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Moves the group volume towards its target every 0.2 s of real time, in equal steps.
class AudioStreamContainer::VolumeFade : public eng::IRoutine {
public:
    // Step ends the fade on equality with the target, so the target has to be a value the group
    // volume can reach exactly; it is sanitized once here.
    VolumeFade(AudioStreamContainer& group, float target, float duration)
        : group_(group), target_(SanitizeVolume(target, 1.0f)), duration_(duration) {}

    eng::Wait Step() override {
        // The step is sized on the first call, from the volume at that moment: 1 to 0 over 2 s
        // gives 1 / 2 * 0.2 = 0.1 per step. The duration must be above 0, which SetVolume checks
        // before it makes a fade.
        if (first_) {
            first_ = false;
            step_ = std::abs(group_.volume_ - target_) / duration_ * kInterval;
        }
        // The exact float comparison works because the clamp below lands on target_ itself.
        // Clearing the handle marks that no fade is running.
        if (group_.volume_ == target_) {
            group_.fadeVolumeAction = {};
            return eng::Wait::Finished();
        }
        const float v = group_.volume_;
        // The clamp keeps the last step from overshooting: from 0.95 up to 1 with a step of 0.1
        // gives 1, not 1.05.
        group_.volume_ = v < target_ ? std::min(v + step_, target_) : std::max(v - step_, target_);
        group_.ApplyVolumeToStreams(group_.volume_);
        group_.RaiseVolumeChanged(group_.VolumeMultiplierForStreams());
        return eng::Wait::Realtime(kInterval);
    }

private:
    static constexpr float kInterval = 0.2f;  // seconds of real time
    AudioStreamContainer& group_;             // the groups outlive their fades (both end with the run)
    float target_;
    float duration_;
    float step_ = 0;
    bool first_ = true;
};

AudioStreamContainer::AudioStreamContainer(const AudioGroupSettings& settings, std::string name)
    : stream_type_name_(std::move(name)), group_settings_(settings), solo_playing_(settings.isSoloGroup) {
    // There are no streams or listeners yet, so the fields are set directly instead of through
    // SetVolume and Mute. Only a stored 1 counts as muted.
    const eng::Prefs& prefs = eng::Engine::Current().Settings();
    volume_ = SanitizeVolume(prefs.GetFloat(VolumeKey(), 1.0f), 1.0f);
    mute_ = prefs.GetInt(MutedKey(), 0) == 1;
    eng::GameObject* holder = eng::GameObject::Create("[" + stream_type_name_ + "] AudioSources");
    holder->MarkPersistent();
    src_parent_ = holder;
}

AudioStreamContainer::~AudioStreamContainer() = default;

eng::GameObject* AudioStreamContainer::src_parent() const {
    return src_parent_.Get();
}

// Goes through the setters with saving off, so streams and listeners follow without the values
// just read being written back.
void AudioStreamContainer::ReloadStored() {
    const eng::Prefs& prefs = eng::Engine::Current().Settings();
    SetVolume(prefs.GetFloat(VolumeKey(), 1.0f), false);
    Mute(prefs.GetInt(MutedKey(), 0) == 1, false);
}

// Takes the volume as a parameter because SetVolume calls this before it updates volume_. Each
// source gets a product: multiplier 0.5, group volume 0.8 and stream volume 0.5 give 0.2. A stream
// whose source is gone is skipped.
void AudioStreamContainer::ApplyVolumeToStreams(float volume) {
    for (const auto& s : elements_)
        if (eng::AudioSource* src = s->src())
            src->SetVolume(group_settings_.volume_multiplier * volume * s->volume_self);
}

void AudioStreamContainer::RaiseVolumeChanged(float value) {
    try {
        OnGroupVolumeChanged.Raise(value);
    } catch (const std::exception& e) {
        AudioControllerBase::LogException(e, "Audio group " + stream_type_name_);
    } catch (...) {
        AudioControllerBase::LogMessage("Audio group " + stream_type_name_ + ": unknown error", true);
    }
}

// Handlers receive count by reference and may change it: a caller passing 2 gets 3 back if a
// handler adds one. After a throw, the value the handlers had reached is returned.
int AudioStreamContainer::RaiseCounter(const CounterEvent& event, const std::string& name, int count) {
    try {
        event.Raise(name, count);
    } catch (const std::exception& e) {
        AudioControllerBase::LogException(e, "Audio group " + stream_type_name_);
    } catch (...) {
        AudioControllerBase::LogMessage("Audio group " + stream_type_name_ + ": unknown error", true);
    }
    return count;
}

void AudioStreamContainer::SetVolume(float volume, bool save_prefs) {
    if (save_prefs) {
        // A value the store cannot hold is stored as the default it reads back as.
        eng::Engine::Current().Settings().SetFloat(VolumeKey(), std::isfinite(volume) ? volume : 1.0f);
        NextFrameCall::SavePrefs();
    }
    // volume_ is stored last, so a handler that reads Volume() during the event still sees the
    // previous value; the new one reaches it as the argument, already times the multiplier.
    const float applied = SanitizeVolume(volume, 1.0f);
    ApplyVolumeToStreams(applied);
    RaiseVolumeChanged(group_settings_.volume_multiplier * applied);
    volume_ = applied;
}

void AudioStreamContainer::SetVolume(float volume, float duration, bool save_prefs) {
    // Written as a negation so that a NaN duration also takes the immediate path.
    if (!(duration > 0)) {
        SetVolume(volume, save_prefs);
        return;
    }
    // The target is stored when the fade starts, not when it ends, so a run that ends halfway
    // still finds the target next time.
    if (save_prefs) {
        eng::Engine::Current().Settings().SetFloat(VolumeKey(), std::isfinite(volume) ? volume : 1.0f);
        NextFrameCall::SavePrefs();
    }
    // A running fade has to stop first, or two of them would pull volume_ towards different
    // targets.
    CoroutineHandler::Stop(fadeVolumeAction);
    fadeVolumeAction = {};
    // The first step runs inside Start and may end the fade at once (it then clears the handle itself).
    const eng::RoutineHandle handle =
        CoroutineHandler::Start(std::make_shared<VolumeFade>(*this, volume, duration), false);
    if (handle) fadeVolumeAction = handle;
}

void AudioStreamContainer::Mute(bool mute, bool save_prefs) {
    mute_ = mute;
    if (save_prefs) {
        eng::Engine::Current().Settings().SetInt(MutedKey(), mute ? 1 : 0);
        NextFrameCall::SavePrefs();
    }
    // A stream muted on its own is left alone, so unmuting the group does not make it audible.
    for (const auto& s : elements_)
        if (!s->mute_self)
            if (eng::AudioSource* src = s->src()) src->SetMute(mute);
    groupMuted_.Invoke(mute);
}

void AudioStreamContainer::HandleTimeScale(bool handle) {
    handle_time_scale_ = handle;
    for (const auto& s : elements_)
        if (eng::AudioSource* src = s->src()) src->SetPitch(s->pitch_self);
}

void AudioStreamContainer::BindStream(std::shared_ptr<AudioStream> stream) {
    elements_.push_back(std::move(stream));
}

void AudioStreamContainer::UnbindStream(const AudioStream* stream) {
    std::erase_if(elements_, [stream](const std::shared_ptr<AudioStream>& s) { return s.get() == stream; });
}

// A stream on a caller's own source is not reused, as it is not attached to the holder. Nothing is
// reserved here: until the returned stream is marked as playing, a second call can return the same
// one.
std::shared_ptr<AudioStream> AudioStreamContainer::GetEmpty() {
    eng::GameObject* holder = src_parent();
    for (const auto& s : elements_)
        if (s->IsAttachedTo(holder) && !s->playing) return s;
    AudioControllerBase::LogMessage("Creating new stream on group " + stream_type_name_);
    if (!holder) {
        // The holder was destroyed by someone else: the group gets a new one, kept across loads again.
        holder = eng::GameObject::Create("[" + stream_type_name_ + "] AudioSources");
        holder->MarkPersistent();
        src_parent_ = holder;
    }
    return AudioStream::Create(holder->AddComponent<eng::AudioSource>(), this);
}

// Solo playback stops the group's streams except those with completion listeners, which are only
// logged. The count given to OnStopSound starts from the whole list, idle streams included: five
// streams, one of them with listeners, give 4.
void AudioStreamContainer::OnPrepareNewSound() {
    if (!solo_playing_) return;
    int count = static_cast<int>(elements_.size());
    // A snapshot: streams on a caller's own source leave the list as they stop.
    const std::vector<std::shared_ptr<AudioStream>> walk = elements_;
    for (const auto& s : walk) {
        if (!s->OnComplete.empty()) {
            --count;
            AudioControllerBase::LogMessage(
                "[" + stream_type_name_ + "] Sound " + s->GetClipName() +
                    " cannot be stopped due to SOLO playback, as it has listeners for "
                    "OnComplete.",
                true);
            continue;
        }
        s->Stop(0);
    }
    RaiseCounter(OnStopSound, {}, count);
}

// An empty name returns 0 without raising the event. Otherwise OnStopSound is raised even when no
// stream matched, so handlers can add sounds they stopped themselves.
int AudioStreamContainer::StopSound(std::string_view name, float fade_duration) {
    if (name.empty()) return 0;
    AudioControllerBase::LogMessage("StopSound " + std::string(name) + " with fade " +
                                    NumberText(fade_duration));
    int count = 0;
    const std::vector<std::shared_ptr<AudioStream>> walk = elements_;
    for (const auto& s : walk) {
        if (!s->IsPlayingClip(name, true)) continue;
        s->Stop(fade_duration);
        ++count;
    }
    return RaiseCounter(OnStopSound, std::string(name), count);
}

void AudioStreamContainer::StopSounds(float fade_duration) {
    // Taken before the loop, since streams may leave the list as they stop.
    const int count = static_cast<int>(elements_.size());
    const std::vector<std::shared_ptr<AudioStream>> walk = elements_;
    for (const auto& s : walk) s->Stop(fade_duration);
    RaiseCounter(OnStopSound, {}, count);
}

bool AudioStreamContainer::IsSoundPlaying(std::string_view name, bool searchInWholeSequence) {
    if (name.empty()) return false;
    for (const auto& s : elements_)
        if (s->IsPlayingClip(name, searchInWholeSequence)) return true;
    // No stream here matched, so the handlers are asked: the count starts at 0, and the answer is
    // true if they leave it above 0.
    return RaiseCounter(OnSoundPlayingRequest, std::string(name), 0) > 0;
}

bool AudioStreamContainer::IsSoundPlayingAny() {
    for (const auto& s : elements_)
        if (s->playing) return true;
    return RaiseCounter(OnSoundPlayingRequest, {}, 0) > 0;
}

// Unlike IsSoundPlaying, this does not ask the event handlers, so it can return null for a name
// that IsSoundPlaying reports as playing.
PlayingSound::Ptr AudioStreamContainer::GetPlaying(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const auto& s : elements_)
        if (s->IsPlayingClip(name, true)) return PlayingSound::Create(s);
    return nullptr;
}

std::vector<PlayingSound::Ptr> AudioStreamContainer::GetAllPlaying() {
    std::vector<PlayingSound::Ptr> out;
    for (const auto& s : elements_)
        if (s->playing) out.push_back(PlayingSound::Create(s));
    return out;
}

}  // namespace Quillo::Audio
