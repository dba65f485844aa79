#pragma once
// The sound engine: every voice of the game and the listener. This build
// plays nothing; it keeps the listener's position and gain.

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
    bool SetDistanceModel(int model);
    bool SetListenerPosition(float x, float y, float z);
    bool SetMasterGain(float gain);
    float GetMasterGain() const { return masterGain; }
    // Stops and forgets every voice and every loaded sound.
    void DestroyAllSources();

private:
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float masterGain = 1.0f;
    int distanceModel = 0;
};

}  // namespace Sound
