/*
 * Collects the settings of a play request and turns them into a running sound. The setters first
 * ask whether the last start's handle still plays: if so, the value is forwarded to that sound or
 * refused with a logged error, otherwise it changes the request. InternalStart then picks one
 * outcome, from an empty handle through joining a sound already playing to a new stream, and
 * stores the handle that the setters consult next. Once the sound has ended, the request counts as
 * not started and can be changed and started again.
 */
#include "audio/library/AudioHandler.h"

#include <cmath>

#include "audio/library/AudioControllerBase.h"
#include "audio/library/AudioStream.h"
#include "audio/library/AudioStreamContainer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/NextFrameCall.h"

namespace Quillo::Audio {

namespace {

// One callback that calls each of them in order.
eng::Delegate<> AllOf(std::vector<eng::Delegate<>> callbacks) {
    // The list is moved into the closure, so the combined callback still works after the request
    // that held the callbacks is gone.
    return eng::Delegate<>([callbacks = std::move(callbacks)] {
        for (const auto& c : callbacks) c.Invoke();
    });
}

}  // namespace

bool AudioHandler::isSoundStarted() const {
    return playingSound && playingSound->IsPlaying();
}

bool AudioHandler::CheckAllowSetBefore(const char* setting) const {
    if (!isSoundStarted()) return true;
    AudioControllerBase::LogMessage(std::string("Can't be changed ") + setting + " after start", true);
    return false;
}

AudioHandler& AudioHandler::Group(int index) {
    if (CheckAllowSetBefore("Group")) stream_group_id = index;
    return *this;
}

AudioHandler& AudioHandler::AllowDuplicate(bool allow) {
    if (CheckAllowSetBefore("AllowDuplicate")) duplicates_allowed = allow;
    return *this;
}

AudioHandler& AudioHandler::IgnorePause(bool ignore) {
    if (CheckAllowSetBefore("Ignore Pause")) ignore_pause = ignore;
    return *this;
}

AudioHandler& AudioHandler::Intervals(std::vector<float> pauses) {
    if (CheckAllowSetBefore("Intervals")) intervals = std::move(pauses);
    return *this;
}

AudioHandler& AudioHandler::AddIntervals(const std::vector<float>& pauses) {
    if (pauses.empty() || !CheckAllowSetBefore("Intervals")) return *this;
    // Only indices present in both lists are added: {0.5, 0.5} with {1, 1, 1} gives {1.5, 1.5}.
    if (intervals && !intervals->empty()) {
        const std::size_t n = std::min(intervals->size(), pauses.size());
        for (std::size_t i = 0; i < n; ++i) (*intervals)[i] += pauses[i];
    } else {
        intervals = pauses;
    }
    return *this;
}

AudioHandler& AudioHandler::StartTime(float seconds) {
    if (CheckAllowSetBefore("StartTime")) start_time = seconds;
    return *this;
}

// A negative value is replaced by 1 only before the start; a playing sound is handed the value as
// given.
AudioHandler& AudioHandler::Volume(float value) {
    if (isSoundStarted())
        playingSound->Volume(value);
    else
        volume = value < 0 ? 1.0f : value;
    return *this;
}

AudioHandler& AudioHandler::Loop(bool value) {
    if (isSoundStarted()) {
        playingSound->Loop(value);
    } else {
        loop = value;
        // `loop` and `repeats` are kept in step because the start decides which one counts: a
        // single clip uses `loop` on its source, a sequence counts `repeats`.
        repeats = value ? -1 : 0;
    }
    return *this;
}

AudioHandler& AudioHandler::Loops(int n) {
    if (isSoundStarted()) {
        playingSound->Loops(n);
    } else {
        repeats = n;
        // Loops(1) leaves one clip on the single path, Loops(3) turns even one clip into a
        // sequence of three passes, and Loops(-1) plays without end as Loop(true) does.
        loop = n < 0;
    }
    return *this;
}

AudioHandler& AudioHandler::Pitch(float value) {
    if (isSoundStarted())
        playingSound->Pitch(value);
    else
        pitch = value;
    return *this;
}

AudioHandler& AudioHandler::MixerGroup(std::string group) {
    if (isSoundStarted())
        playingSound->MixerGroup(std::move(group));
    else
        mixer_group = std::move(group);
    return *this;
}

AudioHandler& AudioHandler::OnComplete(Callback callback) {
    if (isSoundStarted())
        playingSound->OnComplete(std::move(callback));
    else if (callback)
        complete_action.push_back(std::move(callback));
    return *this;
}

AudioHandler& AudioHandler::OnStop(Callback callback) {
    if (isSoundStarted())
        playingSound->OnStop(std::move(callback));
    else if (callback)
        stop_action.push_back(std::move(callback));
    return *this;
}

PlayingSound::Ptr AudioHandler::Playing() {
    if (isSoundStarted()) return playingSound;
    return Start();
}

PlayingSound::Ptr AudioHandler::StartPhrase(std::function<void(bool)> talking) {
    if (!isSoundStarted()) stream_group_id = AudioControllerBase::VOICE;
    AudioStreamContainer* group = AudioControllerBase::GetGroup(stream_group_id);
    // A muted voice starts nothing; callers still get a handle they can use.
    if (!group || group->IsMuted()) return PlayingSound::Empty();
    if (talking) {
        talking(true);
        // Registered before Playing(), because a new stream copies the completion list at its
        // start.
        OnComplete(eng::Delegate<>([talking] { talking(false); }));
    }
    return Playing();
}

AudioHandler::operator float() {
    if (isSoundStarted()) return playingSound->TimeLeft();
    const PlayingSound::Ptr handle = Start();
    return handle->Bound() ? handle->stream()->GetLength() : 0.1f;
}

float AudioHandler::CalculateFullLength() const {
    // Clips of 2 s and 3 s with pauses {0.5, 1} at pitch 1 give 0.1 + (0.5 + 2) + (1 + 3) = 6.6 s
    // plus two frames. At pitch 2 the clips count as 1 s and 1.5 s, while the pauses stay whole.
    float total = 0.1f;
    float pending = 0;
    const float p = std::abs(pitch);
    const float frame = eng::Time().DeltaTime();
    for (std::size_t i = 0; i < audio_clips.size(); ++i) {
        // The pause of a missing clip is carried over to the next clip that exists, since the
        // sequence waits for it as well.
        if (intervals && i < intervals->size()) pending += (*intervals)[i];
        if (const eng::AudioClip* clip = audio_clips[i]) {
            const float length = p > 0 && std::isfinite(p) ? clip->Length() / p : clip->Length();
            total += pending + length + frame;
            pending = 0;
        }
    }
    // A pause behind the last clip is waited before the completion, but is no part of the length the
    // callers wait for (nor are the repeats).
    return total + pending;
}

PlayingSound::Ptr AudioHandler::InternalStart(eng::AudioSource* source) {
    PlayingSound::Ptr result;
    if (audio_clips.empty()) {
        // Nothing to play: the caller's steps go on at the next frame as if it had played.
        for (const auto& c : complete_action) NextFrameCall::Add(c);
        for (const auto& c : stop_action) NextFrameCall::Add(c);
        result = PlayingSound::Empty();
    } else if (!AudioControllerBase::IsValidPlay()) {
        // Refused while a change of scene covers the screen. The stop callbacks still come, from a
        // persistent delayed call, since the scene that asked is about to go.
        if (!stop_action.empty()) DelayedCallHandler::Invoke(this, AllOf(stop_action), 1.0f, false, true);
        result = PlayingSound::Empty();
    } else if (AudioStreamContainer* group = AudioControllerBase::GetGroup(stream_group_id); !group) {
        result = PlayingSound::Empty();
    } else if (PlayingSound::Ptr running = !duplicates_allowed && audio_clips.front()
                                               ? group->GetPlaying(audio_clips.front()->Name())
                                               : nullptr) {
        // Only the first clip's name was looked up. The sound already running takes over this
        // request's callbacks and settings, and no second stream is used.
        for (const auto& c : complete_action) running->OnComplete(c);
        for (const auto& c : stop_action) running->OnStop(c);
        running->Volume(volume).Pitch(pitch).MixerGroup(mixer_group);
        if (running->IsSequence())
            running->Loops(repeats);
        else
            running->Loop(loop);
        result = running;
    } else {
        group->OnPrepareNewSound();
        std::shared_ptr<AudioStream> stream =
            source && source->IsAlive() ? AudioStream::Create(source, group) : group->GetEmpty();
        // One clip looped without end has `repeats` -1 and stays on the single path, where the
        // source loops by itself. One clip with `repeats` 3, or with a pause, needs the sequence
        // routine to count or to wait.
        const bool sequence = audio_clips.size() > 1 || repeats > 1 || (intervals && !intervals->empty());
        result = stream->Play(*this, !sequence);
        // The stream copied these in Play; a later start of the same request goes without them.
        complete_action.clear();
    }
    // The empty outcomes are stored too, so the handle is that of the latest start even when
    // nothing played.
    playingSound = result;
    return result;
}

}  // namespace Quillo::Audio
