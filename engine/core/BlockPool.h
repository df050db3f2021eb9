#pragma once
// Small blocks handed out from free lists by size class: scene objects, components and their child
// and component lists, coroutine frames and the routines a coroutine nests, events' handler lists. A
// game that destroys an object and makes another, or keeps starting the same routines and subscribing
// the same handlers, stops asking the heap once they have run once. Each thread keeps its own lists
// (a block freed on another thread joins that thread's); what a thread keeps of each class is bounded
// (128 KiB), the rest goes back to the heap, as do blocks larger than the largest class (8 KiB).
//
// Under AddressSanitizer nothing is kept: every block comes from the heap at its exact size and goes
// back to it with that size, so that a use after free, an overrun past the asked size and a block
// freed with the wrong size are all still reported.
#include <cstddef>
#include <new>
#include <string>

namespace eng {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBlockPoolKeepsBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kBlockPoolKeepsBlocks = false;
#else
inline constexpr bool kBlockPoolKeepsBlocks = true;
#endif
#else
inline constexpr bool kBlockPoolKeepsBlocks = true;
#endif

void* AllocateBlock(std::size_t bytes);
// `bytes` as given to AllocateBlock.
void FreeBlock(void* block, std::size_t bytes) noexcept;

// Bytes this thread keeps for reuse.
std::size_t CachedBlockBytes() noexcept;

// Tops this thread's lists up to at least `count` free blocks in every class up to `bytes` (within
// what a class may keep). A scene load does it, so that the first lists, objects and routines a game
// grows in the middle of play find their blocks waiting. Nothing under AddressSanitizer.
void ReserveBlocks(std::size_t bytes, std::size_t count);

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

// A text kept by a component that changes it in play (a name it last resolved): its storage comes
// and goes back by block. Compare and assign through std::string_view.
using BlockString = std::basic_string<char, std::char_traits<char>, BlockAllocator<char>>;

}  // namespace eng

// Class-scope allocation of a type whose objects come from the block pool. Derived classes inherit
// it; deleting through a base needs a virtual destructor, so that the size freed is the object's
// own. A type aligned beyond the default goes to the heap.
#define ENG_BLOCK_ALLOCATION                                                               \
    static void* operator new(std::size_t bytes) {                                         \
        return ::eng::AllocateBlock(bytes);                                                \
    }                                                                                      \
    static void operator delete(void* p, std::size_t bytes) noexcept {                     \
        ::eng::FreeBlock(p, bytes);                                                        \
    }                                                                                      \
    static void* operator new(std::size_t bytes, std::align_val_t a) {                     \
        return ::operator new(bytes, a);                                                   \
    }                                                                                      \
    static void operator delete(void* p, std::size_t bytes, std::align_val_t a) noexcept { \
        ::operator delete(p, bytes, a);                                                    \
    }
