#include "audio/library/WaitForEndAudio.h"

#include "audio/library/AudioStream.h"
#include "audio/library/AudioStreamContainer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace Quillo::Audio {

eng::Wait WaitForEndAudio::Step() {
    eng::AudioSource* src = stream ? stream->src() : nullptr;
    if (!src) return eng::Wait::Finished();
    if (stream->container()->HandleTimeScale() && !src->IgnoreListenerPause())
        src->SetPitch(stream->pitch_self * eng::Time().TimeScale());
    return src->IsPlaying() || src->TimeSamples() != 0 ? eng::Wait::NextFrame() : eng::Wait::Finished();
}

}  // namespace Quillo::Audio
