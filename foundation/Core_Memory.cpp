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
    return rounded < 16 ? 16 : rounded;
}

void MemoryPool::SizeClass::Grow() {
    auto* chunk = static_cast<Chunk*>(HeapOrThrow(sizeof(Chunk)));
    chunk->data = static_cast<unsigned char*>(std::malloc(blockSize * kBlocksPerChunk));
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

void* MemoryPool::Allocate(size_t size) {
#ifdef QUARROW_NO_MEMORY_POOL
    return HeapOrThrow(size);
#else
    if (size > kLargestPooledSize)
        return HeapOrThrow(size);
    SizeClass*& sizeClass = classes[size];
    if (!sizeClass) {
        sizeClass = new SizeClass();
        sizeClass->blockSize = BlockSizeFor(size);
    }
    if (!sizeClass->freeHead)
        sizeClass->Grow();
    void* block = sizeClass->freeHead;
    std::memcpy(&sizeClass->freeHead, block, sizeof(void*));
    return block;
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
    SizeClass* sizeClass = classes[size];
    std::memcpy(block, &sizeClass->freeHead, sizeof(void*));
    sizeClass->freeHead = block;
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

void* PoolAllocate(size_t size) {
    AllocationLock lock;
    if (g_poolCreated && !g_pool)
        return HeapOrThrow(size);  // Process exit: the pool is gone.
    return MemoryPool::GetInstance().Allocate(size);
}

void PoolFree(void* block, size_t size) {
    if (!block)
        return;
    AllocationLock lock;
    // A static object released after the pool's exit-time destruction: its
    // block went with the pool.
    if (g_poolCreated && !g_pool)
        return;
    MemoryPool::GetInstance().Free(block, size);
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
