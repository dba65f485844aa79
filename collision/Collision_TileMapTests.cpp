// The tests of dynamic objects against tile maps: which used cells an
// object's rectangle edges or hot spots enter or rest on, and the queries
// of the cells around a point, a rectangle or hot spots.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"

namespace Collision2D {

namespace {

// Toward zero; far-off and undefined values saturate, landing outside any map.
int32_t Truncate(float value) {
    // The negated test is true for NaN as well as for large negative values, so one branch handles
    // both: NaN gives 0, the others INT32_MIN. The limit 2147483520 is the largest float below 2
    // to the power 31. Casting a float outside the int32_t range is undefined in C++, so both
    // limits must be tested before the cast.
    if (!(value > -2147483520.0f))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483520.0f)
        return INT32_MAX;
    // Cutting toward zero means that a value between -1 and 0 also gives cell 0.
    return static_cast<int32_t>(value);
}

// The cells of a rectangle relative to the map.
struct CellSpan {
    // Both ends belong to the span, and y grows upward, so the loops run from bottom to top and
    // from left to right.
    int32_t left;
    int32_t right;
    int32_t bottom;
    int32_t top;
};

// d must not be zero; the callers return early when cellDimension isn't positive. With the origin
// at x = 100 and d = 32, a rectangle from x = 170 to 200 covers columns 2 (70 / 32) to 3 (100 /
// 32).
CellSpan SpanOf(const QwRect& world, const Math::Point2D& origin, float d) {
    return CellSpan{Truncate((world.left - origin.x) / d), Truncate((world.right - origin.x) / d),
                    Truncate((world.bottom - origin.y) / d), Truncate((world.top - origin.y) / d)};
}

// 1 toward +x, 2 toward -x, plus 3 toward +y or 6 toward -y.
int32_t MotionClass(int32_t oldLeft, int32_t oldRight, int32_t newLeft, int32_t newRight, int32_t oldBottom,
                    int32_t oldTop, int32_t newBottom, int32_t newTop) {
    // Stays 0 when no edge has moved forward into another cell, even if the object moved within
    // its cells.
    int32_t motion = 0;
    // The right edge is tested first, so a rectangle that grows on both sides counts as moving
    // toward +x.
    if (oldRight < newRight)
        motion = TileMap::kSideFromLeft;
    else if (oldLeft > newLeft)
        motion = TileMap::kSideFromRight;
    // Adding to the sideways part gives the diagonal classes. A right edge going from column 4 to
    // 5 and a bottom edge from row 3 to 2 give 1 + 6 = 7. The result stays within 0 to 8, which
    // the table in TestRectangle relies on.
    if (oldTop < newTop)
        motion += TileMap::kSideFromBelow;
    else if (oldBottom > newBottom)
        motion += TileMap::kSideFromAbove;
    return motion;
}

// The normal points out of the entered face, against the motion: a cell entered from the left gets
// (-1, 0). The corner normals aren't of unit length; (1, 1) is about 1.41 long.
Math::Vector2D SideNormal(int32_t side) {
    switch (side) {
    case TileMap::kSideFromLeft:
        return Math::Vector2D(-1.0f, 0.0f);
    case TileMap::kSideFromRight:
        return Math::Vector2D(1.0f, 0.0f);
    case TileMap::kSideFromBelow:
        return Math::Vector2D(0.0f, -1.0f);
    case TileMap::kSideFromAbove:
        return Math::Vector2D(0.0f, 1.0f);
    case TileMap::kCornerUpRight:
        return Math::Vector2D(-1.0f, -1.0f);
    case TileMap::kCornerUpLeft:
        return Math::Vector2D(1.0f, -1.0f);
    case TileMap::kCornerDownRight:
        return Math::Vector2D(-1.0f, 1.0f);
    case TileMap::kCornerDownLeft:
        return Math::Vector2D(1.0f, 1.0f);
    default:
        return Math::Vector2D();
    }
}

// The tests call this again for each entry and count on getting the same record until TestObject
// commits it.
TMAP_C& CurrentRecord(DynamicObject& object) { return object.GetCollisionResults()->tileMapHits.GetNext(); }

int32_t HotSpotCount(const DynamicObject& object) {
    const CollisionFrame* frame = object.GetCurrentCollisionFrame();
    if (!frame)
        return 0;
    // The smallest of the three counts, because TestHotSpots uses one index for the old and the
    // current list. With 4 spots in the frame, 3 old and 4 current ones, only 3 are tested.
    const size_t count = std::min({frame->GetHotSpots().size(), object.GetOldHotSpots().size(),
                                   object.GetCurrentHotSpots().size()});
    return static_cast<int32_t>(count);
}

}  // namespace

