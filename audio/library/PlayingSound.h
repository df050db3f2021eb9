#pragma once
// The handle of a started library sound. It is bound to the stream that plays the sound and empties
// itself when that stream stops, so a kept handle never reaches a stream reused for another sound.
// A routine can wait on it (`co_yield eng::Wait::For(handle)`): while it is bound, and afterwards while
// the library refuses new sounds.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/routine/Routine.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace Quillo::Audio {

class AudioStream;

class PlayingSound : public eng::IRoutine {
public:
    using Ptr = std::shared_ptr<PlayingSound>;
    using Callback = eng::Delegate<>;

    // The one shared empty handle; never bound.
    static const Ptr& Empty();
    // Bound when the stream is playing; otherwise a new empty handle (which reports nothing).
    static Ptr Create(const std::shared_ptr<AudioStream>& stream);
    PlayingSound() = default;
    ~PlayingSound() override;
    PlayingSound(const PlayingSound&) = delete;
    PlayingSound& operator=(const PlayingSound&) = delete;

    // Readings; an empty handle gives the value in brackets.
    bool IsPlaying() const;            // (false)
    bool IsSequence() const;           // (false)
    bool IsPaused() const;             // (false)
    float Volume() const;              // the sound's own volume (1)
    bool Mute() const;                 // the sound's own mute (false)
    bool Loop() const;                 // (false)
    int Loops() const;                 // remaining passes of a sequence; -1 for a looping clip (0)
    bool IgnoreListenerPause() const;  // (false)
    eng::AudioClip* Clip() const;      // (null); owned by the clip library
    float Length() const;              // seconds (0.1)
    float TimeLeft() const;            // seconds; a sequence: its full length (0.1)
    float Time() const;                // play position, seconds (0)
    float Pitch() const;               // (1)
    std::string MixerGroup() const;    // (empty)

    // Changes; on an empty handle they do nothing. Each returns the handle.
    PlayingSound& Volume(float volume);  // below 0 is taken as 1
    PlayingSound& Loop(bool loop);
    PlayingSound& Loops(int repetitions);
    PlayingSound& Mute(bool mute);
    PlayingSound& Pitch(float pitch);
    PlayingSound& MixerGroup(std::string group);
    PlayingSound& Time(float seconds);
    // Called once when the sound ends by itself. On an empty handle: at the next frame.
    PlayingSound& OnComplete(Callback callback);
    // Called once when the sound stops for any reason (an equal callback is added once). On an empty
    // handle: at the next frame.
    PlayingSound& OnStop(Callback callback);
    // The sound's own volume to `target` over `duration` seconds, then `callback`.
    PlayingSound& FadeVolume(float target, float duration, Callback callback = {});
    PlayingSound& Wait() { return *this; }
    PlayingSound& Stop();
    PlayingSound& Stop(float fade_duration);
    PlayingSound& Pause(bool pause);
    // The source, when it is one of the group's pooled sources (a caller's own source is not handed out).
    bool TryGetSource(eng::AudioSource*& source) const;
    // Unbinds: the handle is empty from now on.
    void Dispose();

    // Both empty, or bound to the same stream; a null pointer counts as empty.
    static bool Same(const PlayingSound* a, const PlayingSound* b);
    static bool Same(const Ptr& a, const Ptr& b) { return Same(a.get(), b.get()); }
    // Bound to the same stream (two empty handles are not Equal).
    bool Equals(const PlayingSound* other) const;
    std::int32_t GetHashCode() const;
    // Seconds to wait for it: TimeLeft().
    explicit operator float() const { return TimeLeft(); }
    bool Bound() const { return static_cast<bool>(stream_); }
    const std::shared_ptr<AudioStream>& stream() const { return stream_; }

    eng::Wait Step() override;

private:
    // False (with the debug line for a handle that was bound) when the handle is empty.
    bool Guard() const;

    std::shared_ptr<AudioStream> stream_;
    bool allowWarnings_ = false;
};

}  // namespace Quillo::Audio
