#include "engine/audio/detail/Voice.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/DeviceMix.h"

namespace eng::detail {
namespace {

// Linear interpolation between neighbouring samples; the neighbour wraps for looping clips.
float Fetch(const AudioClip& clip, double pos, int channel, bool loop) {
    const std::int64_t total = clip.Samples();
    const auto i0 = static_cast<std::int64_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i0));
    std::int64_t i1 = i0 + 1;
    if (i1 >= total) i1 = loop ? 0 : i0;
    const float a = clip.Sample(i0, channel);
    return frac == 0.0f ? a : a + (clip.Sample(i1, channel) - a) * frac;
}

std::atomic<std::uint64_t> framesMixed{0};

}  // namespace

std::uint64_t VoiceFramesMixed() { return framesMixed.load(std::memory_order_relaxed); }

float VoiceSpan::At(int i, int channel) const {
    const int k = i - lead;
    if (!clip || k < 0 || k >= sounding) return 0.0f;
    double pos = position + k * step;
    if (loop) pos = std::fmod(pos, total);
    // A mono clip sounds the same on both channels.
    const int source = channel == 1 && clip->Channels() > 1 ? 1 : 0;
    return Fetch(*clip, pos, source, loop) * gain;
}

void VoiceSpan::MixInto(float* out, int from, int to, float mixGain) const {
    const int lo = std::max(from, lead), hi = std::min(to, lead + sounding);
    if (!clip || lo >= hi) return;
    framesMixed.fetch_add(static_cast<std::uint64_t>(hi - lo), std::memory_order_relaxed);
    const bool stereo = clip->Channels() > 1;
    for (int i = lo; i < hi; ++i) {
        const float l = At(i, 0);
        const float r = stereo ? At(i, 1) : l;
        out[2 * (i - from)] += l * mixGain;
        out[2 * (i - from) + 1] += r * mixGain;
    }
}

void Voice::Reset() {
    playing = false;
    paused = false;
    position = 0;
    delay = 0;
    startPosition = -1;
}

void Voice::Note(const Span& span) {
    newest_ = (newest_ + 1) % kOutputSpans;
    spans_[static_cast<std::size_t>(newest_)] = span;
    count_ = std::min(count_ + 1, kOutputSpans);
}

void Voice::NoteSilence(int frames) {
    // Silence after silence is one longer stretch, so an idle source keeps one note, however long.
    if (count_ > 0) {
        Span& last = spans_[static_cast<std::size_t>(newest_)];
        if (!last.clip) {
            last.frames = std::min(last.frames + frames, kOutputHistory);
            return;
        }
    }
    Note({.frames = std::min(frames, kOutputHistory)});
}

bool Voice::Render(const AudioClip* clip, const VoiceParams& p, int frames, int rate, DeviceMix* device) {
    if (frames <= 0 || rate <= 0) return false;
    if (!IsPlaying() || !clip || p.held) {
        NoteSilence(frames);
        return false;
    }
    // A delay runs in real time, whatever the pitch.
    int lead = 0;
    if (delay > 0) {
        const double delayFrames = delay * rate;
        if (delayFrames >= frames - 1e-6) {
            delay = std::max(0.0, delay - static_cast<double>(frames) / rate);
            if (delay < 1e-9) delay = 0;
            NoteSilence(frames);
            return false;
        }
        lead = std::clamp(static_cast<int>(std::llround(delayFrames)), 0, frames);
        delay = 0;
    }
    const int n = frames - lead;
    const double pitch = (p.pitch > 0 && std::isfinite(p.pitch)) ? p.pitch : 0.0;
    const double total = static_cast<double>(clip->Samples());
    const double step = pitch * clip->Frequency() / rate;
    // Computed in one product so that steady frames add exact amounts (800 frames of 48 kHz = 735 samples).
    const double advance = static_cast<double>(n) * pitch * clip->Frequency() / rate;
    bool ends = false;
    int sounding = n;
    if (!p.loop) {
        if (position + advance >= total) {
            ends = true;
            sounding = step > 0 ? std::clamp(static_cast<int>(std::ceil((total - position) / step)), 0, n) : 0;
        }
    } else if (total <= 0) {
        sounding = 0;
    }

    // Whether the clip has sample data is asked only when the device plays or output data is read, so
    // a headless run never decodes a file for it (and the device's thread never does).
    const bool audible = p.gain > 0 && pitch > 0 && sounding > 0 && (!device || clip->HasData());
    if (!audible) {
        NoteSilence(frames);
    } else {
        const Span span{.clip = clip,
                        .position = position,
                        .step = step,
                        .total = total,
                        .frames = frames,
                        .lead = lead,
                        .sounding = sounding,
                        .gain = p.gain,
                        .loop = p.loop};
        Note(span);
        if (device && p.listenerGain != 0.0f) device->Add(span, p.listenerGain);
    }

    if (ends) {
        Reset();
        return true;
    }
    position += advance;
    if (p.loop && total > 0 && position >= total) position = std::fmod(position, total);
    return false;
}

void Voice::OutputData(float* out, int count, int channel) const {
    if (!out || count <= 0) return;
    std::fill_n(out, count, 0.0f);
    if (channel != 0 && channel != 1) return;
    // Newest first: each note fills the end of what is still unfilled.
    int end = count;  // out[end..] is filled
    const int oldest = count - std::min(count, kOutputHistory);
    for (int held = 0, idx = newest_; held < count_ && end > oldest; ++held) {
        const Span& s = spans_[static_cast<std::size_t>(idx)];
        const int take = std::min(s.frames, end - oldest);
        if (s.clip)
            for (int j = 0; j < take; ++j) out[end - take + j] = s.At(s.frames - take + j, channel);
        end -= take;
        idx = (idx + kOutputSpans - 1) % kOutputSpans;
    }
}

}  // namespace eng::detail
