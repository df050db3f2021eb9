#pragma once
// What a sound device plays, handed from the main thread to the device's own thread. Each frame the main
// thread advances its voices and hands over one block: how many output frames the frame covers and the
// stretch every heard voice sounded in it (see VoiceSpan). The device's callback renders the blocks in
// order as it plays them, so each voice is mixed once, where it is heard.
//
// One writer (the main thread) and one reader (the callback, or a flush with the device locked): two
// rings with acquire/release indices, no lock, and nothing allocated after construction.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/detail/Voice.h"

namespace eng::detail {

class DeviceMix {
public:
    static constexpr std::uint32_t kDefaultSpans = 4096;
    static constexpr std::uint32_t kDefaultBlocks = 256;

    explicit DeviceMix(std::uint32_t spanCapacity = kDefaultSpans, std::uint32_t blockCapacity = kDefaultBlocks);
    DeviceMix(const DeviceMix&) = delete;
    DeviceMix& operator=(const DeviceMix&) = delete;

    // Main thread. Output frames handed over and not yet played.
    int Pending() const;
    // Whether another block fits (a frame that finds no room hands over nothing and advances nothing).
    bool HasRoom() const;
    // A stretch of this frame, times the listener's gain. Dropped (and counted) when the span ring is full.
    void Add(const VoiceSpan& span, float gain);
    // Closes the frame's block: `frames` output frames with the stretches added since the last commit.
    void Commit(int frames);
    // Stretches dropped for want of room since construction.
    std::uint64_t Dropped() const { return dropped_; }

    // Device thread. Fills `frames` stereo frames (interleaved, clamped to -1..1) from the handed-over
    // blocks; silence where none is left. Returns the frames that came from blocks.
    int Pull(float* out, int frames);

    // Any thread: frames played from blocks so far, and the largest sample magnitude among them.
    std::uint64_t FramesPlayed() const { return played_.load(std::memory_order_relaxed); }
    float Peak() const { return peak_.load(std::memory_order_relaxed); }

private:
    struct Entry {
        VoiceSpan span;
        float gain = 0;
    };
    struct Block {
        int frames = 0;
        std::uint64_t firstSpan = 0;
        std::uint32_t spans = 0;
    };

    const std::uint32_t spanCapacity_, blockCapacity_;
    std::unique_ptr<Entry[]> spans_;
    std::unique_ptr<Block[]> blocks_;
    // Written by the main thread only.
    std::uint64_t spanWrite_ = 0;   // next span slot
    std::uint64_t blockSpan_ = 0;   // first span of the open block
    std::uint64_t handed_ = 0;      // output frames handed over
    std::uint64_t dropped_ = 0;
    std::atomic<std::uint64_t> blockWrite_{0};  // blocks published
    // Written by the reader only.
    std::atomic<std::uint64_t> spanRead_{0};    // spans of finished blocks
    std::atomic<std::uint64_t> blockRead_{0};   // blocks finished
    std::atomic<std::uint64_t> played_{0};      // output frames played from blocks
    std::atomic<float> peak_{0};
    int offset_ = 0;  // frames of the current block already played
};

}  // namespace eng::detail
