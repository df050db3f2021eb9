// The block pool behind objects, components, coroutine frames and events' lists: a freed block comes
// back for any size of its class and only for those, what a thread keeps is bounded and reused
// without the heap, and under AddressSanitizer nothing is kept, so a stale block is still caught.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/BlockPool.h"
#include "support/HeapCount.h"

namespace {

#define SKIP_UNLESS_POOL_KEEPS_BLOCKS() \
    if (!eng::kBlockPoolKeepsBlocks) GTEST_SKIP() << "the address-sanitizer build keeps no blocks"

TEST(BlockPool, AFreedBlockComesBackForEverySizeOfItsClassAndNoOther) {
    SKIP_UNLESS_POOL_KEEPS_BLOCKS();
    struct Case {
        std::size_t freed, asked;
        bool same;
    };
    const Case cases[] = {
        {0, 16, true},     {1, 16, true},      {16, 17, false},     {100, 112, true},   {112, 113, false},
        {128, 129, false}, {129, 160, true},   {160, 161, false},   {193, 224, true},   {224, 225, false},
        {257, 320, true},  {1000, 1024, true}, {1024, 1025, false}, {7169, 8192, true}, {6144, 6145, false},
    };
    for (const Case& c : cases) {
        void* first = eng::AllocateBlock(c.freed);
        std::memset(first, 0xab, c.freed);  // the block holds at least what was asked
        eng::FreeBlock(first, c.freed);
        void* again = eng::AllocateBlock(c.asked);
        std::memset(again, 0xcd, c.asked);
        EXPECT_EQ(again == first, c.same) << c.freed << " then " << c.asked;
        eng::FreeBlock(again, c.asked);
    }
}

TEST(BlockPool, WhatAThreadKeepsIsBoundedAndReusedWithoutTheHeap) {
    SKIP_UNLESS_POOL_KEEPS_BLOCKS();
    const std::size_t before = eng::CachedBlockBytes();
    std::vector<void*> many(20000);
    for (void*& p : many) p = eng::AllocateBlock(64);
    for (void* p : many) eng::FreeBlock(p, 64);
    const std::size_t kept = eng::CachedBlockBytes();
    EXPECT_GT(kept, before);
    EXPECT_LE(kept, before + 128u * 1024u);

    // As many as were kept come back without asking the heap.
    std::vector<void*> again(1000);
    EXPECT_EQ(heapcount::During([&] {
                  for (void*& p : again) p = eng::AllocateBlock(64);
                  for (void* p : again) eng::FreeBlock(p, 64);
              }),
              0u);
    EXPECT_EQ(eng::CachedBlockBytes(), kept);

    // Larger than any class: straight to the heap and back, never kept.
    void* huge = eng::AllocateBlock(1 << 20);
    eng::FreeBlock(huge, 1 << 20);
    EXPECT_EQ(eng::CachedBlockBytes(), kept);
}

TEST(BlockPool, ReservedBlocksWaitInEveryClassUpToTheSize) {
    SKIP_UNLESS_POOL_KEEPS_BLOCKS();
    eng::ReserveBlocks(1024, 4);
    constexpr std::size_t kSizes[] = {16, 100, 500, 1024};
    std::array<void*, 4 * std::size(kSizes)> taken{};
    EXPECT_EQ(heapcount::During([&] {
                  std::size_t n = 0;
                  for (const std::size_t bytes : kSizes)
                      for (int i = 0; i < 4; ++i) taken[n++] = eng::AllocateBlock(bytes);
              }),
              0u);
    std::size_t n = 0;
    for (const std::size_t bytes : kSizes)
        for (int i = 0; i < 4; ++i) eng::FreeBlock(taken[n++], bytes);
}

struct Pooled {
    ENG_BLOCK_ALLOCATION
    virtual ~Pooled() = default;
    char payload[40]{};
};
struct Bigger : Pooled {
    char more[200]{};
};

TEST(BlockPool, AClassAllocatedFromThePoolGivesBackItsMostDerivedSize) {
    SKIP_UNLESS_POOL_KEEPS_BLOCKS();
    // Deleted through its base, the block goes back to the class of the object's own size, so the
    // next object of that size takes it (and none of the base's size is handed a block too small).
    Pooled* bigger = new Bigger;
    void* const where = bigger;
    delete bigger;
    Pooled* small = new Pooled;
    EXPECT_NE(static_cast<void*>(small), where);
    Pooled* again = new Bigger;
    EXPECT_EQ(static_cast<void*>(again), where);
    delete again;
    delete small;
}

// A block used after it was freed is reported even when its class was handed out again since (a pool
// that kept it would have given the same memory back and hidden the fault).
TEST(BlockPoolDeathTest, AStaleBlockIsReportedUnderAddressSanitizer) {
    if (eng::kBlockPoolKeepsBlocks) GTEST_SKIP() << "only the address-sanitizer build keeps no blocks";
    EXPECT_DEATH(
        {
            auto* stale = static_cast<volatile char*>(eng::AllocateBlock(48));
            eng::FreeBlock(const_cast<char*>(stale), 48);
            void* fresh = eng::AllocateBlock(48);
            stale[0] = 1;
            eng::FreeBlock(fresh, 48);
        },
        "heap-use-after-free");
}

}  // namespace
