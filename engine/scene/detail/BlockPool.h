#pragma once
// Memory blocks of the few sizes that scene objects, components and their child and component lists
// use, kept on free lists when freed: a game that destroys an object and makes another reuses the
// memory instead of asking the heap. Per thread (objects are made on the main thread; a block freed
// elsewhere joins that thread's lists). Blocks above kMaxPooledBytes come from the heap directly.
//
// Under AddressSanitizer nothing is pooled, so that a use after free is still caught.
#include <cstddef>
#include <new>

namespace eng::detail {

inline constexpr std::size_t kPoolGranule = 16;
inline constexpr std::size_t kMaxPooledBytes = 1024;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolingEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPoolingEnabled = false;
#else
inline constexpr bool kPoolingEnabled = true;
#endif
#else
inline constexpr bool kPoolingEnabled = true;
#endif

void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes) noexcept;
// Makes sure `count` free blocks of `bytes` wait on this thread's list (a scene load warming up for
// what its game makes later).
void PoolReserve(std::size_t bytes, std::size_t count);
// Free blocks waiting for `bytes` on this thread.
std::size_t PoolFreeBlocks(std::size_t bytes);

// A standard allocator over the pool, for the lists objects keep.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace eng::detail

// Class-scope allocation of a type whose objects come from the pool (derived classes inherit it; a
// type aligned beyond the default goes to the heap).
#define ENG_POOLED_ALLOCATION                                                                        \
    static void* operator new(std::size_t bytes) { return ::eng::detail::PoolAllocate(bytes); }      \
    static void operator delete(void* p, std::size_t bytes) noexcept { ::eng::detail::PoolFree(p, bytes); } \
    static void* operator new(std::size_t bytes, std::align_val_t a) { return ::operator new(bytes, a); } \
    static void operator delete(void* p, std::size_t bytes, std::align_val_t a) noexcept {           \
        ::operator delete(p, bytes, a);                                                              \
    }
