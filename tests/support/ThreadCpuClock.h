#pragma once
// The calling thread's CPU time: frame costs measured on the main thread
// leave out the driver's and the mixer's own threads.

#include <time.h>

namespace TestSupport {

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double ThreadCpuMilliseconds() { return ThreadCpuSeconds() * 1000.0; }

}  // namespace TestSupport
