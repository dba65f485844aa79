#pragma once
// Engine memory: a pool of fixed-size blocks for small requests, the general
// heap for the rest, and the one allocation lock that serialises both.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

namespace Core {

// Size-class pool for requests of up to 4095 bytes. Blocks carry no header:
// the size must be passed again on release.
//
// Each thread keeps a cache of free blocks per class and takes them from, or
// gives them back to, the shared classes in batches under the allocation
// lock, so that threads do not contend on every request. Within a thread
// the last block freed is the first handed out again, and a class grows by
// a chunk of 256 blocks only when it has none left.
class MemoryPool {
public:
    static constexpr size_t kLargestPooledSize = 4095;
    static constexpr size_t kBlocksPerChunk = 256;

    static MemoryPool& GetInstance();

    // Through the calling thread's cache; they take the allocation lock only
    // to refill or drain it.
    void* Allocate(size_t size);
    void Free(void* block, size_t size);

    // Blocks a thread takes from a shared class at once.
    static size_t BatchSizeFor(size_t requestSize);

    // A thread's free blocks (defined with the pool).
    struct ThreadCache;

    // Introspection for tests and benchmarks.
    size_t GetBlockSize(size_t requestSize) const;
    size_t GetChunkCount(size_t requestSize) const;

    // Rounds a request up so that every block is 16-byte aligned and can hold
    // the free-list link; from kLineAlignedSize on, to whole cache lines,
    // and such blocks start on a line.
    static size_t BlockSizeFor(size_t requestSize);
    static constexpr size_t kCacheLine = 64;
    static constexpr size_t kLineAlignedSize = 256;

private:
    struct Chunk {
        unsigned char* data;
        Chunk* next;
    };
    struct SizeClass {
        void* freeHead = nullptr;
        size_t blockSize = 0;
        Chunk* chunks = nullptr;
        size_t chunkCount = 0;
        void Grow();
    };
    // Under the allocation lock: up to count blocks of the class, linked in
    // the order the class would hand them out; the last one's link is null.
    void* TakeBatch(size_t size, size_t& count);
    // Under the allocation lock: a linked run of blocks back to the class.
    void ReturnBatch(size_t size, void* first, void* last);
    SizeClass& ClassFor(size_t size);

    MemoryPool();
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    static void Destroy();
    void Release();

    SizeClass* classes[kLargestPooledSize + 1];
};

// Scoped guard of the allocation lock; does nothing while the core is down.
class AllocationLock {
public:
    AllocationLock();
    ~AllocationLock();
    AllocationLock(const AllocationLock&) = delete;
    AllocationLock& operator=(const AllocationLock&) = delete;

private:
    void* mutex;
};

// Called by Core::Initialize and Core::Shutdown only.
void CreateAllocationLock();
void DestroyAllocationLock();

// Object allocation (engine classes). The tracked forms accept the requesting
// source file and line; they are not recorded.
void* TrackedAllocate(size_t size, const char* file, int line);
void* PoolAllocate(size_t size);
void PoolFree(void* block, size_t size);
void TrackedFree(void* block, const char* file, int line);

// Heap allocation under the allocation lock.
void* HeapAllocate(size_t size);
void* HeapAllocateArray(size_t size);
void* TrackedHeapAllocate(size_t size, const char* file, int line);
void* TrackedHeapAllocateArray(size_t size, const char* file, int line);
void HeapFree(void* block);
void HeapFreeArray(void* block);
void TrackedHeapFree(void* block, const char* file, int line);
void TrackedHeapFreeArray(void* block, const char* file, int line);

// Allocator of the engine's own containers: pool blocks under the lock.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(PoolAllocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept { PoolFree(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const PoolAllocator<U>&) const noexcept { return false; }
};

// The engine's byte string.
using String = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

}  // namespace Core
