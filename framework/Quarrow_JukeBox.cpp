/*
 * Plays music from playlists with two voices: currentSource is the track being heard, and
 * fadingSource is the one before it, fading out. PlayMusic and StartNextEntry start a track at
 * gain 0, and Update, called once per frame with the time step, ages it, replays it or hands it
 * over, then moves both gains. A handover goes through HandOverToFading, which frees the fading
 * voice first, so at most two voices are held. Streams keep names, playlists and settings but no
 * voices; Load builds the tracks again and restarts the music.
 */
#include "Quarrow_JukeBox.h"

#include <algorithm>
#include <cmath>

#include "Core_File.h"
#include "Core_Random.h"
#include "Internal_PathSafety.h"
#include "Lua_ScriptEngine.h"
#include "Quarrow_Game.h"
#include "Quarrow_GameEngines.h"
#include "Sound_Engine.h"

namespace Quarrow {

CORE_DEFINE_CLASS(JukeBox, "Quarrow::JukeBox", "Quarrow_Jukebox")

namespace {

// The part of a track name that is saved: from "\resources" (or else
// "\Resources") on; the whole name when it holds neither.
std::string SavedTrackName(const std::string& name) {
    // Cutting the part before the resource folder lets a save work from another directory, as Load
    // puts Game::GetDirectory() in front again: "C:\Game\resources\a.ogg" is stored as
    // "\resources\a.ogg".
    std::string::size_type start = name.find("\\resources");
    if (start == std::string::npos)
        start = name.find("\\Resources");
    return start == std::string::npos ? name : name.substr(start);
}

// The least a track name takes in a stream: its length.
constexpr uint64_t kMinimumTrackBytes = 4;

}  // namespace

// The voices are released through the engine that created them; when the engine is already gone
// there is nothing to give back.
JukeBox::~JukeBox() {
    if (::Sound::SoundEngine* engine = CurrentSoundEngine()) {
        engine->DestroySource(currentSource);
        engine->DestroySource(fadingSource);
    }
}

void JukeBox::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// ---- Tracks and playlists ------------------------------------------------------------

void JukeBox::SetTracks(const std::vector<std::string>& paths) {
    // Sounds that fail to load are left out of tracks, but their paths still get an entry in the
    // default playlist below.
    if (::Sound::SoundEngine* engine = CurrentSoundEngine()) {
        for (const std::string& path : paths) {
            if (::Sound::SoundData* track = engine->LoadSoundOrStream(path, kStreamThreshold))
                tracks.push_back(track);
        }
    }
    // Must be null before AddPlaylist, which makes a new playlist current only when there is none;
    // this is how "Default" becomes the current one.
    currentPlaylist = nullptr;
    currentTrackIndex = -1;
    repeatCounter = 0;
    Playlist* defaultPlaylist = AddPlaylist("Default");
    for (const std::string& path : paths)
        defaultPlaylist->AddEntry(path, 0);
    musicVolume = 1.0f;
    currentSource = nullptr;
    fadingSource = nullptr;
    fadeTime = 0.0f;
    playing = 0;
    fadeInRate = 0.0f;
    repeat = 0;
    shuffle = 0;
    elapsed = 0.0f;
}

// The playlists vector holds the playlist through a smart pointer, and the returned raw pointer is
// only for use. Names are not checked for duplicates.
Playlist* JukeBox::AddPlaylist(const std::string& name) {
    Playlist* playlist = new ("Quarrow_Jukebox", __LINE__) Playlist(name, this);
    playlists.emplace_back(playlist);
    if (!currentPlaylist)
        currentPlaylist = playlist;
    return playlist;
}

// Compares names exactly, including case, and returns the first match.
Playlist* JukeBox::FindPlaylist(const std::string& name) const {
    for (const Core::SmartPointer<Playlist>& playlist : playlists) {
        if (playlist->GetName() == name)
            return playlist;
    }
    return nullptr;
}

bool JukeBox::SetCurrentPlaylist(const std::string& name) {
    // Looked up before anything is stopped, so an unknown name leaves the music playing.
    Playlist* found = FindPlaylist(name);
    if (!found)
        return false;
    // The old track fades out and the new playlist does not start by itself; PlayMusic has to
    // follow.
    StopMusic();
    currentTrackIndex = -1;
    repeatCounter = 0;
    if (currentPlaylist)
        currentPlaylist->ResetPlayed();
    currentPlaylist = found;
    return true;
}

// Null without a playlist or when GetEntry has nothing for the index, as with -1 after a stop, so
// callers must test the result.
Playlist::Entry* JukeBox::CurrentEntry() const {
    return currentPlaylist ? currentPlaylist->GetEntry(currentTrackIndex) : nullptr;
}

// A repeatCount of 2 means three plays: the counter goes from 0 to 1 and then to 2 at the first
// two ends, and at the third end no replay is left.
bool JukeBox::HasReplaysLeft() const {
    const Playlist::Entry* entry = CurrentEntry();
    return entry && repeatCounter < entry->repeatCount;
}

// Draws until it hits an entry not yet played. The playlist must hold at least one such entry: an
// empty one would divide by zero, and a fully played one would loop forever. Both callers
// therefore call ResetPlayed first when AllPlayed is true.
int32_t JukeBox::RandomUnplayedEntry() const {
    const std::vector<Playlist::Entry>& entries = currentPlaylist->GetEntries();
    const int32_t count = static_cast<int32_t>(entries.size());
    int32_t index = 0;
    do
        index = Core::Rand() % count;
    while (entries[static_cast<size_t>(index)].played);
    return index;
}

// ---- Playing ---------------------------------------------------------------------------

void JukeBox::DestroyFadingSource() {
    if (::Sound::SoundEngine* engine = CurrentSoundEngine())
        engine->DestroySource(fadingSource);
    fadingSource = nullptr;
}

// Moves the current voice to the fading slot; a track still fading there is cut off. The rate is
// gain per second, so a gain of 0.8 over 2 seconds gives -0.4. Zero seconds gives no finite rate,
// which FadeOut treats as an immediate cut.
void JukeBox::HandOverToFading(float seconds) {
    DestroyFadingSource();
    fadingSource = currentSource;
    currentSource = nullptr;
    if (fadingSource)
        fadeOutRate = -fadingSource->GetGain() / seconds;
}

bool JukeBox::PlayMusic(int32_t index) {
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    if (!engine || !currentPlaylist || currentPlaylist->GetEntries().empty())
        return false;
    if (currentPlaylist->AllPlayed())
        currentPlaylist->ResetPlayed();
    const int32_t count = static_cast<int32_t>(currentPlaylist->GetEntries().size());
    // An index outside the playlist, such as the -1 a script call without argument passes, means
    // free choice: a random unplayed entry when shuffling, otherwise the first.
    if (index < 0 || index >= count)
        index = shuffle ? RandomUnplayedEntry() : 0;
    Playlist::Entry& entry = *currentPlaylist->GetEntry(index);
    // An entry is marked as played when StartNextEntry leaves it, not when it starts.
    entry.played = false;

    // A track stopped before keeps fading when nothing plays now.
    if (currentSource)
        HandOverToFading(fadeTime);
    // The same sound cannot play on two voices at once: no cross-fade.
    if (fadingSource && fadingSource->GetSoundData() == entry.sound)
        DestroyFadingSource();

    currentSource = engine->CreateSource(entry.sound, true, false);
    if (!engine->PlaySource(currentSource))
        return false;
    // The gain must be 0 before SetMusicVolume, which derives the fade-in rate from it: a volume
    // of 1 and a fade time of 2 give 0.5 per second.
    currentSource->SetGain(0.0f);
    SetMusicVolume(musicVolume, fadeTime);
    currentTrackIndex = index;
    elapsed = 0.0f;
    repeatCounter = 0;
    playing = 1;
    return true;
}

// The track is not cut but goes to the fading voice, and Update finishes the fade. Index -1 means
// that no entry is selected, so a following NextTrack starts at entry 0.
void JukeBox::StopMusic() {
    HandOverToFading(fadeTime);
    if (currentPlaylist)
        currentPlaylist->ResetPlayed();
    repeatCounter = 0;
    playing = 0;
    elapsed = 0.0f;
    currentTrackIndex = -1;
}

// Leaves playing at 1, so a paused track still differs from a stopped one; Update sees that the
// source is not playing and stops counting elapsed.
void JukeBox::PauseMusic() {
    if (::Sound::SoundEngine* engine = CurrentSoundEngine(); engine && currentSource)
        engine->PauseSource(currentSource);
}

void JukeBox::RewindMusic() {
    if (::Sound::SoundEngine* engine = CurrentSoundEngine(); engine && currentSource) {
        engine->RewindSource(currentSource);
        // Update works out the remaining time from elapsed, so it has to go back together with the
        // source.
        elapsed = 0.0f;
    }
}

bool JukeBox::IsPlaying() const {
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    return engine && engine->IsSourcePlaying(currentSource);
}

// Sets the target and the speed; FadeIn does the actual change. Going from a gain of 1 to 0.4 in 3
// seconds gives a rate of -0.2. A time of 0 stores rate 0, which makes FadeIn jump to the target.
// Without a current track the call has no effect.
void JukeBox::SetMusicVolume(float volume, float time) {
    if (!currentSource)
        return;
    musicVolume = volume;
    fadeInRate = time == 0.0f ? 0.0f : (volume - currentSource->GetGain()) / time;
}

// Returns the gain at this moment, which during a fade differs from the target in musicVolume.
float JukeBox::GetMusicVolume() const { return currentSource ? currentSource->GetGain() : 0.0f; }

// The index may come from a stream: the neighbours are computed in 64 bits.
void JukeBox::NextTrack() {
    // From -1 this reaches entry 0. At the last entry nothing happens, as there is no wrap here
    // even with repeat on.
    const int64_t next = static_cast<int64_t>(currentTrackIndex) + 1;
    if (currentPlaylist && next < static_cast<int64_t>(currentPlaylist->GetEntries().size()))
        PlayMusic(static_cast<int32_t>(next));
}

void JukeBox::PreviousTrack() {
    const int64_t previous = static_cast<int64_t>(currentTrackIndex) - 1;
    if (currentPlaylist && previous >= 0)
        PlayMusic(static_cast<int32_t>(previous));
}

// ---- Frame work ------------------------------------------------------------------------

void JukeBox::Update(float dt) {
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    if (!engine)
        return;
    if (!currentSource) {
        elapsed = 0.0f;
    } else if (engine->IsSourceStarted(currentSource)) {
        // A paused track neither ages nor hands over.
        if (engine->IsSourcePlaying(currentSource) && playing) {
            elapsed += dt;
            // A track with replays left runs to its very end and is restarted in the branch below;
            // only its final play is cross-faded.
            if (!HasReplaysLeft()) {
                const ::Sound::SoundData* sound = currentSource->GetSoundData();
                // With a duration of 180 seconds and a fade time of 3, the handover comes once
                // elapsed reaches 177.
                const float remaining = static_cast<float>(sound ? sound->GetDuration() : 0.0) - elapsed;
                if (fadeTime >= remaining) {
                    // The cross-fade: the track fades out over the time it has left.
                    HandOverToFading(remaining);
                    elapsed = 0.0f;
                    repeatCounter = 0;
                    if (currentPlaylist)
                        StartNextEntry();
                }
            }
        }
    } else {
        // The track reached its end or was stopped.
        if (!playing) {
            // With playing at 0 the ended voice is only released, and no entry follows.
            engine->DestroySource(currentSource);
            currentSource = nullptr;
            return;
        }
        // A replay reuses the same voice at full volume without a fade-in, and skips the fade
        // steps for this frame.
        if (HasReplaysLeft()) {
            ++repeatCounter;
            engine->PlaySource(currentSource);
            currentSource->SetGain(musicVolume);
            elapsed = 0.0f;
            return;
        }
        repeatCounter = 0;
        engine->DestroySource(currentSource);
        currentSource = nullptr;
        elapsed = 0.0f;
        if (currentPlaylist)
            StartNextEntry();
    }
    // Runs after a possible change of track, so a new voice gets its first gain step in the same
    // frame. Fades also go on while the track is paused.
    FadeIn(dt);
    FadeOut(dt);
}

// Chooses and starts the entry after the one that just ended. Callers must have let go of
// currentSource before, since it is overwritten here, and must have a current playlist.
void JukeBox::StartNextEntry() {
    ::Sound::SoundEngine* engine = CurrentSoundEngine();
    if (Playlist::Entry* entry = CurrentEntry())
        entry->played = true;
    // With repeat off, the music ends once all entries have been played.
    if (!repeat && currentPlaylist->AllPlayed())
        return;
    if (currentPlaylist->AllPlayed())
        currentPlaylist->ResetPlayed();
    // In order, the next index may lie past the end: starting at entry 2 of 3 without repeat gives
    // 3, for which GetEntry is expected to return null, and the music ends. With repeat it becomes
    // 0.
    int32_t next = shuffle ? RandomUnplayedEntry() : currentTrackIndex + 1;
    const int32_t count = static_cast<int32_t>(currentPlaylist->GetEntries().size());
    if (repeat && next >= count)
        next = 0;
    Playlist::Entry* entry = currentPlaylist->GetEntry(next);
    if (!entry || !engine)
        return;
    // This happens when a playlist with one entry repeats: the outgoing voice holds the same sound
    // and is cut before the new one starts.
    if (fadingSource && fadingSource->GetSoundData() == entry->sound)
        DestroyFadingSource();
    currentSource = engine->CreateSource(entry->sound, true, false);
    if (engine->PlaySource(currentSource)) {
        currentSource->SetGain(0.0f);
        SetMusicVolume(musicVolume, fadeTime);
        elapsed = 0.0f;
        // The index moves on only when the voice really started.
        currentTrackIndex = next;
    }
}

void JukeBox::FadeIn(float dt) {
    if (!currentSource)
        return;
    if (fadeInRate == 0.0f) {
        currentSource->SetGain(musicVolume);
        return;
    }
    float gain = currentSource->GetGain() + dt * fadeInRate;
    // The sign of the rate decides which side to clamp, so the gain never passes the target: 0.95
    // plus 0.2 seconds at 0.5 would be 1.05 and is held at 1.
    gain = fadeInRate > 0.0f ? std::min(gain, musicVolume) : std::max(gain, musicVolume);
    currentSource->SetGain(gain);
}

void JukeBox::FadeOut(float dt) {
    if (!fadingSource)
        return;
    // A fade time of 0 (or a track already past its end) gives no finite
    // negative rate: the track is cut at once.
    if ((currentSource && fadingSource->GetSoundData() == currentSource->GetSoundData()) || !(fadeOutRate < 0.0f) ||
        !std::isfinite(fadeOutRate)) {
        DestroyFadingSource();
        return;
    }
    // The rate is negative here, so the gain falls: 0.8 at -0.4 per second is 0.6 after half a
    // second. At 0 or below the voice is released.
    const float gain = fadingSource->GetGain() + dt * fadeOutRate;
    if (gain <= 0.0f) {
        DestroyFadingSource();
        fadeOutRate = 0.0f;
        return;
    }
    fadingSource->SetGain(gain);
}

// ---- Streams ---------------------------------------------------------------------------

void JukeBox::Save(Core::File& file) const {
    // Load reads the fields in this same order. No voice is written, only whether one was playing.
    file << static_cast<uint32_t>(tracks.size());
    for (const ::Sound::SoundData* track : tracks)
        file << SavedTrackName(track->GetName());
    file << static_cast<uint32_t>(playlists.size());
    for (const Core::SmartPointer<Playlist>& playlist : playlists)
        file.WriteObject(playlist.Get());
    file.WriteObject(currentPlaylist);
    file << currentTrackIndex << repeatCounter << playing << repeat << shuffle << musicVolume << fadeTime
         << fadeInRate << fadeOutRate << elapsed << static_cast<uint8_t>(IsPlaying());
}

void JukeBox::Load(Core::File& file) {
    uint32_t trackCount = 0;
    file >> trackCount;
    // Since a name takes at least 4 bytes, 100 remaining bytes allow no more than 25 names; a
    // larger count is refused before the loop starts.
    if (file.HasFailed() || trackCount > file.GetBytesLeft() / kMinimumTrackBytes) {
        file.SetFailed();
        return;
    }
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < trackCount && !file.HasFailed(); ++i) {
        std::string name;
        file.ReadString(name);
        if (!HasParentComponent(name))
            paths.push_back(Game::GetDirectory() + name);
    }
    if (file.HasFailed())
        return;
    // Has to come before the fields below are read, because it resets the playback state and would
    // wipe them out.
    SetTracks(paths);

