/*
 * Walks through the clips step by step: wait out the pause, start the clip, wait for its end, move
 * on, and after the last clip begin the next pass or complete the stream.
 */
#include "audio/library/AudioSequenceStream.h"

#include "audio/library/AudioHandler.h"
#include "audio/library/AudioStream.h"
#include "audio/library/WaitForEndAudio.h"
#include "engine/audio/AudioSource.h"

namespace Quillo::Audio {

AudioSequenceStream::AudioSequenceStream(std::shared_ptr<AudioStream> stream_, const AudioHandler& request)
    : stream(std::move(stream_)),
      clips(request.audio_clips),
      intervals(request.intervals),
      length(request.CalculateFullLength()),
      repeats(request.repeats),
      clipEnd_(std::make_shared<WaitForEndAudio>(stream)) {}

void AudioSequenceStream::Reset() {
    index = 0;
    delayNow = true;
    // Left set, this would make the next step move on to the second clip.
    clipPending_ = false;
}

eng::Wait AudioSequenceStream::Step() {
    const std::shared_ptr<AudioStream> stream = this->stream.lock();
    if (!stream) return eng::Wait::Finished();
    if (clipPending_) {
        clipPending_ = false;
        ++index;
        delayNow = true;
    }
    // With intervals {0.5} and two clips: wait 0.5 s, play the first, play the second without a
    // pause, complete. An entry just behind the last clip is waited for too.
    if (delayNow && intervals && index >= 0 && static_cast<std::size_t>(index) < intervals->size()) {
        delayNow = false;
        const float pause = (*intervals)[static_cast<std::size_t>(index)];
        const eng::AudioSource* src = stream->src();
        return src && src->IgnoreListenerPause() ? eng::Wait::Realtime(pause) : eng::Wait::Seconds(pause);
    }
    delayNow = false;
    if (index >= 0 && static_cast<std::size_t>(index) < clips.size()) {
        clipPending_ = true;
        eng::AudioClip* clip = clips[static_cast<std::size_t>(index)];
        eng::AudioSource* src = stream->src();
        // clipPending_ is already set, so the next step passes over the missing clip.
        if (!clip || !src) return eng::Wait::NextFrame();
        src->SetClip(clip);
        src->Play();
        return eng::Wait::For(clipEnd_);
    }
    if (repeats == 0 || repeats == 1) {
        stream->CompleteStream();
        return eng::Wait::Finished();
    }
    // A count of 3 runs 3, 2, 1 and gives three passes; a negative count only moves further from
    // 0.
    --repeats;
    index = 0;
    delayNow = true;
    return eng::Wait::NextFrame();
}

}  // namespace Quillo::Audio