void TileMap::TestObject(DynamicObject& object, uint8_t layerIndex) {
    TMAP_C& record = CurrentRecord(object);
    // Filled in before the tests, because they add their entries to this same record.
    record.gameObject = gameObject;
    const bool added = object.GetBoundingRectangleCheckingTileMap() ? TestRectangle(object) : TestHotSpots(object);
    // Without an entry nothing is committed, so the record remains the next one to fill.
    if (!added)
        return;
    // Packs the map's id, shifted by kTileMapBase, with the layer and the collision depth. It must
    // be in place before the commit.
    record.id = static_cast<int32_t>(
        MakeObjectId(static_cast<uint32_t>(id) + kTileMapBase, layerIndex, zCollision));
    object.GetCollisionResults()->CommitTileMapHit();
}

bool TileMap::AddEdgeEntry(DynamicObject& object, int32_t column, int32_t row, int32_t side,
                           const Math::Point2D& position) {
    // The result tells the callers whether an entry was added, which is what they report as a hit.
    if (!IsCellUsed(column, row))
        return false;
    TMAP_DATA entry;
    entry.id = GetCellId(column, row);
    entry.cellX = column;
    entry.cellY = row;
    entry.collisionSide = side;
    // The rectangle test has no hot spots, so index and angle stay 0 here; AddHotSpotCrossing
    // fills in both.
    entry.hotSpotIndex = 0;
    entry.position = position;
    entry.normal = SideNormal(side);
    entry.zAngle = 0.0f;
    CurrentRecord(object).AddNewEntry(entry);
    return true;
}

bool TileMap::AddColumnEntries(DynamicObject& object, int32_t column, int32_t firstRow, int32_t lastRow,
                               int32_t side, float x) {
    bool added = false;
    // Cells outside the map are skipped; so the loop runs over the map only.
    for (int32_t row = std::max(firstRow, 0); row <= std::min(lastRow, rowCount - 1); ++row) {
        // The entry's position is the object's, not the cell's: x at the moment of contact, with
        // the y the object has now. Only the rows are limited to the map; for a column outside it
        // the code relies on IsCellUsed.
        if (AddEdgeEntry(object, column, row, side, Math::Point2D(x, object.GetPosition().y)))
            added = true;
    }
    return added;
}

bool TileMap::AddRowEntries(DynamicObject& object, int32_t row, int32_t firstColumn, int32_t lastColumn,
                            int32_t side, float y) {
    bool added = false;
    // The mirror of AddColumnEntries: columns are limited to the map, and the contact value is y.
    for (int32_t column = std::max(firstColumn, 0); column <= std::min(lastColumn, columnCount - 1); ++column) {
        if (AddEdgeEntry(object, column, row, side, Math::Point2D(object.GetPosition().x, y)))
            added = true;
    }
    return added;
}