    uint32_t playlistCount = 0;
    if (!Core::ReadListCount(file, playlistCount))
        return;
    for (uint32_t i = 0; i < playlistCount && !file.HasFailed(); ++i) {
        if (Playlist* playlist = file.ReadObjectAs<Playlist>())
            playlists.emplace_back(playlist);
    }
    // Only a playlist of this jukebox may be current: any other would be
    // gone with the stream.
    Playlist* current = file.ReadObjectAs<Playlist>();
    // Keeps the object alive while its address is compared with the playlists just read.
    file.KeepUntilClosed(current);
    const bool known = std::any_of(playlists.begin(), playlists.end(),
                                   [current](const Core::SmartPointer<Playlist>& playlist) { return playlist == current; });
    currentPlaylist = known ? current : nullptr;

    uint8_t sourcePlaying = 0;
    file >> currentTrackIndex >> repeatCounter >> playing >> repeat >> shuffle >> musicVolume >> fadeTime >>
        fadeInRate >> fadeOutRate >> elapsed >> sourcePlaying;
    if (file.HasFailed())
        return;
    // A negative fade time would turn the fade rates around, so it is raised to 0.
    fadeTime = std::max(fadeTime, 0.0f);
    // The track starts again from its beginning: PlayMusic sets elapsed and repeatCounter to 0 and
    // fades in from silence.
    if (sourcePlaying)
        PlayMusic(currentTrackIndex);
}

