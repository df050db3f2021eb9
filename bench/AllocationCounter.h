#pragma once
// Heap allocations counted by the bench binary itself (AllocationCounter.cpp): every form of global
// operator new and the whole C malloc family (malloc, calloc, realloc, the aligned forms), so that
// what SDL, its libraries or our own C calls allocate is seen as well. The steady-frame check every
// bench binary runs in CI is built on it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace bench {

// Allocations since the program started, on every thread, split by who asked: our code (every
// operator new, and malloc-family calls from code linked into this binary) and the shared libraries
// (malloc-family calls made from inside a shared library: SDL, its image and font libraries, libc
// itself on behalf of its callers).
struct Allocations {
    std::uint64_t ours = 0;
    std::uint64_t oursBytes = 0;
    std::uint64_t libraries = 0;
    std::uint64_t librariesBytes = 0;

    std::uint64_t Count() const { return ours + libraries; }
    Allocations operator-(const Allocations& o) const {
        return {ours - o.ours, oursBytes - o.oursBytes, libraries - o.libraries,
                librariesBytes - o.librariesBytes};
    }
};
Allocations CountAllocations();

// Every allocation so far, ours and the libraries'.
inline std::uint64_t AllocationCount() {
    return CountAllocations().Count();
}

// While on, each allocation writes its call stack (return addresses, one line) to the error stream,
// without allocating: `addr2line -f -C -e <binary>` names them. For finding what a frame allocates.
void TraceAllocations(bool on);

// Remembers that a steady frame allocated, so that RunBenchmarks fails the run.
void MarkSteadyFrameAllocated();

// Puts the allocations of `iterations` frames in the state's counters: per frame (averages) and the
// split between our code and the libraries.
void ReportAllocations(benchmark::State& state, const Allocations& made, std::int64_t iterations);

// Calls `frame` once per iteration and reports the most allocations one call made, ours and the
// libraries' apart. Any allocation, by us or by a library on our behalf (a texture or surface made
// per frame is ours to keep), fails the benchmark with `failure`: a non-zero worst case must not hide
// in an average.
template <class Frame>
void CheckSteadyFrames(benchmark::State& state, const char* failure, Frame&& frame) {
    std::uint64_t worstOurs = 0, worstLibraries = 0, worstBytes = 0;
    for (auto _ : state) {
        const Allocations before = CountAllocations();
        frame();
        const Allocations made = CountAllocations() - before;
        worstOurs = std::max(worstOurs, made.ours);
        worstLibraries = std::max(worstLibraries, made.libraries);
        worstBytes = std::max(worstBytes, made.oursBytes + made.librariesBytes);
    }
    state.counters["max_allocs_in_a_frame"] = static_cast<double>(worstOurs);
    state.counters["max_library_allocs_in_a_frame"] = static_cast<double>(worstLibraries);
    state.counters["max_bytes_in_a_frame"] = static_cast<double>(worstBytes);
    if (worstOurs != 0 || worstLibraries != 0) {
        MarkSteadyFrameAllocated();
        state.SkipWithError(failure);
    }
}

// Takes "--frames=N" out of the arguments: N, or 0 when it is not there. Benches that time whole
// frames then run exactly N of them, so that other tools can compare like with like.
long TakeFramesOption(int& argc, char** argv);

// As BENCHMARK_MAIN, but returns 1 when a steady frame allocated (CI runs those benchmarks).
int RunBenchmarks(int argc, char** argv);

}  // namespace bench
