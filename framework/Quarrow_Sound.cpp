/*
 * Plays one sound for a game object by steering a source that the sound engine owns. Setting up
 * only finds or loads the sound data; Play creates the source when there is none, and Tick
 * positions it and drops it once the engine no longer counts it as started. Volume, pitch and
 * looping are also kept in the object, so they outlive a source and can be put on the next one.
 * Loading, network sync and scripts work through the same setters and Play.
 */
#include "Quarrow_Sound.h"

#include "Core_File.h"
#include "Lua_ScriptEngine.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "Quarrow_GameEngines.h"
#include "Sound_Engine.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Sound, "Quarrow::Sound", "Quarrow_Sound")

namespace {

}  // namespace

Sound::Sound(const std::string& path, int32_t mode, float intensityValue, bool loop, float split, bool whole) {
    SetUp(path, mode, intensityValue, loop, split, whole);
}

Sound::~Sound() {
    // The engine owns the voice; it is let go with the object. After a level
    // switch or a shut-down the engine has dropped it already.
    if (::Sound::SoundEngine* engine = CurrentSoundEngine(); engine && source)
        engine->DestroySource(source);
}

void Sound::SetUp(const std::string& path, int32_t mode, float intensityValue, bool loop, float split,
                  bool whole) {
    loadWhole = whole ? 1 : 0;
    soundData = nullptr;
    if (::Sound::SoundEngine* engine = CurrentSoundEngine(); engine && !path.empty()) {
        // The lookup takes the split as well as the path, so both decide whether a cached sound
        // fits.
        soundData = engine->FindCachedSound(path, split);
        if (!soundData) {
            // A nonzero split or the whole flag rules out streaming. Otherwise the engine chooses
            // by the threshold: 300000 decoded bytes are streamed, 200000 are loaded.
            soundData = split != 0.0f || whole ? engine->LoadSound(path, split)
                                               : engine->LoadSoundOrStream(path, kStreamThreshold);
        }
    }
    // The name changes only when there is sound data. After a failed load a new object keeps an
    // empty name, and a clone of it then loads nothing.
    if (soundData)
        fileName = soundData->GetName();
    introSplit = split;
    intensity = intensityValue;
    looping = loop ? 1 : 0;
    positionMode = mode;
    volume = 1.0f;
    pitch = 1.0f;
    // The pointer is cleared without destroying a source, so this method may run only while there
    // is none. The constructor and Clone call it on new objects, and Load checks first.
    source = nullptr;
}

void Sound::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// The copy is set up from the stored name and starts without a source, so it is silent even while
// this object plays.
Sound* Sound::Clone() const {
    Sound* copy = new ("Quarrow_Sound", __LINE__) Sound();
    copy->SetUp(fileName, positionMode, intensity, looping != 0, introSplit, loadWhole != 0);
    // Volume and pitch have to follow SetUp, which puts both back to 1.
    copy->SetVolume(volume);
    copy->SetPitch(pitch);
    copy->SetName(GetName());
    copy->SetPosition(GetPosition());
    if (LuaScript* hooks = GetHookScript()) {
        lua_State* thread = hooks->GetThread();
        const int top = lua_gettop(thread);
        lua_getfield(thread, LUA_GLOBALSINDEX, "OnClone");
        if (lua_isfunction(thread, -1)) {
            // The hook gets the object being cloned, not the copy. The cast is needed because
            // Clone is const and PushToScript is not.
            const_cast<Sound*>(this)->PushToScript(thread);
            lua_pcall(thread, 1, 0, 0);
        }
        // Removes what is left of the call: an error message, or the value found when OnClone is
        // no function.
        lua_settop(thread, top);
    }
    return copy;
}

// ---- Playing -------------------------------------------------------------------------

bool Sound::Play(bool restart) {
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    if (!engine)
        return false;
    // The restart flag matters only for an existing source; a new one has nothing to stop.
    if (!source)
        source = engine->CreateSource(soundData, positionMode == kListenerRelative, looping != 0);
    else if (restart)
        engine->StopSource(source);
    // Applied before the start, so that a newly made source does not begin with settings other
    // than the object's.
    if (source) {
        if (volume >= 0.0f)
            source->SetGain(volume);
        if (pitch > 0.0f)
            source->SetPitch(pitch);
        source->SetLooping(looping != 0);
    }
    return engine->PlaySource(source);
}

void Sound::Stop() {
    if (::Sound::SoundEngine* engine = CurrentSoundEngine(); engine && source)
        engine->StopSource(source);
}

void Sound::Pause() {
    if (::Sound::SoundEngine* engine = CurrentSoundEngine(); engine && source)
        engine->PauseSource(source);
}

void Sound::Rewind() {
    if (::Sound::SoundEngine* engine = CurrentSoundEngine(); engine && source)
        engine->RewindSource(source);
}

