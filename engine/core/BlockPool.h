#pragma once
// Small blocks handed out from free lists by size class: coroutine frames, the routine objects a
// coroutine nests, events' handler lists. A game that keeps starting the same routines and
// subscribing the same handlers stops asking the heap once they have run once. Each thread keeps its
// own lists (a block freed on another thread joins that thread's); what a thread keeps of each class
// is bounded (128 KiB), the rest goes back to the heap, as do blocks larger than the largest class.
#include <cstddef>
#include <new>

namespace eng {

void* AllocateBlock(std::size_t bytes);
// `bytes` as given to AllocateBlock.
void FreeBlock(void* block, std::size_t bytes) noexcept;

// Bytes this thread keeps for reuse.
std::size_t CachedBlockBytes() noexcept;

// For containers and std::allocate_shared.
template <class T>
struct BlockAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;
    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace eng
