/*
 * Counts nested start-ups so that the first creates the allocation lock and the last destroys it,
 * and supplies the time for a stopwatch.
 */
#include "Core_Core.h"

#include <ctime>

#include "Core_Memory.h"

namespace Core {
namespace {

int32_t g_startupCount = 0;

}  // namespace

void Initialize() {
    if (g_startupCount++ != 0)
        return;
    CreateAllocationLock();
}

void Shutdown() {
    // An unmatched call leaves the count at 0, so the next Initialize still creates the lock.
    if (g_startupCount <= 0 || --g_startupCount != 0)
        return;
    DestroyAllocationLock();
}

bool IsInitialized() { return g_startupCount > 0; }

double GetTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 500000000 ns give 2500.0.
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

void Timer::Start() {
    if (running)
        return;
    running = 1;
    if (paused)
        paused = 0;  // Resume from the old start time.
    else
        startTime = GetTime();
}

void Timer::Clear() {
    startTime = 0.0;
    stopTime = 0.0;
    running = 0;
    paused = 0;
}

double Timer::GetElapsed() const { return running ? GetTime() - startTime : stopTime - startTime; }

}  // namespace Core