bool TileMap::TestRectangle(DynamicObject& object) {
    // Both spans below divide by the cell size.
    if (cellDimension <= 0)
        return false;
    const float d = static_cast<float>(cellDimension);
    // The old rectangle gives the cells the object came from, the current one those it has
    // reached; MotionClass compares the two.
    const CellSpan o = SpanOf(object.GetOldWorldRectangle(), position, d);
    const QwRect world = object.GetCurrentBoundingRectangle();
    const CellSpan n = SpanOf(world, position, d);

    // The distances of the edges from the object's position.
    const Math::Point2D reference(object.GetPosition().x + position.x, object.GetPosition().y + position.y);
    // The map's position is part of reference, so the contact values below come out in world
    // coordinates without adding it again.
    const float edgeLeft = world.left - reference.x;
    const float edgeRight = world.right - reference.x;
    const float edgeTop = world.top - reference.y;
    const float edgeBottom = world.bottom - reference.y;
    // Where the object's x would be when its right edge touches the left face of the new right
    // column. With the map at 0, d = 32, the object at x = 100 and its right edge at 130, n.right
    // is 4 and rightX is 128 - 30 = 98. The other three do the same for their edges; left and
    // bottom use the far face of the cell, hence the + 1.
    const float rightX = static_cast<float>(n.right) * d - edgeRight;
    const float leftX = static_cast<float>(n.left + 1) * d - edgeLeft;
    const float topY = static_cast<float>(n.top) * d - edgeTop;
    const float bottomY = static_cast<float>(n.bottom + 1) * d - edgeBottom;

    const int32_t motion = MotionClass(o.left, o.right, n.left, n.right, o.bottom, o.top, n.bottom, n.top);
    bool hit = false;
    switch (motion) {
    case 1:
        // A straight move tests the line of cells its leading edge has entered, over the object's
        // new extent.
        hit |= AddColumnEntries(object, n.right, n.bottom, n.top, kSideFromLeft, rightX);
        break;
    case 2:
        hit |= AddColumnEntries(object, n.left, n.bottom, n.top, kSideFromRight, leftX);
        break;
    case 3:
        hit |= AddRowEntries(object, n.top, n.left, n.right, kSideFromBelow, topY);
        break;
    case 6:
        hit |= AddRowEntries(object, n.bottom, n.left, n.right, kSideFromAbove, bottomY);
        break;
    // Diagonal moves test the entered column over the old rows and the
    // entered row over the old columns, so the new corner cell waits a pass.
    case 4:
        // If columns 2 to 3 and rows 1 to 2 become columns 3 to 4 and rows 2 to 3, this tests
        // column 4 over rows 1 to 2, then row 3 over columns 2 to 3. Cell (4, 3) is in neither.
        hit |= AddColumnEntries(object, n.right, o.bottom, o.top, kSideFromLeft, rightX);
        hit |= AddRowEntries(object, n.top, o.left, o.right, kSideFromBelow, topY);
        break;
    case 5:
        hit |= AddColumnEntries(object, n.left, o.bottom, o.top, kSideFromRight, leftX);
        hit |= AddRowEntries(object, n.top, o.left, o.right, kSideFromBelow, topY);
        break;
    case 7:
        hit |= AddColumnEntries(object, n.right, o.bottom, o.top, kSideFromLeft, rightX);
        hit |= AddRowEntries(object, n.bottom, o.left, o.right, kSideFromAbove, bottomY);
        break;
    case 8:
        hit |= AddColumnEntries(object, n.left, o.bottom, o.top, kSideFromRight, leftX);
        hit |= AddRowEntries(object, n.bottom, o.left, o.right, kSideFromAbove, bottomY);
        break;
    default:
        break;
    }

    // The edges the object rests on, the leading ones left out.
    static const int32_t kEdgeOrder[9][4] = {
        {kSideFromAbove, kSideFromBelow, kSideFromRight, kSideFromLeft},  // 0: bottom, top, left, right
        {kSideFromBelow, kSideFromRight, kSideFromAbove, 0},              // 1: top, left, bottom
        {kSideFromBelow, kSideFromLeft, kSideFromAbove, 0},               // 2: top, right, bottom
        {kSideFromLeft, kSideFromRight, kSideFromAbove, 0},               // 3: right, left, bottom
        {kSideFromRight, kSideFromAbove, 0, 0},                           // 4: left, bottom
        {kSideFromLeft, kSideFromAbove, 0, 0},                            // 5: right, bottom
        {kSideFromBelow, kSideFromRight, kSideFromLeft, 0},               // 6: top, left, right
        {kSideFromBelow, kSideFromRight, 0, 0},                           // 7: top, left
        {kSideFromBelow, kSideFromLeft, 0, 0},                            // 8: top, right
    };
    // Zeros only pad the rows of the table. Class 7, right and down, leaves out the right and
    // bottom edges and so checks top and left. The order in the table is the order in which
    // entries reach the record.
    for (int32_t side : kEdgeOrder[motion]) {
        if (side != 0)
            hit = AddEdgeEntries(object, side, hit);
    }
    return hit;
}

