#pragma once
// Heap allocations counted by the bench binary's own global operator new (AllocationCounter.cpp).
#include <cstdint>

namespace bench {

// Allocations made since the program started, on every thread.
std::uint64_t AllocationCount();

}  // namespace bench
