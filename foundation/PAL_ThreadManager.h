#pragma once
// Threads, mutexes, read-write locks and condition variables over POSIX
// threads. Every worker of the engine is started through a manager and polls
// KeepRunning; a manager being destroyed gives its threads a grace period and
// hands the stragglers to the process-wide adopting manager.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <list>

namespace PAL {

class ThreadManager;
struct Thread;

using ThreadFunction = void (*)(Thread* thread);
using MutexHandle = pthread_mutex_t*;
using ReadWriteLockHandle = pthread_rwlock_t*;
using ConditionHandle = pthread_cond_t*;

// The five scheduling priority levels, from the default policy's range.
struct PriorityLevels {
    int lowest = 0;
    int low = 0;
    int normal = 0;
    int high = 0;
    int highest = 0;

    static PriorityLevels FromRange(int minimum, int maximum);
};

enum class Priority { Lowest, Low, Normal, High, Highest };

// A thread's record. The stop flag and the owner are set by other threads
// while the thread polls them, hence atomic.
struct Thread {
    pthread_t handle{};
    pthread_attr_t attributes{};
    ThreadFunction run = nullptr;
    ThreadFunction finish = nullptr;
    void* userData = nullptr;
    std::atomic<ThreadManager*> owner{nullptr};
    std::atomic<uint8_t> stopRequested{0};
    int32_t exitState = 0;
};

class ThreadManager {
public:
    static constexpr int kDefaultWaitLimit = 500;

    ThreadManager();
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // The core's manager (source of the allocation lock) and the manager that
    // adopts threads outliving their own manager.
    static ThreadManager& GetCoreManager();
    static ThreadManager& GetAdoptingManager();

    static const PriorityLevels& GetPriorityLevels();
    static int GetPriorityValue(Priority priority);

    Thread* StartThread(ThreadFunction run, ThreadFunction finish, void* userData,
                        Priority priority, bool inheritScheduling);
    static bool KeepRunning(Thread* thread);
    // Interruptible sleep: false as soon as a stop is requested for the thread.
    static bool Sleep(unsigned milliseconds, Thread* thread);
    void StopThread(Thread* thread, bool lowerPriority);
    void StopAllThreads(bool lowerPriority);
    size_t GetThreadCount();

    MutexHandle CreateMutex(int kind = PTHREAD_MUTEX_NORMAL);
    ReadWriteLockHandle CreateReadWriteLock();
    ConditionHandle CreateCondition();
    void DestroyMutex(MutexHandle mutex);
    void DestroyReadWriteLock(ReadWriteLockHandle lock);
    void DestroyCondition(ConditionHandle condition);

    static bool LockMutex(MutexHandle mutex);
    static bool UnlockMutex(MutexHandle mutex);
    static bool ReadLock(ReadWriteLockHandle lock);
    static bool WriteLock(ReadWriteLockHandle lock);
    static bool TryWriteLock(ReadWriteLockHandle lock);
    static bool ReadWriteUnlock(ReadWriteLockHandle lock);
    static bool SignalCondition(ConditionHandle condition, bool all);
    static bool WaitCondition(ConditionHandle condition, MutexHandle mutex);

    void SetWaitLimit(int32_t milliseconds) { waitLimit = milliseconds; }

private:
    static void* ThreadMain(void* record);
    // Both run with the manager's mutex held (or before it exists).
    void RemoveThread(Thread* thread);
    MutexHandle AddMutex(int kind);

    std::list<Thread*> threads;
    std::list<pthread_mutex_t> mutexes;
    std::list<pthread_rwlock_t> readWriteLocks;
    std::list<pthread_cond_t> conditions;
    MutexHandle ownMutex = nullptr;
    uint8_t shuttingDown = 0;
    int32_t waitLimit = kDefaultWaitLimit;
};

}  // namespace PAL
