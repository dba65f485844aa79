/*
 * Binds track names to the sounds of one jukebox and streams the result. SetOwner stores the
 * jukebox with its liveness token, and AddEntry and Save reach it through GetOwner, which tests
 * that token first. Only names and repeat counts are saved, so Load sets the owner and then passes
 * each pair to AddEntry, which looks the sound up again.
 */
#include "Quarrow_Playlist.h"

#include <algorithm>

#include "Core_File.h"
#include "Quarrow_JukeBox.h"
#include "Sound_Data.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Playlist, "Quarrow::Playlist", "Quarrow_Playlist")

namespace {

// The least an entry takes in a stream: an empty path and the repeat count.
constexpr uint64_t kMinimumEntryBytes = 8;

}  // namespace

Playlist::Playlist(const std::string& name, JukeBox* owner) : name(name) { SetOwner(owner); }

JukeBox* Playlist::GetOwner() const { return ownerAlive && *ownerAlive ? owner : nullptr; }

void Playlist::SetOwner(JukeBox* jukeBox) {
    owner = jukeBox;
    ownerAlive = jukeBox ? jukeBox->GetAnchor().GetToken() : nullptr;
}

bool Playlist::AddEntry(const std::string& trackPath, int32_t repeatCount) {
    JukeBox* jukeBox = GetOwner();
    if (!jukeBox)
        return false;
    const std::vector<::Sound::SoundData*>& tracks = jukeBox->GetTracks();
    const auto track = std::find_if(tracks.begin(), tracks.end(),
                                    [&trackPath](const ::Sound::SoundData* sound) { return sound->GetName() == trackPath; });
    if (track == tracks.end())
        return false;
    // The sound pointer is borrowed from the jukebox. A repeat count of -3 is stored as 0.
    entries.push_back({trackPath, *track, std::max(repeatCount, 0), false});
    return true;
}

Playlist::Entry* Playlist::GetEntry(int32_t index) {
    // The sign test comes first, since the cast would turn -1 into a huge index.
    return index >= 0 && static_cast<size_t>(index) < entries.size() ? &entries[static_cast<size_t>(index)] : nullptr;
}

bool Playlist::AllPlayed() const {
    return std::all_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.played; });
}

void Playlist::ResetPlayed() {
    for (Entry& entry : entries)
        entry.played = false;
}

void Playlist::Save(Core::File& file) const {
    file << name;
    // Going through GetOwner writes null for a jukebox that is gone instead of following a stale
    // pointer.
    file.WriteObject(GetOwner());
    file << static_cast<uint32_t>(entries.size());
    for (const Entry& entry : entries) {
        file << entry.trackPath;
        file << entry.repeatCount;
    }
}

void Playlist::Load(Core::File& file) {
    file.ReadString(name);
    JukeBox* jukeBox = file.ReadObjectAs<JukeBox>();
    // A jukebox first met here belongs to nobody: the stream keeps it until
    // it closes, and the anchor tells the playlist when it is gone.
    file.KeepUntilClosed(jukeBox);
    // Must precede the entries, because AddEntry finds their tracks through the owner.
    SetOwner(jukeBox);
    uint32_t count = 0;
    file >> count;
    // Rejects a count the remaining bytes cannot hold: with 20 left, 20 / 8 allows at most 2
    // entries.
    if (file.HasFailed() || count > file.GetBytesLeft() / kMinimumEntryBytes) {
        file.SetFailed();
        return;
    }
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        std::string path;
        int32_t repeatCount = 0;
        file.ReadString(path);
        file >> repeatCount;
        // AddEntry's result is ignored, so an unknown track shortens the list without failing the
        // stream.
        if (!file.HasFailed())
            AddEntry(path, repeatCount);
    }
}

}  // namespace Quarrow
