#pragma once
// Core start-up and shut-down, the engine clock and the stopwatch.

#include <cstdint>

namespace Core {

// Nested pairs are counted; only the outermost pair acts.
void Initialize();
void Shutdown();
bool IsInitialized();

// Milliseconds on a monotonic clock; only differences are meaningful.
double GetTime();

class Timer {
public:
    // Starts, or resumes a paused stopwatch; nothing while running.
    void Start();
    void Clear();
    double GetElapsed() const;

    bool IsRunning() const { return running != 0; }

private:
    double startTime = 0.0;
    double stopTime = 0.0;
    uint8_t running = 0;
    uint8_t paused = 0;
};

}  // namespace Core
