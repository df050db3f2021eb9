#pragma once
// A play request, set up fluently and started on a stream of its group:
//   AudioControllerBase::Play({"cv_qv-3", "||0.5", "cv_qv-4"}).Group(1).Volume(0.8f).OnComplete(f).Start();
// Settings that only apply before the start are refused afterwards; the others reach the playing sound.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/library/PlayingSound.h"
#include "engine/core/Delegate.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace Quillo::Audio {

class AudioHandler {
public:
    using Callback = eng::Delegate<>;

    AudioHandler() = default;
    // Clips are owned by the clip library and live as long as the engine; null entries are missing clips.
    explicit AudioHandler(std::vector<eng::AudioClip*> clips) : audio_clips(std::move(clips)) {}

    bool loop = false;
    float volume = 1;
    int stream_group_id = 0;  // FX
    bool duplicates_allowed = true;
    bool ignore_pause = false;
    bool managed_call_stop = true;
    int repeats = 0;  // passes over the clips; 0 and 1 are one pass, negative repeats without end
    float pitch = 1;
    float start_time = 0;                         // seconds into a single clip
    std::optional<std::vector<float>> intervals;  // seconds before the clip of the same index
    std::string mixer_group;
    std::vector<Callback> complete_action;
    std::vector<Callback> stop_action;
    std::vector<eng::AudioClip*> audio_clips;
    PlayingSound::Ptr playingSound;  // the latest start's handle

    // Before the start only.
    AudioHandler& Group(int index);
    AudioHandler& LikeVoice() { return Group(1); }
    AudioHandler& LikeMusic() { return Group(2); }
    AudioHandler& AllowDuplicate(bool allow);
    AudioHandler& IgnorePause(bool ignore);
    AudioHandler& SetIgnorePause(bool ignore) { return IgnorePause(ignore); }
    AudioHandler& Intervals(std::vector<float> pauses);
    AudioHandler& SetIntervals(std::vector<float> pauses) { return Intervals(std::move(pauses)); }
    // Adds to the pauses already there, entry by entry (or sets them when there are none).
    AudioHandler& AddIntervals(const std::vector<float>& pauses);
    AudioHandler& StartTime(float seconds);

    // Before the start they set the request; afterwards they reach the playing sound.
    AudioHandler& Volume(float value);  // below 0 is taken as 1
    AudioHandler& SetVolume(float value) { return Volume(value); }
    AudioHandler& Loop(bool value);
    AudioHandler& SetLoop(bool value) { return Loop(value); }
    AudioHandler& Loops(int n);
    AudioHandler& Pitch(float value);
    AudioHandler& SetPitch(float value) { return Pitch(value); }
    AudioHandler& MixerGroup(std::string group);
    AudioHandler& SetMixerGroup(std::string group) { return MixerGroup(std::move(group)); }
    AudioHandler& OnComplete(Callback callback);
    AudioHandler& OnStop(Callback callback);
    bool Loop() const { return loop; }
    float Pitch() const { return pitch; }
    float Volume() const { return volume; }

    // Starts on a pooled stream of the group (or, given one that exists, on the caller's own source).
    PlayingSound::Ptr Start() { return InternalStart(nullptr); }
    PlayingSound::Ptr Play() { return InternalStart(nullptr); }
    PlayingSound::Ptr Start(eng::AudioSource* source) { return InternalStart(source); }
    PlayingSound::Ptr Play(eng::AudioSource* source) { return InternalStart(source); }
    // Starts unless started; the handle.
    PlayingSound::Ptr Playing();
    PlayingSound::Ptr Wait() { return Playing(); }
    // On VOICE (unless started): `talking(true)` now and `talking(false)` when it completes. A muted
    // group starts nothing and gives the empty handle.
    PlayingSound::Ptr StartPhrase(std::function<void(bool)> talking);

    // Seconds to wait: started, the time left; otherwise it starts and gives the sound's length (0.1
    // when the start gave the empty handle).
    explicit operator float();
    float CalculateFullLength() const;
    AudioHandler& DisableManagedStopCall() {
        managed_call_stop = false;
        return *this;
    }
    AudioHandler& DisableWarning() { return *this; }
    [[deprecated]] AudioHandler& Source(eng::AudioSource*) { return *this; }

    bool isSoundStarted() const;

private:
    bool CheckAllowSetBefore(const char* setting) const;
    PlayingSound::Ptr InternalStart(eng::AudioSource* source);
};

}  // namespace Quillo::Audio