// ---- Script methods ------------------------------------------------------------------

int JukeBox::ScriptPlayMusic(lua_State* state) {
    // Indices count from 0, unlike Lua tables.
    PlayMusic(lua_gettop(state) >= 1 ? ToScriptInt(state, 1) : -1);
    return 0;
}

int JukeBox::ScriptSetCurrentPlaylist(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    size_t length = 0;
    // The length is passed along, so a name containing a zero byte is compared whole.
    const char* name = luaL_checklstring(state, 1, &length);
    lua_pushboolean(state, SetCurrentPlaylist(std::string(name, length)));
    return 1;
}

int JukeBox::ScriptStopMusic(lua_State*) {
    StopMusic();
    return 0;
}

int JukeBox::ScriptPauseMusic(lua_State*) {
    PauseMusic();
    return 0;
}

int JukeBox::ScriptRewindMusic(lua_State*) {
    RewindMusic();
    return 0;
}

int JukeBox::ScriptIsPlaying(lua_State* state) {
    lua_pushboolean(state, IsPlaying());
    return 1;
}

int JukeBox::ScriptSetMusicVolume(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    const float volume = static_cast<float>(luaL_checknumber(state, 1));
    // The second argument is optional; without it the volume changes at the next Update instead of
    // fading.
    const float time = lua_gettop(state) >= 2 ? static_cast<float>(luaL_checknumber(state, 2)) : 0.0f;
    SetMusicVolume(volume, time);
    return 0;
}

