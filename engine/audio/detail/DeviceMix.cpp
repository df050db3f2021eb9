/*
 * Moves voice stretches from the main thread to the device thread through two rings, one of spans
 * and one of blocks that each name a run of spans. Add fills span slots the reader cannot see yet,
 * Commit publishes them as one block, and Pull mixes blocks oldest first and then gives their
 * slots back. The indices only count up and are reduced modulo the capacity at slot access, so
 * write minus read is the number of slots in use.
 */
#include "engine/audio/detail/DeviceMix.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

DeviceMix::DeviceMix(std::uint32_t spanCapacity, std::uint32_t blockCapacity)
    : spanCapacity_(std::max(1u, spanCapacity)),
      blockCapacity_(std::max(1u, blockCapacity)),
      spans_(std::make_unique<Entry[]>(spanCapacity_)),
      blocks_(std::make_unique<Block[]>(blockCapacity_)) {}

int DeviceMix::Pending() const {
    return static_cast<int>(handed_ - played_.load(std::memory_order_acquire));
}

bool DeviceMix::HasRoom() const {
    return blockWrite_.load(std::memory_order_relaxed) - blockRead_.load(std::memory_order_acquire) < blockCapacity_;
}

void DeviceMix::Add(const VoiceSpan& span, float gain) {
    if (spanWrite_ - spanRead_.load(std::memory_order_acquire) >= spanCapacity_) {
        ++dropped_;
        return;
    }
    spans_[spanWrite_ % spanCapacity_] = {span, gain};
    ++spanWrite_;
}

void DeviceMix::Commit(int frames) {
    const std::uint64_t w = blockWrite_.load(std::memory_order_relaxed);
    if (frames <= 0 || !HasRoom()) {
        // Moving the write index back discards the stretches added since the last commit, also
        // when the block ring is full.
        spanWrite_ = blockSpan_;  // nothing is played for a frame that covers no time
        return;
    }
    blocks_[w % blockCapacity_] = {frames, blockSpan_, static_cast<std::uint32_t>(spanWrite_ - blockSpan_)};
    blockSpan_ = spanWrite_;
    handed_ += static_cast<std::uint64_t>(frames);
    // This release store pairs with the acquire load in Pull: the block and its spans must be
    // written before the reader can see the new count.
    blockWrite_.store(w + 1, std::memory_order_release);
}

int DeviceMix::Pull(float* out, int frames) {
    int filled = 0;
    float peak = peak_.load(std::memory_order_relaxed);
    std::uint64_t r = blockRead_.load(std::memory_order_relaxed);
    while (filled < frames && r != blockWrite_.load(std::memory_order_acquire)) {
        const Block& b = blocks_[r % blockCapacity_];
        // A block may outlast one request: with 800 frames and requests of 512, the first Pull
        // takes 512 and the next takes the other 288 before moving on.
        const int take = std::min(frames - filled, b.frames - offset_);
        float* dst = out + 2 * filled;
        std::fill_n(dst, 2 * take, 0.0f);
        // Voices in the order the frame handed them over, so the sum is the one a single mix would make.
        for (std::uint32_t k = 0; k < b.spans; ++k) {
            const Entry& e = spans_[(b.firstSpan + k) % spanCapacity_];
            e.span.MixInto(dst, offset_, offset_ + take, e.gain);
        }
        for (int i = 0; i < 2 * take; ++i) {
            dst[i] = std::clamp(dst[i], -1.0f, 1.0f);
            peak = std::max(peak, std::abs(dst[i]));
        }
        filled += take;
        offset_ += take;
        if (offset_ == b.frames) {
            offset_ = 0;
            // Span slots are freed only once the whole block is played, because a later Pull reads
            // the same spans again from offset_.
            spanRead_.store(b.firstSpan + b.spans, std::memory_order_release);
            blockRead_.store(++r, std::memory_order_release);
        }
    }
    std::fill(out + 2 * filled, out + 2 * frames, 0.0f);
    peak_.store(peak, std::memory_order_relaxed);
    played_.fetch_add(static_cast<std::uint64_t>(filled), std::memory_order_release);
    return filled;
}

}  // namespace eng::detail