// Adds static entries for the used cells under one edge of the current rectangle. The hit passed
// in comes back unchanged when no cell is found, so a hit from an earlier edge isn't lost.
bool TileMap::AddEdgeEntries(DynamicObject& object, int32_t side, bool hit) {
    if (cellDimension <= 0)
        return hit;
    const float d = static_cast<float>(cellDimension);
    const CellSpan n = SpanOf(object.GetCurrentBoundingRectangle(), position, d);
    const bool isColumn = side == kSideFromLeft || side == kSideFromRight;
    // The side names the cell face that is met, so it picks the opposite edge of the object: a
    // face met from the left belongs to the object's right edge.
    const int32_t line = side == kSideFromLeft ? n.right
                         : side == kSideFromRight ? n.left
                         : side == kSideFromBelow ? n.top
                                                  : n.bottom;
    // An edge that lies wholly outside the map leaves first greater than last, and the loop
    // doesn't run.
    const int32_t first = std::max(isColumn ? n.bottom : n.left, 0);
    const int32_t last = std::min(isColumn ? n.top : n.right, (isColumn ? rowCount : columnCount) - 1);
    for (int32_t i = first; i <= last; ++i) {
        const int32_t column = isColumn ? line : i;
        const int32_t row = isColumn ? i : line;
        if (!IsCellUsed(column, row))
            continue;
        CurrentRecord(object).AddStaticEntry(GetCellId(column, row), column, row, side, 0);
        hit = true;
    }
    return hit;
}

// For a hot spot that stayed in its cell: the entry has no side, and the incoming hit is kept when
// the cell is unused.
bool TileMap::AddHotSpotEntry(DynamicObject& object, int32_t hotSpotIndex, bool hit) {
    const float d = static_cast<float>(cellDimension);
    const auto& spots = object.GetCurrentHotSpots();
    // The counts must be at least 1 before the clamps below, since std::clamp needs a lower bound
    // that isn't above the upper one.
    if (hotSpotIndex < 0 || static_cast<size_t>(hotSpotIndex) >= spots.size() || columnCount < 1 || rowCount < 1 ||
        cellDimension <= 0)
        return hit;
    const Math::Point2D& spot = spots[static_cast<size_t>(hotSpotIndex)];
    // A spot outside the map is taken to the nearest border cell: with 10 columns, column 12
    // becomes 9.
    const int32_t column = std::clamp(Truncate((spot.x - position.x) / d), 0, columnCount - 1);
    const int32_t row = std::clamp(Truncate((spot.y - position.y) / d), 0, rowCount - 1);
    if (!IsCellUsed(column, row))
        return hit;
    CurrentRecord(object).AddStaticEntry(GetCellId(column, row), column, row, kSideNone, hotSpotIndex);
    return true;
}

bool TileMap::AddHotSpotCrossing(DynamicObject& object, int32_t column, int32_t row, int32_t side,
                                 int32_t hotSpotIndex, const Math::Point2D& at) {
    if (!IsCellUsed(column, row))
        return false;
    TMAP_DATA entry;
    entry.id = GetCellId(column, row);
    entry.cellX = column;
    entry.cellY = row;
    entry.collisionSide = side;
    entry.hotSpotIndex = hotSpotIndex;
    entry.position = at;
    entry.normal = SideNormal(side);
    // The angle is the orientation from before the move, while the position passed in is the
    // object's at the contact.
    entry.zAngle = object.GetOldOrientation();
    CurrentRecord(object).AddNewEntry(entry);
    return true;
}

