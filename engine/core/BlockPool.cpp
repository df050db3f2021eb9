#include "engine/core/BlockPool.h"

#include <array>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BLOCK_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BLOCK_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BLOCK_POOL_POISON(p, n) ((void)(p), (void)(n))
#define BLOCK_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {
namespace {

// Steps of about a half: a request wastes at most a third of its block.
constexpr std::array<std::size_t, 15> kClassBytes{64,   96,   128,  192,  256,  384,  512, 768,
                                                  1024, 1536, 2048, 3072, 4096, 6144, 8192};
// Kept per class, so that a burst of one size does not starve the others: enough for every routine
// and handler list a scene keeps at once, many times over.
constexpr std::size_t kMaxCachedBytesPerClass = 128 * 1024;

int ClassOf(std::size_t bytes) {
    for (std::size_t i = 0; i < kClassBytes.size(); ++i)
        if (bytes <= kClassBytes[i]) return static_cast<int>(i);
    return -1;  // larger: straight from the heap
}

struct Free {
    Free* next;
};

struct Pool {
    std::array<Free*, kClassBytes.size()> heads{};
    std::array<std::size_t, kClassBytes.size()> cachedBytes{};
    ~Pool();
};

// Set once the thread's pool is gone (a block freed by a later destructor goes to the heap).
thread_local bool t_poolGone = false;
thread_local Pool t_pool;

Pool::~Pool() {
    t_poolGone = true;
    for (std::size_t c = 0; c < heads.size(); ++c) {
        while (Free* b = heads[c]) {
            BLOCK_POOL_UNPOISON(b, kClassBytes[c]);
            heads[c] = b->next;
            ::operator delete(b);
        }
    }
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
    const int c = ClassOf(bytes);
    if (c < 0) return ::operator new(bytes);
    if (!t_poolGone) {
        Pool& pool = t_pool;
        if (Free* b = pool.heads[c]) {
            BLOCK_POOL_UNPOISON(b, kClassBytes[c]);
            pool.heads[c] = b->next;
            pool.cachedBytes[c] -= kClassBytes[c];
            return b;
        }
    }
    return ::operator new(kClassBytes[c]);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const int c = ClassOf(bytes);
    if (c < 0 || t_poolGone) {
        ::operator delete(block);
        return;
    }
    Pool& pool = t_pool;
    if (pool.cachedBytes[c] + kClassBytes[c] > kMaxCachedBytesPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = ::new (block) Free{pool.heads[c]};
    pool.heads[c] = b;
    pool.cachedBytes[c] += kClassBytes[c];
    BLOCK_POOL_POISON(b, kClassBytes[c]);
}

std::size_t CachedBlockBytes() noexcept {
    if (t_poolGone) return 0;
    std::size_t total = 0;
    for (const std::size_t bytes : t_pool.cachedBytes) total += bytes;
    return total;
}

}  // namespace eng
