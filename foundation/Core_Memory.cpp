#include "Core_Memory.h"

#include <cstdlib>
#include <cstring>

#include "PAL_ThreadManager.h"

namespace Core {
namespace {

// The allocation lock; null before Initialize and after Shutdown, when only
// one thread exists and allocation runs unlocked.
PAL::MutexHandle g_allocationMutex = nullptr;

// Set once the pool exists, so that nothing rebuilds it after its exit-time
// destruction.
bool g_poolCreated = false;
MemoryPool* g_pool = nullptr;

void* HeapOrThrow(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

// ---- Pool -------------------------------------------------------------------

size_t MemoryPool::BlockSizeFor(size_t requestSize) {
    // A 64-bit free-list link needs 8 bytes, and objects need 16-byte alignment.
    const size_t rounded = (requestSize + 15) & ~size_t(15);
    if (rounded >= kLineAlignedSize)
        return (requestSize + kCacheLine - 1) & ~(kCacheLine - 1);
    return rounded < 16 ? 16 : rounded;
}

void MemoryPool::SizeClass::Grow() {
    auto* chunk = static_cast<Chunk*>(HeapOrThrow(sizeof(Chunk)));
    // Blocks of whole cache lines start on one: a large object's first bytes,
    // which every visit reads, then share a line with no other object.
    const size_t chunkSize = blockSize * kBlocksPerChunk;
    chunk->data = static_cast<unsigned char*>(blockSize % kCacheLine == 0 ? std::aligned_alloc(kCacheLine, chunkSize)
                                                                          : std::malloc(chunkSize));
    if (!chunk->data) {
        std::free(chunk);
        throw std::bad_alloc();
    }
    chunk->next = chunks;
    chunks = chunk;
    ++chunkCount;
    // Thread the blocks in address order: block i links to block i + 1.
    for (size_t i = 0; i < kBlocksPerChunk; ++i) {
        void* next = i + 1 < kBlocksPerChunk ? chunk->data + (i + 1) * blockSize : nullptr;
        std::memcpy(chunk->data + i * blockSize, &next, sizeof next);
    }
    freeHead = chunk->data;
}

MemoryPool::MemoryPool() { std::memset(classes, 0, sizeof classes); }

MemoryPool::~MemoryPool() { Release(); }

MemoryPool& MemoryPool::GetInstance() {
    if (!g_poolCreated) {
        g_poolCreated = true;
        g_pool = new MemoryPool();
        std::atexit(&MemoryPool::Destroy);
    }
    return *g_pool;
}

namespace {

// The pool, made once under the allocation lock when threads may race to it.
MemoryPool& PoolInstance() {
    if (g_pool)
        return *g_pool;
    AllocationLock lock;
    return MemoryPool::GetInstance();
}

}  // namespace

void MemoryPool::Destroy() {
    delete g_pool;
    g_pool = nullptr;
}

void MemoryPool::Release() {
    for (SizeClass*& sizeClass : classes) {
        if (!sizeClass)
            continue;
        for (Chunk* chunk = sizeClass->chunks; chunk;) {
            Chunk* next = chunk->next;
            std::free(chunk->data);
            std::free(chunk);
            chunk = next;
        }
        delete sizeClass;
        sizeClass = nullptr;
    }
}

size_t MemoryPool::BatchSizeFor(size_t requestSize) {
    // About 8 KB a batch, between 4 and 64 blocks.
    const size_t blocks = 8192 / BlockSizeFor(requestSize);
    return blocks < 4 ? 4 : blocks > 64 ? 64 : blocks;
}

MemoryPool::SizeClass& MemoryPool::ClassFor(size_t size) {
    SizeClass*& sizeClass = classes[size];
    if (!sizeClass) {
        sizeClass = new SizeClass();
        sizeClass->blockSize = BlockSizeFor(size);
    }
    return *sizeClass;
}

void* MemoryPool::TakeBatch(size_t size, size_t& count) {
    SizeClass& sizeClass = ClassFor(size);
    if (!sizeClass.freeHead)
        sizeClass.Grow();
    void* first = sizeClass.freeHead;
    void* last = first;
    size_t taken = 1;
    void* next = nullptr;
    std::memcpy(&next, last, sizeof next);
    while (taken < count && next) {
        last = next;
        std::memcpy(&next, last, sizeof next);
        ++taken;
    }
    sizeClass.freeHead = next;
    void* end = nullptr;
    std::memcpy(last, &end, sizeof end);
    count = taken;
    return first;
}

void MemoryPool::ReturnBatch(size_t size, void* first, void* last) {
    SizeClass& sizeClass = ClassFor(size);
    std::memcpy(last, &sizeClass.freeHead, sizeof(void*));
    sizeClass.freeHead = first;
}

#ifndef QUARROW_NO_MEMORY_POOL

// One thread's free blocks per request size, made on the thread's first
// request. A plain structure, so that it stays readable while the thread's
// other objects are destroyed; its guard hands the blocks back when the
// thread ends.
struct MemoryPool::ThreadCache {
    struct List {
        void* head = nullptr;
        size_t count = 0;
    };
    List lists[kLargestPooledSize + 1];

    void* Pop(size_t size) {
        List& list = lists[size];
        void* block = list.head;
        if (block) {
            std::memcpy(&list.head, block, sizeof(void*));
            --list.count;
        }
        return block;
    }

    void Push(size_t size, void* block) {
        List& list = lists[size];
        std::memcpy(block, &list.head, sizeof(void*));
        list.head = block;
        ++list.count;
    }

    // Keeps the batch freed last and hands the older blocks back.
    void Drain(size_t size, size_t keep) {
        List& list = lists[size];
        if (list.count <= keep)
            return;
        void* last = nullptr;
        void* first = list.head;
        for (size_t i = 0; i < keep; ++i) {
            last = first;
            std::memcpy(&first, first, sizeof(void*));
        }
        void* tail = first;
        for (void* next = nullptr;; tail = next) {
            std::memcpy(&next, tail, sizeof next);
            if (!next)
                break;
        }
        if (last) {
            void* end = nullptr;
            std::memcpy(last, &end, sizeof end);
        } else {
            list.head = nullptr;
        }
        list.count = keep;
        AllocationLock lock;
        if (g_pool)
            g_pool->ReturnBatch(size, first, tail);
    }

    void DrainAll() {
        for (size_t size = 0; size <= kLargestPooledSize; ++size)
            Drain(size, 0);
    }
};

namespace {

thread_local MemoryPool::ThreadCache* t_cache = nullptr;
// Set once the thread's cache was handed back: later requests of the thread
// (from destructors running after) go to the shared classes directly.
thread_local bool t_cacheClosed = false;

struct ThreadCacheGuard {
    ~ThreadCacheGuard() {
        if (MemoryPool::ThreadCache* cache = t_cache) {
            cache->DrainAll();
            t_cache = nullptr;
            std::free(cache);
        }
        t_cacheClosed = true;
    }
};

thread_local ThreadCacheGuard t_cacheGuard;

MemoryPool::ThreadCache* CurrentThreadCache() {
    if (t_cache || t_cacheClosed)
        return t_cache;
    void* memory = std::malloc(sizeof(MemoryPool::ThreadCache));
    if (!memory)
        return nullptr;
    t_cache = new (memory) MemoryPool::ThreadCache();
    // Touching the guard registers its destructor for this thread.
    static_cast<void>(&t_cacheGuard);
    return t_cache;
}

}  // namespace

#endif

void* MemoryPool::Allocate(size_t size) {
#ifdef QUARROW_NO_MEMORY_POOL
    return HeapOrThrow(size);
#else
    if (size > kLargestPooledSize)
        return HeapOrThrow(size);
    ThreadCache* cache = CurrentThreadCache();
    if (!cache) {
        AllocationLock lock;
        size_t one = 1;
        return TakeBatch(size, one);
    }
    if (void* block = cache->Pop(size))
        return block;
    size_t count = BatchSizeFor(size);
    void* first = nullptr;
    {
        AllocationLock lock;
        first = TakeBatch(size, count);
    }
    ThreadCache::List& list = cache->lists[size];
    std::memcpy(&list.head, first, sizeof(void*));
    list.count = count - 1;
    return first;
#endif
}

void MemoryPool::Free(void* block, size_t size) {
#ifdef QUARROW_NO_MEMORY_POOL
    (void)size;
    std::free(block);
#else
    if (size > kLargestPooledSize) {
        std::free(block);
        return;
    }
    ThreadCache* cache = CurrentThreadCache();
    if (!cache) {
        AllocationLock lock;
        ReturnBatch(size, block, block);
        return;
    }
    cache->Push(size, block);
    const size_t batch = BatchSizeFor(size);
    if (cache->lists[size].count > 2 * batch)
        cache->Drain(size, batch);
#endif
}

size_t MemoryPool::GetBlockSize(size_t requestSize) const {
    return requestSize <= kLargestPooledSize && classes[requestSize] ? classes[requestSize]->blockSize : 0;
}

size_t MemoryPool::GetChunkCount(size_t requestSize) const {
    return requestSize <= kLargestPooledSize && classes[requestSize] ? classes[requestSize]->chunkCount : 0;
}

// ---- Allocation lock ---------------------------------------------------------

AllocationLock::AllocationLock() : mutex(g_allocationMutex) {
    if (mutex)
        PAL::ThreadManager::LockMutex(static_cast<PAL::MutexHandle>(mutex));
}

AllocationLock::~AllocationLock() {
    if (mutex)
        PAL::ThreadManager::UnlockMutex(static_cast<PAL::MutexHandle>(mutex));
}

void CreateAllocationLock() { g_allocationMutex = PAL::ThreadManager::GetCoreManager().CreateMutex(PTHREAD_MUTEX_NORMAL); }

void DestroyAllocationLock() {
    PAL::MutexHandle mutex = nullptr;
    {
        AllocationLock lock;
        mutex = g_allocationMutex;
        g_allocationMutex = nullptr;
    }
    PAL::ThreadManager::GetCoreManager().DestroyMutex(mutex);
}

// ---- Entry points ------------------------------------------------------------

void* TrackedAllocate(size_t size, const char*, int) { return PoolAllocate(size); }

// The pool takes the allocation lock itself, only when a thread's cache
// meets the shared classes.
void* PoolAllocate(size_t size) {
    if (g_poolCreated && !g_pool)
        return HeapOrThrow(size);  // Process exit: the pool is gone.
    return PoolInstance().Allocate(size);
}

void PoolFree(void* block, size_t size) {
    if (!block)
        return;
    // A static object released after the pool's exit-time destruction: its
    // block went with the pool.
    if (g_poolCreated && !g_pool)
        return;
    PoolInstance().Free(block, size);
}

void TrackedFree(void*, const char*, int) {
    // Reached only when a constructor throws inside a tracked allocation; the
    // size is unknown here, so the block stays allocated.
    AllocationLock lock;
}

void* HeapAllocate(size_t size) {
    AllocationLock lock;
    return HeapOrThrow(size);
}

void* HeapAllocateArray(size_t size) { return HeapAllocate(size); }
void* TrackedHeapAllocate(size_t size, const char*, int) { return HeapAllocate(size); }
void* TrackedHeapAllocateArray(size_t size, const char*, int) { return HeapAllocate(size); }

void HeapFree(void* block) {
    if (!block)
        return;
    AllocationLock lock;
    std::free(block);
}

void HeapFreeArray(void* block) { HeapFree(block); }
void TrackedHeapFree(void* block, const char*, int) { HeapFree(block); }
void TrackedHeapFreeArray(void* block, const char*, int) { HeapFree(block); }

}  // namespace Core
