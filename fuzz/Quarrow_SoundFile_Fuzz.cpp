// Sound files opened and played by a sound object of a running game: the
// game's sound engine (OpenAL's null backend) loads the file whole, split
// into an intro and a loop, or as a stream, and the object plays it in a
// layer for a few frames and worker ticks before it leaves.
//
// Input: byte 0 picks the file's extension (bit 0: Ogg, else WAV), looping
// (bit 1), a whole load (bit 2) and an intro split (bit 3); the rest is the
// file.
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "Quarrow_Sound.h"
#include "SoundFixtures.h"
#include "Sound_Engine.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
    void WriteSeeds(const std::string& corpus)
    {
        using namespace SoundFixtures;
        const Bytes stereo = SineSamples16(2, 8000, 4000);
        const Bytes wave = WaveBuilder().Format(PcmFormat(2, 8000, 16)).Data(stereo).GetBytes();
        FuzzSupport::WriteSeed(corpus, "wav", FuzzSupport::Prefixed(0, wave));
        FuzzSupport::WriteSeed(corpus, "wav-looping-split", FuzzSupport::Prefixed(2 | 8, wave));
        FuzzSupport::WriteSeed(corpus, "wav-whole",
                               FuzzSupport::Prefixed(4, WaveBuilder().Format(PcmFormat(1, 8000, 8)).Data(Bytes(301, 0x80)).GetBytes()));
        // Long enough for a stream of half-second buffers.
        FuzzSupport::WriteSeed(corpus, "ogg-stream", FuzzSupport::Prefixed(1 | 2, EncodeToneOgg(2, 11025, 33075)));
        FuzzSupport::WriteSeed(corpus, "ogg-whole", FuzzSupport::Prefixed(1 | 4, EncodeToneOgg(1, 8000, 800)));
    }

    const std::string& Folder()
    {
        static SoundFixtures::TemporaryFolder folder(std::filesystem::is_directory("/dev/shm")
                                                         ? std::string("/dev/shm")
                                                         : std::filesystem::temp_directory_path().string());
        return folder.GetPath();
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Quarrow::Game& game = GameFuzz::TheGame();
    Sound::SoundEngine* engine = game.GetSoundEngine();
    const std::string path = Folder() + ((data[0] & 1) ? "/input.ogg" : "/input.wav");
    if (!SoundFixtures::WriteFile(path, SoundFixtures::Bytes(data + 1, data + size)))
        return 0;

    Quarrow::Layer* layer = game.GetCurrentLevel()->GetLayer(0);
    {
        Core::SmartPointer<Quarrow::Sound> sound = new ("Quarrow_SoundFile_Fuzz", __LINE__)
            Quarrow::Sound(path, 0, 10.0f, (data[0] & 2) != 0, (data[0] & 8) ? 0.5f : 0.0f, (data[0] & 4) != 0);
        layer->AddGameObject(sound);
        sound->Play(true);
        for (int frame = 0; frame < 3; ++frame)
        {
            GameFuzz::RunFrames(game, 1);
            engine->RunWorkerTick();
        }
        sound->Rewind();
        engine->RunWorkerTick();
        layer->RemoveGameObject(sound);
        GameFuzz::RunFrames(game, 1);
    }
    // One file name for every input: the next one must not come from the cache.
    engine->ReleaseAllSounds();
    return 0;
}