bool Sound::IsPlaying() const {
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    return engine && engine->IsSourcePlaying(source);
}

void Sound::SetVolume(float value) {
    // Written as a negated test so that NaN is refused too: every comparison with NaN is false. A
    // volume of 0 is accepted.
    if (!(value >= 0.0f))
        return;
    volume = value;
    if (source)
        source->SetGain(value);
}

// The source's own value wins while there is one, so the stored field is only the fallback.
float Sound::GetVolume() const { return source ? source->GetGain() : volume; }

void Sound::SetPitch(float value) {
    // Refuses 0 and NaN as well as negative values.
    if (!(value > 0.0f))
        return;
    pitch = value;
    if (source)
        source->SetPitch(value);
}

float Sound::GetPitch() const { return source ? source->GetPitch() : pitch; }

void Sound::SetLooping(bool value) {
    looping = value ? 1 : 0;
    if (source)
        source->SetLooping(value);
}

// The source is only stopped here; the next Tick or the destructor gives it back to the engine.
void Sound::Destroy() {
    GameObject::Destroy();
    Stop();
}

// ---- Frame work ------------------------------------------------------------------------

void Sound::Update(float dt) { GameObject::Update(dt); }

void Sound::Tick(float dt) {
    // The base runs Update for a local object; the sound runs it once more.
    GameObject::Tick(dt);
    Update(dt);
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    if (!source || !engine)
        return;
    // Set again on every Tick, which is how a changed intensity reaches a source that already
    // exists.
    source->SetReferenceDistance(intensity);
    PlaceSource();
    // A stopped or played-out voice is let go; a paused one counts as started.
    if (!engine->IsSourceStarted(source)) {
        // The pointer must be cleared along with the source, or later calls would use a destroyed
        // one. The next Play then makes a new source from the stored settings.
        engine->DestroySource(source);
        source = nullptr;
    }
}

// Uses the source unchecked, so the caller must have made sure there is one, as Tick does.
void Sound::PlaceSource() {
    float z = 0.0f;
    if (positionMode == kAtActiveCameraDepth) {
        // An active camera in no layer stands at depth 0, as without a camera.
        const Camera* camera = Camera::GetActiveCamera();
        if (camera && camera->GetLayer())
            z = camera->GetLayer()->GetZOrder();
    } else if (positionMode == kAtOwnLayerDepth) {
        z = GetLayer() ? GetLayer()->GetZOrder() : 0.0f;
    } else {
        // Listener-relative sounds, and any unknown mode, keep the position the source has.
        return;
    }
    source->SetPosition(GetPositionX(), GetPositionY(), z);
}

// ---- Streams ---------------------------------------------------------------------------

void Sound::Save(Core::File& file) const {
    GameObject::Save(file);
    file << Core::ExtractFileName(fileName);
    // Load reads these fields in exactly this order. The looping and playing flags take one byte
    // each.
    file << positionMode << introSplit << loadWhole << GetVolume() << GetPitch() << intensity << looping
         << static_cast<uint8_t>(IsPlaying());
}

void Sound::Load(Core::File& file) {
    GameObject::Load(file);
    std::string storedName;
    int32_t mode = 0;
    float split = 0.0f;
    uint8_t whole = 0;
    float storedVolume = 1.0f;
    float storedPitch = 1.0f;
    float storedIntensity = 0.0f;
    uint8_t loop = 0;
    uint8_t playing = 0;
    file.ReadString(storedName);
    file >> mode >> split >> whole >> storedVolume >> storedPitch >> storedIntensity >> loop >> playing;
    // Everything was read into locals, so a short stream leaves the sound's own settings
    // untouched; the base part has been loaded by then.
    if (file.HasFailed())
        return;
    // With a source present, the sound and its settings stay, and only the volume, pitch and
    // playing state of the stream are used.
    if (!source) {
        // A name from the stream becomes a path: anything but a plain file
        // name loads as a missing file.
        const std::string path = IsPlainFileName(storedName)
                                     ? Game::GetDirectory() + "\\Resources\\Sounds\\" + storedName
                                     : std::string();
        SetUp(path, mode, storedIntensity, loop != 0, split, whole != 0);
    }
    // Has to come after SetUp, which resets volume and pitch.
    SetVolume(storedVolume);
    SetPitch(storedPitch);
    // No playing position is stored, so a newly made source starts at the beginning.
    if (playing)
        Play(false);
}

// File name, position mode and split are not sent; the receiving object keeps its own.
void Sound::NetworkSyncSend(Core::File& file) {
    GameObject::NetworkSyncSend(file);
    file << GetVolume() << GetPitch() << intensity << looping << static_cast<uint8_t>(IsPlaying());
}

