#pragma once
// The sound engine: every voice of the game and the listener. This build
// plays nothing; it keeps the listener's position and gain.

#include "Math_Vector3D.h"

namespace Sound {

class SoundEngine {
public:
    SoundEngine() = default;
    ~SoundEngine() = default;
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Device index -1 opens the default device; the worker wakes every
    // period milliseconds.
    bool Init(int deviceIndex, int workerPeriod);

    bool SetListenerPosition(const Math::Vector3D& position);
    bool SetListenerPosition(float x, float y, float z) { return SetListenerPosition(Math::Vector3D(x, y, z)); }
    const Math::Vector3D& GetListenerPosition() const { return listenerPosition; }
    bool SetMasterGain(float gain);
    float GetMasterGain() const { return masterGain; }
    bool SetDistanceModel(int model);

    // Stops and forgets every voice and every loaded sound.
    void DestroyAllSources();

private:
    Math::Vector3D listenerPosition;
    float masterGain = 1.0f;
    int distanceModel = 0;
};

}  // namespace Sound
