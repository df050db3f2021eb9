#pragma once
// Several clips one after another on one stream: a pause before each clip that has one, each clip
// played to its end, then the next pass or the completion. A routine on the persistent runner.
#include <memory>
#include <optional>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {
class AudioClip;
}

namespace Quillo::Audio {

class AudioHandler;
class AudioStream;

class AudioSequenceStream : public eng::IRoutine {
public:
    // Takes the request's clips, pauses, full length and repeat count. Start it with CoroutineHandler.
    AudioSequenceStream(std::shared_ptr<AudioStream> stream, const AudioHandler& request);

    eng::Wait Step() override;
    // Back to the first clip, its pause due.
    void Reset() override;

    // Not owned: the group's list keeps a playing stream (and the stream keeps this routine).
    std::weak_ptr<AudioStream> stream;
    std::vector<eng::AudioClip*> clips;  // owned by the clip library; null for a missing clip
    std::optional<std::vector<float>> intervals;
    float length = 0;  // seconds
    int repeats = 0;
    int index = 0;
    bool delayNow = true;

private:
    // The wait for the end of each clip, the same one every time: playing the next clip makes nothing.
    std::shared_ptr<eng::IRoutine> clipEnd_;
    bool clipPending_ = false;  // the clip at `index` was started (or skipped) by the last step
};

}  // namespace Quillo::Audio
