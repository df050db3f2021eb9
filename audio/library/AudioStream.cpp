/*
 * Plays one request on one audio source and brings it to its end. Play copies the request's
 * callbacks and settings, then either starts a single clip, normally with a watch for its end, or
 * hands the clips to a sequence routine; both finish through CompleteStream. Stop ends the fade,
 * the routine and the watch, and is also the first half of a completion. Volume and pitch are kept
 * as the stream's own values and combined with the group's volume or the time scale only when
 * written to the source. Callbacks may re-enter the stream, so state is settled before they run.
 */
#include "audio/library/AudioStream.h"

#include <algorithm>
#include <cmath>

#include "audio/library/AudioControllerBase.h"
#include "audio/library/AudioHandler.h"
#include "audio/library/AudioSequenceStream.h"
#include "audio/library/AudioStreamContainer.h"
#include "audio/library/WaitForEndAudio.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/Utils.h"

namespace Quillo::Audio {

namespace {

// A clip's length at a pitch; a stalled pitch has no end, so the clip's own length stands.
float LengthAtPitch(float seconds, float pitch) {
    // The sign of the pitch does not matter for the length: 3 s at -1.5 takes 2 s.
    const float p = std::abs(pitch);
    return p > 0 && std::isfinite(p) ? seconds / p : seconds;
}

}  // namespace

// The stream's own volume towards a target, once a frame, at a rate that reaches it in the duration.
class AudioStream::VolumeFade : public eng::IRoutine {
public:
    // `duration` must be above 0, as it divides the rate; SetSmoothVolume sees to that. The fade
    // owns a share of the stream, which therefore outlives it.
    VolumeFade(std::shared_ptr<AudioStream> stream, float duration, float target, eng::Delegate<> callback,
               std::uint64_t generation)
        : stream_(std::move(stream)),
          duration_(duration),
          target_(std::clamp(target, 0.0f, 1.0f)),
          callback_(std::move(callback)),
          generation_(generation) {}

