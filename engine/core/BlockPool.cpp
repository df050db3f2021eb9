#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace eng {
namespace {

// 16-byte steps up to 128 bytes (objects, components and short lists sit there), then four classes
// per doubling up to 8 KiB: a request wastes at most a fifth of its block.
constexpr std::size_t kStep = 16;
constexpr std::size_t kSmallBytes = 128;
constexpr int kSmallClasses = static_cast<int>(kSmallBytes / kStep);
constexpr int kSmallShift = 7;  // log2(kSmallBytes)
constexpr std::size_t kLargestBytes = 8192;
constexpr int kClasses = kSmallClasses + 4 * (13 - kSmallShift);  // log2(kLargestBytes) == 13

// Kept per class, so that a burst of one size does not starve the others: enough for every object,
// routine and handler list a scene keeps at once, many times over.
constexpr std::size_t kMaxCachedBytesPerClass = 128 * 1024;

// -1: larger than the largest class.
constexpr int ClassOf(std::size_t bytes) {
    if (bytes <= kSmallBytes) return bytes == 0 ? 0 : static_cast<int>((bytes - 1) / kStep);
    if (bytes > kLargestBytes) return -1;
    const std::size_t n = bytes - 1;
    const int log = static_cast<int>(std::bit_width(n)) - 1;  // kSmallShift..12
    return kSmallClasses + 4 * (log - kSmallShift) + static_cast<int>((n >> (log - 2)) & 3);
}

constexpr std::array<std::size_t, kClasses> kClassBytes = [] {
    std::array<std::size_t, kClasses> bytes{};
    for (int c = 0; c < kSmallClasses; ++c) bytes[c] = (c + 1) * kStep;
    for (int c = kSmallClasses; c < kClasses; ++c) {
        const int log = kSmallShift + (c - kSmallClasses) / 4;
        bytes[c] = (std::size_t{1} << log) + ((c - kSmallClasses) % 4 + 1) * (std::size_t{1} << (log - 2));
    }
    return bytes;
}();

static_assert(kClassBytes.back() == kLargestBytes);
constexpr bool ClassesAgree() {
    for (int c = 0; c < kClasses; ++c) {
        const std::size_t below = c == 0 ? 0 : kClassBytes[c - 1];
        if (kClassBytes[c] % kStep != 0 || ClassOf(kClassBytes[c]) != c || ClassOf(below + 1) != c)
            return false;
    }
    return ClassOf(kLargestBytes + 1) == -1;
}
static_assert(ClassesAgree());

struct Free {
    Free* next;
};

struct Pool {
    std::array<Free*, kClasses> heads{};
    std::array<std::size_t, kClasses> cachedBytes{};
    ~Pool();
};

// Set once the thread's pool is gone (a block freed by a later destructor goes to the heap).
thread_local bool t_poolGone = false;
thread_local Pool t_pool;

Pool::~Pool() {
    t_poolGone = true;
    for (int c = 0; c < kClasses; ++c) {
        while (Free* b = heads[c]) {
            heads[c] = b->next;
            ::operator delete(b, kClassBytes[c]);
        }
        cachedBytes[c] = 0;
    }
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
    if constexpr (!kBlockPoolKeepsBlocks) return ::operator new(bytes);
    const int c = ClassOf(bytes);
    if (c < 0) return ::operator new(bytes);
    if (!t_poolGone) {
        Pool& pool = t_pool;
        if (Free* b = pool.heads[c]) {
            pool.heads[c] = b->next;
            pool.cachedBytes[c] -= kClassBytes[c];
            return b;
        }
    }
    return ::operator new(kClassBytes[c]);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if constexpr (!kBlockPoolKeepsBlocks) {
        ::operator delete(block, bytes);
        return;
    }
    const int c = ClassOf(bytes);
    if (c < 0) {
        ::operator delete(block, bytes);
        return;
    }
    if (t_poolGone) {
        ::operator delete(block, kClassBytes[c]);
        return;
    }
    Pool& pool = t_pool;
    if (pool.cachedBytes[c] + kClassBytes[c] > kMaxCachedBytesPerClass) {
        ::operator delete(block, kClassBytes[c]);
        return;
    }
    pool.heads[c] = ::new (block) Free{pool.heads[c]};
    pool.cachedBytes[c] += kClassBytes[c];
}

void ReserveBlocks(std::size_t bytes, std::size_t count) {
    if (!kBlockPoolKeepsBlocks || t_poolGone) return;
    Pool& pool = t_pool;
    const int last = bytes > kLargestBytes ? kClasses - 1 : ClassOf(bytes);
    for (int c = 0; c <= last; ++c) {
        const std::size_t want = std::min(count * kClassBytes[c], kMaxCachedBytesPerClass / kClassBytes[c] * kClassBytes[c]);
        while (pool.cachedBytes[c] < want) {
            pool.heads[c] = ::new (::operator new(kClassBytes[c])) Free{pool.heads[c]};
            pool.cachedBytes[c] += kClassBytes[c];
        }
    }
}

std::size_t CachedBlockBytes() noexcept {
    if (t_poolGone) return 0;
    std::size_t total = 0;
    for (const std::size_t bytes : t_pool.cachedBytes) total += bytes;
    return total;
}

}  // namespace eng
