#pragma once
// A few worker threads that run independent jobs (encoding and saving
// files) while the main thread draws the next picture. Submit blocks while
// the queue is full, which bounds the pictures waiting in memory.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Tools {

class TaskPool {
public:
    explicit TaskPool(unsigned workerCount);
    // Waits for every job.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void Submit(std::function<void()> job);
    // Returns once every submitted job has finished.
    void Wait();

private:
    void Work();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    size_t running = 0;
    size_t capacity;
    bool stopping = false;
    std::vector<std::thread> workers;
};

}  // namespace Tools