    eng::Wait Step() override {
        AudioStream& s = *stream_;
        if (first_) {
            first_ = false;
            // Measured at the first step, from the volume the stream has then: 0.8 to 0 in 2 s is
            // 0.4 a second, or 0.02 in a frame of 0.05 s.
            rate_ = std::abs(s.volume_self - target_) / duration_;
        }
        // The exact comparison works because min and max below cut the last step to the target
        // itself.
        if (s.volume_self == target_) {
            const std::shared_ptr<AudioStream> keep = stream_;
            if (callback_) callback_.Invoke();
            // The callback may have stopped the stream or begun another fade. Both raise the
            // generation, and the stored handle is then no longer this fade's to clear.
            if (s.fadeGeneration_ == generation_) s.smooth_volume_change_action = {};
            return eng::Wait::Finished();
        }
        const eng::AudioSource* src = s.src();
        // A source that ignores the listener's pause fades by unscaled time, so its fade does not
        // depend on the time scale.
        const bool realtime = src && src->IgnoreListenerPause();
        const float dt = realtime ? eng::Time().UnscaledDeltaTime() : eng::Time().DeltaTime();
        const float step = rate_ * dt;
        const float v = s.volume_self;
        s.SetVolume(v < target_ ? std::min(v + step, target_) : std::max(v - step, target_));
        return eng::Wait::NextFrame();
    }

private:
    std::shared_ptr<AudioStream> stream_;
    float duration_;
    float target_;
    eng::Delegate<> callback_;
    std::uint64_t generation_;
    float rate_ = 0;
    bool first_ = true;
};

std::shared_ptr<AudioStream> AudioStream::Create(eng::AudioSource* source, AudioStreamContainer* group) {
    // The methods call shared_from_this, so a shared pointer must own the stream before anything
    // is called on it.
    std::shared_ptr<AudioStream> stream(new AudioStream(source, group));
    group->BindStream(stream);
    return stream;
}

AudioStream::AudioStream(eng::AudioSource* source, AudioStreamContainer* group)
    : src_(source), container_(group) {
    if (source) source->SetPlayOnAwake(false);
}

eng::AudioSource* AudioStream::src() const {
    return src_.Get();
}

AudioStream::operator bool() const {
    return src_.IsAlive();
}

void AudioStream::LogClip(std::string_view msg, bool error) const {
    if (!error && !QuilloSettings::settings().audio_controller_debug) return;
    const eng::AudioSource* s = src();
    std::string line = "Audio: ";
    line += s ? s->gameObject().Name() : std::string("source is missing");
    line += " [" + GetClipName() + "] ";
    line += msg;
    if (error)
        eng::Log::Error(line);
    else
        eng::Log::Info(line);
}

PlayingSound::Ptr AudioStream::Play(AudioHandler& request, bool firstOnly) {
    eng::AudioSource* s = src();
    if (!s) {
        LogClip("Play is called on null AudioSource", true);
        return PlayingSound::Empty();
    }
    const std::shared_ptr<AudioStream> self = shared_from_this();
    OnComplete = request.complete_action;
    OnStop.Clear();
    for (const auto& callback : request.stop_action) OnStop += callback;
    // Must come before SetPitch, which reads this flag to decide whether the time scale applies.
    s->SetIgnoreListenerPause(request.ignore_pause);
    s->SetOutputMixerGroup(request.mixer_group);
    SetPitch(request.pitch);
    s->SetMute(container_->IsMuted());
    // Set before the watch or the routine starts: either may end inside its own start, and
    // CompleteStream ignores a stream that is not playing.
    playing = true;
    paused = false;
    mute_self = false;
    SetVolume(request.volume);
    if (firstOnly) {
        eng::AudioClip* clip = request.audio_clips.empty() ? nullptr : request.audio_clips.front();
        s->SetLoop(request.loop);
        s->SetClip(clip);
        const float length = clip ? clip->Length() : 0.0f;
        // A start time past the end wraps round: 7 s into a 3 s clip begins at 1 s. The length
        // test keeps fmod from a zero divisor, which would give NaN.
        s->SetTime(request.start_time > 0 && length > 0 ? std::fmod(request.start_time, length) : 0.0f);
        s->Play();
        // A looping clip has no end to watch for, and DisableManagedStopCall leaves the watch out
        // on request.
        if (!request.loop && request.managed_call_stop) StartSoundStopMonitor();
        LogClip("Play");
    } else {
        // On a looping source the clip would not come to an end, and the routine would not get to
        // the next one.
        s->SetLoop(false);
        s->SetTime(0);
        sequence_playing = std::make_shared<AudioSequenceStream>(self, request);
        if (QuilloSettings::settings().audio_controller_debug) {
            std::vector<std::string> names;
            for (const eng::AudioClip* c : request.audio_clips) names.push_back(c ? c->Name() : "null");
            AudioControllerBase::LogMessage("Playing sequence " + Utils::ConvertToString(names));
        }
        // The sequence may complete inside Start, and that resets sequence_playing; this copy
        // keeps the routine alive meanwhile.
        const std::shared_ptr<AudioSequenceStream> sequence = sequence_playing;
        CoroutineHandler::Start(std::static_pointer_cast<eng::IRoutine>(sequence), false);
    }
    return PlayingSound::Create(self);
}

void AudioStream::SetVolume(float volume) {
    // Kept without the group's factor: 0.5 under a factor of 0.8 reaches the source as 0.4, while
    // 0.5 remains the base for the next group change.
    volume_self = volume;
    if (eng::AudioSource* s = src()) s->SetVolume(container_->VolumeMultiplierForStreams() * volume);
}

void AudioStream::SetMute(bool mute) {
    // Stored apart from the group's mute, since the source is silent when either of them is set.
    mute_self = mute;
    if (eng::AudioSource* s = src()) s->SetMute(mute || container_->IsMuted());
}

void AudioStream::SetPitch(float pitch) {
    // At time scale 0.5 a pitch of 1 reaches the source as 0.5, while pitch_self stays 1 for the
    // length calculations. The scale is read only at the moment of the call.
    pitch_self = pitch;
    eng::AudioSource* s = src();
    if (!s) return;
    const bool scaled = container_->HandleTimeScale() && !s->IgnoreListenerPause();
    s->SetPitch(scaled ? pitch * eng::Time().TimeScale() : pitch);
}

void AudioStream::SetLoops(int repetitions) {
    eng::AudioSource* s = src();
    if (sequence_playing) {
        if (s) s->SetLoop(false);
        // Counted from the current pass: 3 means this pass and two more, and a negative number
        // repeats without end.
        sequence_playing->repeats = repetitions;
        return;
    }
    if (repetitions >= 0) {
        if (s) s->SetLoop(false);
        if (repetitions >= 2)
            LogClip(
                "Set repetitions not supported for started single play. Try set number of repetitions before "
                "Start playback.",
                true);
        // Also after the refusal: without the watch the clip would end unnoticed and the stream would
        // stay busy for good.
        StartSoundStopMonitor();
        return;
    }
    if (s) s->SetLoop(true);
    // A looping clip needs no watch; a later call with 0 or more starts one again.
    KillSoundStopMonitor();
}

void AudioStream::SetOutputMixerGroup(std::string group) {
    if (eng::AudioSource* s = src()) s->SetOutputMixerGroup(std::move(group));
}

float AudioStream::GetTimeLeft() const {
    if (!playing) return 0.1f;
    if (sequence_playing) return sequence_playing->length;
    const eng::AudioSource* s = src();
    const eng::AudioClip* clip = s ? s->Clip() : nullptr;
    if (!clip) return 0.0f;
    const float p = std::abs(pitch_self);
    if (!(p > 0) || !std::isfinite(p)) return clip->Length();
    // A 10 s clip at position 4 s and pitch 2 has 3 s left.
    return std::max(0.0f, clip->Length() - s->Time()) / p;
}

float AudioStream::GetLength() const {
    if (sequence_playing) return sequence_playing->length;
    const eng::AudioSource* s = src();
    const eng::AudioClip* clip = s ? s->Clip() : nullptr;
    return clip ? LengthAtPitch(clip->Length(), pitch_self) : 0.0f;
}

bool AudioStream::IsPlayingClip(std::string_view name, bool searchInWholeSequence) const {
    if (!playing) return false;
    if (searchInWholeSequence && sequence_playing) {
        for (const eng::AudioClip* c : sequence_playing->clips)
            if (c && Utils::EqualsIgnoreCase(c->Name(), name)) return true;
        return false;
    }
    const eng::AudioSource* s = src();
    // In the pause between two clips of a sequence, this is still the clip that played last.
    return s && s->Clip() && Utils::EqualsIgnoreCase(s->Clip()->Name(), name);
}

bool AudioStream::IsAttachedTo(const eng::GameObject* object) const {
    const eng::AudioSource* s = src();
    return s && object && &s->gameObject() == object;
}

std::string AudioStream::GetClipName() const {
    const eng::AudioSource* s = src();
    return s && s->Clip() ? s->Clip()->Name() : std::string();
}

void AudioStream::Stop(float fade_duration) {
    eng::AudioSource* s = src();
    if (!s) {
        Stop();
        return;
    }
    // Keeps the fade within what is left of the sound: a 5 s fade on a clip with 2 s to go takes 2
    // s. A looping source gets the full duration.
    if (!s->Loop()) fade_duration = std::min(fade_duration, GetTimeLeft());
    const std::weak_ptr<AudioStream> weak = weak_from_this();
    // With a duration of 0 the callback runs at once, so the stream is stopped before this
    // returns.
    SetSmoothVolume(fade_duration, 0.0f, eng::Delegate<>::Keyed(this, [weak] {
                        if (auto stream = weak.lock()) stream->Stop();
                    }));
}

void AudioStream::Stop() {
    // Also ends re-entry: a stop callback that calls Stop again finds `playing` already false.
    if (!playing) return;
    // A caller's own stream may lose its last owner in the stop callbacks below.
    const std::shared_ptr<AudioStream> self = shared_from_this();
    CoroutineHandler::Stop(smooth_volume_change_action);
    smooth_volume_change_action = {};
    // Tells a fade whose callback led here that the stored handle is no longer its own.
    ++fadeGeneration_;
    if (sequence_playing) {
        CoroutineHandler::Stop(std::static_pointer_cast<eng::IRoutine>(sequence_playing));
        sequence_playing.reset();
    }
    // A stream on the group's own object stays bound for reuse; one on a caller's source, or one
    // whose source is gone, leaves the group.
    if (!IsAttachedTo(container_->src_parent())) container_->UnbindStream(this);
    KillSoundStopMonitor();
    playing = false;
    paused = false;
    if (eng::AudioSource* s = src()) {
        // Logged before the clip is taken off the source, because the line includes the clip's
        // name.
        LogClip("Stopped");
        s->Stop();
        s->SetClip(nullptr);
    } else {
        AudioControllerBase::LogMessage("Stop is called on null AudioSource");
    }
    // A stop is not a completion. CompleteStream moves its callbacks out before it calls Stop, so
    // whatever is still here belongs to a sound that was cut short.
    OnComplete.clear();
    // Comes last, when the stream is already idle, so a callback sees the final state and can
    // start a new sound.
    OnStop.InvokeAndClear();
}

void AudioStream::Pause(bool pause) {
    eng::AudioSource* s = src();
    if (!s) {
        LogClip("Pause is called on null AudioSource", true);
        return;
    }
    if (!playing) {
        LogClip("Pause is called on non-playing AudioStream", true);
        return;
    }
    if (paused == pause) return;
    paused = pause;
    if (pause)
        s->Pause();
    else
        s->UnPause();
}

void AudioStream::OnGroupVolume(float value) {
    // volume_self is left alone, so repeated group changes do not multiply on top of each other.
    if (eng::AudioSource* s = src()) s->SetVolume(volume_self * value);
}

void AudioStream::KillSoundStopMonitor() {
    CoroutineHandler::Stop(sound_stop_monitor);
    sound_stop_monitor = {};
}

void AudioStream::SetSmoothVolume(float duration, float target, eng::Delegate<> callback) {
    // The old fade is ended first, so that two fades do not pull the volume at the same time.
    CoroutineHandler::Stop(smooth_volume_change_action);
    smooth_volume_change_action = {};
    const std::uint64_t generation = ++fadeGeneration_;
    if (duration > 0) {
        const eng::RoutineHandle handle =
            CoroutineHandler::Start(std::make_shared<VolumeFade>(shared_from_this(), duration, target,
                                                                 std::move(callback), generation),
                                    false);
        // The fade may have finished inside Start, and its callback may have begun another one;
        // only the latest fade's handle is kept.
        if (handle && fadeGeneration_ == generation) smooth_volume_change_action = handle;
        return;
    }
    // Without a positive duration there is no routine: the volume jumps and the callback runs
    // before this returns.
    SetVolume(target);
    if (callback) callback.Invoke();
}

void AudioStream::StartSoundStopMonitor() {
    // One watch is enough for a sound, and SetLoops may ask again while it is running.
    if (sound_stop_monitor) return;
    // Weak, so that the waiting callback does not keep the stream alive by itself.
    const std::weak_ptr<AudioStream> weak = weak_from_this();
    const eng::RoutineHandle handle =
        CoroutineHandler::Start(eng::Wait::For(std::make_shared<WaitForEndAudio>(shared_from_this())),
                                eng::Delegate<>::Keyed(this,
                                                       [weak] {
                                                           if (auto stream = weak.lock())
                                                               stream->CompleteStream();
                                                       }),
                                false, false);
    // The watch may have ended inside Start (a source that could not play).
    if (handle && playing) sound_stop_monitor = handle;
}

void AudioStream::CompleteStream() {
    if (!playing) return;
    const std::shared_ptr<AudioStream> self = shared_from_this();
    std::vector<eng::Delegate<>> callbacks = std::move(OnComplete);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before Stop and
    // the callbacks run.
    OnComplete.clear();
    LogClip("Completed");
    // Stop callbacks therefore run before the completion callbacks, and the latter find the stream
    // free for a new sound.
    Stop();
    for (const auto& callback : callbacks) {
        // Guarded one by one, so a callback that throws does not keep the rest from running.
        try {
            callback.Invoke();
        } catch (const std::exception& e) {
            AudioControllerBase::LogException(e, "Audio On Complete");
        } catch (...) {
            AudioControllerBase::LogMessage("Audio On Complete: unknown error", true);
        }
    }
}

}  // namespace Quillo::Audio
