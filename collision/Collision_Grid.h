#pragma once
// The uniform grid of a collision layer's broad phase. A cell lists the slots
// of the dynamic objects entered in this pass, of the static circles and
// static line segments that touch it, and carries its four edges in
// grid-local coordinates (the origin not added). Cell (column i, row j)
// covers [i c, (i + 1) c] x [j c, (j + 1) c] from the origin, c the cell size.
//
// Stream form (little-endian):
//   origin x, y (float32), int32 width, int32 height, int32 rows,
//   int32 columns, float32 cellSize, then the cells column by column, each
//   column row by row:
//     for the dynamic-object, static-circle and static-segment lists in this
//     order: int32 capacity, int32 count, count int32 slots;
//     the top, left, right and bottom edges (A x, A y, B x, B y: float32)
// A list's capacity is kept as a number: it grows in steps of 10 as entries
// are added and is stored with the list, while the storage itself follows
// the entries.

#include <cstdint>

#include "Collision_Containers.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Collision2D {

class GridIndexList {
public:
    int32_t GetCapacity() const { return capacity; }
    int32_t GetCount() const { return static_cast<int32_t>(items.size()); }
    int32_t operator[](int32_t index) const { return items[static_cast<size_t>(index)]; }
    bool Contains(int32_t slot) const;

    void Append(int32_t slot);
    // Keeps the storage, so a steady scene allocates nothing per pass.
    void Clear() { items.clear(); }

    void Save(Core::File& file) const;
    // False when the count exceeds the capacity or the entries the stream holds.
    bool Load(Core::File& file);

private:
    int32_t capacity = 0;
    PoolVector<int32_t> items;
};

class GridCell {
public:
    GridIndexList dynamicObjects;
    GridIndexList staticCircles;
    GridIndexList staticLineSegments;
    Math::LineSegment2D topEdge;
    Math::LineSegment2D leftEdge;
    Math::LineSegment2D rightEdge;
    Math::LineSegment2D bottomEdge;

    // Edges of cell (column, row) for the cell size.
    void SetEdges(int32_t column, int32_t row, float cellSize);

    void Save(Core::File& file) const;
    bool Load(Core::File& file);
};

struct CellIndex {
    int32_t column;
    int32_t row;
};

class CollisionGrid {
public:
    CollisionGrid() = default;
    CollisionGrid(const CollisionGrid&) = delete;
    CollisionGrid& operator=(const CollisionGrid&) = delete;

    // Replaces the cells with empty ones. A grid always has at least one row
    // and one column, so every position maps to a cell.
    void Build(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows, int32_t columns,
               int32_t cellSize);
    void Release();

    const Math::Point2D& GetOrigin() const { return origin; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetRows() const { return rows; }
    int32_t GetColumns() const { return columns; }
    float GetCellSize() const { return cellSize; }
    // Null outside the grid.
    const GridCell* GetCell(int32_t column, int32_t row) const;

    // The cell of a layer position; positions outside land in the border cells.
    CellIndex CellOf(float x, float y) const;

    void ClearDynamicObjects(int32_t column, int32_t row);
    // Appends without a duplicate check; cells outside the grid take nothing.
    void AddDynamicObject(int32_t column, int32_t row, int32_t slot);
    // Clamp the cell into the grid and list each slot once.
    void AddStaticCircle(int32_t column, int32_t row, int32_t slot);
    void AddStaticLineSegment(int32_t column, int32_t row, int32_t slot);

    void Save(Core::File& file) const;
    // Replaces the grid with the stored one. False when the stream ran out,
    // holds no cells, a cell size that is not positive, or more cells or
    // list entries than it carries.
    bool Load(Core::File& file);

private:
    GridCell* FindCell(int32_t column, int32_t row);
    GridCell& ClampedCell(int32_t column, int32_t row);

    Math::Point2D origin;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    float cellSize = 0.0f;
    // cells[i][j] is cell (column i, row j).
    PoolVector<PoolVector<GridCell>> cells;
};

}  // namespace Collision2D
