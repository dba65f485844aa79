/*
 * Checks the engine's memory layer by allocating through the free functions and comparing the
 * blocks with what `MemoryPool` reports for the same size. A request is mapped to a size class,
 * each class grows in chunks, and a freed block is handed out again before a fresh one. The pool
 * is one instance shared by the whole process, so tests that count chunks or compare addresses
 * depend on sizes nobody else uses. Every block is freed with the size it was requested with.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Core_Core.h"
#include "Core_Memory.h"

namespace {

using Core::MemoryPool;

// Sizes no other test or static object asks for, so each test sees fresh classes.
constexpr size_t kFreshSize = 3001;

// The sizes sit on both sides of the 16-byte steps. For 17 the three checks together allow nothing
// below 32, and even a request for 0 bytes must yield room for a pointer.
TEST(MemoryPool, BlocksAreAlignedAndHoldALink) {
    for (size_t size : {0u, 1u, 3u, 4u, 15u, 16u, 17u, 33u, 4095u}) {
        const size_t blockSize = MemoryPool::BlockSizeFor(size);
        EXPECT_EQ(blockSize % 16, 0u) << size;
        EXPECT_GE(blockSize, size) << size;
        EXPECT_GE(blockSize, sizeof(void*)) << size;
    }
}

// Large blocks are whole cache lines and start on one, so that a large
// object's first line holds nothing of another's.
TEST(MemoryPool, LargeBlocksAreWholeCacheLines) {
    // The first two sizes straddle the switch: `kLineAlignedSize - 16` still rounds to 16 bytes,
    // while one byte more already rounds to a whole line. The second check bounds the waste, so
    // rounding up a step too far fails as well.
    for (size_t size : {MemoryPool::kLineAlignedSize - 16, MemoryPool::kLineAlignedSize - 15,
                        MemoryPool::kLineAlignedSize, size_t(1000), size_t(1144), size_t(4095)}) {
        const size_t blockSize = MemoryPool::BlockSizeFor(size);
        const bool lineAligned = size > MemoryPool::kLineAlignedSize - 16;
        EXPECT_EQ(blockSize % MemoryPool::kCacheLine == 0, lineAligned) << size;
        EXPECT_LT(blockSize - size, lineAligned ? MemoryPool::kCacheLine : 16u) << size;
    }
#ifndef QUARROW_NO_MEMORY_POOL
    std::vector<void*> blocks;
    // All blocks are held before any is freed. Freeing inside this loop would return the same
    // block each time and test a single address.
    for (int i = 0; i < 300; ++i)
        blocks.push_back(Core::PoolAllocate(1000));
    for (void* block : blocks) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % MemoryPool::kCacheLine, 0u);
        Core::PoolFree(block, 1000);
    }
#endif
}

#ifndef QUARROW_NO_MEMORY_POOL
TEST(MemoryPool, TinyRequestsGetDistinctClasses) {
    std::vector<void*> blocks;
    for (size_t size = 0; size < 4; ++size) {
        void* block = Core::PoolAllocate(size);
        blocks.push_back(block);
        EXPECT_EQ(MemoryPool::GetInstance().GetBlockSize(size), 16u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    }
    // Four sizes, four classes: freeing one size and taking another never
    // hands back the freed block.
    Core::PoolFree(blocks[1], 1);
    void* other = Core::PoolAllocate(2);
    EXPECT_NE(other, blocks[1]);
    Core::PoolFree(other, 2);
    // `blocks[1]` was already given back above, so it is skipped to avoid freeing it twice.
    for (size_t size = 0; size < 4; ++size)
        if (size != 1)
            Core::PoolFree(blocks[size], size);
}

TEST(MemoryPool, LargestPooledSizeAndHeapBoundary) {
    void* pooled = Core::PoolAllocate(4095);
    EXPECT_GT(MemoryPool::GetInstance().GetBlockSize(4095), 0u);
    Core::PoolFree(pooled, 4095);
    // Getting the same address back shows that 4095 bytes still come from the pool. One byte more
    // has no class, which `GetBlockSize` reports as 0.
    void* again = Core::PoolAllocate(4095);
    EXPECT_EQ(again, pooled);
    Core::PoolFree(again, 4095);

    void* large = Core::PoolAllocate(4096);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(MemoryPool::GetInstance().GetBlockSize(4096), 0u);
    Core::PoolFree(large, 4096);
}

TEST(MemoryPool, GrowsByChunksAndReusesLastFreedFirst) {
    std::vector<void*> blocks;
    // Takes exactly one chunk's worth, so the count must be 1 here and become 2 with the next
    // single allocation.
    for (size_t i = 0; i < MemoryPool::kBlocksPerChunk; ++i)
        blocks.push_back(Core::PoolAllocate(kFreshSize));
    EXPECT_EQ(MemoryPool::GetInstance().GetChunkCount(kFreshSize), 1u);
    // The first chunk hands out its blocks in address order.
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i - 1]),
                  static_cast<ptrdiff_t>(MemoryPool::BlockSizeFor(kFreshSize)));

    blocks.push_back(Core::PoolAllocate(kFreshSize));
    EXPECT_EQ(MemoryPool::GetInstance().GetChunkCount(kFreshSize), 2u);

    // The freed block must come back ahead of the unused ones in the second chunk. Because it is
    // the same pointer `blocks` already holds, the final loop frees it once.
    void* released = blocks[10];
    Core::PoolFree(released, kFreshSize);
    EXPECT_EQ(Core::PoolAllocate(kFreshSize), released);
    for (void* block : blocks)
        Core::PoolFree(block, kFreshSize);
}
#endif

// There is nothing to compare: the test passes if none of the calls crashes.
TEST(MemoryPool, NullReleasesAreIgnored) {
    Core::PoolFree(nullptr, 16);
    Core::HeapFree(nullptr);
    Core::HeapFreeArray(nullptr);
    Core::TrackedHeapFree(nullptr, "Core_MemoryTest", __LINE__);
    Core::TrackedHeapFreeArray(nullptr, "Core_MemoryTest", __LINE__);
}

// `before` is taken ahead of `Initialize` and returned after `Shutdown`, so pool memory has to
// stay valid across both calls.
TEST(MemoryPool, AllocatesWithAndWithoutTheLock) {
    // Before Initialize and after Shutdown the lock does not exist.
    void* before = Core::PoolAllocate(40);
    Core::Initialize();
    void* during = Core::TrackedAllocate(40, "Core_MemoryTest", __LINE__);
    void* heap = Core::HeapAllocate(100);
    Core::HeapFree(heap);
    Core::PoolFree(during, 40);
    Core::Shutdown();
    void* after = Core::PoolAllocate(40);
    Core::PoolFree(after, 40);
    Core::PoolFree(before, 40);
}

TEST(PoolAllocator, EngineStringsLiveInThePool) {
    // 200 characters are too many for a string's inline buffer, so the text has to be allocated.
    Core::String text(200, 'x');
    text += "tail";
    EXPECT_EQ(text.size(), 204u);
    EXPECT_EQ(text.substr(200), "tail");
    std::vector<int, Core::PoolAllocator<int>> numbers;
    for (int i = 0; i < 1000; ++i)
        numbers.push_back(i);
    EXPECT_EQ(numbers[999], 999);
}

}  // namespace
