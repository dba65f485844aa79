#pragma once
// The game object that plays one sound file through the game's sound engine.
// Its position can place its OpenAL source; many sound objects may share one
// cached sound. The source is made by the first Play and dropped at the first
// Tick after it has stopped or played to its end.
//
// Stream layout (after the game object's):
//   file name       string: the part after the last separator; read back
//                   from Resources/Sounds/<name>, and only a plain file name
//                   is accepted (any other loads as a missing file)
//   position mode   i32
//   intro split     f32
//   load whole      u8
//   volume, pitch   f32 each (the source's when there is one)
//   intensity       f32
//   looping         u8
//   playing         u8: a sound that was playing starts again on load
// Network sync (after the game object's): volume, pitch, intensity (f32),
// looping, playing (u8).

#include <string>
#include <vector>

#include "Quarrow_GameObject.h"

namespace Sound {
class SoundData;
class SoundEngine;
class SoundSource;
}  // namespace Sound

namespace Quarrow {

class Sound : public GameObject {
    CORE_DECLARE_CLASS(Sound)
public:
    static constexpr const char* kScriptName = "Sound";
    static const std::vector<ScriptMethodEntry> scriptMethods;

    // Sounds whose decoded size reaches this many bytes are streamed.
    static constexpr uint32_t kStreamThreshold = 262144;

    enum PositionMode {
        kListenerRelative = 0,  // not positioned
        kAtActiveCameraDepth = 1,  // X, Y of the object, Z of the active camera's layer
        kAtOwnLayerDepth = 2,  // X, Y of the object, Z of its own layer
    };

    Sound() = default;
    Sound(const std::string& path, int32_t positionMode, float intensity, bool looping, float introSplit,
          bool loadWhole);
    ~Sound() override;

    void PushToScript(lua_State* state) override;
    Sound* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Destroy() override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    void Tick(float dt) override;
    void Update(float dt) override;

    // The result of the engine's PlaySource: false when it already plays.
    bool Play(bool restart);
    void Stop();
    void Pause();
    void Rewind();
    bool IsPlaying() const;

    // A negative volume and a pitch of 0 or below are ignored.
    void SetVolume(float value);
    float GetVolume() const;
    void SetPitch(float value);
    float GetPitch() const;
    void SetLooping(bool value);
    bool GetLooping() const { return looping != 0; }
    // Reaches the source at the next Tick.
    void SetIntensity(float value) { intensity = value; }
    float GetIntensity() const { return intensity; }

    const std::string& GetFileName() const { return fileName; }
    int32_t GetPositionMode() const { return positionMode; }
    ::Sound::SoundData* GetSoundData() const { return soundData; }
    ::Sound::SoundSource* GetSource() const { return source; }

private:
    // Finds or loads the sound and takes the settings; volume and pitch
    // return to 1.
    void SetUp(const std::string& path, int32_t mode, float intensityValue, bool loop, float split, bool whole);
    void PlaceSource();

    int ScriptGetFileName(lua_State* state);
    int ScriptPlay(lua_State* state);
    int ScriptStop(lua_State* state);
    int ScriptPause(lua_State* state);
    int ScriptRewind(lua_State* state);
    int ScriptIsPlaying(lua_State* state);
    int ScriptSetVolume(lua_State* state);
    int ScriptGetVolume(lua_State* state);
    int ScriptSetPitch(lua_State* state);
    int ScriptGetPitch(lua_State* state);
    int ScriptSetIntensity(lua_State* state);
    int ScriptGetIntensity(lua_State* state);
    int ScriptSetLooping(lua_State* state);
    int ScriptGetLooping(lua_State* state);

    ::Sound::SoundData* soundData = nullptr;
    ::Sound::SoundSource* source = nullptr;
    std::string fileName;
    uint8_t looping = 0;
    float introSplit = 0.0f;
    int32_t positionMode = kListenerRelative;
    float volume = 1.0f;
    float pitch = 1.0f;
    float intensity = 0.0f;
    uint8_t loadWhole = 0;
};

}  // namespace Quarrow
