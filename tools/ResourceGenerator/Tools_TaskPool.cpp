/*
 * Runs queued jobs on worker threads; one mutex guards the queue, running count and stop flag, and
 * one condition variable announces their changes.
 */
#include "Tools_TaskPool.h"

#include <algorithm>

namespace Tools {

// A count of 0 still gives one worker and a queue limit of 2.
TaskPool::TaskPool(unsigned workerCount) : capacity(std::max(workerCount, 1u) * 2) {
    for (unsigned i = 0; i < std::max(workerCount, 1u); ++i)
        workers.emplace_back([this] { Work(); });
}

TaskPool::~TaskPool() {
    Wait();
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void TaskPool::Submit(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return jobs.size() < capacity; });
    jobs.push_back(std::move(job));
    // Submitters, waiters and workers share this condition variable, so waking just one could pick
    // the wrong thread.
    changed.notify_all();
}

void TaskPool::Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return jobs.empty() && running == 0; });
}

void TaskPool::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !jobs.empty(); });
        // Empty here implies stopping, so queued jobs run before a worker exits.
        if (jobs.empty())
            return;
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        // Counted before unlocking, so Wait can't miss a job that has left the queue.
        ++running;
        changed.notify_all();
        lock.unlock();
        job();
        lock.lock();
        --running;
        changed.notify_all();
    }
}

}  // namespace Tools
