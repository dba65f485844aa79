/*
 * Maintains a layer's uniform grid, whose cells list slot numbers rather than the objects
 * themselves. Build or Load sets the dimensions and makes the cells; after that, positions become
 * cell indices through CellOf, and slots are entered per cell. Dynamic entries are dropped when
 * the cell lies outside the grid, while static entries are clamped into the border cells. Save and
 * Load walk the cells in the same column-by-column order, and Load checks counts and sizes before
 * it allocates for them.
 */
#include "Collision_Grid.h"

#include <algorithm>
#include <cmath>

#include "Collision_StreamSupport.h"
#include "Core_File.h"

namespace Collision2D {

namespace {

constexpr int32_t kListGrowth = 10;
// Capacities are only numbers, but must leave room to grow without overflow.
constexpr int32_t kMaxListCapacity = 1 << 24;
// Three empty lists and four edges.
constexpr uint64_t kCellRecordMinimum = 3 * 8 + 4 * 16;

// Truncates toward zero, then clamps into [0, count - 1]; NaN gives 0.
int32_t ClampedIndex(float value, int32_t count) {
    // The negated comparison also catches NaN, which fails each ordered comparison, along with
    // negatives and values inside cell 0.
    if (!(value >= 1.0f))
        return 0;
    // Compared as floats before the cast, because converting a float beyond the int32 range is
    // undefined.
    if (value >= static_cast<float>(count))
        return count - 1;
    return std::min(static_cast<int32_t>(value), count - 1);
}

}  // namespace

// ---- Index list ---------------------------------------------------------------------

bool GridIndexList::Contains(int32_t slot) const {
    return std::find(items.begin(), items.end(), slot) != items.end();
}

void GridIndexList::Append(int32_t slot) {
    // Grows the recorded capacity before the push, so the count does not pass it and Load accepts
    // the saved list. From an empty list the first entry makes it 10 and the eleventh makes it 20.
    if (GetCount() >= capacity)
        capacity += kListGrowth;
    items.push_back(slot);
}

void GridIndexList::Save(Core::File& file) const {
    file << capacity << GetCount();
    for (int32_t slot : items)
        file << slot;
}

bool GridIndexList::Load(Core::File& file) {
    int32_t storedCapacity = 0;
    file >> storedCapacity;
    int32_t count = 0;
    if (!ReadRecordCount(file, count, 4))
        return false;
    // A capacity below the count would break the rule Append keeps, and the upper bound leaves
    // room for further steps of 10. Marking the stream failed lets outer loaders notice too.
    if (storedCapacity < count || storedCapacity > kMaxListCapacity) {
        file.SetFailed();
        return false;
    }
    // Assigned after the checks, so a rejected header leaves the list as it was.
    capacity = storedCapacity;
    items.resize(static_cast<size_t>(count));
    for (int32_t& slot : items)
        file >> slot;
    return !file.HasFailed();
}

// ---- Cell ---------------------------------------------------------------------------

void GridCell::SetEdges(int32_t column, int32_t row, float size) {
    const float left = static_cast<float>(column) * size;
    // Taken from column + 1 rather than left + size, so that neighbouring cells compute the same
    // float for their shared edge. Column 2, row 1 at size 100 spans x 200 to 300 and y 100 to
    // 200.
    const float right = static_cast<float>(column + 1) * size;
    const float bottom = static_cast<float>(row) * size;
    const float top = static_cast<float>(row + 1) * size;
    // The four edges form a closed loop: top, right, bottom, left, each starting where the one
    // before ends.
    topEdge = Math::LineSegment2D({left, top}, {right, top});
    leftEdge = Math::LineSegment2D({left, bottom}, {left, top});
    rightEdge = Math::LineSegment2D({right, top}, {right, bottom});
    bottomEdge = Math::LineSegment2D({right, bottom}, {left, bottom});
}

void GridCell::Save(Core::File& file) const {
    dynamicObjects.Save(file);
    staticCircles.Save(file);
    staticLineSegments.Save(file);
    topEdge.Save(file);
    leftEdge.Save(file);
    rightEdge.Save(file);
    bottomEdge.Save(file);
}

bool GridCell::Load(Core::File& file) {
    if (!dynamicObjects.Load(file) || !staticCircles.Load(file) || !staticLineSegments.Load(file))
        return false;
    topEdge.Load(file);
    leftEdge.Load(file);
    rightEdge.Load(file);
    bottomEdge.Load(file);
    // The edges are read without separate checks; the stream's failure state covers them together.
    return !file.HasFailed();
}

// ---- Grid ---------------------------------------------------------------------------

void CollisionGrid::Build(const Math::Point2D& newOrigin, int32_t newWidth, int32_t newHeight, int32_t newRows,
                          int32_t newColumns, int32_t newCellSize) {
    // Clearing first matters because resize alone would keep existing cells together with their
    // old lists.
    Release();
    origin = newOrigin;
    width = newWidth;
    height = newHeight;
    rows = std::max(newRows, 1);
    columns = std::max(newColumns, 1);
    cellSize = static_cast<float>(newCellSize);
    cells.resize(static_cast<size_t>(columns));
    for (int32_t column = 0; column < columns; ++column) {
        PoolVector<GridCell>& cellColumn = cells[static_cast<size_t>(column)];
        cellColumn.resize(static_cast<size_t>(rows));
        for (int32_t row = 0; row < rows; ++row)
            cellColumn[static_cast<size_t>(row)].SetEdges(column, row, cellSize);
    }
}

// Rows and columns keep their values here, which is why lookups also test whether cells is empty.
void CollisionGrid::Release() { cells.clear(); }

const GridCell* CollisionGrid::GetCell(int32_t column, int32_t row) const {
    if (column < 0 || column >= columns || row < 0 || row >= rows || cells.empty())
        return nullptr;
    return &cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

GridCell* CollisionGrid::FindCell(int32_t column, int32_t row) {
    return const_cast<GridCell*>(static_cast<const CollisionGrid*>(this)->GetCell(column, row));
}

// Needs a built grid, so callers test for empty cells first. With 6 columns, column 9 becomes 5
// and column -2 becomes 0.
GridCell& CollisionGrid::ClampedCell(int32_t column, int32_t row) {
    column = std::max(std::min(column, columns - 1), 0);
    row = std::max(std::min(row, rows - 1), 0);
    return cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// With origin (0, 0), size 100, 6 columns and 4 rows, (250, 130) gives column 2, row 1, and (-30,
// 900) gives column 0, row 3.
CellIndex CollisionGrid::CellOf(float x, float y) const {
    return {ClampedIndex((x - origin.x) / cellSize, columns), ClampedIndex((y - origin.y) / cellSize, rows)};
}

void CollisionGrid::ClearDynamicObjects(int32_t column, int32_t row) {
    if (GridCell* cell = FindCell(column, row))
        cell->dynamicObjects.Clear();
}

void CollisionGrid::AddDynamicObject(int32_t column, int32_t row, int32_t slot) {
    if (GridCell* cell = FindCell(column, row))
        cell->dynamicObjects.Append(slot);
}

void CollisionGrid::AddStaticCircle(int32_t column, int32_t row, int32_t slot) {
    if (cells.empty())
        return;
    GridIndexList& list = ClampedCell(column, row).staticCircles;
    // A circle's outline can come back to a cell it left, and clamping can fold several outside
    // cells into one border cell, so the same slot may arrive repeatedly.
    if (!list.Contains(slot))
        list.Append(slot);
}

void CollisionGrid::AddStaticLineSegment(int32_t column, int32_t row, int32_t slot) {
    if (cells.empty())
        return;
    GridIndexList& list = ClampedCell(column, row).staticLineSegments;
    if (!list.Contains(slot))
        list.Append(slot);
}

void CollisionGrid::Save(Core::File& file) const {
    origin.Save(file);
    file << width << height << rows << columns << cellSize;
    for (const PoolVector<GridCell>& cellColumn : cells) {
        for (const GridCell& cell : cellColumn)
            cell.Save(file);
    }
}

bool CollisionGrid::Load(Core::File& file) {
    Release();
    Math::Point2D storedOrigin;
    storedOrigin.Load(file);
    int32_t storedWidth = 0;
    int32_t storedHeight = 0;
    int32_t storedRows = 0;
    int32_t storedColumns = 0;
    float storedCellSize = 0.0f;
    file >> storedWidth >> storedHeight >> storedRows >> storedColumns >> storedCellSize;
    // Tested before allocating: a cell takes at least 88 bytes, so 4 rows by 6 columns need 2112
    // bytes left. The cell size must be positive because CellOf divides by it.
    const bool shapeValid = storedRows >= 1 && storedColumns >= 1 && std::isfinite(storedCellSize) &&
                            storedCellSize > 0.0f &&
                            static_cast<uint64_t>(storedRows) * static_cast<uint64_t>(storedColumns) *
                                    kCellRecordMinimum <=
                                file.GetBytesLeft();
    if (file.HasFailed() || !shapeValid) {
        file.SetFailed();
        return false;
    }
    origin = storedOrigin;
    width = storedWidth;
    height = storedHeight;
    rows = storedRows;
    columns = storedColumns;
    cellSize = storedCellSize;
    cells.resize(static_cast<size_t>(columns));
    for (PoolVector<GridCell>& cellColumn : cells) {
        cellColumn.resize(static_cast<size_t>(rows));
        for (GridCell& cell : cellColumn) {
            if (!cell.Load(file)) {
                // Drops the cells read so far, so lookups give null instead of a half-loaded grid.
                Release();
                return false;
            }
        }
    }
    return true;
}

}  // namespace Collision2D
