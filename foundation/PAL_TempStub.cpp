// Temporary stand-in for the platform thread manager and path mapping, so the
// core builds before they land. Delete this file when PAL_ThreadManager.cpp
// and PAL_Platform.cpp exist.
#include "PAL_ThreadManager.h"
#include "PAL_Platform.h"
#include <algorithm>
namespace PAL {
ThreadManager::ThreadManager() {}
ThreadManager::~ThreadManager() {}
ThreadManager& ThreadManager::GetCoreManager() { static ThreadManager m; return m; }
MutexHandle ThreadManager::CreateMutex(int) { auto* m = new pthread_mutex_t; pthread_mutex_init(m, nullptr); return m; }
void ThreadManager::DestroyMutex(MutexHandle m) { if (m) { pthread_mutex_destroy(m); delete m; } }
bool ThreadManager::LockMutex(MutexHandle m) { return pthread_mutex_lock(m) == 0; }
bool ThreadManager::UnlockMutex(MutexHandle m) { return pthread_mutex_unlock(m) == 0; }
std::string ResolvePath(const std::string& p) { std::string r = p; std::replace(r.begin(), r.end(), '\\', '/'); return r; }
}
