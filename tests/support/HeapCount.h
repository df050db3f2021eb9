#pragma once
// Heap allocations made on the calling thread, counted by the test binary's own global operator new
// (HeapCount.cpp, linked into the binaries that use this header).
#include <cstdint>

namespace heapcount {

// The address-sanitizer build hands pooled memory back to the heap (so that a use after free is still
// caught): there a path that lives on reused pool blocks allocates, and its count says nothing.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolsReuse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPoolsReuse = false;
#else
inline constexpr bool kPoolsReuse = true;
#endif
#else
inline constexpr bool kPoolsReuse = true;
#endif

std::uint64_t OnThisThread();

// Allocations made by `f` on this thread.
template <class F>
std::uint64_t During(F&& f) {
    const std::uint64_t before = OnThisThread();
    f();
    return OnThisThread() - before;
}

}  // namespace heapcount
