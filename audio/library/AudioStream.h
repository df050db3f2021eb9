#pragma once
// One slot of a group's pool: an engine audio source and what the library keeps about what it plays.
// A request plays on it as a single clip (the source plays it by itself, a completion watch notices
// the end) or as a sequence of clips with pauses and repeats.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/library/PlayingSound.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/core/SafeEvent.h"

namespace eng {
class AudioSource;
class GameObject;
}  // namespace eng

namespace Quillo::Audio {

class AudioHandler;
class AudioSequenceStream;
class AudioStreamContainer;

class AudioStream : public std::enable_shared_from_this<AudioStream> {
public:
    static constexpr const char* wrongOnCompleteSubscribe =
        "You are trying to add a listener to the OnComplete event, while the sound is in the loop. Under "
        "these "
        "conditions, the event will never be triggered.\nYou can use the Onstop event that will be triggered "
        "when "
        "sound is interrupted.\nThe subscription will still be successful if you are confident that you are "
        "doing.";

    // A stream on the source (its play-on-creation switched off), listed in the group. The group is
    // not owned and outlives its streams' use.
    static std::shared_ptr<AudioStream> Create(eng::AudioSource* source, AudioStreamContainer* group);

    PlayingSound::Ptr Play(AudioHandler& request, bool firstOnly);
    // The stream's own volume (not clamped); the source gets group volume x multiplier x this.
    void SetVolume(float volume);
    void SetMute(bool mute);
    // The stream's own pitch; the source gets it times the time scale when the group follows the time
    // scale and the source does not ignore the listener pause.
    void SetPitch(float pitch);
    void SetLoops(int repetitions);
    void SetOutputMixerGroup(std::string group);
    // Seconds: 0.1 when idle; a sequence's full length; else what is left of the clip at its pitch.
    float GetTimeLeft() const;
    // Seconds: a sequence's full length; 0 without a clip; else the clip's length at its pitch.
    float GetLength() const;
    bool IsSequence() const { return static_cast<bool>(sequence_playing); }
    // Ordinal comparison ignoring case; with searchInWholeSequence every clip of a playing sequence.
    bool IsPlayingClip(std::string_view name, bool searchInWholeSequence) const;
    bool IsAttachedTo(const eng::GameObject* object) const;
    std::string GetClipName() const;
    void Stop(float fade_duration);
    void Stop();
    void Pause(bool pause);
    void OnGroupVolume(float value);
    void KillSoundStopMonitor();
    // The source still exists.
    explicit operator bool() const;

    // The stream's volume to `target` (clamped to 0..1) over `duration` seconds, then `callback`.
    void SetSmoothVolume(float duration, float target, eng::Delegate<> callback);
    void StartSoundStopMonitor();
    // The end of the sound by itself: stop, then the completion callbacks.
    void CompleteStream();
    // "Audio: <object> [<clip>] <msg>"; errors always, other lines with `audio_controller_debug`.
    void LogClip(std::string_view msg, bool error = false) const;

    eng::AudioSource* src() const;
    AudioStreamContainer* container() const { return container_; }

    bool playing = false;
    bool paused = false;
    bool mute_self = false;
    float volume_self = 1;
    float pitch_self = 1;
    std::vector<eng::Delegate<>> OnComplete;
    SafeEvent<> OnStop;
    std::shared_ptr<AudioSequenceStream> sequence_playing;
    eng::RoutineHandle sound_stop_monitor;
    eng::RoutineHandle smooth_volume_change_action;

private:
    class VolumeFade;
    AudioStream(eng::AudioSource* source, AudioStreamContainer* group);

    eng::Ref<eng::AudioSource> src_;
    AudioStreamContainer* container_;
    std::uint64_t fadeGeneration_ = 0;  // which fade may still clear smooth_volume_change_action
};

}  // namespace Quillo::Audio
