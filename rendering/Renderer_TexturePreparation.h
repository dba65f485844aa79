#pragma once
// Decodes picture files and scales their mip chains on worker threads ahead
// of the textures a build is about to make of them, so that making each
// texture on the OpenGL thread is little more than its upload. The pixels
// are those DecodeMipChain gives on the OpenGL thread, whichever thread made
// them. Files are handed out in the order named, at most a few ahead of the
// last one taken, so that few prepared chains wait in memory at once; a file
// whose turn comes before any worker has started it is prepared by the
// taking thread itself.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Internal_TextureOGL.h"

namespace Renderer {

class TexturePreparation {
public:
    // Starts the workers on the files, duplicates left out.
    TexturePreparation(const std::vector<std::string>& fileNames, const MipChainSettings& settings,
                       size_t workerCount);
    // Stops handing out files and waits for the workers; untaken chains are
    // dropped.
    ~TexturePreparation();
    TexturePreparation(const TexturePreparation&) = delete;
    TexturePreparation& operator=(const TexturePreparation&) = delete;

    // The file's chain, waiting for it if a worker is on it: true when the
    // file was named with the same settings and not taken before, with
    // `decoded` telling whether it decoded. False leaves the work to the
    // caller.
    bool Take(const std::string& fileName, const MipChainSettings& settings, bool& decoded, MipChainPixels& chain);

    // One worker per processor this process may run on, at least one: the
    // taking thread mostly waits for them, its uploads being quick.
    static size_t DefaultWorkerCount();

private:
    enum class State { kWaiting, kWorking, kDone, kTaken };

    struct Job {
        std::string fileName;
        State state = State::kWaiting;
        bool decoded = false;
        MipChainPixels chain;
    };

    void Work();
    // The first waiting job the look-ahead allows, else none; under the lock.
    Job* NextJob();

    const MipChainSettings settings;
    // How far past the last job taken the workers may go.
    const size_t lookAhead;
    std::vector<Job> jobs;
    size_t nextTaken = 0;
    bool stopping = false;
    std::mutex mutex;
    // Workers wait for room in the look-ahead; the taker for a job's end.
    std::condition_variable roomForWork;
    std::condition_variable jobDone;
    std::vector<std::thread> workers;
};

}  // namespace Renderer
