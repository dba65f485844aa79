// Sound objects, jukeboxes and playlists read from save-file bytes through
// the class registry. Without a game there is no sound engine: names from
// the stream are checked and dropped, and no file is opened.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Quarrow_JukeBox.h"
#include "Quarrow_Playlist.h"
#include "Quarrow_Sound.h"
#include "SceneFuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    void WriteSeeds(const std::string& corpus)
    {
        Core::SmartPointer<Quarrow::Sound> sound = new ("Quarrow_SoundStream_Fuzz", __LINE__) Quarrow::Sound();
        sound->SetName("menu");
        sound->SetVolume(0.5f);
        FuzzSupport::WriteSeed(corpus, "sound", FuzzSupport::Saved(*sound));

        Core::SmartPointer<Quarrow::JukeBox> jukeBox = new ("Quarrow_SoundStream_Fuzz", __LINE__) Quarrow::JukeBox();
        jukeBox->SetTracks({"\\Resources\\Sounds\\theme.ogg"});
        jukeBox->AddPlaylist("Calm");
        jukeBox->SetCurrentPlaylist("Calm");
        jukeBox->SetFadeTime(2.0f);
        FuzzSupport::WriteSeed(corpus, "jukebox", FuzzSupport::Saved(*jukeBox));

        // A jukebox stream with a track name, as a game with sound writes it.
        Core::MemoryFile tracks;
        const std::string track = "\\Resources\\Sounds\\theme.ogg";
        tracks << std::uint32_t{1};
        tracks.WriteString(track.data(), static_cast<std::uint32_t>(track.size()));
        tracks << std::uint32_t{0} << std::uint8_t{0} << std::int32_t{0} << std::int32_t{0} << std::uint8_t{1}
               << std::uint8_t{1} << std::uint8_t{1} << 1.0f << 2.0f << 0.5f << -0.5f << 1.0f << std::uint8_t{1};
        Core::MemoryFile jukeBoxObject;
        const std::string className = "Quarrow::JukeBox";
        jukeBoxObject << std::uint8_t{1};
        jukeBoxObject.WriteString(className.data(), static_cast<std::uint32_t>(className.size()));
        jukeBoxObject << std::int32_t{1};
        jukeBoxObject.Write(tracks.GetData(), tracks.GetSize());
        FuzzSupport::WriteSeed(corpus, "jukebox-tracks",
                               std::vector<std::uint8_t>(jukeBoxObject.GetData(),
                                                         jukeBoxObject.GetData() + jukeBoxObject.GetSize()));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Keeps every object the stream makes until the reads are done, as a
    // level's objects keep theirs.
    SceneFuzzSupport::OwningMemoryFile file(data, size);
    while (!file.HasFailed() && file.GetBytesLeft() > 0)
    {
        Core::Object* object = file.ReadObject();
        if (Quarrow::JukeBox* jukeBox = dynamic_cast<Quarrow::JukeBox*>(object))
        {
            jukeBox->Update(0.5f);
            jukeBox->NextTrack();
            jukeBox->StopMusic();
            Core::MemoryFile out;
            jukeBox->Save(out);
        }
        else if (Quarrow::Playlist* playlist = dynamic_cast<Quarrow::Playlist*>(object))
        {
            Core::MemoryFile out;
            playlist->Save(out);
        }
        else if (Quarrow::Sound* sound = dynamic_cast<Quarrow::Sound*>(object))
        {
            sound->Tick(0.5f);
            Core::MemoryFile out;
            sound->Save(out);
        }
        else if (!object)
        {
            break;
        }
    }
    return 0;
}
