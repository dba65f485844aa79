/*
 * Follows a tile map from its text form through its binary record to the contacts it reports for
 * moving bodies. The file and stream cases read or reload a map and compare its cells, tiles and
 * animation frames, also from cut or altered data. The contact cases share a 6 x 6 map: a Mover
 * gives a body its last and its present place, a test call on the map fills the body's results,
 * and the case reads the record at entry 0 of the tile-map hits. Edges that enter a new column or
 * row give new entries there, and edges that stay within theirs give static ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "Collision_BodySupport.h"
#include "Collision_TileMap.h"
#include "Collision_TestSupport.h"

namespace {

using Collision2D::TileMap;
using Collision2D::TMAP_C;
using CollisionTest::Mover;

// A 10 x 8 map of cells of 32 with two tiles; cells (3, 2) and (0, 0) use them.
const std::string kMapText =
    "C: 10\n"
    "R: 8\n"
    "Dim: 32\n"
    "TileNumber: 2\n"
    "\n"
    "Tile 0\n"
    "Num: 1\n"
    "FrameTime: 1.0\n"
    "ImageNumber: 4\n"
    "Id: 7\n"
    "\n"
    "Tile 1\n"
    "Num: 2\n"
    "FrameTime: 0.5 0.25\n"
    "ImageNumber: 10 11\n"
    "Id: 20 21\n"
    "\n"
    "CellNumber: 2\n"
    "(3,2,1)\n"
    "(0,0,0)\n";

// The length goes along with the pointer, so a case can pass cut or altered text without going
// through the disk.
void ReadInto(TileMap& map, const std::string& text) { map.ReadInformationText(text.data(), text.size()); }

TEST(TileMapFile, ReadsTheFixedWidthForm) {
    // The process id keeps test processes that run side by side in one folder from sharing the
    // file.
    const std::string path = "tilemap_" + std::to_string(getpid()) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(kMapText.data(), 1, kMapText.size(), file);
    std::fclose(file);
    TileMap map;
    EXPECT_TRUE(map.ReadInformation(path.c_str()));
    // The map has been read by now. Removing the file before the checks means that a failing
    // ASSERT below cannot leave it behind.
    std::remove(path.c_str());

    EXPECT_EQ(map.GetColumnCount(), 10);
    EXPECT_EQ(map.GetRowCount(), 8);
    EXPECT_EQ(map.GetCellDimension(), 32);
    // Both sizes are in the unit of the cell size: 10 columns of 32 make 320, 8 rows of 32 make
    // 256.
    EXPECT_EQ(map.GetWidth(), 320);
    EXPECT_EQ(map.GetHeight(), 256);
    EXPECT_EQ(map.GetTileCount(), 2);
    int used = 0;
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 8; ++r)
            used += map.IsCellUsed(c, r) ? 1 : 0;
    EXPECT_EQ(used, 2);

    // The line (3,2,1) of the text names column, row and tile index, so this cell shows the first
    // frame of tile 1: image 10 with id 20.
    const Collision2D::Cell* cell = map.GetCell(3, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetTile(), map.GetTile(1));
    EXPECT_EQ(cell->GetTileIndex(), 1);
    EXPECT_EQ(cell->GetTileId(), 20);
    EXPECT_EQ(cell->GetImage(), 10);
    // The first frame of tile 1 lasts 0.5, so this update just reaches its end and the cell
    // reports the second id, 21. Tile 0 has a single frame and stays at 7.
    map.Update(0.5f);
    EXPECT_EQ(cell->GetTileId(), 21);
    EXPECT_EQ(map.GetCell(0, 0)->GetTileId(), 7);
    EXPECT_EQ(map.GetCell(1, 1)->GetTileId(), Collision2D::kNoTileId);
    EXPECT_EQ(map.GetCell(1, 1)->GetImage(), 0);
    EXPECT_FALSE(map.ReadInformation("no/such/tilemap.txt"));
}

// Four tiles go through the same updates: one that animates, one with a single frame, one switched
// off and one whose frames take no time.
TEST(TileMapFile, TilesStepOneFrameWhenTheirTimeIsUp) {
    TileMap map;
    map.Resize(1, 1, 32, 4);
    const int32_t images[] = {1, 2};
    const uint8_t ids[] = {5, 6};
    const float times[] = {0.5f, 0.25f};
    const float instant[] = {0.0f, 0.0f};
    map.GetTile(0)->SetFrames(2, images, times, ids);
    // The count decides how much of the arrays is used: with 1, this tile has no second frame to
    // step to.
    map.GetTile(1)->SetFrames(1, images, times, ids);
    map.GetTile(2)->SetFrames(2, images, times, ids);
    map.GetTile(2)->SetActivated(false);
    // Even with no time to wait, one update moves the tile by one frame only. Three updates take
    // it 0, 1, 0, 1, which is the index checked at the end.
    map.GetTile(3)->SetFrames(2, images, instant, ids);

    // Tile 0 has used 0.25 of its 0.5 after the first update, moves to frame 1 on the second, and
    // on the third has spent the 0.25 of frame 1 and wraps to frame 0.
    int frames[3] = {};
    for (int& frame : frames) {
        map.Update(0.25f);
        frame = map.GetTile(0)->GetCurrentFrameIndex();
        EXPECT_EQ(map.GetTile(1)->GetCurrentFrameIndex(), 0);
        EXPECT_EQ(map.GetTile(2)->GetCurrentFrameIndex(), 0);
    }
    EXPECT_EQ(frames[0], 0);
    EXPECT_EQ(frames[1], 1);
    EXPECT_EQ(frames[2], 0);
    // A frame time of 0 advances on every update.
    EXPECT_EQ(map.GetTile(3)->GetCurrentFrameIndex(), 1);
}

TEST(TileMapFile, DamagedFilesLoadSafely) {
    // Every cut of the file reads without harm.
    for (size_t length = 0; length <= kMapText.size(); ++length) {
        TileMap map;
        ReadInto(map, kMapText.substr(0, length));
        // A cut can lose the tile count but cannot raise it above the 2 in the full text.
        EXPECT_LE(map.GetTileCount(), 2);
    }
    struct Case {
        const char* name;
        std::string text;
        int usedCells;
    };
    // The altered texts share a map of 4 columns, 3 rows and one tile, so the valid entries have
    // columns 0 to 3, rows 0 to 2 and tile index 0.
    const std::string header = "C: 4\nR: 3\nDim: 16\nTileNumber: 1\n\nTile\nNum: 1\nFrameTime: 1\nImageNumber: 1\nId: 9\n\n";
    // A bad entry is skipped by itself and the ones after it still count: in the first text column
    // 4, row 3 and column -1 are dropped while (1,1,0) is used. An entry cut off before its tile
    // index uses no cell, and a count of 99 ends with the text after the one real line.
    const Case cases[] = {
        {"entries off the map", header + "CellNumber: 4\n(4,0,0)\n(0,3,0)\n(-1,0,0)\n(1,1,0)\n", 1},
        {"tile index outside the list", header + "CellNumber: 2\n(0,0,1)\n(1,0,-1)\n", 0},
        {"terminator missing", header + "CellNumber: 2\n(0,0,0)\n(1,1", 1},
        {"more entries than lines", header + "CellNumber: 99\n(2,2,0)\n", 1},
    };
    for (const Case& c : cases) {
        TileMap map;
        ReadInto(map, c.text);
        int used = 0;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row)
                used += map.IsCellUsed(col, row) ? 1 : 0;
        EXPECT_EQ(used, c.usedCells) << c.name;
    }

    // Negative counts leave the map as it was.
    TileMap map;
    ReadInto(map, kMapText);
    // The map already holds kMapText, so the used cell (3, 2) shows that the refused text cleared
    // nothing on its way.
    ReadInto(map, "C: -3\nR: 8\nDim: 32\nTileNumber: 1\n");
    EXPECT_EQ(map.GetColumnCount(), 10);
    EXPECT_TRUE(map.IsCellUsed(3, 2));
    // Here the column count is fine and only the tile count is negative; the two tiles read
    // earlier must remain.
    ReadInto(map, "C: 3\nR: 8\nDim: 32\nTileNumber: -1\n");
    EXPECT_EQ(map.GetTileCount(), 2);
}

TEST(TileMapStream, SaveAndLoadRoundTrip) {
    TileMap source;
    ReadInto(source, kMapText);
    // The rectangle is given as top, left, right and bottom, here the full 320 by 256 of the map.
    source.SetBoundingRectangle(Collision2D::QwRect(256, 0, 320, 0));
    source.SetZCollision(4);
    source.SetPosition(Math::Point2D(10, 20));
    // Tile 1 is moved to its second frame before saving, so the id 21 after loading proves that
    // the record carries the current frame and not only the frame lists.
    source.Update(0.5f);
    Core::MemoryFile stream;
    source.Save(stream);
    // Constructing a map takes an id from the counter. This value is read before the second map
    // exists, and the counter must be back at it once that map has loaded the saved id.
    const int32_t counter = TileMap::GetIdCounter();

    TileMap loaded;
    Core::MemoryFile reader = CollisionTest::Reader(CollisionTest::Bytes(stream));
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(TileMap::GetIdCounter(), counter);
    EXPECT_EQ(loaded.GetId(), source.GetId());
    EXPECT_EQ(loaded.GetZCollision(), 4);
    EXPECT_EQ(loaded.GetBoundingRectangle(), source.GetBoundingRectangle());
    EXPECT_EQ(loaded.GetPosition().x, 10.0f);
    EXPECT_EQ(loaded.GetWidth(), 320);
    // The cell must point into the loaded map's own tile list; a pointer to a tile of the source
    // would fail here.
    EXPECT_EQ(loaded.GetCell(3, 2)->GetTile(), loaded.GetTile(1));
    EXPECT_EQ(loaded.GetCell(3, 2)->GetTileId(), 21);
    EXPECT_EQ(loaded.GetCell(0, 0)->GetTileId(), 7);
    EXPECT_EQ(loaded.GetCell(5, 5)->GetTile(), nullptr);
    EXPECT_FALSE(loaded.IsCellUsed(5, 5));

    // Every cut of the record fails cleanly.
    const std::vector<uint8_t> bytes = CollisionTest::Bytes(stream);
    // Lengths 0, 7, 14 and so on sample the cuts through the whole record. The full length is left
    // out by the loop condition, since that one loads.
    for (size_t length = 0; length < bytes.size(); length += 7) {
        TileMap cut;
        Core::MemoryFile shortStream(bytes.data(), length);
        EXPECT_FALSE(cut.Load(shortStream)) << length;
    }
}

TEST(TileMapStream, ALoadedFrameIndexStaysWithinTheFrames) {
    TileMap source;
    // Two tiles are made but only tile 0 gets frames. Tile 1 stays empty for the last two checks.
    source.Resize(1, 1, 8, 2);
    const int32_t images[] = {3, 4};
    const float times[] = {1, 1};
    const uint8_t ids[] = {1, 2};
    source.GetTile(0)->SetFrames(2, images, times, ids);
    Core::MemoryFile stream;
    source.Save(stream);
    std::vector<uint8_t> bytes = CollisionTest::Bytes(stream);
    // Tile 0's frame index sits after the header (65 bytes), its count and two frames.
    const size_t indexAt = 4 + 8 + 16 + 8 + 1 + 24 + 4 + 2 * 9;
    // The offset comes to 83. The saved index is 0, as the map was never updated, and 9 lies past
    // the last frame, 1. The load still succeeds, and the index is drawn back to 1, whose id is 2.
    bytes[indexAt] = 9;
    TileMap loaded;
    Core::MemoryFile reader = CollisionTest::Reader(bytes);
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(loaded.GetTile(0)->GetCurrentFrameIndex(), 1);
    EXPECT_EQ(loaded.GetTile(0)->GetCurrentId(), 2);
    // A tile without frames reports no id.
    EXPECT_EQ(loaded.GetTile(1)->GetCurrentId(), Collision2D::kNoTileId);
    EXPECT_EQ(loaded.GetTile(1)->GetCurrentImage(), 0);
}

TEST(TileMapPlace, CloneAndOffset) {
    TileMap source;
    ReadInto(source, kMapText);
    // The clone takes over the dimensions and the number of tiles, but neither the cell uses nor
    // the frames, and it draws an id of its own. The caller owns the returned map, hence the
    // unique_ptr.
    std::unique_ptr<TileMap> copy(source.Clone());
    EXPECT_NE(copy->GetId(), source.GetId());
    EXPECT_EQ(copy->GetColumnCount(), 10);
    EXPECT_EQ(copy->GetHeight(), 256);
    EXPECT_FALSE(copy->IsCellUsed(3, 2));
    EXPECT_EQ(copy->GetTile(1)->GetFrameCount(), 0);

    TileMap map;
    map.SetPosition(Math::Point2D(100, 50));
    // The offset is subtracted from the position: 100 - 10 gives 90.
    map.SetOffset(Math::Point2D(10, 0));
    EXPECT_EQ(map.GetPosition().x, 90.0f);
    EXPECT_EQ(map.GetPosition().y, 50.0f);
    // Setting the same position again gives 90 and not 80, because the offset applies to the
    // position passed in and does not add up over calls.
    map.SetPosition(Math::Point2D(100, 50));
    EXPECT_EQ(map.GetPosition().x, 90.0f);
}

// ---- Tests against dynamic objects --------------------------------------------------------

// A map at the origin of 6 x 6 cells of 32, every cell used, the cell of
// column c and row r reporting id 10 r + c.
class AllUsedMap : public ::testing::Test {
protected:
    void SetUp() override {
        map.Resize(6, 6, 32, 36);
        for (int c = 0; c < 6; ++c) {
            for (int r = 0; r < 6; ++r) {
                // Each cell gets a tile of its own, numbered down the columns: cell (3, 1) uses
                // tile 3 * 6 + 1 = 19.
                const int32_t index = c * 6 + r;
                const int32_t image = index;
                const float time = 1.0f;
                // The id lets a check read off the cell directly, 13 being row 1 and column 3. The
                // largest, 55, fits the byte.
                const uint8_t id = static_cast<uint8_t>(10 * r + c);
                map.GetTile(index)->SetFrames(1, &image, &time, &id);
                map.UseCell(c, r, index);
            }
        }
    }
    TileMap map;
};

TEST_F(AllUsedMap, ARightEdgeEnteringAColumnGivesSideOneEntries) {
    // A body 10 wide and 30 high: rows 1 to 2; its right edge moves from 95 to 97.
    Mover body({Collision2D::QwRect(30, -10, 0, 0)});
    // Column 3 starts at 3 * 32 = 96, which lies between the two places of the right edge. The
    // body spans y from 40 to 70, hence rows 1 and 2 and one entry for each.
    body.Move({95, 40}, {97, 40});
    body->SetBoundingRectangleCheckingTileMap(true);
    ASSERT_TRUE(map.TestRectangle(*body));
    const TMAP_C& record = body.Results().tileMapHits.GetEntry(0);
    ASSERT_EQ(record.newEntries.GetCurrentNumber(), 2);
    for (int i = 0; i < 2; ++i) {
        const Collision2D::TMAP_DATA& entry = record.newEntries.GetEntry(i);
        EXPECT_EQ(entry.cellX, 3);
        EXPECT_EQ(entry.cellY, 1 + i);
        EXPECT_EQ(entry.collisionSide, 1);
        EXPECT_EQ(entry.normal.x, -1.0f);
        EXPECT_EQ(entry.normal.y, 0.0f);
        EXPECT_EQ(entry.position.x, 96.0f);
        EXPECT_EQ(entry.id, 10 * (1 + i) + 3);
    }
    // Static entries: the top row, the left column, the bottom row.
    std::vector<int> sides;
    for (int i = 0; i < record.staticEntries.GetCurrentNumber(); ++i)
        sides.push_back(record.staticEntries.GetEntry(i).collisionSide);
    // The body now spans x from 87 to 97, columns 2 and 3, so each of these edges meets two cells.
    // Side 1 is missing because the right edge has its contacts among the new entries.
    EXPECT_EQ(sides, (std::vector<int>{3, 3, 2, 2, 6, 6}));
}

TEST_F(AllUsedMap, AStillBodyRestsOnAllFourEdges) {
    Mover body({Collision2D::QwRect(30, -10, 0, 0)});
    // Equal places mean that no edge enters a cell, so all contacts are static, including those of
    // the right edge, side 1.
    body.Move({97, 40}, {97, 40});
    ASSERT_TRUE(map.TestRectangle(*body));
    const TMAP_C& record = body.Results().tileMapHits.GetEntry(0);
    EXPECT_EQ(record.newEntries.GetCurrentNumber(), 0);
    std::vector<int> sides;
    for (int i = 0; i < record.staticEntries.GetCurrentNumber(); ++i)
        sides.push_back(record.staticEntries.GetEntry(i).collisionSide);
    // The comparison depends on order: a still body lists bottom, top, left and right, unlike the
    // moving body above.
    EXPECT_EQ(sides, (std::vector<int>{6, 6, 3, 3, 2, 2, 1, 1}));
}

TEST_F(AllUsedMap, ADiagonalMoveLeavesTheNewCornerCellForTheNextPass) {
    // A 10 x 10 body moving up and right across column 3 and row 2.
    Mover body({Collision2D::QwRect(10, 0, 10, 0)});
    // The right edge goes from 90 to 100 across 96 and the top edge from 60 to 70 across 64, so
    // cell (3, 2) is entered from both directions at once. It is left out, and one entry for each
    // edge remains.
    body.Move({80, 50}, {90, 60});
    ASSERT_TRUE(map.TestRectangle(*body));
    const TMAP_C& record = body.Results().tileMapHits.GetEntry(0);
    for (int i = 0; i < record.newEntries.GetCurrentNumber(); ++i) {
        const Collision2D::TMAP_DATA& entry = record.newEntries.GetEntry(i);
        EXPECT_FALSE(entry.cellX == 3 && entry.cellY == 2) << i;
    }
    ASSERT_EQ(record.newEntries.GetCurrentNumber(), 2);
    EXPECT_EQ(record.newEntries.GetEntry(0).collisionSide, 1);
    EXPECT_EQ(record.newEntries.GetEntry(1).collisionSide, 3);
}

TEST_F(AllUsedMap, AHotSpotThroughACornerGivesOneCornerEntry) {
    struct Case {
        const char* name;
        Math::Point2D from;
        Math::Point2D to;
        std::vector<std::array<int, 3>> entries;  // column, row, side
    };
    // In the first case x and y reach 64 together, which gives one entry of side 4 for the
    // diagonal cell. In the second x reaches 64 at y = 56, entering (2, 1) through side 1, and y
    // reaches 64 at x = 72, entering (2, 2) through side 3.
    const Case cases[] = {
        {"through the corner", {48, 48}, {80, 80}, {{2, 2, 4}}},
        {"below the corner", {48, 40}, {80, 72}, {{2, 1, 1}, {2, 2, 3}}},
    };
    for (const Case& c : cases) {
        // The only hot spot sits at the body's own position, so the places passed to Move are also
        // the path of the hot spot.
        Mover body({Collision2D::QwRect(1, -1, 1, -1), {}, {}, {Math::Point2D(0, 0)}});
        body->SetBoundingRectangleCheckingTileMap(false);
        body.Move(c.from, c.to);
        ASSERT_TRUE(map.TestHotSpots(*body)) << c.name;
        const TMAP_C& record = body.Results().tileMapHits.GetEntry(0);
        ASSERT_EQ(record.newEntries.GetCurrentNumber(), static_cast<int>(c.entries.size())) << c.name;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const Collision2D::TMAP_DATA& entry = record.newEntries.GetEntry(static_cast<int>(i));
            EXPECT_EQ(entry.cellX, c.entries[i][0]) << c.name;
            EXPECT_EQ(entry.cellY, c.entries[i][1]) << c.name;
            EXPECT_EQ(entry.collisionSide, c.entries[i][2]) << c.name;
        }
    }
    Mover corner({Collision2D::QwRect(1, -1, 1, -1), {}, {}, {Math::Point2D(0, 0)}});
    corner.Move({48, 48}, {80, 80});
    map.TestHotSpots(*corner);
    // The corner entry has a normal with both parts at -1, so it is not of unit length, and its
    // position is the corner point itself.
    const Collision2D::TMAP_DATA& entry = corner.Results().tileMapHits.GetEntry(0).newEntries.GetEntry(0);
    EXPECT_EQ(entry.normal.x, -1.0f);
    EXPECT_EQ(entry.normal.y, -1.0f);
    EXPECT_EQ(entry.position.x, 64.0f);
    EXPECT_EQ(entry.position.y, 64.0f);
}

TEST_F(AllUsedMap, OutsideTheMapHotSpotsClampAndRectanglesFindNothing) {
    Mover spot({Collision2D::QwRect(1, -1, 1, -1), {}, {}, {Math::Point2D(0, 0)}});
    // The hot spot lies 50 left of the map and is taken to column 0; its row, from y = 40, is 1.
    // The entry is static with side 0.
    spot.Move({-50, 40}, {-50, 40});
    ASSERT_TRUE(map.TestHotSpots(*spot));
    const Collision2D::TMAP_DATA_BASE& entry = spot.Results().tileMapHits.GetEntry(0).staticEntries.GetEntry(0);
    EXPECT_EQ(entry.cellX, 0);
    EXPECT_EQ(entry.cellY, 1);
    EXPECT_EQ(entry.collisionSide, 0);

    // The box spans x from -51 to -49 at the same place and is not clamped, so it meets no cell.
    Mover box({Collision2D::QwRect(1, -1, 1, -1)});
    box.Move({-50, 40}, {-50, 40});
    EXPECT_FALSE(map.TestRectangle(*box));
}

TEST_F(AllUsedMap, TheRecordCarriesTheMapsIdAndIsCommittedOnlyWithEntries) {
    // The fixture's map has already taken an id, so the counter restarts here to give the three
    // maps below the ids 1 to 3.
    TileMap::ResetIdCounter();
    TileMap first;
    TileMap second;
    TileMap third;
    third.Resize(6, 6, 32, 1);
    // The arrays are temporaries that live until the end of this statement, so their pointers hold
    // for this call alone.
    third.GetTile(0)->SetFrames(1, std::array<int32_t, 1>{0}.data(), std::array<float, 1>{1}.data(),
                                std::array<uint8_t, 1>{4}.data());
    third.UseCell(3, 1, 0);
    third.SetZCollision(2);
    ASSERT_EQ(third.GetId(), 3);

    Mover body({Collision2D::QwRect(30, -10, 0, 0)});
    // The right edge crosses 96 over rows 1 and 2 and so enters (3, 1), the one used cell of the
    // third map.
    body.Move({95, 40}, {97, 40});
    // The first map has no cells, and testing against it must not leave an empty record in the
    // results.
    first.TestObject(*body, 1);
    EXPECT_EQ(body.Results().tileMapHits.GetCurrentNumber(), 0);
    third.TestObject(*body, 1);
    ASSERT_EQ(body.Results().tileMapHits.GetCurrentNumber(), 1);
    EXPECT_EQ(body.Results().tileMapHits.GetEntry(0).id, static_cast<int32_t>(Collision2D::MakeObjectId(8538, 1, 2)));
}

TEST_F(AllUsedMap, QueriesNameTheCellsAround) {
    // The point lies in cell (1, 1). Number 1 gives 21, the cell above it, and number 8 gives 0,
    // the cell diagonally below to the left; 9 names no neighbour.
    EXPECT_EQ(map.GetNeighbourCellId(Math::Point2D(40, 40), 1), 21);
    EXPECT_EQ(map.GetNeighbourCellId(Math::Point2D(40, 40), 8), 0);
    EXPECT_EQ(map.GetNeighbourCellId(Math::Point2D(40, 40), 9), Collision2D::kNoTileId);
    // From the corner cell (0, 0), number 3 leads off the map.
    EXPECT_EQ(map.GetNeighbourCellId(Math::Point2D(5, 5), 3), Collision2D::kNoTileId);

    // The same place relative to the map gives the same ids wherever it lies.
    Mover body({Collision2D::QwRect(30, -10, 0, 0)});
    body.Move({97, 40}, {97, 40});
    Collision2D::PoolVector<uint8_t> here;
    map.CollectEdgeCellIds(*body, 5, here);
    // The first two ids belong to the top edge, row 2 with columns 2 and 3, the others to the
    // right edge, column 3 with rows 1 and 2. The cell at their corner, 23, therefore appears
    // twice.
    EXPECT_EQ(here, (Collision2D::PoolVector<uint8_t>{22, 23, 13, 23}));
    map.SetPosition(Math::Point2D(1000, -500));
    // The body is shifted by the same (1000, -500) as the map: 97 becomes 1097 and 40 becomes
    // -460.
    body.Move({1097, -460}, {1097, -460});
    Collision2D::PoolVector<uint8_t> there;
    map.CollectEdgeCellIds(*body, 5, there);
    EXPECT_EQ(there, here);
}

TEST(TileMapScript, CellsAndTilesFromScripts) {
    CollisionTest::ScriptState lua;
    TileMap map;
    ReadInto(map, kMapText);
    map.PushToScript(lua.state);
    lua_setglobal(lua.state, "map");
    // Counting the results with select tells no value at all from a nil: outside the map GetCell
    // returns nothing, so the count is 0. Assigning MyTile gives the tile of cell (0, 0) the
    // frames of tile 1.
    lua.Run(R"(
        cell = map:GetCell(3, 2)
        other = map:GetCell(0, 0)
        outside = select("#", map:GetCell(10, 0))
        used = map:GetCellUsed(3, 2)
        usedOutside = map:GetCellUsed(-1, 0)
        id = cell:Id()
        other.MyTile = cell.MyTile
        columns = map:NumberOfColumns()
        neighbour = map:GetCollidedCellId({X = 100, Y = 70}, 9)
    )");
    EXPECT_EQ(lua.Number("outside"), 0);
    EXPECT_TRUE(lua.Boolean("used"));
    EXPECT_FALSE(lua.Boolean("usedOutside"));
    EXPECT_EQ(lua.Number("id"), 20);
    EXPECT_EQ(lua.Number("columns"), 10);
    EXPECT_EQ(lua.Number("neighbour"), 255);
    // The copy has its own frames: both tiles animate and free separately.
    EXPECT_EQ(map.GetTile(0)->GetFrameCount(), 2);
    // Cell (0, 0) still uses tile 0, which now reports the first id of tile 1, 20, in place of its
    // own 7.
    EXPECT_EQ(map.GetCell(0, 0)->GetTileId(), 20);
}

}  // namespace
