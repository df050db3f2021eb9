#pragma once
// Heap allocations counted by the bench binary's own global operator new (AllocationCounter.cpp),
// and the steady-frame check every bench binary runs in CI.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace bench {

// Allocations made since the program started, on every thread.
std::uint64_t AllocationCount();

// Remembers that a steady frame allocated, so that RunBenchmarks fails the run.
void MarkSteadyFrameAllocated();

// Calls `frame` once per iteration and reports the most allocations one call made. Any allocation
// fails the benchmark with `failure`: a non-zero worst case must not hide in an average.
template <class Frame>
void CheckSteadyFrames(benchmark::State& state, const char* failure, Frame&& frame) {
    std::uint64_t worst = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        frame();
        worst = std::max(worst, AllocationCount() - before);
    }
    state.counters["max_allocs_in_a_frame"] = static_cast<double>(worst);
    if (worst != 0) {
        MarkSteadyFrameAllocated();
        state.SkipWithError(failure);
    }
}

// As BENCHMARK_MAIN, but returns 1 when a steady frame allocated (CI runs those benchmarks).
int RunBenchmarks(int argc, char** argv);

}  // namespace bench
