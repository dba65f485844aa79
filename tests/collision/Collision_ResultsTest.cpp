/*
 * Checks the buffers that gather collision hits, their stream format and the Lua tables built from
 * them. A hit is added by filling the entry that GetNext hands out and then committing it; the
 * commit counts the entry, and the buffer grows when no spare one would remain. Reset lowers the
 * counts but leaves old entries in place, so the current number, not the contents, tells what is
 * valid. The load tests damage saved bytes at known offsets, and the table tests run the builders
 * against creator functions defined in Lua.
 */
#include <gtest/gtest.h>

#include "Collision_Results.h"
#include "Collision_ResultsScript.h"
#include "Collision_TestSupport.h"
#include "Core_File.h"

namespace {

using Collision2D::CIR_C;
using Collision2D::CollisionResults;
using Collision2D::DGEO_C;
using Collision2D::kUnsetUserId;
using Collision2D::TMAP_C;

// Stores the value in little-endian order, the order the stream uses, without changing the
// vector's size. The four bytes from offset on must already exist.
void WriteInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void AddCircleHit(CollisionResults& results, int32_t id) {
    // GetNext does not advance by itself; the fields are written first and the commit then counts
    // the entry. Id 3 gives contact x 3 and user id 30, so later checks can tell records apart.
    CIR_C& hit = results.circleHits.GetNext();
    hit.id = id;
    hit.contactPoint[0] = Math::Point2D(static_cast<float>(id), 1);
    hit.numberOfIntersectedPoints = 1;
    hit.myCircleUserId[0] = id * 10;
    results.CommitCircleHit();
}

// Results with records in every buffer.
void FillResults(CollisionResults& results) {
    for (int32_t id = 1; id <= 3; ++id)
        AddCircleHit(results, id);
    Collision2D::BRECT_C& rectangle = results.rectangleHits.GetNext();
    rectangle.id = 5;
    rectangle.rectangleIntersection = Collision2D::QwRect(1, 2, 3, 4);
    results.CommitRectangleHit();
    DGEO_C& geometry = results.geometryHits.GetNext();
    geometry.id = 6;
    geometry.circles.GetNext().userId = 66;
    geometry.CommitCircle();
    geometry.lineSegments.GetNext().penetrationDistance = 0.5f;
    geometry.CommitLineSegment();
    results.CommitGeometryHit();
    results.lineSegmentHits.GetNext().userId = 7;
    results.CommitLineSegmentHit();
    TMAP_C& tileMap = results.tileMapHits.GetNext();
    Collision2D::TMAP_DATA entry;
    entry.id = 3;
    entry.zAngle = 45;
    tileMap.AddNewEntry(entry);
    tileMap.AddStaticEntry(4, 1, 2, 3, 0);
    results.CommitTileMapHit();
}

std::vector<uint8_t> Saved(const CollisionResults& results) {
    Core::MemoryFile file;
    results.Save(file);
    return CollisionTest::Bytes(file);
}

TEST(CollisionResults, NewResultsHoldTheInitialBuffers) {
    const CollisionResults results;
    EXPECT_EQ(results.rectangleHits.GetBufferSize(), 5);
    EXPECT_EQ(results.geometryHits.GetBufferSize(), 5);
    EXPECT_EQ(results.circleHits.GetBufferSize(), 5);
    EXPECT_EQ(results.lineSegmentHits.GetBufferSize(), 5);
    EXPECT_EQ(results.tileMapHits.GetBufferSize(), 20);
    EXPECT_EQ(results.tileMapHits.GetEntryCount(), 20);
    EXPECT_EQ(results.circleHits.GetCurrentNumber(), 0);
    EXPECT_FALSE(results.HasHits());
    const CIR_C& fresh = results.circleHits.GetEntry(4);
    EXPECT_EQ(fresh.myCircleUserId[3], kUnsetUserId);
    EXPECT_EQ(fresh.myLineSegmentUserId[0], kUnsetUserId);
}

TEST(CollisionResults, TheFifthHitGrowsTheBufferAndTheFourthDoesNot) {
    CollisionResults results;
    for (int32_t id = 1; id <= 4; ++id)
        AddCircleHit(results, id);
    EXPECT_EQ(results.circleHits.GetBufferSize(), 5);
    EXPECT_EQ(results.circleHits.GetEntryCount(), 5);
    // The fifth commit fills the last of five entries, so the buffer grows by its step of 5 to 10.
    // This keeps an entry ready for the next GetNext.
    AddCircleHit(results, 5);
    EXPECT_EQ(results.circleHits.GetCurrentNumber(), 5);
    EXPECT_EQ(results.circleHits.GetBufferSize(), 10);
    EXPECT_EQ(results.circleHits.GetEntryCount(), 10);
    EXPECT_TRUE(results.HasHits());
}

TEST(CollisionResults, ResetKeepsOldEntriesButMarksTheirUserIdsUnset) {
    CollisionResults results;
    FillResults(results);
    results.geometryHits.GetEntry(0).circles.GetEntry(0).myCircleUserId[1] = 8;
    results.geometryHits.GetEntry(0).circles.GetEntry(0).numberOfIntersectedPoints = 2;
    results.Reset();
    EXPECT_FALSE(results.HasHits());
    const CIR_C& old = results.circleHits.GetEntry(1);
    // Reset sets the count to 0 but does not wipe the record: id 2 and its contact are still
    // there, while the user ids and the point count are put back.
    EXPECT_EQ(old.id, 2);
    EXPECT_EQ(old.contactPoint[0].x, 2.0f);
    EXPECT_EQ(old.myCircleUserId[0], kUnsetUserId);
    EXPECT_EQ(old.numberOfIntersectedPoints, 0);
    // Geometry contacts lose only the first user-id slot.
    const DGEO_C& geometry = results.geometryHits.GetEntry(0);
    EXPECT_EQ(geometry.circles.GetCurrentNumber(), 0);
    EXPECT_EQ(geometry.circles.GetEntry(0).userId, 66u);
    EXPECT_EQ(geometry.circles.GetEntry(0).myCircleUserId[1], 8);
    EXPECT_EQ(geometry.circles.GetEntry(0).numberOfIntersectedPoints, 2);
    EXPECT_EQ(results.tileMapHits.GetEntry(0).newEntries.GetCurrentNumber(), 0);
    EXPECT_EQ(results.tileMapHits.GetEntry(0).staticEntries.GetEntry(0).cellY, 2);
}

TEST(CollisionResults, StreamRoundTripsWithNullGameObjects) {
    CollisionResults results;
    FillResults(results);
    int owner = 0;
    // The address of a local int gives a non-null pointer to save with. The loaded record must
    // hold null all the same, because an owner's address means nothing in a stream.
    results.circleHits.GetEntry(0).gameObject = reinterpret_cast<Quarrow::GameObject*>(&owner);
    const std::vector<uint8_t> bytes = Saved(results);

    CollisionResults loaded;
    Core::MemoryFile input = CollisionTest::Reader(bytes);
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_EQ(loaded.circleHits.GetCurrentNumber(), 3);
    EXPECT_EQ(loaded.circleHits.GetBufferSize(), 5);
    EXPECT_EQ(loaded.circleHits.GetEntry(0).gameObject, nullptr);
    EXPECT_EQ(loaded.circleHits.GetEntry(2).myCircleUserId[0], 30);
    EXPECT_EQ(loaded.circleHits.GetEntry(3).id, 0);
    EXPECT_EQ(loaded.rectangleHits.GetEntry(0).rectangleIntersection, Collision2D::QwRect(1, 2, 3, 4));
    EXPECT_EQ(loaded.tileMapHits.GetEntry(0).newEntries.GetEntry(0).zAngle, 45.0f);
    // A loaded sub-buffer keeps its five default entries in front.
    EXPECT_EQ(loaded.geometryHits.GetEntry(0).circles.GetEntryCount(), 10);
    EXPECT_EQ(loaded.geometryHits.GetEntry(0).circles.GetEntry(0).userId, 66u);
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST(CollisionResults, LoadedStaticEntriesLeaveRoomBeforeGrowing) {
    TMAP_C record;
    // The buffer starts at 20 and the twentieth addition grows it to 25; the next four leave one
    // spare.
    for (int i = 0; i < 24; ++i)
        record.AddStaticEntry(1, i, 0, 0, 0);
    // Clear sets the count to 0 and keeps the size of 25, so the saved record announces room
    // without holding entries.
    record.staticEntries.Clear();
    EXPECT_EQ(record.staticEntries.GetBufferSize(), 25);
    Core::MemoryFile file;
    record.Save(file);
    TMAP_C loaded;
    Core::MemoryFile input = CollisionTest::Reader(CollisionTest::Bytes(file));
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_GE(loaded.staticEntries.GetEntryCount(), 25);
    for (int i = 0; i < 24; ++i)
        loaded.AddStaticEntry(1, i, 0, 0, 0);
    EXPECT_EQ(loaded.staticEntries.GetBufferSize(), 25);
    loaded.AddStaticEntry(1, 24, 0, 0, 0);
    EXPECT_EQ(loaded.staticEntries.GetBufferSize(), 30);
}

TEST(CollisionResults, CellIdsKeepEightBits) {
    TMAP_C record;
    // 300 is 256 + 44, so the conversion to eight bits leaves 44.
    record.AddStaticEntry(static_cast<uint8_t>(300), 1, 2, 3, 4);
    EXPECT_EQ(record.staticEntries.GetEntry(0).id, 44);
}

// Offsets in the stream of default results: the rectangle buffer's size and
// current number come first, then each buffer follows.
constexpr size_t kRectangleSize = 0;
constexpr size_t kRectangleCurrent = 4;
// An empty buffer takes eight bytes, a size and a current number. The rectangle and geometry
// buffers come first, so the circle buffer starts at 16, and the five buffers end at 40, where the
// growth step follows. These offsets hold as long as no record is stored before them.
constexpr size_t kCircleSize = 16;
constexpr size_t kCircleCurrent = 20;
constexpr size_t kDeltaBuffer = 40;

TEST(CollisionResults, HostileCountsFailTheLoad) {
    const std::vector<uint8_t> bytes = Saved(CollisionResults());
    ASSERT_EQ(bytes.size(), 48u);
    // A current number of 1 announces a record that the 48-byte stream does not contain, and a
    // growth step of 0 or less could not enlarge a full buffer.
    const struct {
        size_t offset;
        int32_t value;
    } damages[] = {
        {kRectangleSize, -1},         {kRectangleCurrent, -1},      {kCircleCurrent, 1},
        {kCircleCurrent, 0x7FFFFFFF}, {kCircleSize, 0x7FFFFFFF},    {kCircleSize, -5},
        {kDeltaBuffer, 0},            {kDeltaBuffer, -5},           {kDeltaBuffer, 0x7FFFFFFF},
    };
    for (const auto& damage : damages) {
        std::vector<uint8_t> damaged = bytes;
        WriteInt(damaged, damage.offset, damage.value);
        CollisionResults loaded;
        Core::MemoryFile input = CollisionTest::Reader(damaged);
        EXPECT_FALSE(loaded.Load(input)) << damage.offset << " " << damage.value;
    }
    for (size_t length = 0; length < bytes.size(); ++length) {
        CollisionResults loaded;
        Core::MemoryFile truncated(bytes.data(), length);
        EXPECT_FALSE(loaded.Load(truncated)) << length;
    }
}

TEST(CollisionResults, BufferWithoutASpareEntryGrowsOnLoad) {
    CollisionResults results;
    for (int32_t id = 1; id <= 3; ++id)
        AddCircleHit(results, id);
    std::vector<uint8_t> bytes = Saved(results);
    // Three hits now claim to fit a buffer of 2. Load raises the size to one more than the count,
    // 4, so that GetNext has an entry. The next commit fills it and adds the step of 5, giving 9.
    WriteInt(bytes, kCircleSize, 2);
    CollisionResults loaded;
    Core::MemoryFile input = CollisionTest::Reader(bytes);
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_EQ(loaded.circleHits.GetCurrentNumber(), 3);
    EXPECT_EQ(loaded.circleHits.GetBufferSize(), 4);
    AddCircleHit(loaded, 4);
    EXPECT_EQ(loaded.circleHits.GetBufferSize(), 9);
    EXPECT_EQ(loaded.circleHits.GetEntry(3).id, 4);
}

TEST(CollisionResults, IntersectionCountIsClampedOnLoad) {
    // The contact arrays have four slots, so a count outside 0 to 4 would send a loop over the
    // points out of bounds.
    for (int32_t stored : {-3, 5, 0x7FFFFFFF}) {
        CollisionResults results;
        AddCircleHit(results, 1);
        results.circleHits.GetEntry(0).numberOfIntersectedPoints = stored;
        CollisionResults loaded;
        Core::MemoryFile input = CollisionTest::Reader(Saved(results));
        ASSERT_TRUE(loaded.Load(input));
        const int32_t count = loaded.circleHits.GetEntry(0).numberOfIntersectedPoints;
        EXPECT_GE(count, 0);
        EXPECT_LE(count, 4);
    }
}

TEST(CollisionResults, HostileSubBuffersFailTheLoad) {
    CollisionResults results;
    DGEO_C& geometry = results.geometryHits.GetNext();
    geometry.id = 1;
    results.CommitGeometryHit();
    std::vector<uint8_t> bytes = Saved(results);
    // The geometry record starts after the rectangle buffer and its two counts.
    const size_t record = 8 + 8;
    // The record starts at 16 and its line segment size is 20 bytes in, at 36. The two pairs of
    // size and current number take 16 bytes, so the growth step is at 52.
    const size_t lineSegmentSize = record + 20;
    const size_t deltaBuffer = record + 20 + 16;
    for (const auto& [offset, value] : {std::pair<size_t, int32_t>{lineSegmentSize, -1},
                                        {lineSegmentSize + 4, 1000}, {lineSegmentSize + 4, -1}, {deltaBuffer, 0}}) {
        std::vector<uint8_t> damaged = bytes;
        WriteInt(damaged, offset, value);
        CollisionResults loaded;
        Core::MemoryFile input = CollisionTest::Reader(damaged);
        EXPECT_FALSE(loaded.Load(input)) << offset;
    }
}

// ---- Script tables ----------------------------------------------------------------

class ResultTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The builders look up global functions named Create plus the record type. These versions
        // return a table that carries its type name in kind, so a test can tell which creator was
        // called.
        lua.Run(R"(
            made = {}
            for _, name in ipairs({"BRECT_C", "CIR_C", "LNS_C", "DGEO_C", "TMAP_C", "TMAP_DATA", "TMAP_DATA_BASE"}) do
                _G["Create" .. name] = function() made[#made + 1] = name; return { kind = name } end
            end
        )");
    }

    // Builds a table with the builder and stores it in the global "record",
    // checking that exactly one value was left on the stack.
    template <class Builder, class Record>
    void Build(Builder builder, const Record* record) {
        const int top = lua_gettop(lua.state);
        const int position = builder(lua.state, record);
        // A failed ASSERT returns from this helper, not from the calling test, which then
        // continues with whatever record held before.
        ASSERT_EQ(lua_gettop(lua.state), top + 1);
        ASSERT_EQ(position, top + 1);
        lua_setglobal(lua.state, "record");
    }

    // GoogleTest makes a new fixture object for each test, so every test starts with its own Lua
    // state and cannot see globals of another.
    CollisionTest::ScriptState lua;
};

TEST_F(ResultTables, NullRecordsPushNothing) {
    const int top = lua_gettop(lua.state);
    // -1 means that nothing was pushed, so a caller has to test for it before using the result as
    // a stack position.
    EXPECT_EQ(Collision2D::PushCIR_C(lua.state, nullptr), -1);
    EXPECT_EQ(Collision2D::PushDGEO_C(lua.state, nullptr), -1);
    EXPECT_EQ(Collision2D::PushTMAP_DATA_BASE(lua.state, nullptr), -1);
    EXPECT_EQ(lua_gettop(lua.state), top);
}

TEST_F(ResultTables, NewCircleHitHasUnsetUserIds) {
    const CIR_C hit;
    Build(&Collision2D::PushCIR_C, &hit);
    // Scripts see kUnsetUserId as the plain number 192038273.
    lua.Run("kind = record.kind; count = record.numberOfIntersectedPoints"
            "; allUnset = true; for i = 1, 4 do allUnset = allUnset and record.myCircleUserId[i] == 192038273"
            " and record.myLineSegmentUserId[i] == 192038273 end"
            "; pointKind = record.contactPoint[4].className; normalKind = record.normal[1].className");
    EXPECT_EQ(lua.Number("count"), 0);
    EXPECT_TRUE(lua.Boolean("allUnset"));
    lua.Run("ok = kind == 'CIR_C' and pointKind == 'Point2D' and normalKind == 'Vector2D'");
    EXPECT_TRUE(lua.Boolean("ok"));
}

TEST_F(ResultTables, ContactFieldsReachTheScript) {
    Collision2D::LNS_C hit;
    hit.id = -7;
    hit.contactPosition = Math::Point2D(1, 2);
    hit.contactOrientation = 30;
    hit.penetrationDistance = 0.25f;
    // Lua lists count from 1, so slot 1 here is read as contactPoint[2] below, normal[0] as
    // normal[1] and user-id slot 2 as index 3.
    hit.contactPoint[1] = Math::Point2D(3, 4);
    hit.normal[0] = Math::Vector2D(0, -1);
    hit.numberOfIntersectedPoints = 2;
    hit.userId = 4294967295u;
    hit.myLineSegmentUserId[2] = 12;
    Build(&Collision2D::PushLNS_C, &hit);
    lua.Run("ok = record.kind == 'LNS_C' and record.id == -7 and record.contactPosition.Y == 2"
            " and record.contactOrientation == 30 and record.penetrationDistance == 0.25"
            " and record.contactPoint[2].X == 3 and record.normal[1].Y == -1"
            " and record.numberOfIntersectedPoints == 2 and record.userId == 4294967295"
            " and record.myLineSegmentUserId[3] == 12");
    EXPECT_TRUE(lua.Boolean("ok"));
}

TEST_F(ResultTables, GeometryHitListsEveryEntryOfItsBuffers) {
    DGEO_C hit;
    hit.id = 3;
    hit.circles.GetNext().userId = 11;
    hit.CommitCircle();
    Build(&Collision2D::PushDGEO_C, &hit);
    // One circle was committed, yet the list has five entries, because it runs over the whole
    // buffer. Scripts have to use currentCirclesNumber to know how many are real.
    lua.Run("ok = record.kind == 'DGEO_C' and #record.lineSegments == 5 and #record.circles == 5"
            " and record.circles[1].userId == 11 and record.circles[2].kind == 'CIR_C'"
            " and record.lineSegments[5].kind == 'LNS_C' and record.currentCirclesNumber == 1"
            " and record.currentLineSegmentsNumber == 0 and record.deltaBuffer == 5"
            " and record.buffer_LineSegments == 5 and record.buffer_Circles == 5");
    EXPECT_TRUE(lua.Boolean("ok"));
}

TEST_F(ResultTables, TileMapHitsAndTheirEntries) {
    TMAP_C hit;
    Collision2D::TMAP_DATA entry;
    entry.id = static_cast<uint8_t>(300);
    entry.cellX = 4;
    entry.position = Math::Point2D(8, 9);
    entry.normal = Math::Vector2D(1, 0);
    entry.zAngle = 90;
    hit.AddNewEntry(entry);
    hit.AddStaticEntry(static_cast<uint8_t>(300), 1, 2, 3, 4);
    Build(&Collision2D::PushTMAP_C, &hit);
    lua.Run("ok = record.kind == 'TMAP_C' and #record.newEntries == 20 and #record.staticEntries == 20"
            " and record.currentNewIdsNumber == 1 and record.buffer_StaticIds == 20"
            " and record.newEntries[1].id == 44 and record.newEntries[1].position.X == 8"
            " and record.newEntries[1].normal.className == 'Vector2D' and record.newEntries[1].zAngle == 90"
            " and record.staticEntries[1].id == 44 and record.staticEntries[1].hotSpotIndex == 4"
            " and record.staticEntries[2].kind == 'TMAP_DATA_BASE'");
    EXPECT_TRUE(lua.Boolean("ok"));
}

TEST_F(ResultTables, RectangleHitHasAPlainRectangleTable) {
    Collision2D::BRECT_C hit;
    hit.id = 9;
    hit.rectangleIntersection = Collision2D::QwRect(10, -4, 6, -20);
    hit.contactOrientation = 15;
    Build(&Collision2D::PushBRECT_C, &hit);
    lua.Run("r = record.rectangleIntersection; ok = record.kind == 'BRECT_C' and record.id == 9"
            " and r.top == 10 and r.left == -4 and r.right == 6 and r.bottom == -20"
            " and record.contactOrientation == 15 and record.contactPosition.className == 'Point2D'");
    EXPECT_TRUE(lua.Boolean("ok"));
}

TEST_F(ResultTables, MissingCreatorsLeaveAValueWithoutFields) {
    // A missing creator and one that raises an error both end in a string instead of a table, and
    // Build still finds exactly one new value on the stack. The error has to be caught inside the
    // builder, since Build makes no protected call.
    lua.Run("CreateCIR_C = nil; CreateArrayTable = nil; CreateDGEO_C = function() error('broken') end");
    const CIR_C circle;
    Build(&Collision2D::PushCIR_C, &circle);
    lua.Run("isText = type(record) == 'string'");
    EXPECT_TRUE(lua.Boolean("isText"));
    const DGEO_C geometry;
    Build(&Collision2D::PushDGEO_C, &geometry);
    lua.Run("isText = type(record) == 'string'");
    EXPECT_TRUE(lua.Boolean("isText"));
    // CreateArrayTable is still nil here, so the record table exists but its contactPoint list
    // stays empty.
    lua.Run("CreateCIR_C = function() return {} end");
    Build(&Collision2D::PushCIR_C, &circle);
    lua.Run("emptyArray = next(record.contactPoint) == nil");
    EXPECT_TRUE(lua.Boolean("emptyArray"));
}

// The builder has to run inside a protected call, because a script error raised outside one would
// end in Lua's panic function and abort the process. lua_cpcall hands its pointer over as the
// first argument.
int PushHugeGeometryHit(lua_State* state) {
    const DGEO_C* hit = static_cast<const DGEO_C*>(lua_touserdata(state, 1));
    Collision2D::PushDGEO_C(state, hit);
    return 1;
}

TEST_F(ResultTables, ListsLongerThanTheStackRaiseAScriptError) {
    // A loaded record may announce more entries than a script stack can hold.
    DGEO_C hit;
    Core::MemoryFile file;
    hit.Save(file);
    std::vector<uint8_t> bytes = CollisionTest::Bytes(file);
    // Byte 20 of a lone geometry record is the line segment buffer's size. The current number
    // stays 0, so no segment data has to follow and Load accepts 100000, which joins the five
    // default entries.
    WriteInt(bytes, 20, 100000);
    Core::MemoryFile input = CollisionTest::Reader(bytes);
    DGEO_C loaded;
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_EQ(loaded.lineSegments.GetEntryCount(), 100005);
    EXPECT_NE(lua_cpcall(lua.state, &PushHugeGeometryHit, &loaded), 0);
    // lua_cpcall leaves the error message on the stack, and this removes it.
    lua_pop(lua.state, 1);
}

}  // namespace
