#pragma once
// The playback state of one audio source and the code that renders it. Main thread only: the mixer runs
// in the frame's end phase, never on the device's thread.
#include <array>
#include <cstdint>

namespace eng {
class AudioClip;
}

namespace eng::detail {

// Output samples kept per source and channel for GetOutputData.
inline constexpr int kOutputHistory = 1024;

struct VoiceParams {
    float gain = 1;           // the source's volume (clamped to 0..1), 0 when muted
    float pitch = 1;          // 0 or less stalls
    bool loop = false;
    bool held = false;        // held by the listener pause
    float listenerGain = 0;   // applied to the device mix only, never to the output data
};

struct Voice {
    bool playing = false;        // from Play until the end or Stop; true while paused too
    bool paused = false;         // Pause(): position kept
    double position = 0;         // clip samples
    double delay = 0;            // seconds of silence still due before the clip starts
    double startPosition = -1;   // a position set since the last stop (clip samples), else < 0

    bool IsPlaying() const { return playing && !paused; }
    // Back to the stopped state: not playing, position 0, no set position.
    void Reset();
    // Renders `frames` output frames at `rate` Hz: advances the position, records the output samples and,
    // when `mix` is given, adds them times the listener gain to it (stereo, interleaved). True when a
    // non-looping clip ended by itself; the voice is then stopped and rewound.
    bool Render(const AudioClip* clip, const VoiceParams& params, int frames, int rate, float* mix);
    // The most recent `count` output samples of a channel (0 or 1), oldest first; zeros before the
    // history starts and for other channels.
    void OutputData(float* out, int count, int channel) const;

private:
    void PushSilence(int frames);
    void Push(float left, float right);

    std::array<std::array<float, kOutputHistory>, 2> history_{};
    int head_ = 0;       // next write index
    int silentRun_ = kOutputHistory;  // trailing zero frames in the history, capped
};

}  // namespace eng::detail
