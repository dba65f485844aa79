/*
 * Owns a layer's collision objects and runs its collision pass. Dynamic objects, static circles,
 * static line segments and tile maps each have a slot table, and the ids handed out combine a slot
 * with its kind's base, the layer index and the collision group. Statics are entered in the grid
 * when they are added, while dynamic objects are entered afresh in each pass. Update prepares the
 * objects, fills the grid, tests pairs, then tests statics and tile maps, and commits motion last.
 * Save and Load keep slot numbers unchanged, because the grid lists refer to them.
 */
#include "Collision_Layer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_ScriptSupport.h"
#include "Collision_StreamSupport.h"
#include "Collision_TileMap.h"
#include "Core_File.h"

namespace Collision2D {

namespace {

// Shared by the layers of the process: the default constructor takes the value and advances it,
// and Load overwrites it. As a uint8_t it wraps from 255 to 0.
uint8_t layerCounter = 0;

constexpr int32_t kDynamicGrowth = 25;
constexpr int32_t kStaticGrowth = 10;

// Toward zero, saturating; NaN gives 0.
int32_t TruncateToInt(float value) {
    // 2147483520 is the largest float below 2^31, so what passes both tests fits an int32. The
    // negated form lets NaN in here too, where comparing the value with itself tells it apart from
    // a large negative.
    if (!(value > -2147483520.0f))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483520.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

template <class Table>
void InitialiseTable(Table& table, int32_t capacity) {
    // Slot 0 stays empty so that 0 can mean no slot. The count is therefore the next new slot, not
    // the number of objects.
    table.count = 1;
    table.capacity = capacity;
    table.slots.assign(static_cast<size_t>(capacity), nullptr);
    table.freeSlots.clear();
}

// The slot an append takes: a freed one first when reuse is allowed, else
// the next new one. 0 when the kind's range is full.
template <class Table>
int32_t TakeSlot(Table& table, int32_t limit, bool reuseFreed, int32_t growth) {
    // Slots are freed at the back and taken from the front, so the one freed longest ago is reused
    // first.
    if (reuseFreed && !table.freeSlots.empty()) {
        const int32_t slot = table.freeSlots.front();
        table.freeSlots.erase(table.freeSlots.begin());
        return slot;
    }
    // The limit is itself a usable slot: the table is full once the next new slot would lie beyond
    // it.
    if (table.count > limit)
        return 0;
    const int32_t slot = table.count++;
    // Keeps the count below the capacity, which LoadTable also demands. With a capacity of 25,
    // taking slot 24 moves the count to 25 and the capacity to 50.
    if (table.count >= table.capacity) {
        table.capacity += growth;
        table.slots.resize(static_cast<size_t>(table.capacity), nullptr);
    }
    return slot;
}

// Deletes the object in the slot and lists the slot as free.
template <class Table>
void RemoveFromTable(Table& table, int32_t slot) {
    auto* object = table.Get(slot);
    // Returning on an empty slot keeps a second removal from listing the slot as free twice, which
    // LoadTable would reject.
    if (!object)
        return;
    delete object;
    table.slots[static_cast<size_t>(slot)] = nullptr;
    table.freeSlots.push_back(slot);
}

template <class Table>
void RemoveAllFromTable(Table& table) {
    // The count is not lowered. After ten circles are added to a new layer and all are removed,
    // the next circle takes slot 11.
    for (int32_t slot = 1; slot < table.count; ++slot)
        RemoveFromTable(table, slot);
}

template <class Table>
void DeleteTable(Table& table) {
    // Slot 0 and removed slots hold null, on which delete does nothing.
    for (auto* object : table.slots)
        delete object;
    table.slots.clear();
}

template <class Table>
void SaveTableHeader(Core::File& file, const Table& table) {
    file << table.capacity << table.count;
}

void SaveSlotList(Core::File& file, const PoolVector<int32_t>& slots) {
    file << static_cast<int32_t>(slots.size());
    for (int32_t slot : slots)
        file << slot;
}

bool LoadSlotList(Core::File& file, PoolVector<int32_t>& slots) {
    int32_t count = 0;
    if (!ReadRecordCount(file, count, 4))
        return false;
    slots.resize(static_cast<size_t>(count));
    for (int32_t& slot : slots)
        file >> slot;
    return !file.HasFailed();
}

// Reads a table's capacity and count and its objects; a slot named in the
// free list stays empty. The free list must name distinct slots of the table.
template <class Table, class Make>
bool LoadTable(Core::File& file, Table& table, int32_t limit, int32_t growth, Make make) {
    int32_t capacity = 0;
    int32_t count = 0;
    file >> capacity >> count;
    // The count includes the empty slot 0, so it is at least 1. TakeSlot grows a table only when
    // the count, at most limit + 1, reaches the capacity, so a capacity above limit + 1 + growth
    // cannot come from it.
    if (file.HasFailed() || count < 1 || count >= capacity || capacity > limit + 1 + growth) {
        file.SetFailed();
        return false;
    }
    // Relies on the free list having been read already. Slot 0, a slot at or past the count, or a
    // repeated slot fails the load.
    PoolVector<bool> isFree(static_cast<size_t>(count), false);
    for (int32_t slot : table.freeSlots) {
        if (slot < 1 || slot >= count || isFree[static_cast<size_t>(slot)]) {
            file.SetFailed();
            return false;
        }
        isFree[static_cast<size_t>(slot)] = true;
    }
    table.capacity = capacity;
    table.count = count;
    table.slots.assign(static_cast<size_t>(capacity), nullptr);
    for (int32_t slot = 1; slot < count; ++slot) {
        if (isFree[static_cast<size_t>(slot)])
            continue;
        auto* object = make();
        // Stored before it is loaded, so that an object whose load fails still belongs to the
        // table and is deleted with it.
        table.slots[static_cast<size_t>(slot)] = object;
        if (!object->Load(file) || file.HasFailed()) {
            file.SetFailed();
            return false;
        }
    }
    return true;
}

}  // namespace

uint8_t CollisionLayer::GetLayerCounter() { return layerCounter; }

void CollisionLayer::ResetLayerCounter() { layerCounter = 0; }

void CollisionLayer::SetLayerCounter(uint8_t value) { layerCounter = value; }

CollisionLayer::CollisionLayer() : layerIndex(layerCounter++) {
    InitialiseTable(dynamics, kDynamicGrowth);
    InitialiseTable(circles, kStaticGrowth);
    InitialiseTable(lineSegments, kStaticGrowth);
    InitialiseTable(tileMaps, kStaticGrowth);
    // Six columns and four rows of 100 cover 600 by 400. CellOf maps positions beyond that to the
    // border cells, so x = 630 falls in column 5.
    grid.Build(Math::Point2D(0.0f, 0.0f), 640, 480, 4, 6, 100);
}

// The argument is not read and no index is taken from the shared counter; Load supplies the index
// and the contents.
CollisionLayer::CollisionLayer(Core::File&) {}

// The layer owns what AddObject accepted, so those objects are deleted here.
CollisionLayer::~CollisionLayer() {
    DeleteTable(dynamics);
    DeleteTable(circles);
    DeleteTable(lineSegments);
    DeleteTable(tileMaps);
}

void CollisionLayer::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void CollisionLayer::SetGrid(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows,
                             int32_t columns, int32_t cellSize) {
    // Building empties the cells, static lists included, and statics already in the tables are not
    // entered again by this call. Set the grid before adding statics.
    grid.Build(origin, width, height, rows, columns, cellSize);
}

DynamicObject* CollisionLayer::GetDynamicObject(int32_t slot) const { return dynamics.Get(slot); }

StaticCollisionCircle* CollisionLayer::GetStaticCircle(int32_t slot) const { return circles.Get(slot); }

StaticCollisionLineSegment* CollisionLayer::GetStaticLineSegment(int32_t slot) const {
    return lineSegments.Get(slot);
}

TileMap* CollisionLayer::GetTileMap(int32_t slot) const { return tileMaps.Get(slot); }

// ---- Adding and cloning ---------------------------------------------------------------------------

ObjectId CollisionLayer::AddObject(MainCollisionObject* object, const Math::Point2D& position) {
    // On a nonzero id the layer owns the object; on 0 it stays with the caller. The kind chooses
    // the downcast, so it must match the object's real class.
    if (!object)
        return 0;
    switch (object->GetKind()) {
    case kDynamicObjectKind: {
        auto* dynamic = static_cast<DynamicObject*>(object);
        const int32_t slot = TakeSlot(dynamics, kMaxDynamicObjects, true, kDynamicGrowth);
        if (slot == 0)
            return 0;
        dynamics.slots[static_cast<size_t>(slot)] = dynamic;
        // The object must know its slot, because FillGrid writes this index into the cells.
        dynamic->SetIndex(slot);
        dynamic->SetPosition(position);
        return MakeObjectId(static_cast<uint32_t>(slot) + kDynamicObjectBase, layerIndex, dynamic->GetZCollision());
    }
    case kStaticCircleKind: {
        auto* circle = static_cast<StaticCollisionCircle*>(object);
        // Freed slots are not reused for statics. Removal leaves the slot number in the grid
        // cells, so a new circle in an old slot would also be met in the cells of the removed one.
        const int32_t slot = TakeSlot(circles, kMaxStaticCircles, false, kStaticGrowth);
        if (slot == 0)
            return 0;
        circles.slots[static_cast<size_t>(slot)] = circle;
        // The grid takes the circle as it is now, so it must be set before the element is added;
        // without one the element is not entered. The position argument plays no part for statics.
        EnterStaticCircle(slot);
        return MakeObjectId(static_cast<uint32_t>(slot) + kStaticCircleBase, layerIndex, circle->GetZCollision());
    }
    case kStaticLineSegmentKind: {
        auto* segment = static_cast<StaticCollisionLineSegment*>(object);
        const int32_t slot = TakeSlot(lineSegments, kMaxStaticLineSegments, false, kStaticGrowth);
        if (slot == 0)
            return 0;
        lineSegments.slots[static_cast<size_t>(slot)] = segment;
        EnterStaticLineSegment(slot);
        return MakeObjectId(static_cast<uint32_t>(slot) + kStaticLineSegmentBase, layerIndex,
                            segment->GetZCollision());
    }
    case kTileMapKind: {
        auto* map = static_cast<TileMap*>(object);
        const int32_t slot = TakeSlot(tileMaps, kMaxTileMaps, false, kStaticGrowth);
        if (slot == 0)
            return 0;
        tileMaps.slots[static_cast<size_t>(slot)] = map;
        // Tile maps are placed by position and not entered in the grid; the pass goes through
        // their table instead.
        map->SetPosition(position);
        return MakeObjectId(static_cast<uint32_t>(slot) + kTileMapBase, layerIndex, map->GetZCollision());
    }
    default:
        return 0;
    }
}

ObjectId CollisionLayer::CloneObject(uint32_t index, const Math::Point2D& position,
                                     Quarrow::GameObject* gameObject) {
    // The index ranges are tested in ascending order, so each branch relies on the earlier ones
    // having returned.
    if (index == 0)
        return 0;
    // No object is copied for an index below the circle range; the same index comes back as an id
    // of this layer with group 0.
    if (index < kStaticCircleBase)
        return MakeObjectId(index, layerIndex, 0);
    if (index < kStaticLineSegmentBase) {
        const StaticCollisionCircle* source = circles.Get(static_cast<int32_t>(index - kStaticCircleBase));
        if (!source)
            return 0;
        // The copy has the source's shape, and AddObject ignores the position for a circle, so the
        // clone lies where the source does.
        StaticCollisionCircle* copy = source->Clone();
        const ObjectId id = AddObject(copy, position);
        // A refused copy was not taken over by the layer, so it has to be deleted here.
        if (id == 0)
            delete copy;
        return id;
    }
    if (index < 6535) {
        const StaticCollisionLineSegment* source =
            lineSegments.Get(static_cast<int32_t>(index - kStaticLineSegmentBase));
        if (!source)
            return 0;
        StaticCollisionLineSegment* copy = source->Clone();
        const ObjectId id = AddObject(copy, position);
        if (id == 0)
            delete copy;
        return id;
    }
    // A copy of the source added at the position, or nothing when there is
    // no source or no room; the copy belongs to the same game object.
    const auto addCopy = [&](const auto* source) -> ObjectId {
        if (!source)
            return 0;
        auto* copy = source->Clone();
        const ObjectId id = AddObject(copy, position);
        if (id == 0) {
            delete copy;
            return 0;
        }
        // Set after the add has succeeded, since a refused copy has already been deleted.
        copy->SetGameObject(gameObject);
        return id;
    };
    if (index < kTileMapBase)
        return index == 6535 || index == 7535 ? 0 : MakeObjectId(index, layerIndex, 0);
    if (index < kDynamicObjectBase)
        return addCopy(tileMaps.Get(static_cast<int32_t>(index - kTileMapBase)));
    return addCopy(dynamics.Get(static_cast<int32_t>(index - kDynamicObjectBase)));
}

// ---- Removal ---------------------------------------------------------------------------------------

void CollisionLayer::RemoveDynamicObject(int32_t slot) { RemoveFromTable(dynamics, slot); }

// Grid cells go on listing the slot; the pass skips it because its lookup gives null.
void CollisionLayer::RemoveStaticCircle(int32_t slot) { RemoveFromTable(circles, slot); }

void CollisionLayer::RemoveStaticLineSegment(int32_t slot) { RemoveFromTable(lineSegments, slot); }

void CollisionLayer::RemoveTileMap(int32_t slot) { RemoveFromTable(tileMaps, slot); }

void CollisionLayer::RemoveAllStaticCircles() { RemoveAllFromTable(circles); }

void CollisionLayer::RemoveAllStaticLineSegments() { RemoveAllFromTable(lineSegments); }

// ---- Statics in the grid ---------------------------------------------------------------------------

void CollisionLayer::EnterStaticCircle(int32_t slot) {
    const StaticCollisionCircle* element = circles.Get(slot);
    const Math::Circle2D* circle = element ? element->GetCircle() : nullptr;
    if (!circle)
        return;
    const Math::Point2D& origin = grid.GetOrigin();
    const float cx = circle->center.x - origin.x;
    const float cy = circle->center.y - origin.y;
    const float r = circle->radius;
    // Sample coordinates are whole numbers, so the cell size is made whole as well, and at least 1
    // to keep the divisions below from dividing by zero.
    const int32_t cell = std::max(1, TruncateToInt(grid.GetCellSize()));
    // One sample a degree round the outline: only the cells it crosses are
    // entered.
    int32_t previousColumn = -1;
    int32_t previousRow = -1;
    // The limit is a full turn in radians and the step is one degree. For centre (250, 150),
    // radius 60 and cell size 100, the sample at 0 degrees is x = 310, y = 150, in column 3, row
    // 1, and the one at 180 degrees is x = 190, in column 1.
    for (float angle = 0.0f; angle < 6.283185307179586; angle += 0.01745329238474369f) {
        const int32_t x = TruncateToInt(cx + r * std::cos(angle) + 0.5f);
        const int32_t y = TruncateToInt(cy + r * std::sin(angle) + 0.5f);
        // Integer division truncates toward zero, so x = -40 gives column 0 and x = -250 gives -2,
        // which AddStaticCircle clamps to 0.
        const int32_t column = x / cell;
        const int32_t row = y / cell;
        // Neighbouring samples often share a cell; comparing with the previous one avoids
        // searching that cell's list again.
        if (column != previousColumn || row != previousRow)
            grid.AddStaticCircle(column, row, slot);
        previousColumn = column;
        previousRow = row;
    }
}

void CollisionLayer::EnterStaticLineSegment(int32_t slot) {
    const StaticCollisionLineSegment* element = lineSegments.Get(slot);
    const Math::LineSegment2D* segment = element ? element->GetLineSegment() : nullptr;
    if (!segment)
        return;
    const Math::Point2D& origin = grid.GetOrigin();
    // Moved into grid-local coordinates, because the cell edges it is tested against do not
    // include the origin.
    const Math::LineSegment2D local(segment->pointA.Subtract(origin), segment->pointB.Subtract(origin));
    const float cell = grid.GetCellSize();
    const int32_t columnA = TruncateToInt(local.pointA.x / cell);
    const int32_t columnB = TruncateToInt(local.pointB.x / cell);
    const int32_t rowA = TruncateToInt(local.pointA.y / cell);
    const int32_t rowB = TruncateToInt(local.pointB.y / cell);
    // The cells spanned by the two ends, cut to the grid, are only candidates. From (50, 50) to
    // (250, 150) with size 100 they are columns 0 to 2 and rows 0 to 1, yet the segment passes
    // (100, 75) and (200, 125), so it misses cells (0, 1) and (2, 0).
    const int32_t firstColumn = std::max(std::min(columnA, columnB), 0);
    const int32_t lastColumn = std::min(std::max(columnA, columnB), grid.GetColumns() - 1);
    const int32_t firstRow = std::max(std::min(rowA, rowB), 0);
    const int32_t lastRow = std::min(std::max(rowA, rowB), grid.GetRows() - 1);

    // Bounds are inclusive, so a point on a shared edge counts as inside both cells.
    const auto inSquare = [cell](const Math::Point2D& p, int32_t column, int32_t row) {
        const float left = static_cast<float>(column) * cell;
        const float bottom = static_cast<float>(row) * cell;
        return p.x >= left && p.x <= left + cell && p.y >= bottom && p.y <= bottom + cell;
    };
    const auto crosses = [&local](const Math::LineSegment2D& edge) {
        Math::Point2D point;
        Math::LineSegment2D overlap;
        // Only the classification matters here; the point and the overlap are required outputs
        // that go unused.
        const int32_t result = local.ClassifyToLineSegmentResult(edge, point, overlap);
        return result == 0 || result == 19;
    };
    for (int32_t column = firstColumn; column <= lastColumn; ++column) {
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            const GridCell* gridCell = grid.GetCell(column, row);
            if (!gridCell)
                continue;
            // The end point tests are needed because a segment lying wholly inside a cell meets
            // none of its edges.
            if (inSquare(local.pointA, column, row) || inSquare(local.pointB, column, row) ||
                crosses(gridCell->topEdge) || crosses(gridCell->leftEdge) || crosses(gridCell->rightEdge) ||
                crosses(gridCell->bottomEdge))
                grid.AddStaticLineSegment(column, row, slot);
        }
    }
}

// ---- The pass ---------------------------------------------------------------------------------------

void CollisionLayer::Update(float dt) {
    // Rebuilt in each pass: the later steps work on this list, so an object without a current
    // collision frame is left out of the tests and of CommitMotion.
    activeObjects.clear();
    for (int32_t slot = 1; slot < dynamics.count; ++slot) {
        DynamicObject* object = dynamics.Get(slot);
        if (!object)
            continue;
        object->PrepareUpdate();
        if (object->GetCurrentCollisionFrame())
            activeObjects.push_back(object);
    }
    for (int32_t slot = 1; slot < tileMaps.count; ++slot) {
        if (TileMap* map = tileMaps.Get(slot))
            map->Update(dt);
    }
    // FillGrid must come before the static tests, which read the grid bounds it stores on each
    // object. The pair search runs before TestPairs walks the candidate lists.
    FillGrid();
    FindPairs();
    TestPairs();
    // Makes the first object that needs clear marks in this pass clear them on all statics,
    // including those added or loaded since the last pass.
    visitedMarksCleared = false;
    for (DynamicObject* object : activeObjects)
        TestStaticsAndTileMaps(*object);
    // A separate loop, so no object's motion is committed while others still have tests to run.
    for (DynamicObject* object : activeObjects)
        object->CommitMotion();
}

void CollisionLayer::FillGrid() {
    // Only the dynamic lists are emptied; the static entries last from pass to pass.
    for (int32_t column = 0; column < grid.GetColumns(); ++column)
        for (int32_t row = 0; row < grid.GetRows(); ++row)
            grid.ClearDynamicObjects(column, row);
    for (DynamicObject* object : activeObjects) {
        // The swept rectangle decides the cells. On the default grid, x 180 to 220 and y 90 to 130
        // give columns 1 to 2 and rows 0 to 1, so the slot goes into four cells.
        const QwRect& swept = object->GetSweptRectangle();
        const CellIndex first = grid.CellOf(swept.left, swept.bottom);
        const CellIndex last = grid.CellOf(swept.right, swept.top);
        object->SetGridBounds(first.column, last.column, first.row, last.row);
        for (int32_t column = first.column; column <= last.column; ++column)
            for (int32_t row = first.row; row <= last.row; ++row)
                grid.AddDynamicObject(column, row, object->GetIndex());
    }
}

void CollisionLayer::FindPairs() { pairFinder.Find(activeObjects); }

void CollisionLayer::TestPairs() {
    for (DynamicObject* holder : activeObjects) {
        const CandidateList& candidates = holder->GetCandidates();
        for (int32_t i = 0; i < candidates.GetCount(); ++i) {
            // Candidates are slot numbers, so each is looked up again and skipped when the slot is
            // empty or its object has no current frame.
            DynamicObject* partner = dynamics.Get(candidates[i]);
            if (!partner || !partner->GetCurrentCollisionFrame())
                continue;
            // The geometric test needs both objects to have their collision type set; if either
            // lacks it, the bounding rectangles are tested instead.
            if (holder->GetCollisionType() && partner->GetCollisionType())
                holder->TestDynamicObject(*partner, layerIndex);
            else
                holder->TestBoundingRectangles(*partner, layerIndex);
        }
    }
}

void CollisionLayer::ClearVisitedMarks() {
    // The full clear runs at most once a pass. Later objects reset just the slots their
    // predecessor recorded, which spares walking both tables for each object.
    if (!visitedMarksCleared) {
        for (int32_t slot = 1; slot < circles.count; ++slot)
            if (StaticCollisionCircle* circle = circles.Get(slot))
                circle->SetVisited(false);
        for (int32_t slot = 1; slot < lineSegments.count; ++slot)
            if (StaticCollisionLineSegment* segment = lineSegments.Get(slot))
                segment->SetVisited(false);
        visitedMarksCleared = true;
    } else {
        // Only the previous object set marks since the last full clear.
        for (int32_t slot : visitedCircles)
            if (StaticCollisionCircle* circle = circles.Get(slot))
                circle->SetVisited(false);
        for (int32_t slot : visitedLineSegments)
            if (StaticCollisionLineSegment* segment = lineSegments.Get(slot))
                segment->SetVisited(false);
    }
    // Emptied so that the next object records its own marks.
    visitedCircles.clear();
    visitedLineSegments.clear();
}

namespace {

// Meets the statics a cell lists that the object has not met yet in this
// pass: swept when it moved, tested still otherwise, and only when it tests
// geometry; either way they are marked met.
template <class Shape, class Table>
void MeetCellStatics(DynamicObject& object, const GridIndexList& indices, Table& shapes,
                     PoolVector<int32_t>& visited, bool moved, bool geometry, uint8_t layerIndex,
                     void (DynamicObject::*sweep)(const Shape&, uint8_t),
                     void (DynamicObject::*still)(const Shape&, uint8_t)) {
    for (int32_t i = 0; i < indices.GetCount(); ++i) {
        Shape* shape = shapes.Get(indices[i]);
        // The mark keeps a static listed in several of the object's cells from being handled more
        // than once. One that the collision group rules out is left unmarked.
        if (!shape || shape->IsVisited() || !object.GetCanCollid(shape->GetZCollision()))
            continue;
        // The motion picks the member function; without geometry the static is marked but not
        // tested.
        if (geometry)
            (object.*(moved ? sweep : still))(*shape, layerIndex);
        shape->SetVisited(true);
        visited.push_back(indices[i]);
    }
}

}  // namespace

void CollisionLayer::TestStaticsAndTileMaps(DynamicObject& object) {
    const bool moved = object.HasMoved();
    // An object that neither moved nor updates on idle skips the statics, but still goes through
    // the tile maps below.
    if (moved || object.GetUpdateOnIdle()) {
        ClearVisitedMarks();
        const bool geometry = object.GetCollisionType();
        // The bounds are inclusive and come from FillGrid in the same pass.
        for (int32_t column = object.GetFirstColumn(); column <= object.GetLastColumn(); ++column) {
            for (int32_t row = object.GetFirstRow(); row <= object.GetLastRow(); ++row) {
                const GridCell* cell = grid.GetCell(column, row);
                if (!cell)
                    continue;
                MeetCellStatics(object, cell->staticCircles, circles, visitedCircles, moved, geometry, layerIndex,
                                &DynamicObject::SweepAgainstStaticCircle, &DynamicObject::TestStillAgainstStaticCircle);
                MeetCellStatics(object, cell->staticLineSegments, lineSegments, visitedLineSegments, moved, geometry,
                                layerIndex, &DynamicObject::SweepAgainstStaticLineSegment,
                                &DynamicObject::TestStillAgainstStaticLineSegment);
            }
        }
    }
    for (int32_t slot = 1; slot < tileMaps.count; ++slot) {
        TileMap* map = tileMaps.Get(slot);
        // The group and rectangle checks come first, so TestObject runs only for maps the swept
        // area overlaps.
        if (map && object.GetCanCollid(map->GetZCollision()) &&
            RectanglesOverlap(object.GetSweptRectangle(), map->GetCurrentRectangle()))
            map->TestObject(object, layerIndex);
    }
}

// ---- Streams -----------------------------------------------------------------------------------------

void CollisionLayer::Save(Core::File& file) const {
    // The free lists go first because LoadTable needs them to know which slots have no stored
    // object.
    SaveSlotList(file, dynamics.freeSlots);
    SaveSlotList(file, circles.freeSlots);
    SaveSlotList(file, lineSegments.freeSlots);
    SaveSlotList(file, tileMaps.freeSlots);
    const auto saveTable = [&file](const auto& table) {
        SaveTableHeader(file, table);
        // Empty slots write nothing. Each slot below the count holds an object or is in the free
        // list, so the reader can tell them apart.
        for (int32_t slot = 1; slot < table.count; ++slot)
            if (const auto* object = table.Get(slot))
                object->Save(file);
    };
    saveTable(dynamics);
    saveTable(circles);
    saveTable(lineSegments);
    saveTable(tileMaps);
    file << layerCounter << layerIndex;
    reservedRectangle.Save(file);
    file << reservedPoint.x << reservedPoint.y;
    grid.Save(file);
}

bool CollisionLayer::Load(Core::File& file) {
    if (!LoadSlotList(file, dynamics.freeSlots) || !LoadSlotList(file, circles.freeSlots) ||
        !LoadSlotList(file, lineSegments.freeSlots) || !LoadSlotList(file, tileMaps.freeSlots))
        return false;
    // The tables are read in the order Save writes them. A failure stops the chain and leaves the
    // objects read so far in their tables, to be deleted with the layer.
    if (!LoadTable(file, dynamics, kMaxDynamicObjects, kDynamicGrowth,
                   [] { return new DynamicObject(); }) ||
        !LoadTable(file, circles, kMaxStaticCircles, kStaticGrowth,
                   [] { return new ("Collision_Layer", __LINE__) StaticCollisionCircle(); }) ||
        !LoadTable(file, lineSegments, kMaxStaticLineSegments, kStaticGrowth,
                   [] { return new ("Collision_Layer", __LINE__) StaticCollisionLineSegment(); }) ||
        !LoadTable(file, tileMaps, kMaxTileMaps, kStaticGrowth,
                   [] { return new ("Collision_Layer", __LINE__) TileMap(); }))
        return false;
    // A loaded object answers to the slot it sits in.
    for (int32_t slot = 1; slot < dynamics.count; ++slot)
        if (DynamicObject* object = dynamics.Get(slot))
            object->SetIndex(slot);
    // Replaces the process-wide counter too, so the next layer constructed by default continues
    // from the stored value.
    file >> layerCounter >> layerIndex;
    reservedRectangle.Load(file);
    file >> reservedPoint.x >> reservedPoint.y;
    // The stored cells already list the statics by slot, so the loaded statics are not entered
    // again.
    if (file.HasFailed() || !grid.Load(file)) {
        file.SetFailed();
        return false;
    }
    return true;
}

}  // namespace Collision2D
