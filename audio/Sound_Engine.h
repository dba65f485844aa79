#pragma once
// The OpenAL sound engine: one output device and context, every voice as a
// SoundSource record in a list it owns, the loaded sounds with the cache of
// whole-loaded ones, and a worker thread that feeds streams, switches
// intro-plus-loop music to its loop and notices voices that have ended.
//
// Threads: the main thread calls every operation; the worker holds the
// source lock for each whole tick. The source lock guards both source lists
// and every change of a source's queue or play state. It is not recursive:
// nothing that holds it calls an operation that takes it. Loading, the cache,
// the listener and the per-source setters take no lock.
//
// The engine is no Core::Object: its owner allocates and deletes it.

#include <AL/alc.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Math_Vector3D.h"
#include "PAL_ThreadManager.h"
#include "Sound_Data.h"
#include "Sound_Source.h"

namespace Sound {

class SoundEngine {
public:
    // Sounds whose decoded size reaches this many bytes are streamed.
    static constexpr uint32_t kStreamThreshold = 0x40000;

    // Lists the output devices and fills the Ogg Vorbis entry table; opens
    // nothing.
    SoundEngine();
    // Destroys every source and sound while the context is still current,
    // then shuts down.
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Opens the device at the index (the default device for an index out of
    // range, or when none is listed), starts the worker with the period in
    // milliseconds and makes the default source. A failure rolls back what
    // was made and leaves the engine as constructed.
    bool Init(int deviceIndex, int workerPeriod);
    // Stops the worker and closes the context and the device; source records
    // and loaded sounds stay.
    void Shutdown();
    bool IsInitialized() const { return initialized; }

    const std::vector<std::string>& GetDeviceNames() const { return deviceNames; }
    int GetDefaultDeviceIndex() const { return defaultDeviceIndex; }

    // Listener and global settings.
    bool SetListenerPosition(const Math::Vector3D& position);
    bool SetListenerPosition(float x, float y, float z) { return SetListenerPosition(Math::Vector3D(x, y, z)); }
    const Math::Vector3D& GetListenerPosition() const { return listenerPosition; }
    // Without a context the gain is only kept; the next Init applies it.
    bool SetMasterGain(float gain);
    float GetMasterGain() const { return masterGain; }
    // 0 none, 1 inverse, 2 inverse clamped, 3 linear, 4 linear clamped,
    // 5 exponent, 6 exponent clamped; any other value is only stored.
    bool SetDistanceModel(int model);
    int GetDistanceModel() const { return distanceModel; }
    float GetSpeedOfSound() const { return speedOfSound; }

    // Sources. A record's address stays valid until it is destroyed.
    SoundSource* GetDefaultSource() const { return defaultSource; }
    SoundSource* CreateSource(SoundData* sound, bool relative, bool looping);
    bool DestroySource(SoundSource* source);
    // Destroys every source (the default one too) and every loaded sound.
    void DestroyAllSources();
    bool PlaySource(SoundSource* source);
    bool PauseSource(SoundSource* source);
    bool StopSource(SoundSource* source);
    bool RewindSource(SoundSource* source);
    bool IsSourcePlaying(SoundSource* source);
    bool IsSourceStarted(SoundSource* source);
    size_t GetSourceCount() const { return managedSources.size(); }

    // Loading (see Sound_EngineLoading.cpp).
    SoundData* FindCachedSound(const std::string& name, float split) const;
    // Loads whole into one buffer (split 0 or below) or into an intro and a
    // loop buffer, the intro taking the split's share; cached.
    SoundData* LoadSound(const std::string& name, float split);
    // Loads whole below the threshold, else opens a stream of two half-second
    // buffers. The caller looks in the cache first.
    SoundData* LoadSoundOrStream(const std::string& name, uint32_t threshold);
    // A stream of at least two buffers of the given length, prefilled; never
    // cached, so every request decodes on its own.
    SoundData* LoadStream(const std::string& name, float secondsPerBuffer, uint32_t bufferCount);
    void ReleaseAllSounds();
    size_t GetLoadedSoundCount() const { return loadedSounds.size(); }
    size_t GetCachedSoundCount() const { return soundCache.size(); }

    // Runs one worker tick on the calling thread, under the source lock, as
    // the worker does every period. False when the lock cannot be taken.
    bool RunWorkerTick();
    static void WorkerThread(PAL::Thread* thread);

private:
    struct CachedSound {
        std::string name;
        float split;
        SoundData* sound;
    };
    using SourceList = std::list<SoundSource>;

    bool OpenDevice(int deviceIndex);
    bool CreateDefaultSource();
    void StopWorker();
    // Stops the worker, destroys its locks and closes the device: what both
    // Shutdown and a failed Init undo.
    void ReleaseWorkerAndDevice();
    void CloseDevice();
    void DestroyRecord(SourceList& list, SourceList::iterator record);
    void DestroyEveryRecord();
    // Worker rules per list (see Sound_EngineWorker.cpp).
    void ServiceSources();
    static void ServiceManaged(SoundSource& source);
    // False when the record is to be dropped.
    static bool ServiceReleased(SoundSource& source);

    bool initialized = false;
    PAL::ThreadManager threadManager;
    PAL::Thread* workerThread = nullptr;
    PAL::MutexHandle sourceLock = nullptr;
    PAL::MutexHandle exitLock = nullptr;
    PAL::ConditionHandle exitCondition = nullptr;
    // Set by the worker under the exit lock as it leaves, so a spurious wake
    // of the condition does not end the wait early.
    bool workerExited = false;
    std::vector<std::string> deviceNames;
    int defaultDeviceIndex = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<SoundData*> loadedSounds;
    std::vector<CachedSound> soundCache;
    Math::Vector3D listenerPosition;
    float masterGain = 1.0f;
    float speedOfSound = 0.0f;
    int distanceModel = 2;
    SoundSource* defaultSource = nullptr;
    SourceList managedSources;
    // Voices the worker drops by itself once they end; nothing adds to it yet.
    SourceList releaseSources;
    int workerPeriod = 1;
};

}  // namespace Sound
