/*
 * Polls the source once per step, taking the owned stream first and the watched one only when no
 * owned stream is set.
 */
#include "audio/library/WaitForEndAudio.h"

#include "audio/library/AudioStream.h"
#include "audio/library/AudioStreamContainer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace Quillo::Audio {

eng::Wait WaitForEndAudio::Step() {
    std::shared_ptr<AudioStream> weak;
    // The local lock keeps a watched stream alive until this step returns.
    if (!stream) weak = watched.lock();
    AudioStream* s = stream ? stream.get() : weak.get();
    eng::AudioSource* src = s ? s->src() : nullptr;
    if (!src) return eng::Wait::Finished();
    // For example, pitch_self 1.5 at time scale 0.5 gives 0.75.
    if (s->container()->HandleTimeScale() && !src->IgnoreListenerPause())
        src->SetPitch(s->pitch_self * eng::Time().TimeScale());
    return src->IsPlaying() || src->TimeSamples() != 0 ? eng::Wait::NextFrame() : eng::Wait::Finished();
}

}  // namespace Quillo::Audio