void Sound::NetworkSyncReceive(Core::File& file) {
    GameObject::NetworkSyncReceive(file);
    float receivedVolume = 1.0f;
    float receivedPitch = 1.0f;
    float receivedIntensity = 0.0f;
    uint8_t loop = 0;
    uint8_t playing = 0;
    file >> receivedVolume >> receivedPitch >> receivedIntensity >> loop >> playing;
    // A short message changes none of the sound's own settings and neither starts nor stops it.
    if (file.HasFailed())
        return;
    SetLooping(loop != 0);
    intensity = receivedIntensity;
    SetVolume(receivedVolume);
    SetPitch(receivedPitch);
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    // Started only when it is not playing yet, so repeated syncs do not keep restarting the sound.
    if (playing && !IsPlaying())
        Play(true);
    else if (!playing && source && engine)
        engine->StopSource(source);
}

// ---- Script methods ------------------------------------------------------------------

int Sound::ScriptGetFileName(lua_State* state) {
    lua_pushlstring(state, fileName.data(), fileName.size());
    return 1;
}

int Sound::ScriptPlay(lua_State* state) {
    // A call without an argument means no restart. The result of Play is not passed on to the
    // script.
    Play(lua_gettop(state) >= 1 && lua_toboolean(state, 1) != 0);
    return 0;
}

int Sound::ScriptStop(lua_State*) {
    Stop();
    return 0;
}

int Sound::ScriptPause(lua_State*) {
    Pause();
    return 0;
}

int Sound::ScriptRewind(lua_State*) {
    Rewind();
    return 0;
}

int Sound::ScriptIsPlaying(lua_State* state) {
    lua_pushboolean(state, IsPlaying());
    return 1;
}

int Sound::ScriptSetVolume(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetVolume(static_cast<float>(luaL_checknumber(state, 1)));
    return 0;
}

int Sound::ScriptGetVolume(lua_State* state) {
    lua_pushnumber(state, GetVolume());
    return 1;
}

int Sound::ScriptSetPitch(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetPitch(static_cast<float>(luaL_checknumber(state, 1)));
    return 0;
}

int Sound::ScriptGetPitch(lua_State* state) {
    lua_pushnumber(state, GetPitch());
    return 1;
}

int Sound::ScriptSetIntensity(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetIntensity(static_cast<float>(luaL_checknumber(state, 1)));
    return 0;
}

// Gives the stored value, which a source may not have received before the next Tick.
int Sound::ScriptGetIntensity(lua_State* state) {
    lua_pushnumber(state, intensity);
    return 1;
}

int Sound::ScriptSetLooping(lua_State* state) {
    // In Lua only nil and false count as false, so SetLooping(0) turns looping on.
    if (lua_gettop(state) >= 1)
        SetLooping(lua_toboolean(state, 1) != 0);
    return 0;
}

int Sound::ScriptGetLooping(lua_State* state) {
    lua_pushboolean(state, looping != 0);
    return 1;
}

// SOUND_METHOD(Play) becomes the name "Play" paired with the wrapper for Sound::ScriptPlay, so the
// script name and the method name cannot drift apart.
#define SOUND_METHOD(Name) {#Name, &ScriptMethod<Sound, &Sound::Script##Name>}

// The entries that name GameObject in the wrapper use methods declared in the base class: a
// pointer to such a member has the base's type even when written with Sound::.
const std::vector<ScriptMethodEntry> Sound::scriptMethods = GameObject::DerivedScriptTable(
    kScriptName,
    {"ChangeNetworkOwner", "GetCollidedCircleData", "GetCollidedLineSegmentData", "GetCollidedTileMapData",
     "GetCollidedSpriteData"},
    {
        {"SaveNetworkData", &ScriptMethod<GameObject, &Sound::ScriptSaveNetworkData>},
        {"LoadNetworkData", &ScriptMethod<GameObject, &Sound::ScriptLoadNetworkData>},
        SOUND_METHOD(GetFileName),
        SOUND_METHOD(Play),
        SOUND_METHOD(Stop),
        SOUND_METHOD(Pause),
        SOUND_METHOD(Rewind),
        SOUND_METHOD(IsPlaying),
        SOUND_METHOD(SetVolume),
        SOUND_METHOD(GetVolume),
        SOUND_METHOD(SetPitch),
        SOUND_METHOD(GetPitch),
        SOUND_METHOD(SetIntensity),
        SOUND_METHOD(GetIntensity),
        SOUND_METHOD(SetLooping),
        SOUND_METHOD(GetLooping),
        {"Clone", &ScriptMethod<GameObject, &Sound::ScriptClone>},
    });

#undef SOUND_METHOD

namespace {
// Must stay below the method table. Objects in one source file are initialised in the order of
// their definitions, and data() needs the finished vector.
const ScriptClassRegistration kSoundClass(Sound::scriptMethods.data(), GameObject::kScriptName);
}  // namespace

}  // namespace Quarrow
