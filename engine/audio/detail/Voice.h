#pragma once
// The playback state of one audio source. Main thread only: the frame's end phase advances it.
//
// Nothing is rendered that nobody hears: a frame advances the position and notes the stretch it covered
// (clip, start position, step, gain); output data is computed from those notes when it is asked for, so
// a headless run mixes nothing. With a sound device open the same stretch is handed to the device's
// feed, and the device's thread renders it once, when it plays it.
#include <array>
#include <cstdint>

namespace eng {
class AudioClip;
}

namespace eng::detail {

class DeviceMix;

// Output samples kept per source and channel for GetOutputData.
inline constexpr int kOutputHistory = 1024;
// Stretches noted per voice: enough to cover the history at 16 output frames a frame or more (a frame
// of 1/3000 s at 48 kHz); shorter frames keep a shorter history.
inline constexpr int kOutputSpans = 64;

// One frame's stretch of a voice's output: `lead` silent frames, then `sounding` frames of the clip from
// `position` by `step` clip samples a frame, times `gain`, then silence to `frames`. No clip: silence.
// Read on the device's thread too: the clip's samples were read before the stretch was handed over, and
// clips live as long as the engine.
struct VoiceSpan {
    const AudioClip* clip = nullptr;
    double position = 0;
    double step = 0;
    double total = 0;
    int frames = 0;
    int lead = 0;
    int sounding = 0;
    float gain = 0;
    bool loop = false;

    // Output sample `i` (0..frames-1) of a channel (0 or 1).
    float At(int i, int channel) const;
    // Adds frames [from, to) times `gain` to `out` (stereo, interleaved; out[0] is frame `from`).
    void MixInto(float* out, int from, int to, float gain) const;
};

// Output frames every MixInto so far has rendered, in the whole process (a check that nothing is mixed
// where nobody listens).
std::uint64_t VoiceFramesMixed();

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
    // Covers `frames` output frames at `rate` Hz: advances the position, notes the stretch for the output
    // data and, when a device is given and the listener hears it, hands the stretch to the device.
    // True when a non-looping clip ended by itself; the voice is then stopped and rewound.
    bool Render(const AudioClip* clip, const VoiceParams& params, int frames, int rate, DeviceMix* device);
    // The most recent `count` output samples of a channel (0 or 1), oldest first; zeros before the
    // history starts and for other channels.
    void OutputData(float* out, int count, int channel) const;

private:
    using Span = VoiceSpan;
    void Note(const Span& span);
    void NoteSilence(int frames);

    std::array<Span, kOutputSpans> spans_{};
    int newest_ = -1;  // index of the newest span; -1 before the first
    int count_ = 0;    // spans held
};

}  // namespace eng::detail
