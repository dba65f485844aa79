// Tile-map text files: any bytes read as a map's text form, then the map
// animated, queried and saved.
#include "Collision_TileMap.h"
#include "Core_File.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // Stores a small two-tile map text as the seed, then reads each input as such text and goes on
    // with the map whatever the read reported. The map is updated, its cells are queried, and the
    // stream saved from it must load into a second map.
    void WriteSeeds(const std::string& corpus)
    {
        const std::string text =
            "C: 10\nR: 8\nDim: 32\nTileNumber: 2\n\n"
            "Tile 0\nNum: 1\nFrameTime: 1.0\nImageNumber: 4\nId: 7\n\n"
            "Tile 1\nNum: 2\nFrameTime: 0.5 0.25\nImageNumber: 10 11\nId: 20 21\n\n"
            "CellNumber: 2\n(3,2,1)\n(0,0,0)\n";
        FuzzSupport::WriteSeed(corpus, "map", std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Collision2D::TileMap map;
    map.ReadInformationText(reinterpret_cast<const char*>(data), size);
    map.Update(0.25f);
    // Both loops reach one cell beyond each edge and stop at 63 to bound the work: a 10 by 8 map
    // gets 12 * 10 = 120 lookups.
    for (int column = -1; column <= map.GetColumnCount() && column < 64; ++column)
        for (int row = -1; row <= map.GetRowCount() && row < 64; ++row)
            map.GetCellId(column, row);
    map.GetNeighbourCellId(Math::Point2D(40.0f, 40.0f), 5);
    Core::MemoryFile stream;
    map.Save(stream);
    Collision2D::TileMap copy;
    Core::MemoryFile reader(stream.GetData(), stream.GetSize());
    if (!copy.Load(reader))
        __builtin_trap();
    return 0;
}
