#include "Sound_Engine.h"

namespace Sound {

bool SoundEngine::Init(int, int) { return true; }

bool SoundEngine::SetDistanceModel(int model) {
    distanceModel = model;
    return true;
}

bool SoundEngine::SetListenerPosition(const Math::Vector3D& position) {
    listenerPosition = position;
    return true;
}

bool SoundEngine::SetMasterGain(float gain) {
    masterGain = gain;
    return true;
}

void SoundEngine::DestroyAllSources() {}

}  // namespace Sound
