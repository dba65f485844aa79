// Loading sounds whole or as streams, and the cache of whole-loaded sounds.
#include <algorithm>

#include "Sound_Engine.h"

namespace Sound {
namespace {

uint32_t RoundDownToBlock(uint32_t value, uint32_t multiple) { return multiple ? value - value % multiple : value; }

// Fills one buffer with the whole sound, or the intro and loop buffers with
// the split's share and the rest.
bool UploadWholeSound(SoundData& sound, float split) {
    const uint32_t size = sound.GetDataSize();
    if (split == 0.0f)
        return sound.CreateBuffers(1) && sound.UploadToBuffer(0, 0, size);
    const double share = static_cast<double>(split) * static_cast<double>(size);
    const uint32_t intro = std::min(size, RoundDownToBlock(static_cast<uint32_t>(share), sound.GetBlockAlign()));
    return sound.CreateBuffers(2) && sound.UploadToBuffer(0, 0, intro) &&
           sound.UploadToBuffer(1, intro, size - intro);
}

}  // namespace

SoundData* SoundEngine::FindCachedSound(const std::string& name, float split) const {
    for (const CachedSound& entry : soundCache) {
        if (entry.name == name && entry.split == split)
            return entry.sound;
    }
    return nullptr;
}

SoundData* SoundEngine::LoadSound(const std::string& name, float split) {
    SoundData* sound = SoundData::Create();
    if (sound->LoadAll(name) != kSoundOk) {
        SoundData::Destroy(sound);
        return nullptr;
    }
    // A split of 0 or below (or none at all) is one buffer: an empty intro
    // would make a two-buffer sound that plays as a stream without a file.
    const float storedSplit = split > 0.0f ? std::min(split, 1.0f) : 0.0f;
    sound->SetSplit(storedSplit);
    if (!UploadWholeSound(*sound, storedSplit)) {
        SoundData::Destroy(sound);
        return nullptr;
    }
    // The buffers hold the samples now.
    sound->FreeSampleData();
    loadedSounds.push_back(sound);
    soundCache.push_back({name, storedSplit, sound});
    return sound;
}

SoundData* SoundEngine::LoadSoundOrStream(const std::string& name, uint32_t threshold) {
    SoundData* probe = SoundData::Create();
    const int opened = probe->Open(name);
    const uint32_t decodedSize = probe->GetDataSize();
    SoundData::Destroy(probe);
    if (opened != kSoundOk)
        return nullptr;
    if (decodedSize < threshold)
        return LoadSound(name, 0.0f);
    return LoadStream(name, 0.5f, 2);
}

SoundData* SoundEngine::LoadStream(const std::string& name, float secondsPerBuffer, uint32_t bufferCount) {
    SoundData* sound = SoundData::Create();
    bool ready = sound->Open(name) == kSoundOk && sound->CreateBuffers(std::max<uint32_t>(bufferCount, 2)) &&
                 sound->PrepareStreamBuffer(secondsPerBuffer);
    // Prefill every buffer in order; a short file leaves the last ones empty.
    for (uint32_t i = 0; ready && i < sound->GetBufferCount(); ++i) {
        uint32_t bytes = 0;
        ready = sound->ReadBlock(bytes) == kSoundOk && sound->UploadBlock(sound->GetBuffer(i), bytes);
    }
    if (!ready) {
        SoundData::Destroy(sound);
        return nullptr;
    }
    loadedSounds.push_back(sound);
    return sound;
}

void SoundEngine::ReleaseAllSounds() {
    for (SoundData* sound : loadedSounds)
        SoundData::Destroy(sound);
    loadedSounds.clear();
    soundCache.clear();
}

}  // namespace Sound
