/*
 * Ties mutex and read-write lock holds to a scope: the constructor tries to take the lock and
 * records whether it succeeded, and the destructor gives back only what was taken. Callers test
 * the guard as a bool where the lock may be refused.
 */
#pragma once
// Scoped holds of the thread manager's locks.

#include "PAL_ThreadManager.h"

namespace Network {

class MutexGuard {
public:
    explicit MutexGuard(PAL::MutexHandle mutex) : mutex(mutex), held(PAL::ThreadManager::LockMutex(mutex)) {}
    ~MutexGuard() {
        if (held)
            PAL::ThreadManager::UnlockMutex(mutex);
    }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;
    explicit operator bool() const { return held; }

private:
    PAL::MutexHandle mutex;
    bool held;
};

// Read, write or try-write hold of a read-write lock.
class SessionLockGuard {
public:
    enum Kind { kRead, kWrite, kTryWrite };

    SessionLockGuard(PAL::ReadWriteLockHandle lock, Kind kind) : lock(lock), held(Take(lock, kind)) {}
    ~SessionLockGuard() { Unlock(); }
    SessionLockGuard(const SessionLockGuard&) = delete;
    SessionLockGuard& operator=(const SessionLockGuard&) = delete;
    explicit operator bool() const { return held; }

    // Clearing held makes a second call do nothing, so a caller may release early and the
    // destructor will not unlock again.
    void Unlock() {
        if (held)
            PAL::ThreadManager::ReadWriteUnlock(lock);
        held = false;
    }

private:
    static bool Take(PAL::ReadWriteLockHandle lock, Kind kind) {
        switch (kind) {
            case kRead:
                return PAL::ThreadManager::ReadLock(lock);
            case kWrite:
                return PAL::ThreadManager::WriteLock(lock);
            case kTryWrite:
                // The guard may come out empty here, so test it before touching the guarded data.
                return PAL::ThreadManager::TryWriteLock(lock);
        }
        return false;
    }

    PAL::ReadWriteLockHandle lock;
    bool held;
};

}  // namespace Network
