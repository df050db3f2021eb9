#pragma once
// Heap allocations made on the calling thread, counted by the test binary's own global operator new
// (HeapCount.cpp, linked into the binaries that use this header).
#include <cstdint>

namespace heapcount {

std::uint64_t OnThisThread();

// Allocations made by `f` on this thread.
template <class F>
std::uint64_t During(F&& f) {
    const std::uint64_t before = OnThisThread();
    f();
    return OnThisThread() - before;
}

}  // namespace heapcount
