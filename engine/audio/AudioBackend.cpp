#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {

const char* AudioCallKindName(AudioCallKind kind) {
    switch (kind) {
        case AudioCallKind::Play: return "Play";
        case AudioCallKind::PlayDelayed: return "PlayDelayed";
        case AudioCallKind::Stop: return "Stop";
        case AudioCallKind::Pause: return "Pause";
        case AudioCallKind::UnPause: return "UnPause";
        case AudioCallKind::End: return "End";
        case AudioCallKind::Disable: return "Disable";
        case AudioCallKind::ListenerPause: return "ListenerPause";
        case AudioCallKind::ListenerResume: return "ListenerResume";
    }
    return "?";
}

void AudioCall::SetObject(std::string_view name) {
    std::size_t n = std::min(name.size(), kMaxObjectName);
    // Never split a UTF-8 sequence: back up over continuation bytes.
    if (n < name.size())
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::copy_n(name.data(), n, object_.data());
    objectLength_ = static_cast<std::uint8_t>(n);
}

DeviceBackend::DeviceBackend(int rate, int target, int maxFrames)
    : rate_(rate), target_(target), maxFrames_(std::max(target, maxFrames)) {}

int DeviceBackend::FramesFor(float /*unscaledDelta*/) {
    // What the device played since the last frame is what is missing from the target.
    if (!mix_.HasRoom()) return 0;
    return std::clamp(target_ - mix_.Pending(), 0, maxFrames_);
}

void DeviceBackend::Flush() {
    Hold();
    float scratch[2 * 256];
    while (mix_.Pull(scratch, 256) > 0) {
    }
    Release();
}

NullAudioBackend::NullAudioBackend(int rate) : rate_(rate) {
    // Room up front: recording then never allocates until the log is full (and then drops the oldest).
    calls_.reserve(kMaxCalls);
}

int NullAudioBackend::FramesFor(float unscaledDelta) {
    if (!(unscaledDelta > 0)) return 0;
    const double exact = carry_ + static_cast<double>(unscaledDelta) * rate_;
    const double whole = std::floor(exact + 1e-6);
    carry_ = exact - whole;
    return static_cast<int>(whole);
}

void NullAudioBackend::Record(const AudioCall& call) {
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + static_cast<long>(kMaxCalls / 2));
    calls_.push_back(call);
}

std::size_t NullAudioBackend::Count(AudioCallKind kind, std::string_view clip) const {
    std::size_t n = 0;
    for (const AudioCall& c : calls_)
        if (c.kind == kind && (clip.empty() || c.clip == clip)) ++n;
    return n;
}

}  // namespace eng
