/*
 * Builds small collision grids and checks how positions map to cells, how the cell lists take and
 * drop slots, and how a grid survives a trip through a byte stream. Build must come first, since
 * it lays out the cells that the Add calls write into and GetCell reads back. The stream tests
 * turn a built grid into bytes, load them into a fresh grid and compare, or damage the bytes and
 * expect the load to refuse them.
 */
#include <gtest/gtest.h>

#include "Collision_Grid.h"
#include "Collision_TestSupport.h"
#include "Core_File.h"

namespace {

using Collision2D::CollisionGrid;

// Stores the value low byte first, so 0x10000 becomes 00 00 01 00. The cast to unsigned makes the
// shift well defined for negative values. The caller must leave four bytes after the offset, as no
// bound is checked.
void WriteGridInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Compares exactly and in order, so an edge with its two end points swapped fails.
void ExpectEdge(const Math::LineSegment2D& edge, float ax, float ay, float bx, float by) {
    EXPECT_EQ(edge.pointA.x, ax);
    EXPECT_EQ(edge.pointA.y, ay);
    EXPECT_EQ(edge.pointB.x, bx);
    EXPECT_EQ(edge.pointB.y, by);
}

std::vector<uint8_t> Saved(const CollisionGrid& grid) {
    Core::MemoryFile file;
    grid.Save(file);
    return CollisionTest::Bytes(file);
}

TEST(CollisionGrid, PositionsMapToCellsAndClampAtTheBorder) {
    CollisionGrid grid;
    grid.Build(Math::Point2D(0, 0), 300, 200, 4, 6, 50);
    // Cells are 50 wide and rows count upwards from low y: (120, 99) gives column 120 / 50 = 2 and
    // row 99 / 50 = 1. Positions outside land in the nearest border cell, so x = 5000 gives column
    // 5, the last of six.
    const struct {
        float x, y;
        int column, row;
    } cases[] = {
        {-10, 20, 0, 0}, {120, 99, 2, 1}, {5000, 5000, 5, 3}, {-5000, 120, 0, 2}, {49.9f, 50, 0, 1}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Collision2D::CellIndex cell = grid.CellOf(c.x, c.y);
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    }
    // NaN has no cell of its own and must fall to column 0, while 1e30 is far beyond an int and
    // must still clamp to the last row, 3.
    const Collision2D::CellIndex nan = grid.CellOf(std::nanf(""), 1e30f);
    EXPECT_EQ(nan.column, 0);
    EXPECT_EQ(nan.row, 3);
}

TEST(CollisionGrid, CellEdgesAreInGridCoordinates) {
    // The same edges are expected for both origins, because cell edges are measured from the
    // grid's corner and not in world coordinates. They run head to tail: top, right, bottom, left.
    for (const Math::Point2D origin : {Math::Point2D(0, 0), Math::Point2D(-500, 30)}) {
        CollisionGrid grid;
        grid.Build(origin, 300, 200, 4, 6, 50);
        const Collision2D::GridCell* cell = grid.GetCell(2, 1);
        ASSERT_NE(cell, nullptr);
        ExpectEdge(cell->topEdge, 100, 100, 150, 100);
        ExpectEdge(cell->leftEdge, 100, 50, 100, 100);
        ExpectEdge(cell->rightEdge, 150, 100, 150, 50);
        ExpectEdge(cell->bottomEdge, 150, 50, 100, 50);
    }
}

TEST(CollisionGrid, StaticSlotsAreListedOnceDynamicOnesEveryTime) {
    CollisionGrid grid;
    grid.Build(Math::Point2D(0, 0), 300, 200, 4, 6, 50);
    grid.AddStaticCircle(1, 1, 7);
    grid.AddStaticCircle(1, 1, 7);
    grid.AddStaticLineSegment(1, 1, 7);
    grid.AddDynamicObject(1, 1, 7);
    grid.AddDynamicObject(1, 1, 7);
    // The reference stays in use across the clear below, which empties the list but keeps its
    // capacity of 10 for the next fill.
    const Collision2D::GridCell& cell = *grid.GetCell(1, 1);
    EXPECT_EQ(cell.staticCircles.GetCount(), 1);
    EXPECT_EQ(cell.staticLineSegments.GetCount(), 1);
    EXPECT_EQ(cell.dynamicObjects.GetCount(), 2);
    grid.ClearDynamicObjects(1, 1);
    EXPECT_EQ(cell.dynamicObjects.GetCount(), 0);
    EXPECT_EQ(cell.dynamicObjects.GetCapacity(), 10);
    // Cells outside take no dynamic object.
    grid.AddDynamicObject(6, 0, 1);
    // Valid columns are 0 to 5 and rows 0 to 3, so these calls must return without touching a
    // cell.
    grid.AddDynamicObject(-1, 0, 1);
    grid.ClearDynamicObjects(0, 4);
}

TEST(CollisionGrid, TheEleventhEntryGrowsTheCapacityKeepingTheOrder) {
    CollisionGrid grid;
    grid.Build(Math::Point2D(0, 0), 300, 200, 4, 6, 50);
    for (int32_t slot = 1; slot <= 10; ++slot)
        grid.AddStaticCircle(0, 0, slot);
    // Refers to the list inside the cell, so it shows the new capacity once the eleventh entry has
    // made it grow.
    const Collision2D::GridIndexList& list = grid.GetCell(0, 0)->staticCircles;
    EXPECT_EQ(list.GetCapacity(), 10);
    grid.AddStaticCircle(0, 0, 11);
    EXPECT_EQ(list.GetCapacity(), 20);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(list[i], i + 1);
}

// Unlike dynamic objects, static entries outside the grid are moved to the border: column -3
// becomes 0 and row 999 becomes 3.
TEST(CollisionGrid, StaticEntriesClampIntoTheGrid) {
    CollisionGrid grid;
    grid.Build(Math::Point2D(0, 0), 300, 200, 4, 6, 50);
    grid.AddStaticCircle(-3, 999, 5);
    grid.AddStaticLineSegment(999, -3, 6);
    EXPECT_EQ(grid.GetCell(0, 3)->staticCircles.GetCount(), 1);
    EXPECT_EQ(grid.GetCell(5, 0)->staticLineSegments.GetCount(), 1);
}

TEST(CollisionGrid, BuildingEmptiesEveryCell) {
    CollisionGrid grid;
    grid.Build(Math::Point2D(0, 0), 300, 200, 4, 6, 50);
    grid.AddStaticCircle(0, 0, 1);
    // The second Build changes the shape to 2 x 2, so column 2, valid before, now yields null.
    grid.Build(Math::Point2D(0, 0), 300, 200, 2, 2, 100);
    EXPECT_EQ(grid.GetRows(), 2);
    EXPECT_EQ(grid.GetCell(0, 0)->staticCircles.GetCount(), 0);
    EXPECT_EQ(grid.GetCell(2, 0), nullptr);
    // A grid always has a cell for every position.
    grid.Build(Math::Point2D(0, 0), -10, -10, -1, 0, 50);
    EXPECT_EQ(grid.GetRows(), 1);
    EXPECT_EQ(grid.GetColumns(), 1);
    EXPECT_NE(grid.GetCell(0, 0), nullptr);
}

TEST(CollisionGrid, StreamRoundTripsEveryListAndEdge) {
    CollisionGrid grid;
    grid.Build(Math::Point2D(12.5f, -3), 640, 480, 4, 6, 100);
    for (int32_t slot = 1; slot <= 12; ++slot)
        grid.AddStaticCircle(2, 3, slot);
    grid.AddStaticLineSegment(5, 0, 4);
    grid.AddDynamicObject(0, 0, 9);
    grid.AddDynamicObject(0, 0, 3);
    const std::vector<uint8_t> bytes = Saved(grid);
    // A 28 byte header, then for each of 24 cells six 4 byte list fields and four edges of four
    // floats (64 bytes), then 4 bytes per entry for 12 circles, 1 segment and 2 dynamic objects:
    // 2200 in all.
    ASSERT_EQ(bytes.size(), 28 + 24 * (24 + 64) + 4 * (12 + 1 + 2));

    CollisionGrid loaded;
    Core::MemoryFile input = CollisionTest::Reader(bytes);
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_EQ(loaded.GetOrigin().x, 12.5f);
    EXPECT_EQ(loaded.GetWidth(), 640);
    EXPECT_EQ(loaded.GetColumns(), 6);
    EXPECT_EQ(loaded.GetCellSize(), 100.0f);
    EXPECT_EQ(loaded.GetCell(2, 3)->staticCircles.GetCount(), 12);
    // Twelve entries outgrew the first capacity of 10, and the stream carries the grown capacity
    // of 20 as well as the count.
    EXPECT_EQ(loaded.GetCell(2, 3)->staticCircles.GetCapacity(), 20);
    EXPECT_EQ(loaded.GetCell(0, 0)->dynamicObjects[1], 3);
    ExpectEdge(loaded.GetCell(5, 3)->topEdge, 500, 400, 600, 400);
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST(CollisionGrid, HostileRecordsFailTheLoad) {
    CollisionGrid grid;
    grid.Build(Math::Point2D(0, 0), 200, 100, 2, 2, 100);
    grid.AddStaticCircle(0, 0, 1);
    const std::vector<uint8_t> bytes = Saved(grid);
    constexpr size_t kRows = 16;
    constexpr size_t kColumns = 20;
    constexpr size_t kCellSize = 24;
    constexpr size_t kFirstCell = 28;
    const struct {
        size_t offset;
        int32_t value;
    } damages[] = {
        {kRows, 0},
        {kRows, -1},
        {kColumns, 0},
        {kColumns, 0x7FFFFFFF},
        {kRows, 0x10000},
        {kCellSize, 0},
        {kCellSize, static_cast<int32_t>(0xBF800000)},  // -1.0f
        {kCellSize, 0x7FC00000},                        // NaN
        {kFirstCell, -1},                               // dynamic capacity
        {kFirstCell + 4, 1},                            // count above the capacity 0
        {kFirstCell + 8, 0x7FFFFFFF},                   // circle capacity beyond any need
        {kFirstCell + 12, -1},                          // negative circle count
        {kFirstCell + 12, 11},                          // more circles than the capacity of 10
    };
    // Each round damages one field of a fresh copy, so a failure points to that field alone.
    for (const auto& damage : damages) {
        std::vector<uint8_t> damaged = bytes;
        WriteGridInt(damaged, damage.offset, damage.value);
        CollisionGrid loaded;
        Core::MemoryFile input = CollisionTest::Reader(damaged);
        EXPECT_FALSE(loaded.Load(input)) << damage.offset << " " << damage.value;
        // A failed load leaves a grid that takes entries without harm.
        loaded.AddStaticCircle(0, 0, 1);
        loaded.AddDynamicObject(0, 0, 1);
        EXPECT_EQ(loaded.GetCell(0, 0), nullptr);
    }
    // Stops one byte short of the full record, so even a missing last byte must fail the load.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CollisionGrid loaded;
        Core::MemoryFile truncated(bytes.data(), length);
        EXPECT_FALSE(loaded.Load(truncated)) << length;
    }
}

}  // namespace
