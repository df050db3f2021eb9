/*
 * Keeps freed blocks on one list per size class for each thread, linked through the blocks' own
 * memory. PoolFree pushes onto the head and PoolAllocate pops from it, so the block freed last is
 * reused first. Blocks carry no size, so a caller must free with the byte count it allocated with.
 */
#include "engine/scene/detail/BlockPool.h"

namespace eng::detail {
namespace {

// 1024 / 16 = 64 classes, the last serving 1009 to 1024 bytes.
constexpr std::size_t kClasses = kMaxPooledBytes / kPoolGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    std::size_t counts[kClasses] = {};
    ~FreeLists();
};

// Set once this thread's lists are gone (static objects freed after the main thread's lists): later
// frees go to the heap.
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    t_listsGone = true;
    for (std::size_t c = 0; c < kClasses; ++c)
        for (FreeBlock* b = heads[c]; b;) {
            // Read before the delete, as the link lives inside the block.
            FreeBlock* next = b->next;
            ::operator delete(b);
            b = next;
        }
}

// 1..16 bytes -> class 0, 17..32 -> 1, ...
std::size_t ClassOf(std::size_t bytes) {
    // Zero is handled apart because 0 - 1 would wrap around. 40 bytes give 39 / 16 = class 2,
    // whose blocks hold 48.
    return bytes == 0 ? 0 : (bytes - 1) / kPoolGranule;
}
std::size_t ClassBytes(std::size_t c) {
    return (c + 1) * kPoolGranule;
}

}  // namespace

void* PoolAllocate(std::size_t bytes) {
    if (!kPoolingEnabled || bytes > kMaxPooledBytes || t_listsGone) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    FreeLists& lists = t_lists;
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        --lists.counts[c];
        return b;
    }
    // Allocates the full class size, not `bytes`: a block made for 20 bytes may later serve a
    // request for 32.
    return ::operator new(ClassBytes(c));
}

void PoolFree(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    // A block from a list can end here too, which works because every block was first obtained
    // from ::operator new.
    if (!kPoolingEnabled || bytes > kMaxPooledBytes || t_listsGone) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(bytes);
    FreeLists& lists = t_lists;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    ++lists.counts[c];
}

void PoolReserve(std::size_t bytes, std::size_t count) {
    if (!kPoolingEnabled || bytes > kMaxPooledBytes || t_listsGone) return;
    const std::size_t c = ClassOf(bytes);
    FreeLists& lists = t_lists;
    while (lists.counts[c] < count) {
        auto* b = static_cast<FreeBlock*>(::operator new(ClassBytes(c)));
        b->next = lists.heads[c];
        lists.heads[c] = b;
        ++lists.counts[c];
    }
}

std::size_t PoolFreeBlocks(std::size_t bytes) {
    if (!kPoolingEnabled || bytes > kMaxPooledBytes || t_listsGone) return 0;
    return t_lists.counts[ClassOf(bytes)];
}

}  // namespace eng::detail
