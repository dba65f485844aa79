/*
 * Runs the OpenAL device, its context and the sound sources, with a worker thread that services
 * the sources at a fixed period. The constructor lists the devices; Init then makes the locks, the
 * thread, the device and a default source, and undoes all of it if one step fails. Creating,
 * destroying, playing, stopping and rewinding sources take the source lock, which the worker holds
 * during each tick. On the way down, sources and sounds go first, then the worker, its locks, the
 * context and the device.
 */
#include "Sound_Engine.h"

#include <AL/al.h>

#include <cmath>
#include <cstring>

#include "Sound_OpenAL.h"

namespace Sound {
namespace {

// OpenAL's model for each stored distance model 0..6.
constexpr ALenum kDistanceModels[] = {
    AL_NONE,
    AL_INVERSE_DISTANCE,
    AL_INVERSE_DISTANCE_CLAMPED,
    AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED,
    AL_EXPONENT_DISTANCE,
    AL_EXPONENT_DISTANCE_CLAMPED,
};
constexpr int kDistanceModelCount = sizeof(kDistanceModels) / sizeof(kDistanceModels[0]);

// Holds a mutex for a scope; false when it cannot be taken (before Init).
class LockGuard {
public:
    // In both initialisers the name means the parameter, so held does not depend on the order of
    // the members.
    explicit LockGuard(PAL::MutexHandle mutex) : mutex(mutex), held(PAL::ThreadManager::LockMutex(mutex)) {}
    ~LockGuard() {
        if (held)
            PAL::ThreadManager::UnlockMutex(mutex);
    }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