int JukeBox::ScriptGetMusicVolume(lua_State* state) {
    lua_pushnumber(state, GetMusicVolume());
    return 1;
}

int JukeBox::ScriptSetRepeat(lua_State* state) {
    // Lua treats 0 as true, so only false or nil turns repeat off; SetShuffle works the same way.
    if (lua_gettop(state) >= 1)
        SetRepeat(lua_toboolean(state, 1) != 0);
    return 0;
}

int JukeBox::ScriptGetRepeat(lua_State* state) {
    lua_pushboolean(state, GetRepeat());
    return 1;
}

int JukeBox::ScriptSetShuffle(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetShuffle(lua_toboolean(state, 1) != 0);
    return 0;
}

int JukeBox::ScriptGetShuffle(lua_State* state) {
    lua_pushboolean(state, GetShuffle());
    return 1;
}

int JukeBox::ScriptSetFadeTime(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetFadeTime(static_cast<float>(luaL_checknumber(state, 1)));
    return 0;
}

int JukeBox::ScriptGetFadeTime(lua_State* state) {
    lua_pushnumber(state, fadeTime);
    return 1;
}

int JukeBox::ScriptGetCurrentTrack(lua_State* state) {
    // Scripts see -1 when no entry is selected, for example after StopMusic.
    lua_pushinteger(state, currentTrackIndex);
    return 1;
}

