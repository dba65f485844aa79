#pragma once
// The music player of a level. It owns a list of music tracks and named
// playlists of them, and plays the current playlist's entries one after
// another with per-entry repeat counts, optional shuffle and repeat of the
// whole playlist, a fade-in of each new track and a cross-fade from the
// ending track to the next. Music plays on listener-relative, non-looping
// sources of the game's sound engine.
//
// Stream layout:
//   track count      u32, then each track's name from "\resources" (or else
//                    "\Resources") on, as a string; a name holding neither is
//                    written whole. Read back under the game's directory; a
//                    name with a ".." component loads as a missing file.
//   playlist count   u32, then each playlist as an object
//   current playlist object (null unless it is one of the playlists)
//   current track index, repeat counter   i32 each
//   playing, repeat, shuffle               u8 each
//   music volume, fade time, fade-in rate, fade-out rate, elapsed   f32 each
//   current source playing                 u8: the saved track is started
//                                          again from its beginning

#include <list>
#include <string>
#include <vector>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Quarrow_Playlist.h"

namespace Sound {
class SoundData;
class SoundSource;
}  // namespace Sound

namespace Quarrow {

class JukeBox : public Core::Object {
    CORE_DECLARE_CLASS(JukeBox)
public:
    static constexpr const char* kScriptName = "JukeBox";
    static const ScriptMethodEntry scriptMethods[];

    // Tracks whose decoded size reaches this many bytes are streamed.
    static constexpr uint32_t kStreamThreshold = 262144;

    JukeBox() = default;
    ~JukeBox() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Loads the tracks (a path that does not load is left out) and makes the
    // "Default" playlist of them, in order, current; the player stops.
    void SetTracks(const std::vector<std::string>& paths);
    const std::vector<::Sound::SoundData*>& GetTracks() const { return tracks; }

    // The new playlist becomes current when there is none.
    Playlist* AddPlaylist(const std::string& name);
    Playlist* FindPlaylist(const std::string& name) const;
    // Stops the music and makes the named playlist current; false when
    // there is none of that name.
    bool SetCurrentPlaylist(const std::string& name);
    Playlist* GetCurrentPlaylist() const { return currentPlaylist; }
    size_t GetPlaylistCount() const { return playlists.size(); }

    // Plays the entry at the index (entry 0, or a random unplayed one with
    // shuffle, for an index out of range), fading it in and the track before
    // it out over the fade time.
    bool PlayMusic(int32_t index);
    // The current track fades out over the fade time.
    void StopMusic();
    void PauseMusic();
    void RewindMusic();
    bool IsPlaying() const;
    // Fades the current track to the volume over the time (at once for 0);
    // nothing without a current track.
    void SetMusicVolume(float volume, float time);
    // The current track's gain; 0 without one.
    float GetMusicVolume() const;
    void SetRepeat(bool value) { repeat = value ? 1 : 0; }
    bool GetRepeat() const { return repeat != 0; }
    void SetShuffle(bool value) { shuffle = value ? 1 : 0; }
    bool GetShuffle() const { return shuffle != 0; }
    // A negative time stores 0.
    void SetFadeTime(float seconds) { fadeTime = seconds < 0.0f ? 0.0f : seconds; }
    float GetFadeTime() const { return fadeTime; }
    int32_t GetCurrentTrack() const { return currentTrackIndex; }
    // No wrap-around at either end.
    void NextTrack();
    void PreviousTrack();

    // Called by the level once per frame.
    void Update(float dt);

    ::Sound::SoundSource* GetCurrentSource() const { return currentSource; }
    ::Sound::SoundSource* GetFadingSource() const { return fadingSource; }
    float GetElapsed() const { return elapsed; }
    const Core::ScriptAnchor& GetAnchor() const { return anchor; }

private:
    // The current entry when its index is valid.
    Playlist::Entry* CurrentEntry() const;
    bool HasReplaysLeft() const;
    // Marks the current entry played and starts the next one, unless the
    // playlist has ended.
    void StartNextEntry();
    // A random entry not yet played; some entry must be unplayed.
    int32_t RandomUnplayedEntry() const;
    // The current source becomes the fading one, fading out at the rate.
    void HandOverToFading(float seconds);
    void DestroyFadingSource();
    void FadeIn(float dt);
    void FadeOut(float dt);

    int ScriptPlayMusic(lua_State* state);
    int ScriptSetCurrentPlaylist(lua_State* state);
    int ScriptStopMusic(lua_State* state);
    int ScriptPauseMusic(lua_State* state);
    int ScriptRewindMusic(lua_State* state);
    int ScriptIsPlaying(lua_State* state);
    int ScriptSetMusicVolume(lua_State* state);
    int ScriptGetMusicVolume(lua_State* state);
    int ScriptSetRepeat(lua_State* state);
    int ScriptGetRepeat(lua_State* state);
    int ScriptSetShuffle(lua_State* state);
    int ScriptGetShuffle(lua_State* state);
    int ScriptSetFadeTime(lua_State* state);
    int ScriptGetFadeTime(lua_State* state);
    int ScriptGetCurrentTrack(lua_State* state);
    int ScriptNextTrack(lua_State* state);
    int ScriptPreviousTrack(lua_State* state);

    std::vector<::Sound::SoundData*> tracks;
    std::list<Core::SmartPointer<Playlist>> playlists;
    Playlist* currentPlaylist = nullptr;
    int32_t currentTrackIndex = -1;
    int32_t repeatCounter = 0;
    ::Sound::SoundSource* currentSource = nullptr;
    ::Sound::SoundSource* fadingSource = nullptr;
    uint8_t playing = 0;
    uint8_t repeat = 0;
    uint8_t shuffle = 0;
    float musicVolume = 1.0f;
    float fadeTime = 0.0f;
    float fadeInRate = 0.0f;
    float fadeOutRate = 0.0f;
    float elapsed = 0.0f;
    Core::ScriptAnchor anchor;
};

}  // namespace Quarrow
