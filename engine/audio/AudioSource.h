#pragma once
// A sound player on a scene object. Positions advance in audio (real) time times the pitch, never in
// game time: the time scale reaches a source only through callers setting its pitch.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Voice.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    // From the block pool, as a source holds kilobytes of output history: a voice line's new source
    // takes the memory of the one before it.
    static void* operator new(std::size_t bytes) { return AllocateBlock(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { FreeBlock(p, bytes); }
    ~AudioSource() override;

    // Held as a handle, not owned (the clip library owns clips). Null is accepted. Changing the clip
    // stops the source and rewinds it.
    AudioClip* Clip() const { return clip_.Get(); }
    void SetClip(AudioClip* clip);

    // Starts from the position set since the last stop, else from 0, also when already playing or paused.
    // Without a clip the source stays stopped at 0. A disabled source (or one on an inactive object)
    // does not play and says so in the log.
    void Play();
    // As Play, after `seconds` of real time; reports playing during the delay.
    void PlayDelayed(float seconds);
    // Not playing, position 0; the clip stays.
    void Stop();
    // Not playing, position kept; UnPause goes on from there.
    void Pause();
    void UnPause();
    // From the Play call (same frame) until the clip ends by itself or Stop; false while paused, true
    // while only the listener is paused.
    bool IsPlaying() const { return voice_.IsPlaying(); }
    bool IsPaused() const { return voice_.playing && voice_.paused; }

    // Play position, seconds in the clip. Set before Play, Play starts there. 0 without a clip.
    float Time() const;
    void SetTime(float seconds);
    std::int64_t TimeSamples() const { return Clip() ? static_cast<std::int64_t>(voice_.position) : 0; }
    void SetTimeSamples(std::int64_t samples);

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // 0..1 is heard; the stored value is kept as set and clamped on output.
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }
    // 1 is normal speed; 0 (or less) stalls the position.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    // A muted source keeps advancing.
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool IgnoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    // Plays when enabled (off unless set).
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // An opaque group name routed nowhere; kept for callers that read it back.
    const std::string& OutputMixerGroup() const { return mixerGroup_; }
    void SetOutputMixerGroup(std::string group) { mixerGroup_ = std::move(group); }

    // The most recent output samples of a channel (0 or 1), oldest first: after this source's volume and
    // mute, before the listener's volume; 0 for silence, for a paused or held source and for unknown
    // channels.
    void GetOutputData(std::span<float> samples, int channel) const;

    // For a player that keeps its finished sources for its next sounds: falls silent as a disabled
    // source does (said in the call log when it was sounding), then has a new source's settings with no
    // clip. Allocates nothing.
    void Recycle();
    // Room for the clip's path of `bytes`, so that a recycled source takes any clip without allocating.
    void ReserveClipPath(std::size_t bytes) { clipAsset_.path.reserve(bytes); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    friend void RegisterAudioTypes(Registry& registry);

    bool CanPlay() const;
    void Begin(double delaySeconds, AudioCallKind kind);
    void Record(AudioCallKind kind) const;

    Ref<AudioClip> clip_;
    AssetPath clipAsset_;  // the data field "clip"; resolved when the source wakes
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool ignoreListenerPause_ = false;
    bool playOnAwake_ = false;
    std::string mixerGroup_;
    detail::Voice voice_;
    bool listed_ = false;  // in the audio system's source list
};

}  // namespace eng
