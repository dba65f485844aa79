/*
 * Runs a list of decoding jobs on worker threads and hands each result over once. A job moves from
 * waiting to working to done to taken, or straight from waiting to taken when Take does the work
 * itself. One mutex guards the job states, nextTaken and stopping, while decoding runs outside it.
 * Each Take moves the look-ahead window on and wakes the workers.
 */
#include "Renderer_TexturePreparation.h"

#include <algorithm>
#include <set>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

#include "Renderer_Platform.h"

namespace Renderer {

TexturePreparation::TexturePreparation(const std::vector<std::string>& fileNames, const MipChainSettings& settings,
                                       size_t workerCount)
    : settings(settings), lookAhead(2 * std::max<size_t>(workerCount, 1)) {
    std::set<std::string> named;
    for (const std::string& fileName : fileNames) {
        if (named.insert(fileName).second) {
            jobs.emplace_back();
            jobs.back().fileName = fileName;
        }
    }
    // An empty list gives no workers at all, and no more threads start than there are jobs.
    workerCount = std::min(std::max<size_t>(workerCount, 1), jobs.size());
    if (workerCount > 0)
        Platform::PrepareDecodingOnThreads();
    // The threads start last, when the job list is complete. It never grows afterwards, so the
    // pointers NextJob returns stay valid while the lock is released.
    for (size_t worker = 0; worker < workerCount; ++worker)
        workers.emplace_back(&TexturePreparation::Work, this);
}

TexturePreparation::~TexturePreparation() {
    {
        // Set under the lock, so that a worker between testing its condition and falling asleep
        // cannot miss the wake-up.
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    roomForWork.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

size_t TexturePreparation::DefaultWorkerCount() {
    // May be 0 when the number is unknown. With 16 processors and an affinity mask of 4, the
    // result is 4.
    size_t processors = std::thread::hardware_concurrency();
#ifdef __linux__
    // A process held to fewer processors than the machine has gains nothing
    // from more threads than it may run at once.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        processors = processors == 0 ? size_t(CPU_COUNT(&allowed)) : std::min(processors, size_t(CPU_COUNT(&allowed)));
#endif
    return std::max<size_t>(processors, 1);
}

TexturePreparation::Job* TexturePreparation::NextJob() {
    // With four workers the look-ahead is 8, so after three jobs are taken in order, indices 0 to
    // 10 are open. Searching from 0 also finds jobs the taker skipped.
    const size_t end = std::min(jobs.size(), nextTaken + lookAhead);
    for (size_t index = 0; index < end; ++index) {
        if (jobs[index].state == State::kWaiting)
            return &jobs[index];
    }
    return nullptr;
}

void TexturePreparation::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        Job* job = nullptr;
        roomForWork.wait(lock, [&] {
            job = stopping ? nullptr : NextJob();
            return stopping || job || nextTaken >= jobs.size();
        });
        if (!job)
            return;
        // Marked before the lock is released, so neither another worker nor Take starts the same
        // job.
        job->state = State::kWorking;
        lock.unlock();
        MipChainPixels chain;
        const bool decoded = DecodeMipChain(job->fileName.c_str(), settings, chain);
        lock.lock();
        job->chain = std::move(chain);
        job->decoded = decoded;
        job->state = State::kDone;
        jobDone.notify_all();
    }
}

bool TexturePreparation::Take(const std::string& fileName, const MipChainSettings& takenSettings, bool& decoded,
                              MipChainPixels& chain) {
    if (!(takenSettings == settings))
        return false;
    std::unique_lock<std::mutex> lock(mutex);
    const auto found =
        std::find_if(jobs.begin(), jobs.end(), [&](const Job& job) { return job.fileName == fileName; });
    if (found == jobs.end() || found->state == State::kTaken)
        return false;
    Job& job = *found;
    // Taking out of order never moves the window back: after index 5, taking index 2 leaves
    // nextTaken at 6.
    nextTaken = std::max(nextTaken, size_t(found - jobs.begin()) + 1);
    roomForWork.notify_all();
    if (job.state == State::kWaiting) {
        // No worker has started it: waiting would only idle this thread.
        job.state = State::kTaken;
        lock.unlock();
        decoded = DecodeMipChain(fileName.c_str(), settings, chain);
        return true;
    }
    jobDone.wait(lock, [&] { return job.state == State::kDone; });
    job.state = State::kTaken;
    decoded = job.decoded;
    chain = std::move(job.chain);
    job.chain = MipChainPixels();
    return true;
}

}  // namespace Renderer
