#include "Sound_Engine.h"

namespace Sound {

bool SoundEngine::Init(int, int) { return true; }

bool SoundEngine::SetDistanceModel(int model) {
    distanceModel = model;
    return true;
}

bool SoundEngine::SetListenerPosition(float x, float y, float z) {
    listenerPosition[0] = x;
    listenerPosition[1] = y;
    listenerPosition[2] = z;
    return true;
}

bool SoundEngine::SetMasterGain(float gain) {
    masterGain = gain;
    return true;
}

void SoundEngine::DestroyAllSources() {}

}  // namespace Sound
