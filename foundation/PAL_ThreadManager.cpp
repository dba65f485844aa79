/*
 * Starts detached threads and hands out mutexes, read-write locks and conditions, which are the
 * addresses of nodes in the manager's own lists; ownMutex guards those lists. StartThread lists a
 * record, ThreadMain runs the work on the new thread, then takes the record off the list and frees
 * it. Stopping is a request: StopThread sets a flag, and the work has to ask KeepRunning or Sleep
 * and return. On destruction the manager waits a limited time for its threads and passes the rest
 * to an adopting manager that is never destroyed.
 */
#include "PAL_ThreadManager.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "Core_Core.h"
#include "Core_Memory.h"

namespace PAL {
namespace {

constexpr const char* kSourceName = "PAL_ThreadManager";
constexpr int kRecordSourceLine = 187;

// Holds a manager's own mutex for a scope; false when it cannot be taken.
class ListGuard {
public:
    // ownMutex is of the normal kind, so a thread that holds it and locks it again waits for
    // itself. Code inside a guard therefore calls AddMutex and RemoveThread, which take no lock,
    // and not CreateMutex or GetThreadCount. A null mutex gives a guard that tests false.
    explicit ListGuard(MutexHandle mutex) : mutex(mutex), held(ThreadManager::LockMutex(mutex)) {}
    ~ListGuard() {
        if (held)
            ThreadManager::UnlockMutex(mutex);
    }
    ListGuard(const ListGuard&) = delete;
    ListGuard& operator=(const ListGuard&) = delete;

