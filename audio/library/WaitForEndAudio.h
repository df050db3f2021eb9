#pragma once
// A routine wait that lasts while a stream's source plays or holds a position other than 0 (a paused
// source keeps it going); each step also brings the pitch in line with the time scale when the group
// follows it. A missing source ends the wait.
#include <memory>

#include "engine/routine/Routine.h"

namespace Quillo::Audio {

class AudioStream;

class WaitForEndAudio : public eng::IRoutine {
public:
    explicit WaitForEndAudio(std::shared_ptr<AudioStream> stream_) : stream(std::move(stream_)) {}
    // Watching `watched` without keeping it: for the owner of a stream's routine, which yields this same
    // wait for each of its clips (no wait made per clip); a stream that is gone ends the wait.
    explicit WaitForEndAudio(std::weak_ptr<AudioStream> watched_) : watched(std::move(watched_)) {}
    eng::Wait Step() override;
    void Reset() override {}

    std::shared_ptr<AudioStream> stream;
    std::weak_ptr<AudioStream> watched;  // used when `stream` is not set
};

}  // namespace Quillo::Audio
