/*
 * Gives callers a handle on a sound that may end at any moment. Create ties the handle to a
 * playing stream and subscribes to its OnStop; when that fires, or the handle is destroyed,
 * Dispose lets go of the stream. From then on getters return neutral defaults and setters change
 * nothing, with Guard choosing the path in most of them. The group reuses its streams, so a handle
 * that stayed attached after the stop would end up controlling the next sound.
 */
#include "audio/library/PlayingSound.h"

#include <functional>

#include "audio/library/AudioControllerBase.h"
#include "audio/library/AudioSequenceStream.h"
#include "audio/library/AudioStream.h"
#include "audio/library/AudioStreamContainer.h"
#include "engine/audio/AudioSource.h"
#include "framework/core/NextFrameCall.h"

namespace Quillo::Audio {

const PlayingSound::Ptr& PlayingSound::Empty() {
    static const Ptr empty = std::make_shared<PlayingSound>();
    return empty;
}

// A null or idle stream gives a detached handle rather than a null pointer, so callers can chain
// calls on the result.
PlayingSound::Ptr PlayingSound::Create(const std::shared_ptr<AudioStream>& stream) {
    auto handle = std::make_shared<PlayingSound>();
    if (stream && stream->playing) {
        handle->stream_ = stream;
        handle->allowWarnings_ = true;
        PlayingSound* raw = handle.get();
        // The raw pointer serves as the key for removal and as the capture; a shared pointer would
        // let the stream keep the handle alive. The destructor calls Dispose, which removes this
        // entry before the pointer goes stale.
        stream->OnStop += eng::Delegate<>::Keyed(raw, [raw] { raw->Dispose(); });
    }
    return handle;
}

PlayingSound::~PlayingSound() {
    Dispose();
}

void PlayingSound::Dispose() {
    if (!stream_) return;
    // Moving into a local empties the handle first and keeps the stream alive until the
    // unsubscribe is done. The entry is found by its key, so the empty body of the delegate does
    // not matter.
    const std::shared_ptr<AudioStream> stream = std::move(stream_);
    stream_.reset();
    stream->OnStop -= eng::Delegate<>::Keyed(this, [] {});
}

bool PlayingSound::Guard() const {
    if (stream_) return true;
    if (allowWarnings_)
        AudioControllerBase::LogMessage("Can not access the stream because it is already completed!");
    return false;
}

// Skips Guard, so polling a finished sound does not log on each call.
bool PlayingSound::IsPlaying() const {
    return stream_ && stream_->playing;
}
bool PlayingSound::IsSequence() const {
    return stream_ && stream_->IsSequence();
}
bool PlayingSound::IsPaused() const {
    return Guard() && stream_->paused;
}
float PlayingSound::Volume() const {
    return Guard() ? stream_->volume_self : 1.0f;
}
bool PlayingSound::Mute() const {
    return Guard() && stream_->mute_self;
}

bool PlayingSound::Loop() const {
    if (!Guard()) return false;
    if (stream_->sequence_playing) return stream_->sequence_playing->repeats == -1;
    const eng::AudioSource* s = stream_->src();
    return s && s->Loop();
}

// -1 stands for endless repeats. A single clip has no repeat count here: it gives -1 when its
// source loops and 0 otherwise.
int PlayingSound::Loops() const {
    if (!Guard()) return 0;
    if (stream_->sequence_playing) return stream_->sequence_playing->repeats;
    const eng::AudioSource* s = stream_->src();
    return s && s->Loop() ? -1 : 0;
}

bool PlayingSound::IgnoreListenerPause() const {
    if (!Guard()) return false;
    const eng::AudioSource* s = stream_->src();
    return s && s->IgnoreListenerPause();
}

eng::AudioClip* PlayingSound::Clip() const {
    const eng::AudioSource* s = stream_ ? stream_->src() : nullptr;
    return s ? s->Clip() : nullptr;
}

float PlayingSound::Length() const {
    return stream_ ? stream_->GetLength() : 0.1f;
}
float PlayingSound::TimeLeft() const {
    return Guard() ? stream_->GetTimeLeft() : 0.1f;
}

float PlayingSound::Time() const {
    if (!Guard()) return 0.0f;
    const eng::AudioSource* s = stream_->src();
    return s ? s->Time() : 0.0f;
}

float PlayingSound::Pitch() const {
    return Guard() ? stream_->pitch_self : 1.0f;
}

std::string PlayingSound::MixerGroup() const {
    if (!Guard()) return {};
    const eng::AudioSource* s = stream_->src();
    return s ? s->OutputMixerGroup() : std::string();
}

PlayingSound& PlayingSound::Volume(float volume) {
    // A negative volume is taken as full: -0.5 sets 1, while 0 stays 0.
    if (Guard()) stream_->SetVolume(volume < 0 ? 1.0f : volume);
    return *this;
}

PlayingSound& PlayingSound::Loop(bool loop) {
    if (Guard()) stream_->SetLoops(loop ? -1 : 0);
    return *this;
}

PlayingSound& PlayingSound::Loops(int repetitions) {
    if (Guard()) stream_->SetLoops(repetitions);
    return *this;
}

PlayingSound& PlayingSound::Mute(bool mute) {
    if (Guard()) stream_->SetMute(mute);
    return *this;
}

PlayingSound& PlayingSound::Pitch(float pitch) {
    if (Guard()) stream_->SetPitch(pitch);
    return *this;
}

PlayingSound& PlayingSound::MixerGroup(std::string group) {
    if (Guard()) stream_->SetOutputMixerGroup(std::move(group));
    return *this;
}

PlayingSound& PlayingSound::Time(float seconds) {
    if (Guard())
        if (eng::AudioSource* s = stream_->src()) s->SetTime(seconds);
    return *this;
}

PlayingSound& PlayingSound::OnComplete(Callback callback) {
    if (!Guard()) {
        // The sound is over: the caller still hears of it, at the next frame.
        if (callback) NextFrameCall::Add(std::move(callback));
        return *this;
    }
    stream_->OnComplete.push_back(std::move(callback));
    return *this;
}

PlayingSound& PlayingSound::OnStop(Callback callback) {
    if (!Guard()) {
        if (callback) NextFrameCall::Add(std::move(callback));
        return *this;
    }
    stream_->OnStop += std::move(callback);
    return *this;
}

PlayingSound& PlayingSound::FadeVolume(float target, float duration, Callback callback) {
    if (Guard()) stream_->SetSmoothVolume(duration, target, std::move(callback));
    return *this;
}

PlayingSound& PlayingSound::Stop() {
    // Stopping raises OnStop, which runs Dispose and empties stream_, so the local copy keeps the
    // stream alive until Stop returns. Without Guard, stopping a finished sound logs nothing from
    // here.
    if (const std::shared_ptr<AudioStream> s = stream_) s->Stop();
    return *this;
}

PlayingSound& PlayingSound::Stop(float fade_duration) {
    if (const std::shared_ptr<AudioStream> s = stream_) s->Stop(fade_duration);
    return *this;
}

PlayingSound& PlayingSound::Pause(bool pause) {
    if (Guard()) stream_->Pause(pause);
    return *this;
}

bool PlayingSound::TryGetSource(eng::AudioSource*& source) const {
    source = nullptr;
    if (!Guard()) return false;
    // Only a source on the group's own holder is handed out; a sound playing on a caller's own
    // source gives false and a null source.
    if (!stream_->IsAttachedTo(stream_->container()->src_parent())) return false;
    source = stream_->src();
    return source != nullptr;
}

// Two detached handles, or null and a detached one, count as the same here, whereas Equals returns
// false for them.
bool PlayingSound::Same(const PlayingSound* a, const PlayingSound* b) {
    const AudioStream* sa = a ? a->stream_.get() : nullptr;
    const AudioStream* sb = b ? b->stream_.get() : nullptr;
    return sa == sb;
}

bool PlayingSound::Equals(const PlayingSound* other) const {
    return other && stream_ && other->stream_ == stream_;
}

std::int32_t PlayingSound::GetHashCode() const {
    // The sum is done in unsigned arithmetic so that it wraps instead of overflowing. A detached
    // handle has base 0 and hashes to -1280045523; handles on the same stream get equal hashes.
    const auto h = static_cast<std::uint32_t>(std::hash<const AudioStream*>{}(stream_.get()));
    const std::uint32_t base = stream_ ? h : 0u;
    return static_cast<std::int32_t>(base + static_cast<std::uint32_t>(-1280045523));
}

eng::Wait PlayingSound::Step() {
    // As a routine, the handle waits frame by frame until it has let go of its stream and
    // IsValidPlay holds; a detached handle still waits while IsValidPlay is false.
    if (stream_ || !AudioControllerBase::IsValidPlay()) return eng::Wait::NextFrame();
    return eng::Wait::Finished();
}

}  // namespace Quillo::Audio
