// Levels and viewports read from save-file bytes through the class registry.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Quarrow_Level.h"
#include "Quarrow_Viewport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // Copies everything written to the file, from its first byte, into a seed.
    std::vector<std::uint8_t> Bytes(const Core::MemoryFile& file)
    {
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    void WriteSeeds(const std::string& corpus)
    {
        Core::SmartPointer<Quarrow::Level> level = new ("Quarrow_LevelStream_Fuzz", __LINE__) Quarrow::Level();
        level->SetName("Meadow");
        level->SetClearBackBuffer(true);
        Core::SmartPointer<Quarrow::Viewport> viewport =
            new ("Quarrow_LevelStream_Fuzz", __LINE__) Quarrow::Viewport(10, 20, 300, 200);
        viewport->SetName("Main");
        level->AddViewport(viewport);
        Core::MemoryFile levelFile;
        levelFile.WriteObject(level);
        FuzzSupport::WriteSeed(corpus, "level", Bytes(levelFile));
        // The viewport is written a second time as the root of its own stream, while it still
        // belongs to the level.
        Core::MemoryFile viewportFile;
        viewportFile.WriteObject(viewport);
        FuzzSupport::WriteSeed(corpus, "viewport", Bytes(viewportFile));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Core::MemoryFile file(data, size);
    // Both reads use one stream in turn, so a viewport seed meets the level read first. Nothing is
    // called on the results: the run covers reading and then destruction, in the order viewport,
    // level, file, because locals are destroyed in reverse.
    Core::SmartPointer<Quarrow::Level> level = file.ReadObjectAs<Quarrow::Level>();
    Core::SmartPointer<Quarrow::Viewport> viewport = file.ReadObjectAs<Quarrow::Viewport>();
    return 0;
}