int JukeBox::ScriptNextTrack(lua_State*) {
    NextTrack();
    return 0;
}

int JukeBox::ScriptPreviousTrack(lua_State*) {
    PreviousTrack();
    return 0;
}

// Builds the script name and the member name from one word: PlayMusic becomes "PlayMusic" bound to
// ScriptPlayMusic. A method that breaks this naming needs a row written by hand.
#define JUKEBOX_METHOD(Name) {#Name, &ScriptMethod<JukeBox, &JukeBox::Script##Name>}

// Opens with the class's script name and ends with the null row, as the "Game" table does.
const ScriptMethodEntry JukeBox::scriptMethods[] = {
    {kScriptName, nullptr},
    JUKEBOX_METHOD(PlayMusic),
    JUKEBOX_METHOD(SetCurrentPlaylist),
    JUKEBOX_METHOD(StopMusic),
    JUKEBOX_METHOD(PauseMusic),
    JUKEBOX_METHOD(RewindMusic),
    JUKEBOX_METHOD(IsPlaying),
    JUKEBOX_METHOD(SetMusicVolume),
    JUKEBOX_METHOD(GetMusicVolume),
    JUKEBOX_METHOD(SetRepeat),
    JUKEBOX_METHOD(GetRepeat),
    JUKEBOX_METHOD(SetShuffle),
    JUKEBOX_METHOD(GetShuffle),
    JUKEBOX_METHOD(SetFadeTime),
    JUKEBOX_METHOD(GetFadeTime),
    JUKEBOX_METHOD(GetCurrentTrack),
    JUKEBOX_METHOD(NextTrack),
    JUKEBOX_METHOD(PreviousTrack),
    {nullptr, nullptr},
};

#undef JUKEBOX_METHOD

namespace {
// Runs during static initialization. It stands after scriptMethods so that the table it receives
// is set up first.
const ScriptClassRegistration kJukeBoxClass(JukeBox::scriptMethods);
}  // namespace

}  // namespace Quarrow