    explicit operator bool() const { return held; }

private:
    PAL::MutexHandle mutex;
    bool held;
};

}  // namespace

// ---- Lifetime ----------------------------------------------------------------------

SoundEngine::SoundEngine() {
    // A sequence of NUL-terminated names ended by an empty one.
    const ALCchar* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    const ALCchar* defaultName = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    // Each step goes past a name and its terminator: for the names A and BC the walk visits
    // offsets 0 and 2 and stops at the empty name at 5. A null list ends it at once.
    for (const ALCchar* name = names; name && *name; name += std::strlen(name) + 1) {
        // Taken before the name is added, the size is the index the name is about to get.
        if (defaultName && std::strcmp(name, defaultName) == 0)
            defaultDeviceIndex = static_cast<int>(deviceNames.size());
        deviceNames.emplace_back(name);
    }
    InitVorbisEntryPoints();
}

SoundEngine::~SoundEngine() {
    // OpenAL ignores deletions without a current context: sources and
    // buffers go while the context still exists.
    if (initialized)
        DestroyAllSources();
    // Once the worker and the lock are gone, the two calls below can work without locking. They
    // also cover an engine that was not initialized, where the sources were not destroyed above.
    // The Vorbis table is emptied last because closing a decoder uses it.
    Shutdown();
    ReleaseAllSounds();
    DestroyEveryRecord();
    ClearVorbisEntryPoints();
}

bool SoundEngine::Init(int deviceIndex, int period) {
    if (initialized)
        return false;
    workerPeriod = period;
    // Must be reset before the thread starts; a value left from an earlier run would let
    // StopWorker return without waiting.
    workerExited = false;

    // A normal mutex does not allow a second lock by the same thread, so code that holds
    // sourceLock must not call a method that takes it.
    sourceLock = threadManager.CreateMutex(PTHREAD_MUTEX_NORMAL);
    exitLock = threadManager.CreateMutex(PTHREAD_MUTEX_NORMAL);
    exitCondition = threadManager.CreateCondition();
    if (sourceLock && exitLock && exitCondition)
        workerThread = threadManager.StartThread(WorkerThread, nullptr, this, PAL::Priority::Normal, false);

    // Evaluated from left to right: the source needs the context that OpenDevice makes current.
    bool ready = workerThread && OpenDevice(deviceIndex) && CreateDefaultSource();
    if (ready) {
        ClearALError();
        ALfloat speed = 0.0f;
        alGetFloatv(AL_SPEED_OF_SOUND, &speed);
        // Passes the stored settings to the new context, including a gain that was set while there
        // was none.
        ready = ALSucceeded() && SetDistanceModel(distanceModel) && SetMasterGain(masterGain);
        if (ready)
            speedOfSound = speed;
    }
    if (!ready) {
        // Undo in reverse order; the engine is then as constructed.
        if (defaultSource) {
            // This guard must end before ReleaseWorkerAndDevice, which destroys the lock and waits
            // for a worker that may itself be waiting for it.
            LockGuard guard(sourceLock);
            for (auto record = managedSources.begin(); record != managedSources.end(); ++record) {
                if (&*record == defaultSource) {
                    DestroyRecord(managedSources, record);
                    break;
                }
            }
        }
        ReleaseWorkerAndDevice();
        return false;
    }
    initialized = true;
    return true;
}

// An index outside the list falls back to the default: with three devices, both -1 and 3 do. After
// a failure the device may stay open; Init's undo closes it.
bool SoundEngine::OpenDevice(int deviceIndex) {
    const char* name = nullptr;
    if (deviceIndex >= 0 && deviceIndex < static_cast<int>(deviceNames.size()))
        name = deviceNames[static_cast<size_t>(deviceIndex)].c_str();
    else if (!deviceNames.empty())
        name = deviceNames[static_cast<size_t>(defaultDeviceIndex)].c_str();
    // With no device listed, OpenAL's own default device is asked for.
    device = alcOpenDevice(name);
    if (!device)
        return false;
    context = alcCreateContext(device, nullptr);
    return context && alcMakeContextCurrent(context) == ALC_TRUE;
}

bool SoundEngine::CreateDefaultSource() {
    LockGuard guard(sourceLock);
    if (!guard)
        return false;
    managedSources.emplace_back();
    SoundSource& source = managedSources.back();
    // The default source is relative, does not loop and has no sound attached.
    if (!source.Init(true, false)) {
        managedSources.pop_back();
        return false;
    }
    defaultSource = &source;
    return true;
}

// Leaves the source records in their lists; the destructor therefore destroys them first, while
// the context still exists.
void SoundEngine::Shutdown() {
    if (!initialized)
        return;
    ReleaseWorkerAndDevice();
    initialized = false;
}

// The worker must end first, since it uses the source lock and the context. Also runs after a
// failed Init, when some of the handles may still be null.
void SoundEngine::ReleaseWorkerAndDevice() {
    StopWorker();
    threadManager.DestroyCondition(exitCondition);
    threadManager.DestroyMutex(exitLock);
    threadManager.DestroyMutex(sourceLock);
    // With the handles null, a LockGuard reports failure and the source methods refuse to work
    // until the next Init.
    exitCondition = nullptr;
    exitLock = nullptr;
    sourceLock = nullptr;
    speedOfSound = 0.0f;
    CloseDevice();
}

// Must not be called with sourceLock held: the worker would wait for it in its tick and never
// reach its exit.
void SoundEngine::StopWorker() {
    if (!workerThread)
        return;
    // The stop is asked for with the exit lock held, and the worker signals
    // only while holding it: the signal cannot come before the wait.
    PAL::ThreadManager::LockMutex(exitLock);
    threadManager.StopThread(workerThread, false);
    // A condition wait may wake without a signal, so the flag decides. The wait gives up exitLock
    // meanwhile, which lets the worker take it.
    while (!workerExited)
        PAL::ThreadManager::WaitCondition(exitCondition, exitLock);
    PAL::ThreadManager::UnlockMutex(exitLock);
    workerThread = nullptr;
}

void SoundEngine::CloseDevice() {
    // A context should not be current when it is destroyed, and it has to go before the device it
    // was made on.
    alcMakeContextCurrent(nullptr);
    if (context)
        alcDestroyContext(context);
    context = nullptr;
    if (device)
        alcCloseDevice(device);
    device = nullptr;
}

// ---- Listener and global settings ----------------------------------------------------

bool SoundEngine::SetListenerPosition(const Math::Vector3D& position) {
    ClearALError();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    if (!ALSucceeded())
        return false;
    // Stored only after OpenAL accepted it, so the kept position matches the listener.
    listenerPosition = position;
    return true;
}

// The comparison is written in the negative so that it also refuses NaN, for which every ordering
// test is false; infinity is caught by isfinite.
bool SoundEngine::SetMasterGain(float gain) {
    // The gain OpenAL would refuse is refused here too, context or not.
    if (!(gain >= 0.0f) || !std::isfinite(gain))
        return false;
    // Without a context the gain is kept for the listener of the next Init,
    // so that a silent game still reports the volume it runs at.
    if (!context) {
        masterGain = gain;
        return true;
    }
    ClearALError();
    alListenerf(AL_GAIN, gain);
    if (!ALSucceeded())
        return false;
    masterGain = gain;
    return true;
}

// Model 2 selects AL_INVERSE_DISTANCE_CLAMPED. A number outside 0..6 is stored and reported as
// success without a call to OpenAL.
bool SoundEngine::SetDistanceModel(int model) {
    if (model >= 0 && model < kDistanceModelCount) {
        ClearALError();
        alDistanceModel(kDistanceModels[model]);
        if (!ALSucceeded())
            return false;
    }
    distanceModel = model;
    return true;
}

// ---- Sources -----------------------------------------------------------------------

SoundSource* SoundEngine::CreateSource(SoundData* sound, bool relative, bool looping) {
    if (!sound)
        return nullptr;
    LockGuard guard(sourceLock);
    if (!guard)
        return nullptr;
    // The record is set up in place in the list. The lock is held until it is complete, so no
    // worker tick meets a half-made source.
    managedSources.emplace_back();
    auto record = std::prev(managedSources.end());
    if (!record->Init(relative, looping) || !record->Attach(sound)) {
        DestroyRecord(managedSources, record);
        return nullptr;
    }
    return &*record;
}

// Apart from the destructor's last steps, the caller must hold sourceLock. The default source is
// compared before the erase because the record is gone afterwards, and so is the iterator.
void SoundEngine::DestroyRecord(SourceList& list, SourceList::iterator record) {
    record->Release();
    if (&*record == defaultSource)
        defaultSource = nullptr;
    list.erase(record);
}

void SoundEngine::DestroyEveryRecord() {
    // Takes the first record anew each time, as the erased iterator cannot be used to go on.
    while (!releaseSources.empty())
        DestroyRecord(releaseSources, releaseSources.begin());
    while (!managedSources.empty())
        DestroyRecord(managedSources, managedSources.begin());
}

// The pointer is only compared with the addresses of the records and never followed, so one that
// is in neither list just gives false.
bool SoundEngine::DestroySource(SoundSource* source) {
    if (!source)
        return false;
    LockGuard guard(sourceLock);
    if (!guard)
        return false;
    for (SourceList* list : {&managedSources, &releaseSources}) {
        for (auto record = list->begin(); record != list->end(); ++record) {
            if (&*record == source) {
                DestroyRecord(*list, record);
                return true;
            }
        }
    }
    return false;
}

void SoundEngine::DestroyAllSources() {
    LockGuard guard(sourceLock);
    if (!guard)
        return;
    // Sources go before sounds because OpenAL refuses to delete a buffer that a source still uses.
    // The default source is destroyed as well.
    DestroyEveryRecord();
    // Under the lock, so the worker never meets a freed sound.
    ReleaseAllSounds();
}

bool SoundEngine::PlaySource(SoundSource* source) {
    if (!source)
        return false;
    LockGuard guard(sourceLock);
    // A source that is already playing is not restarted; the call returns false.
    if (!guard || IsPlaying(source->GetALSource()))
        return false;
    return source->Play();
}

// Does not clear the started mark, unlike StopSource.
bool SoundEngine::PauseSource(SoundSource* source) {
    if (!source)
        return false;
    ClearALError();
    alSourcePause(source->GetALSource());
    return ALSucceeded();
}

bool SoundEngine::StopSource(SoundSource* source) {
    if (!source)
        return false;
    LockGuard guard(sourceLock);
    if (!guard || !StopALSource(source->GetALSource()))
        return false;
    // Changed under the same lock as the stop, so a worker tick sees both or neither.
    source->ClearStarted();
    // A stopped stream is left at its beginning with its buffers refilled.
    if (source->GetState() == SoundSource::kStream)
        return source->Rewind();
    return true;
}

bool SoundEngine::RewindSource(SoundSource* source) {
    if (!source)
        return false;
    LockGuard guard(sourceLock);
    return guard && source->Rewind();
}

bool SoundEngine::IsSourcePlaying(SoundSource* source) { return source && IsPlaying(source->GetALSource()); }

bool SoundEngine::IsSourceStarted(SoundSource* source) { return source && source->IsStarted(); }

// ---- Worker --------------------------------------------------------------------------

bool SoundEngine::RunWorkerTick() {
    // Held for the whole tick and released on return, so other threads can reach the sources while
    // the worker sleeps.
    LockGuard guard(sourceLock);
    if (!guard)
        return false;
    ServiceSources();
    return true;
}

// The engine arrives as the user data that Init passed to StartThread.
void SoundEngine::WorkerThread(PAL::Thread* thread) {
    SoundEngine* engine = static_cast<SoundEngine*>(thread->userData);
    const int period = engine->workerPeriod;
    while (PAL::ThreadManager::KeepRunning(thread)) {
        engine->RunWorkerTick();
        // A period of 0 or less becomes 1, so the loop cannot spin without a pause.
        PAL::ThreadManager::Sleep(static_cast<unsigned>(period > 0 ? period : 1), thread);
    }
    PAL::ThreadManager::LockMutex(engine->exitLock);
    // Set before the signal and under the lock, so StopWorker sees it even if it was not waiting
    // yet. After the unlock the worker must not touch the engine, whose locks may then be
    // destroyed.
    engine->workerExited = true;
    PAL::ThreadManager::SignalCondition(engine->exitCondition, false);
    PAL::ThreadManager::UnlockMutex(engine->exitLock);
}

}  // namespace Sound
