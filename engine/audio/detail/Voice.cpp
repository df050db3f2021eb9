#include "engine/audio/detail/Voice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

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

}  // namespace

void Voice::Reset() {
    playing = false;
    paused = false;
    position = 0;
    delay = 0;
    startPosition = -1;
}

void Voice::Push(float left, float right) {
    history_[0][head_] = left;
    history_[1][head_] = right;
    head_ = (head_ + 1) % kOutputHistory;
    silentRun_ = (left == 0.0f && right == 0.0f) ? std::min(silentRun_ + 1, kOutputHistory) : 0;
}

void Voice::PushSilence(int frames) {
    // A silent history needs no more zeros: idle sources cost nothing per frame.
    frames = std::min(frames, kOutputHistory - silentRun_);
    for (int i = 0; i < frames; ++i) Push(0.0f, 0.0f);
}

bool Voice::Render(const AudioClip* clip, const VoiceParams& p, int frames, int rate, float* mix) {
    if (frames <= 0 || rate <= 0) return false;
    if (!IsPlaying() || !clip || p.held) {
        PushSilence(frames);
        return false;
    }
    // A delay runs in real time, whatever the pitch.
    int lead = 0;
    if (delay > 0) {
        const double delayFrames = delay * rate;
        if (delayFrames >= frames - 1e-6) {
            delay = std::max(0.0, delay - static_cast<double>(frames) / rate);
            if (delay < 1e-9) delay = 0;
            PushSilence(frames);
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

    const bool audible = clip->HasData() && p.gain > 0 && pitch > 0 && sounding > 0;
    if (!audible) {
        PushSilence(frames);
    } else {
        // Without a device mix only the samples that stay in the history matter.
        const int first = mix ? 0 : std::max(0, frames - kOutputHistory);
        const int right = clip->Channels() > 1 ? 1 : 0;
        for (int i = first; i < frames; ++i) {
            float l = 0, r = 0;
            const int k = i - lead;
            if (k >= 0 && k < sounding) {
                double pos = position + k * step;
                if (p.loop) pos = std::fmod(pos, total);
                l = Fetch(*clip, pos, 0, p.loop) * p.gain;
                r = right ? Fetch(*clip, pos, right, p.loop) * p.gain : l;
            }
            Push(l, r);
            if (mix) {
                mix[2 * i] += l * p.listenerGain;
                mix[2 * i + 1] += r * p.listenerGain;
            }
        }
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
    const bool known = channel == 0 || channel == 1;
    for (int j = 0; j < count; ++j) {
        const int back = count - j;  // 1 = newest
        if (!known || back > kOutputHistory) {
            out[j] = 0.0f;
            continue;
        }
        const int idx = ((head_ - back) % kOutputHistory + kOutputHistory) % kOutputHistory;
        out[j] = history_[channel][idx];
    }
}

}  // namespace eng::detail
