#pragma once
// A named, ordered list of entries that refer to the music tracks of one
// jukebox. Each entry plays its track once and then repeat count times more
// before the jukebox moves on.
//
// Stream layout:
//   name          string
//   owner         object (the jukebox)
//   entry count   u32, then per entry:
//     track path    string: the name its track was loaded under
//     repeat count  i32 (a negative count reads as 0)
// An entry is read back only when the owner has a track of exactly that
// name. Played flags are not saved.

#include <memory>
#include <string>
#include <vector>

#include "Core_Object.h"

namespace Sound {
class SoundData;
}

namespace Quarrow {

class JukeBox;

class Playlist : public Core::Object {
    CORE_DECLARE_CLASS(Playlist)
public:
    struct Entry {
        std::string trackPath;
        ::Sound::SoundData* sound = nullptr;
        int32_t repeatCount = 0;
        bool played = false;
    };

    Playlist() = default;
    Playlist(const std::string& name, JukeBox* owner);

    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    const std::string& GetName() const { return name; }
    // Null once the owner is gone.
    JukeBox* GetOwner() const;
    void SetOwner(JukeBox* jukeBox);

    // Adds an entry for the owner's first track of that exact name; false
    // (and nothing added) when there is no owner or no such track.
    bool AddEntry(const std::string& trackPath, int32_t repeatCount);
    std::vector<Entry>& GetEntries() { return entries; }
    const std::vector<Entry>& GetEntries() const { return entries; }
    // Null outside 0 .. count - 1.
    Entry* GetEntry(int32_t index);

    // True for an empty playlist.
    bool AllPlayed() const;
    void ResetPlayed();

private:
    std::vector<Entry> entries;
    std::string name;
    JukeBox* owner = nullptr;
    // Reads false once the owner is gone, so no stream or script reaches a
    // freed jukebox through the playlist.
    std::shared_ptr<const bool> ownerAlive;
};

}  // namespace Quarrow