bool TileMap::TestHotSpots(DynamicObject& object) {
    const int32_t count = HotSpotCount(object);
    if (count == 0 || columnCount < 1 || rowCount < 1 || cellDimension <= 0)
        return false;
    const float d = static_cast<float>(cellDimension);
    const Math::Point2D& now = object.GetPosition();
    const Math::Point2D& before = object.GetOldPosition();
    const Math::Vector2D delta(now.x - before.x, now.y - before.y);
    // A purely vertical path has no slope; 0 stands in for it, and the entry functions below test
    // delta.x before using it.
    const float slope = delta.x != 0.0f ? delta.y / delta.x : 0.0f;
    const auto clampedCell = [&](const Math::Point2D& p, int32_t& column, int32_t& row) {
        // Old and new spots are clamped alike, so a spot that moves about beyond the border stays
        // in the same border cell and counts as not having moved.
        column = std::clamp(Truncate((p.x - position.x) / d), 0, columnCount - 1);
        row = std::clamp(Truncate((p.y - position.y) / d), 0, rowCount - 1);
    };

    bool hit = false;
    for (int32_t i = 0; i < count; ++i) {
        const Math::Point2D& a = object.GetOldHotSpots()[static_cast<size_t>(i)];
        const Math::Point2D& b = object.GetCurrentHotSpots()[static_cast<size_t>(i)];
        // Taken from the current hot spot, so it includes the object's present turn. Subtracting
        // it from a face gives the object's position instead of the spot's.
        const Math::Vector2D off(b.x - now.x, b.y - now.y);
        int32_t oc = 0;
        int32_t orow = 0;
        int32_t nc = 0;
        int32_t nr = 0;
        clampedCell(a, oc, orow);
        clampedCell(b, nc, nr);
        // The object's position when the hot spot touches each face of the new cell.
        const float contactX[3] = {0.0f, static_cast<float>(nc) * d + position.x - off.x,
                                   static_cast<float>(nc + 1) * d + position.x - off.x};
        // With d = 32, the map at y = 0, nr = 3 and off.y = 5, the lower face at 96 is met with
        // the object at y = 91, and the upper face at 128 with it at y = 123.
        const float contactYBelow = static_cast<float>(nr) * d + position.y - off.y;
        const float contactYAbove = static_cast<float>(nr + 1) * d + position.y - off.y;
        const auto contactY = [&](int32_t side) { return side == kSideFromBelow ? contactYBelow : contactYAbove; };

        // A point is passed as a rectangle without size, both edges in the same cell.
        const int32_t motion = MotionClass(oc, oc, nc, nc, orow, orow, nr, nr);
        // These two sides are used only for the diagonal classes; the straight ones use motion
        // itself as the side.
        const int32_t xSide = motion == 1 || motion == 4 || motion == 7 ? kSideFromLeft : kSideFromRight;
        const int32_t ySide = motion == 4 || motion == 5 ? kSideFromBelow : kSideFromAbove;
        // Entries reached along the object's path.
        const auto xEntry = [&](int32_t column, int32_t row) {
            // The side value, 1 or 2, is also the index into contactX, whose slot 0 is only a
            // filler. On a path from (0, 0) to (40, 20) the slope is 0.5, so contact at x = 30
            // gives y = 15.
            const float x = contactX[xSide];
            // A path without sideways travel (a turn alone) meets the face where it ends.
            const float y = delta.x == 0.0f ? now.y : before.y + (x - before.x) * slope;
            return AddHotSpotCrossing(object, column, row, xSide, i, Math::Point2D(x, y));
        };
        const auto yEntry = [&](int32_t column, int32_t row) {
            const float y = contactY(ySide);
            // Either delta being zero makes the slope 0, which can't be divided by, so the present
            // x is used. On the path from (0, 0) to (40, 20), contact at y = 10 gives x = 20.
            const float x = delta.x == 0.0f || delta.y == 0.0f ? now.x : before.x + (y - before.y) / slope;
            return AddHotSpotCrossing(object, column, row, ySide, i, Math::Point2D(x, y));
        };

        switch (motion) {
        case 0:
            hit = AddHotSpotEntry(object, i, hit);
            break;
        case 1:
        case 2:
            hit |= AddHotSpotCrossing(object, nc, nr, motion, i, Math::Point2D(contactX[motion], now.y));
            break;
        case 3:
        case 6:
            hit |= AddHotSpotCrossing(object, nc, nr, motion, i, Math::Point2D(now.x, contactY(motion)));
            break;
        default: {
            // Through which face the path enters the new cell: the side of the
            // corner the path passes.
            const float cornerX = static_cast<float>(xSide == kSideFromLeft ? nc : nc + 1) * d;
            const float cornerY = static_cast<float>(ySide == kSideFromBelow ? nr : nr + 1) * d;
            const float s = delta.y * (cornerX - before.x) - delta.x * (cornerY - before.y);
            // Classes 4 and 8 enter through the column face when s < 0,
            // classes 5 and 7 when s > 0.
            const bool columnFirst = (motion == 4 || motion == 8) ? s < 0.0f : s > 0.0f;
            // Gives a single entry with the corner class as its side. An object that only turned
            // has a delta of zero, which makes s zero, so it comes here too.
            if (s == 0.0f) {
                const Math::Point2D corner(contactX[xSide], contactY(ySide));
                hit |= AddHotSpotCrossing(object, nc, nr, motion, i, corner);
            } else if (columnFirst) {
                // Going from cell (2, 1) to (3, 2) through the column face, the spot enters (3, 1)
                // first and then (3, 2), and the entries are added in that order.
                hit |= xEntry(nc, orow);
                hit |= yEntry(nc, nr);
            } else {
                // Here the row changes first: from (2, 1) to (3, 2) the path goes by way of (2,
                // 2).
                hit |= yEntry(oc, nr);
                hit |= xEntry(nc, nr);
            }
            break;
        }
        }
    }
    return hit;
}