    explicit operator bool() const { return held; }

private:
    MutexHandle mutex;
    bool held;
};

void PlainSleep(unsigned milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int DefaultSchedulingPolicy() {
    pthread_attr_t attributes;
    int policy = SCHED_OTHER;
    if (pthread_attr_init(&attributes) == 0) {
        pthread_attr_getschedpolicy(&attributes, &policy);
        pthread_attr_destroy(&attributes);
    }
    return policy;
}

// Threads are detached, so nobody joins them, and shutdown watches the list instead. With
// inherited scheduling the new thread takes its creator's policy and priority, and the priority
// set here has no effect.
bool PrepareAttributes(pthread_attr_t& attributes, int priority, bool inheritScheduling) {
    sched_param parameters{};
    parameters.sched_priority = priority;
    const int scheduling = inheritScheduling ? PTHREAD_INHERIT_SCHED : PTHREAD_EXPLICIT_SCHED;
    return pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
           pthread_attr_setschedparam(&attributes, &parameters) == 0 &&
           pthread_attr_setinheritsched(&attributes, scheduling) == 0;
}

bool AppendRecord(std::list<Thread*>& threads, Thread* thread) {
    try {
        threads.push_back(thread);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The record was built with placement new in tracked heap memory, so its destructor is called by
// hand before the block goes back. Only for records whose attributes were initialised; StartThread
// cleans up by itself when that step fails.
void FreeRecord(Thread* thread) {
    pthread_attr_destroy(&thread->attributes);
    thread->~Thread();
    Core::TrackedHeapFree(thread, kSourceName, kRecordSourceLine);
}

// Compares addresses without reading through the handle, so a handle that is not in the list is
// simply not found. A std::list keeps its nodes in place, which lets handles stay valid while
// others come and go.
template <class Primitive>
typename std::list<Primitive>::iterator FindNode(std::list<Primitive>& nodes, const Primitive* handle) {
    return std::find_if(nodes.begin(), nodes.end(), [handle](const Primitive& node) { return &node == handle; });
}

}  // namespace

// The halves round down: a range of 1 to 99 gives normal 50, low 1 + 49 / 2 = 25 and high 50 + 49
// / 2 = 74. A range of 0 to 0 makes all five levels 0.
PriorityLevels PriorityLevels::FromRange(int minimum, int maximum) {
    PriorityLevels levels;
    levels.lowest = minimum;
    levels.normal = (minimum + maximum) / 2;
    levels.low = levels.lowest + (levels.normal - levels.lowest) / 2;
    levels.high = levels.normal + (maximum - levels.normal) / 2;
    levels.highest = maximum;
    return levels;
}

ThreadManager::ThreadManager() {
    // Nothing can use the manager yet: its own mutex is made unguarded.
    ownMutex = AddMutex(PTHREAD_MUTEX_NORMAL);
    GetPriorityLevels();
}

ThreadManager::~ThreadManager() {
    // Set first: without it StopAllThreads returns right after flagging the threads, with no wait
    // and no handover.
    shuttingDown = 1;
    StopAllThreads(false);

    // Final teardown: no thread of this manager is left to race with.
    for (pthread_rwlock_t& lock : readWriteLocks) {
        pthread_rwlock_trywrlock(&lock);
        pthread_rwlock_unlock(&lock);
        pthread_rwlock_destroy(&lock);
    }
    for (pthread_cond_t& condition : conditions) {
        pthread_cond_broadcast(&condition);
        pthread_cond_destroy(&condition);
    }
    for (pthread_mutex_t& mutex : mutexes) {
        pthread_mutex_trylock(&mutex);
        pthread_mutex_unlock(&mutex);
        pthread_mutex_destroy(&mutex);
    }
    readWriteLocks.clear();
    conditions.clear();
    mutexes.clear();
    threads.clear();
}

ThreadManager& ThreadManager::GetCoreManager() {
    static ThreadManager coreManager;
    return coreManager;
}

ThreadManager& ThreadManager::GetAdoptingManager() {
    // Never destroyed: threads handed over at process exit may still end
    // after every other static object is gone, and need its mutex and list.
    static ThreadManager* adoptingManager = new ThreadManager;
    return *adoptingManager;
}

const PriorityLevels& ThreadManager::GetPriorityLevels() {
    static const PriorityLevels levels = [] {
        const int policy = DefaultSchedulingPolicy();
        return PriorityLevels::FromRange(sched_get_priority_min(policy), sched_get_priority_max(policy));
    }();
    return levels;
}

int ThreadManager::GetPriorityValue(Priority priority) {
    const PriorityLevels& levels = GetPriorityLevels();
    switch (priority) {
        case Priority::Lowest:
            return levels.lowest;
        case Priority::Low:
            return levels.low;
        case Priority::Normal:
            return levels.normal;
        case Priority::High:
            return levels.high;
        case Priority::Highest:
            return levels.highest;
    }
    return levels.normal;
}

Thread* ThreadManager::StartThread(ThreadFunction run, ThreadFunction finish, void* userData, Priority priority,
                                   bool inheritScheduling) {
    void* block = nullptr;
    try {
        block = Core::TrackedHeapAllocate(sizeof(Thread), kSourceName, kRecordSourceLine);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Thread* thread = new (block) Thread;
    if (pthread_attr_init(&thread->attributes) != 0) {
        thread->~Thread();
        Core::TrackedHeapFree(block, kSourceName, kRecordSourceLine);
        return nullptr;
    }
    thread->run = run;
    thread->finish = finish;
    thread->userData = userData;
    thread->owner = this;

    bool started = false;
    if (PrepareAttributes(thread->attributes, GetPriorityValue(priority), inheritScheduling)) {
        // The mutex is held from listing the record until pthread_create returns. A thread that
        // finishes at once must take the same mutex in ThreadMain before it frees its record, so
        // the record outlives the writing of its handle.
        ListGuard guard(ownMutex);
        if (guard && AppendRecord(threads, thread)) {
            // The handle is stored before the list is released, so a stop
            // request always finds it set.
            started = pthread_create(&thread->handle, &thread->attributes, ThreadMain, thread) == 0;
            if (!started)
                RemoveThread(thread);
        }
    }
    if (!started) {
        FreeRecord(thread);
        return nullptr;
    }
    return thread;
}

void* ThreadManager::ThreadMain(void* record) {
    Thread* thread = static_cast<Thread*>(record);
    // Both callbacks run on the new thread, and either may be null. The record stays listed until
    // finish returns, so GetThreadCount still counts the thread during it.
    if (thread->run)
        thread->run(thread);
    if (thread->finish)
        thread->finish(thread);

    // The owner can change (adoption) until its mutex is held: check again.
    for (;;) {
        ThreadManager* owner = thread->owner;
        if (!owner)
            return nullptr;
        ListGuard guard(owner->ownMutex);
        if (!guard)
            return nullptr;
        if (thread->owner == owner) {
            owner->RemoveThread(thread);
            break;
        }
    }
    // Freed after it left the list and the guard was released: StopThread looks records up in the
    // list and can no longer reach this one.
    FreeRecord(thread);
    return nullptr;
}

void ThreadManager::RemoveThread(Thread* thread) { threads.remove(thread); }

// Answers whether the work may go on; a stop request or a missing owner also sets exitState to -1.
// Null is answered with false.
bool ThreadManager::KeepRunning(Thread* thread) {
    if (!thread)
        return false;
    if (!thread->stopRequested && thread->owner)
        return true;
    thread->exitState = -1;
    return false;
}

// Sleeps in steps of 1 ms and asks KeepRunning before each, so a request to stop ends a long sleep
// early with false. The timer decides the end, as a step can last longer than 1 ms. A null thread
// or zero time skips the check and answers true.
bool ThreadManager::Sleep(unsigned milliseconds, Thread* thread) {
    if (!thread || milliseconds == 0) {
        PlainSleep(milliseconds);
        return true;
    }
    Core::Timer timer;
    timer.Start();
    while (timer.GetElapsed() < static_cast<double>(milliseconds)) {
        if (!KeepRunning(thread))
            return false;
        PlainSleep(1);
    }
    return true;
}

void ThreadManager::StopThread(Thread* thread, bool lowerPriority) {
    if (!thread)
        return;
    ListGuard guard(ownMutex);
    // A record that already left the list has been freed by its thread.
    if (!guard || std::find(threads.begin(), threads.end(), thread) == threads.end())
        return;
    thread->stopRequested = 1;
    if (lowerPriority)
        pthread_setschedprio(thread->handle, GetPriorityLevels().lowest);
}

void ThreadManager::StopAllThreads(bool lowerPriority) {
    {
        // The block ends this guard before the wait below: GetThreadCount and the ending threads
        // need the same mutex.
        ListGuard guard(ownMutex);
        if (!guard)
            return;
        for (Thread* thread : threads) {
            thread->stopRequested = 1;
            if (lowerPriority)
                pthread_setschedprio(thread->handle, GetPriorityLevels().lowest);
        }
    }
    if (!shuttingDown)
        return;

    for (int32_t waited = 0; waited < waitLimit && GetThreadCount() > 0; ++waited)
        PlainSleep(1);

    ThreadManager& adopter = GetAdoptingManager();
    ListGuard guard(ownMutex);
    if (!guard || threads.empty())
        return;
    ListGuard adopterGuard(adopter.ownMutex);
    for (Thread* thread : threads) {
        // Without the adopter's list the record is left alone: its thread
        // sees no owner, stops and leaves the record behind.
        thread->owner = adopterGuard ? &adopter : nullptr;
    }
    // splice moves the nodes without allocating, so the handover cannot run out of memory. The
    // owner pointers were changed above under both mutexes, so list and owner agree once these are
    // released.
    if (adopterGuard)
        adopter.threads.splice(adopter.threads.end(), threads);
    threads.clear();
}

size_t ThreadManager::GetThreadCount() {
    ListGuard guard(ownMutex);
    return guard ? threads.size() : 0;
}

MutexHandle ThreadManager::CreateMutex(int kind) {
    ListGuard guard(ownMutex);
    return guard ? AddMutex(kind) : nullptr;
}

// The caller holds ownMutex, except in the constructor. The node is made first and initialised in
// place, because a pthread mutex may not be copied once initialised; a failed init takes the node
// out again. A kind that pthreads rejects or a lack of memory gives null.
MutexHandle ThreadManager::AddMutex(int kind) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return nullptr;
    MutexHandle mutex = nullptr;
    if (pthread_mutexattr_settype(&attributes, kind) == 0) {
        try {
            mutexes.emplace_back();
            if (pthread_mutex_init(&mutexes.back(), &attributes) == 0)
                mutex = &mutexes.back();
            else
                mutexes.pop_back();
        } catch (const std::bad_alloc&) {
        }
    }
    pthread_mutexattr_destroy(&attributes);
    return mutex;
}

ReadWriteLockHandle ThreadManager::CreateReadWriteLock() {
    ListGuard guard(ownMutex);
    if (!guard)
        return nullptr;
    try {
        readWriteLocks.emplace_back();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (pthread_rwlock_init(&readWriteLocks.back(), nullptr) != 0) {
        readWriteLocks.pop_back();
        return nullptr;
    }
    return &readWriteLocks.back();
}

ConditionHandle ThreadManager::CreateCondition() {
    ListGuard guard(ownMutex);
    if (!guard)
        return nullptr;
    try {
        conditions.emplace_back();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (pthread_cond_init(&conditions.back(), nullptr) != 0) {
        conditions.pop_back();
        return nullptr;
    }
    return &conditions.back();
}

void ThreadManager::DestroyMutex(MutexHandle mutex) {
    // The manager's own mutex goes only with the manager.
    if (!mutex || mutex == ownMutex)
        return;
    ListGuard guard(ownMutex);
    if (!guard)
        return;
    const auto node = FindNode(mutexes, mutex);
    if (node == mutexes.end())
        return;
    // Released whether it was free or held by the caller.
    pthread_mutex_trylock(mutex);
    pthread_mutex_unlock(mutex);
    pthread_mutex_destroy(mutex);
    mutexes.erase(node);
}

void ThreadManager::DestroyReadWriteLock(ReadWriteLockHandle lock) {
    if (!lock)
        return;
    ListGuard guard(ownMutex);
    if (!guard)
        return;
    const auto node = FindNode(readWriteLocks, lock);
    if (node == readWriteLocks.end())
        return;
    // A free lock is taken by the try, and one the caller holds makes the try fail; the unlock
    // that follows leaves it free in both cases, as destroying it requires.
    pthread_rwlock_trywrlock(lock);
    pthread_rwlock_unlock(lock);
    pthread_rwlock_destroy(lock);
    readWriteLocks.erase(node);
}

void ThreadManager::DestroyCondition(ConditionHandle condition) {
    if (!condition)
        return;
    ListGuard guard(ownMutex);
    if (!guard)
        return;
    const auto node = FindNode(conditions, condition);
    if (node == conditions.end())
        return;
    pthread_cond_broadcast(condition);
    pthread_cond_destroy(condition);
    conditions.erase(node);
}

bool ThreadManager::LockMutex(MutexHandle mutex) { return mutex && pthread_mutex_lock(mutex) == 0; }

bool ThreadManager::UnlockMutex(MutexHandle mutex) { return mutex && pthread_mutex_unlock(mutex) == 0; }

bool ThreadManager::ReadLock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_rdlock(lock) == 0; }

bool ThreadManager::WriteLock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_wrlock(lock) == 0; }

bool ThreadManager::TryWriteLock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_trywrlock(lock) == 0; }

bool ThreadManager::ReadWriteUnlock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_unlock(lock) == 0; }

bool ThreadManager::SignalCondition(ConditionHandle condition, bool all) {
    if (!condition)
        return false;
    return (all ? pthread_cond_broadcast(condition) : pthread_cond_signal(condition)) == 0;
}

// The caller holds the mutex; the wait releases it and takes it back before returning. A wait can
// end without a signal, so the caller tests what it waits for in a loop.
bool ThreadManager::WaitCondition(ConditionHandle condition, MutexHandle mutex) {
    return condition && mutex && pthread_cond_wait(condition, mutex) == 0;
}

}  // namespace PAL
