#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include <execinfo.h>
#include <unistd.h>

// glibc's own allocator under its internal names: our malloc family counts, then forwards to it, so
// that memory from either side may be freed by the other (libc's free is left as it is).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
// Bounds of this executable's code (GNU ld): a caller in there is our code, linked in statically.
extern char __executable_start[];
extern char etext[];
}

namespace {

struct Counter {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> bytes{0};
    void Add(std::size_t size) {
        count.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(size, std::memory_order_relaxed);
    }
};
// Constant-initialised: the dynamic loader and static constructors allocate before main.
constinit Counter g_ours;
constinit Counter g_libraries;

bool IsOurCode(const void* caller) {
    const char* at = static_cast<const char*>(caller);
    return at >= __executable_start && at < etext;
}

std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

// Return addresses of the allocating call stack as hex: offsets into this executable (as addr2line
// takes them), or absolute and marked "~" when in a shared library.
void Trace() {
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[24 * 20 + 8];
    std::size_t at = 0;
    line[at++] = '@';
    for (int i = 2; i < n; ++i) {
        const char* f = static_cast<const char*>(frames[i]);
        const bool ours = IsOurCode(f);
        std::uintptr_t v = reinterpret_cast<std::uintptr_t>(f) - (ours ? reinterpret_cast<std::uintptr_t>(__executable_start) : 0);
        line[at++] = ' ';
        if (!ours) line[at++] = '~';
        char hex[20];
        int k = 0;
        do {
            hex[k++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        line[at++] = '0';
        line[at++] = 'x';
        while (k) line[at++] = hex[--k];
    }
    line[at++] = '\n';
    (void)!write(2, line, at);
    t_inTrace = false;
}

void CountCaller(const void* caller, std::size_t size) {
    (IsOurCode(caller) ? g_ours : g_libraries).Add(size);
    Trace();
}

bool ValidAlignment(std::size_t alignment) {
    return alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment % sizeof(void*) == 0;
}

// Every operator new is ours: C++ containers, strings and our own objects.
void* Allocate(std::size_t size, std::size_t alignment = 0) {
    g_ours.Add(size);
    Trace();
    if (size == 0) size = 1;
    if (alignment > alignof(std::max_align_t)) return __libc_memalign(alignment, size);
    return __libc_malloc(size);
}

}  // namespace

// The C malloc family, attributed by the caller's address. Kept out of line and uninlined so that the
// return address is the caller's.
extern "C" {
__attribute__((noinline)) void* malloc(std::size_t size) noexcept {
    CountCaller(__builtin_return_address(0), size);
    return __libc_malloc(size);
}
__attribute__((noinline)) void* calloc(std::size_t count, std::size_t size) noexcept {
    CountCaller(__builtin_return_address(0), count * size);
    return __libc_calloc(count, size);
}
__attribute__((noinline)) void* realloc(void* p, std::size_t size) noexcept {
    if (size != 0) CountCaller(__builtin_return_address(0), size);  // size 0 frees
    return __libc_realloc(p, size);
}
__attribute__((noinline)) void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountCaller(__builtin_return_address(0), size);
    return __libc_memalign(alignment, size);
}
__attribute__((noinline)) void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountCaller(__builtin_return_address(0), size);
    return __libc_memalign(alignment, size);
}
__attribute__((noinline)) int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (!ValidAlignment(alignment)) return EINVAL;
    CountCaller(__builtin_return_address(0), size);
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
__attribute__((noinline)) void* valloc(std::size_t size) noexcept {
    CountCaller(__builtin_return_address(0), size);
    return __libc_valloc(size);
}
__attribute__((noinline)) void* pvalloc(std::size_t size) noexcept {
    CountCaller(__builtin_return_address(0), size);
    return __libc_pvalloc(size);
}
}

namespace bench {

Allocations CountAllocations() {
    return {g_ours.count.load(std::memory_order_relaxed), g_ours.bytes.load(std::memory_order_relaxed),
            g_libraries.count.load(std::memory_order_relaxed),
            g_libraries.bytes.load(std::memory_order_relaxed)};
}

namespace {
bool g_steadyFrameAllocated = false;
}

void TraceAllocations(bool on) {
    if (on) {
        void* warm[1];
        backtrace(warm, 1);  // its first call loads the unwinder, which allocates
    }
    g_tracing.store(on, std::memory_order_relaxed);
}

void MarkSteadyFrameAllocated() {
    g_steadyFrameAllocated = true;
}

void ReportAllocations(benchmark::State& state, const Allocations& made, std::int64_t iterations) {
    const double frames = iterations > 0 ? static_cast<double>(iterations) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(made.ours) / frames;
    state.counters["library_allocs_per_frame"] = static_cast<double>(made.libraries) / frames;
    state.counters["bytes_per_frame"] = static_cast<double>(made.oursBytes + made.librariesBytes) / frames;
}

long TakeFramesOption(int& argc, char** argv) {
    long frames = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0)
            frames = std::strtol(argv[i] + 9, nullptr, 10);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return frames;
}

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_steadyFrameAllocated ? 1 : 0;
}

}  // namespace bench

// Every form of global new and delete, so that no allocation slips past the count.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t al) {
    if (void* p = Allocate(size, static_cast<std::size_t>(al))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t al) {
    if (void* p = Allocate(size, static_cast<std::size_t>(al))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(al));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