// ---- Queries ------------------------------------------------------------------------------------

uint8_t TileMap::GetNeighbourCellId(const Math::Point2D& point, int32_t direction) const {
    if (cellDimension <= 0)
        return kNoTileId;
    static const int32_t kSteps[9][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    // Directions are 1 up, 2 down, 3 left, 4 right, 5 up right, 6 down right, 7 up left and 8 down
    // left; they aren't the motion classes. The check also keeps the index inside kSteps.
    if (direction < 1 || direction > 8)
        return kNoTileId;
    const float d = static_cast<float>(cellDimension);
    // Truncate can return INT32_MAX or INT32_MIN, where a step of one would overflow 32 bits;
    // hence the 64-bit sum.
    const int64_t column = int64_t{Truncate((point.x - position.x) / d)} + kSteps[direction][0];
    const int64_t row = int64_t{Truncate((point.y - position.y) / d)} + kSteps[direction][1];
    if (column < 0 || column >= columnCount || row < 0 || row >= rowCount)
        return kNoTileId;
    const int32_t c = static_cast<int32_t>(column);
    const int32_t r = static_cast<int32_t>(row);
    return IsCellUsed(c, r) ? GetCellId(c, r) : kNoTileId;
}

void TileMap::CollectEdgeCellIds(const DynamicObject& object, int32_t direction, PoolVector<uint8_t>& ids) const {
    // Old contents go first, so an early return or an unknown direction leaves an empty list.
    ids.clear();
    if (cellDimension <= 0)
        return;
    const CellSpan n = SpanOf(object.GetCurrentBoundingRectangle(), position, static_cast<float>(cellDimension));
    // Collects the cells the edge itself lies in, not those one step beyond it as
    // GetNeighbourCellId does.
    const auto row = [&](int32_t r) {
        for (int32_t c = std::max(n.left, 0); c <= std::min(n.right, columnCount - 1); ++c)
            if (IsCellUsed(c, r))
                ids.push_back(GetCellId(c, r));
    };
    const auto column = [&](int32_t c) {
        for (int32_t r = std::max(n.bottom, 0); r <= std::min(n.top, rowCount - 1); ++r)
            if (IsCellUsed(c, r))
                ids.push_back(GetCellId(c, r));
    };
    switch (direction) {
    case 1: row(n.top); break;
    case 2: row(n.bottom); break;
    case 3: column(n.left); break;
    case 4: column(n.right); break;
    // The corner cell lies on both lines, so when it is used its id is added twice.
    case 5: row(n.top); column(n.right); break;
    case 6: row(n.bottom); column(n.right); break;
    case 7: row(n.top); column(n.left); break;
    case 8: row(n.bottom); column(n.left); break;
    default: break;
    }
}

void TileMap::CollectHotSpotNeighbourIds(const DynamicObject& object, int32_t direction,
                                         PoolVector<uint8_t>& ids) const {
    ids.clear();
    for (const Math::Point2D& spot : object.GetCurrentHotSpots()) {
        // Looks one cell away from the spot in the given direction. Spots that share a neighbour
        // each add its id, so the list can hold repeats.
        const uint8_t cellId = GetNeighbourCellId(spot, direction);
        if (cellId != kNoTileId)
            ids.push_back(cellId);
    }
}

}  // namespace Collision2D
