// Saves and replays loaded by a running game, as a player's files are: the
// bytes are written into the game's "Saves" folder, the game loads them
// (RequestLoad, or the replay's start with its starting save) and runs a few
// frames on what it read.
//
// Input: byte 0 even: the rest is a save. Odd: a u32 (little-endian) length,
// that many bytes of the replay's starting save, then the replay data.
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "Quarrow_GameObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    std::string SavesFolder()
    {
        const std::string folder = Quarrow::Game::GetDirectory() + "/Saves";
        mkdir(folder.c_str(), 0755);
        return folder;
    }

    // Names of this process: fuzz runs of other targets share the folder.
    std::string Stem() { return "fuzz_" + std::to_string(getpid()); }

    void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
    {
        std::ofstream file(SavesFolder() + "/" + name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::vector<std::uint8_t> ReadFile(const std::string& name)
    {
        std::ifstream file(SavesFolder() + "/" + name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // A save and a replay the game writes itself: two objects in the layer,
    // then a recording over a few frames.
    void WriteSeeds(const std::string& corpus)
    {
        Quarrow::Game& game = GameFuzz::TheGame();
        for (const char* name : {"stone", "tree"})
        {
            auto* object = new ("Quarrow_GameLoad_Fuzz", __LINE__) Quarrow::GameObject();
            object->SetName(name);
            game.GetCurrentLevel()->GetLayer(0)->AddGameObject(object);
        }
        GameFuzz::RunFrames(game, 1);
        const std::string stem = Stem() + "_seed";
        SavesFolder();
        game.RequestSave(stem);
        GameFuzz::RunFrames(game, 1);
        const std::vector<std::uint8_t> save = ReadFile(stem);
        FuzzSupport::WriteSeed(corpus, "save", FuzzSupport::Prefixed(0, save));

        game.ReplayRecordingStart(stem);
        GameFuzz::RunFrames(game, 4);
        game.ReplayRecordingStop();
        GameFuzz::RunFrames(game, 1);
        const std::vector<std::uint8_t> start = ReadFile(stem + "_gameSaved");
        const std::vector<std::uint8_t> frames = ReadFile(stem + "_replayData");
        std::vector<std::uint8_t> replay = {1};
        for (int shift = 0; shift < 32; shift += 8)
            replay.push_back(static_cast<std::uint8_t>(start.size() >> shift));
        replay.insert(replay.end(), start.begin(), start.end());
        replay.insert(replay.end(), frames.begin(), frames.end());
        FuzzSupport::WriteSeed(corpus, "replay", replay);
        for (const std::string& name : {stem, stem + "_gameSaved", stem + "_replayData"})
            std::remove((SavesFolder() + "/" + name).c_str());
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Quarrow::Game& game = GameFuzz::TheGame();
    const std::string stem = Stem();
    if (data[0] % 2 == 0)
    {
        WriteFile(stem, data + 1, size - 1);
        game.RequestLoad(stem);
        GameFuzz::RunFrames(game, 3);
        return 0;
    }
    if (size < 5)
        return 0;
    const std::size_t startSize =
        std::min<std::size_t>(size - 5, data[1] | data[2] << 8 | data[3] << 16 | static_cast<std::uint32_t>(data[4]) << 24);
    WriteFile(stem + "_gameSaved", data + 5, startSize);
    WriteFile(stem + "_replayData", data + 5 + startSize, size - 5 - startSize);
    game.ReplayStart(stem);
    GameFuzz::RunFrames(game, 5);
    game.ReplayStop();
    GameFuzz::RunFrames(game, 1);
    return 0;
}
