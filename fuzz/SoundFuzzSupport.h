#pragma once
// Shared by the sound file fuzz targets: sound data opens files by name, so
// each input is written to a file of the target's own temporary folder and
// read through every path a game takes (header, stream blocks, rewind, whole
// load).

#include <cstdint>
#include <string>

#include "SoundFixtures.h"
#include "Sound_Data.h"

namespace SoundFuzz {

inline void ReadSoundFile(const std::uint8_t* bytes, std::size_t size, const char* fileName) {
    // Memory-backed when the system has it: every input is a file write.
    static SoundFixtures::TemporaryFolder folder(std::filesystem::is_directory("/dev/shm")
                                                     ? std::string("/dev/shm")
                                                     : std::filesystem::temp_directory_path().string());
    static const bool decoderReady = (Sound::InitVorbisEntryPoints(), true);
    (void)decoderReady;
    const std::string path = folder.File(fileName);
    if (!SoundFixtures::WriteFile(path, SoundFixtures::Bytes(bytes, bytes + size)))
        return;

    Sound::SoundData stream;
    if (stream.Open(path) == Sound::kSoundOk && stream.PrepareStreamBuffer(0.5f)) {
        // A bounded number of blocks: a long sound is not read to its end.
        uint32_t bytesRead = 0;
        for (int block = 0; block < 16; ++block) {
            stream.ReadBlock(bytesRead);
            if (bytesRead == 0)
                break;
        }
        stream.Rewind();
        stream.ReadBlock(bytesRead);
        stream.Close();
    }
    Sound::SoundData whole;
    whole.LoadAll(path);
}

}  // namespace SoundFuzz
