/*
 * Checks how collision objects are numbered, streamed and shown to scripts. Object ids pack an
 * index, a layer and a z value into 32 bits. Static elements draw their ids from one counter per
 * class, and a stream carries that counter with the element, so loading changes state shared by
 * later constructions. Script tests put an element into a Lua global, run a chunk and compare what
 * Lua saw with the C++ object. Dynamic elements hold four flip variants of a shape and are checked
 * for record size, round trip and script access.
 */
#include <gtest/gtest.h>

#include "Collision_GeometricCollision.h"
#include "Collision_ObjectId.h"
#include "Collision_TestSupport.h"
#include "Core_File.h"
#include "Math_ScriptValue.h"

namespace {

using Collision2D::StaticCollisionCircle;
using Collision2D::StaticCollisionLineSegment;

// The id counters are static and outlive a single test, so a test that expects id 1 for its first
// element depends on this reset.
class StaticElements : public ::testing::Test {
protected:
    void SetUp() override {
        StaticCollisionCircle::ResetIdCounter();
        StaticCollisionLineSegment::ResetIdCounter();
    }
};

TEST(ObjectIds, PackAndSplitBackTheirThreeFields) {
    // The layer takes bits 24 to 31, z bits 16 to 23 and the index the low 16, so (9536, 2, 5)
    // becomes 0x02052540.
    const Collision2D::ObjectId id = Collision2D::MakeObjectId(9536, 2, 5);
    EXPECT_EQ(id >> 24, 2u);
    EXPECT_EQ((id >> 16) & 0xFF, 5u);
    EXPECT_EQ(id & 0xFFFF, 9536u);
    uint32_t index = 0;
    uint8_t layer = 0;
    uint8_t z = 0;
    Collision2D::SplitObjectId(id, index, layer, z);
    EXPECT_EQ(index, 9536u);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(z, 5);
}

TEST(ObjectIds, FullBytesStayInTheirFields) {
    uint32_t index = 0;
    uint8_t layer = 0;
    uint8_t z = 0;
    // With the maximum in each field the id is 0xFFFFFFFF. The index comes back in a 32-bit
    // variable, so a missing mask would return the layer and z bits along with it.
    Collision2D::SplitObjectId(Collision2D::MakeObjectId(65535, 255, 255), index, layer, z);
    EXPECT_EQ(index, 65535u);
    EXPECT_EQ(layer, 255);
    EXPECT_EQ(z, 255);
}

TEST_F(StaticElements, IdsCountFromOneAndRestartAfterAReset) {
    StaticCollisionCircle first;
    StaticCollisionCircle second;
    StaticCollisionCircle third;
    EXPECT_EQ(first.GetId(), 1);
    EXPECT_EQ(second.GetId(), 2);
    EXPECT_EQ(third.GetId(), 3);
    // Each class has its own counter.
    StaticCollisionLineSegment segment;
    EXPECT_EQ(segment.GetId(), 1);
    // The three circles above are still alive, so after the reset a new circle shares id 1 with
    // the first one: ids are unique only between resets.
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionCircle afterReset;
    EXPECT_EQ(afterReset.GetId(), 1);
}

TEST_F(StaticElements, CloneTakesTheNextIdAndItsOwnEqualShape) {
    StaticCollisionCircle first;
    StaticCollisionCircle second;
    second.SetCircle(Math::Circle2D({3, 4}, 5));
    second.SetZCollision(7);
    second.SetUserId(99);
    // Cloning constructs a new element, which draws id 3 from the counter after 1 and 2. The z
    // group and user id are copied, while the circle is a separate object of equal value. The
    // caller owns the result and deletes it below.
    StaticCollisionCircle* clone = second.Clone();
    EXPECT_EQ(clone->GetId(), 3);
    ASSERT_NE(clone->GetCircle(), nullptr);
    EXPECT_NE(clone->GetCircle(), second.GetCircle());
    EXPECT_EQ(clone->GetCircle()->center.x, 3.0f);
    EXPECT_EQ(clone->GetCircle()->radius, 5.0f);
    EXPECT_EQ(clone->GetZCollision(), 7);
    EXPECT_EQ(clone->GetUserId(), 99u);
    EXPECT_EQ(clone->GetKind(), Collision2D::kStaticCircleKind);
    delete clone;
}

TEST_F(StaticElements, StreamsHoldTheCounterAndLoadingRestoresIt) {
    for (int i = 0; i < 6; ++i)
        StaticCollisionCircle();
    StaticCollisionCircle circle;  // id 7, counter now 8
    circle.SetCircle(Math::Circle2D({1.5f, -2}, 3));
    circle.SetUserId(4294967295u);
    circle.SetZCollision(9);
    Core::MemoryFile file;
    circle.Save(file);
    // The circle record is four bytes shorter than the 34-byte segment record, because its shape
    // is three floats instead of four.
    ASSERT_EQ(file.GetSize(), 30u);

    // These constructions push the counter to 41, so the next circle starts as id 41 and leaves 42
    // behind. Load must then replace both values, moving the class counter back down to the stored
    // 8 and the id to 7.
    StaticCollisionCircle::ResetIdCounter();
    for (int i = 0; i < 40; ++i)
        StaticCollisionCircle();
    StaticCollisionCircle loaded;
    Core::MemoryFile input = CollisionTest::Reader(CollisionTest::Bytes(file));
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_EQ(StaticCollisionCircle::GetIdCounter(), 8);
    EXPECT_EQ(loaded.GetId(), 7);
    EXPECT_EQ(loaded.GetUserId(), 4294967295u);
    EXPECT_EQ(loaded.GetZCollision(), 9);
    ASSERT_NE(loaded.GetCircle(), nullptr);
    EXPECT_EQ(loaded.GetCircle()->center.y, -2.0f);

    // The record includes the class counter, so no circle may be constructed between Load and this
    // Save, or the bytes would differ.
    Core::MemoryFile again;
    loaded.Save(again);
    EXPECT_EQ(CollisionTest::Bytes(again), CollisionTest::Bytes(file));
}

// The counter counts constructions, so any positive stored value is one a game
// can reach; a counter below 1 would hand out ids no element can have and the
// running one is kept. The largest id is followed by 1, never a negative id.
TEST_F(StaticElements, LoadedCounterIsTakenWhenPositive) {
    constexpr size_t kCounterOffset = 4 + 16;
    StaticCollisionLineSegment segment;
    segment.SetLineSegment(Math::LineSegment2D({0, 0}, {10, 5}));
    Core::MemoryFile file;
    segment.Save(file);
    for (const auto& [stored, taken] : {std::pair<int32_t, bool>{1, true}, {3000, true}, {3001, true},
                                        {0, false}, {-5, false}, {INT32_MAX, true}}) {
        std::vector<uint8_t> bytes = CollisionTest::Bytes(file);
        // Patches the counter in little-endian order: 3000 is 0x0BB8 and becomes B8 0B 00 00.
        for (size_t i = 0; i < 4; ++i)
            bytes[kCounterOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(stored) >> (8 * i));
        // Restarting here gives each pass the same fallback: when the stored 0 or -5 is refused,
        // the counter must still be the 2 that the construction of loaded left.
        StaticCollisionLineSegment::ResetIdCounter();
        StaticCollisionLineSegment loaded;  // takes id 1, counter now 2
        Core::MemoryFile input = CollisionTest::Reader(bytes);
        ASSERT_TRUE(loaded.Load(input)) << stored;
        EXPECT_EQ(StaticCollisionLineSegment::GetIdCounter(), taken ? stored : 2) << stored;
        // Two constructions are needed to see the wrap. With INT32_MAX stored, the first temporary
        // takes 2147483647 and the second takes 1.
        EXPECT_GT(StaticCollisionLineSegment().GetId(), 0) << stored;
        EXPECT_GT(StaticCollisionLineSegment().GetId(), 0) << stored;
    }
}

TEST_F(StaticElements, SegmentRecordIsThirtyFourBytes) {
    StaticCollisionLineSegment segment;
    segment.SetLineSegment(Math::LineSegment2D({0, 0}, {10, 5}));
    Core::MemoryFile file;
    segment.Save(file);
    EXPECT_EQ(file.GetSize(), 34u);
    StaticCollisionLineSegment loaded;
    Core::MemoryFile input = CollisionTest::Reader(CollisionTest::Bytes(file));
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_EQ(loaded.GetLineSegment()->pointB.x, 10.0f);
}

TEST_F(StaticElements, DamagedRecordsFailToLoad) {
    StaticCollisionCircle circle;
    circle.SetCircle(Math::Circle2D({1, 2}, 3));
    Core::MemoryFile file;
    circle.Save(file);
    const std::vector<uint8_t> bytes = CollisionTest::Bytes(file);
    for (size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile truncated(bytes.data(), length);
        StaticCollisionCircle loaded;
        EXPECT_FALSE(loaded.Load(truncated)) << length;
    }
    // A segment record read as a circle holds the wrong kind.
    StaticCollisionLineSegment segment;
    segment.SetLineSegment(Math::LineSegment2D({0, 0}, {1, 1}));
    Core::MemoryFile segmentFile;
    segment.Save(segmentFile);
    // The segment record is 34 bytes and a circle needs 30, so this failure cannot come from
    // running out of data.
    Core::MemoryFile input = CollisionTest::Reader(CollisionTest::Bytes(segmentFile));
    StaticCollisionCircle wrongKind;
    EXPECT_FALSE(wrongKind.Load(input));
}

TEST_F(StaticElements, ScriptUserIdsKeepAllThirtyTwoBits) {
    CollisionTest::ScriptState lua;
    StaticCollisionCircle circle;
    lua.SetObject("circle", &circle);
    // Lua numbers are doubles, which hold 4294967295 exactly. The last call passes no argument and
    // must leave the user id as it was, which the C++ check below confirms.
    lua.Run("circle:SetUserId(4294967295); id = circle:GetUserId(); circle:SetUserId()");
    EXPECT_EQ(lua.Number("id"), 4294967295.0);
    EXPECT_EQ(circle.GetUserId(), 4294967295u);
    lua.Run("circle:SetUserId(-1); negative = circle:GetUserId()");
    EXPECT_EQ(lua.Number("negative"), 4294967295.0);
    // Numbers beyond any integer still convert to something defined.
    lua.Run("circle:SetUserId(1e300); circle:SetUserId(0/0)");
}

TEST_F(StaticElements, ScriptZGroupKeepsTheLowEightBits) {
    CollisionTest::ScriptState lua;
    StaticCollisionCircle circle;
    lua.SetObject("circle", &circle);
    // The fraction is dropped and the low eight bits are kept: 300 is 256 + 44 and gives 44, 254.9
    // gives 254, and -1 gives 255.
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"300", 44}, {"254.9", 254}, {"255", 255}, {"-1", 255}, {"0", 0}};
    for (const auto& c : cases) {
        lua.Run((std::string("circle:SetZCollision(") + c.value + "); z = circle:GetZ_Collision()").c_str());
        EXPECT_EQ(lua.Number("z"), c.expected) << c.value;
        EXPECT_EQ(circle.GetZCollision(), c.expected) << c.value;
    }
    EXPECT_FALSE(lua.Try("circle:SetZCollision('high')"));
}

TEST_F(StaticElements, ScriptIdIsTheElementsId) {
    CollisionTest::ScriptState lua;
    StaticCollisionCircle first;
    StaticCollisionLineSegment segment;
    lua.SetObject("circle", &first);
    lua.SetObject("segment", &segment);
    lua.Run("circleId = circle:GetId(); segmentId = segment:GetId()");
    EXPECT_EQ(lua.Number("circleId"), 1);
    EXPECT_EQ(lua.Number("segmentId"), 1);
}

TEST_F(StaticElements, ScriptShapesAreCopiedInAndReferredToOut) {
    CollisionTest::ScriptState lua;
    StaticCollisionCircle circle;
    lua.SetObject("element", &circle);
    lua.Run("before = element:GetCircle()");
    EXPECT_TRUE(lua.IsNil("before"));
    // The element stores its own copy at SetCircle, so changing the script's shape to radius 60
    // afterwards leaves the element at 6.
    lua.Run("shape = Circle2D.New({X = 4, Y = 5}, 6); element:SetCircle(shape); shape:SetRadius(60)");
    ASSERT_NE(circle.GetCircle(), nullptr);
    EXPECT_EQ(circle.GetCircle()->radius, 6.0f);
    // Setting twice neither leaks nor frees what the script holds.
    lua.Run("element:SetCircle(Circle2D.New({X = 1, Y = 1}, 2)); shape = nil; collectgarbage()");
    EXPECT_EQ(circle.GetCircle()->radius, 2.0f);
    // What the element hands out refers to its own circle.
    lua.Run("got = element:GetCircle(); r = got:GetRadius(); got:SetRadius(9)");
    EXPECT_EQ(lua.Number("r"), 2);
    EXPECT_EQ(circle.GetCircle()->radius, 9.0f);
    // The property follows the same rule as the methods: assignment copies the shape in, and
    // reading gives a reference, so the SetRadius(12) on it below reaches the C++ circle.
    lua.Run("element.circle = Circle2D.New({X = 0, Y = 0}, 11); viaProperty = element.circle:GetRadius()");
    EXPECT_EQ(lua.Number("viaProperty"), 11);
    lua.Run("element.circle:SetRadius(12)");
    EXPECT_EQ(circle.GetCircle()->radius, 12.0f);
}

// A script may keep a member shape longer than its element lives: once the
// element is gone, the value answers nothing and is no argument.
TEST_F(StaticElements, ScriptShapesOfAGoneElementAreRefused) {
    CollisionTest::ScriptState lua;
    auto* doomed = new StaticCollisionLineSegment();
    doomed->SetLineSegment(Math::LineSegment2D({1, 2}, {3, 4}));
    StaticCollisionLineSegment survivor;
    survivor.SetLineSegment(Math::LineSegment2D({5, 5}, {6, 6}));
    lua.SetObject("doomed", doomed);
    lua.SetObject("survivor", &survivor);
    lua.Run("kept = doomed.lineSegment; method = doomed:GetLineSegment(); before = kept:GetPointA().X");
    EXPECT_EQ(lua.Number("before"), 1);
    delete doomed;
    // The getters return no values at all rather than nil, which select('#') counts as 0. Passing
    // the dead shapes to the survivor, by method or by property, must leave its segment starting
    // at (5, 5).
    lua.Run("after = kept:GetPointA(); n = select('#', method:GetPointB()); survivor:SetLineSegment(kept)"
            "; survivor.lineSegment = method; kept:SetPointA({X = 9, Y = 9}); collectgarbage()");
    EXPECT_TRUE(lua.IsNil("after"));
    EXPECT_EQ(lua.Number("n"), 0);
    EXPECT_EQ(survivor.GetLineSegment()->pointA.x, 5.0f);
}

TEST_F(StaticElements, ScriptShapeArgumentsOfAnotherKindAreIgnored) {
    CollisionTest::ScriptState lua;
    StaticCollisionCircle circle;
    circle.SetCircle(Math::Circle2D({1, 1}, 1));
    StaticCollisionLineSegment segment;
    lua.SetObject("element", &circle);
    lua.SetObject("segment", &segment);
    lua.Run("element:SetCircle(LineSegment2D.New({X = 5, Y = 5}, {X = 6, Y = 6}))");
    lua.Run("element:SetCircle(segment); element:SetCircle({}); element:SetCircle(42); element:SetCircle()");
    // newproxy(true) makes a userdata with an empty metatable, so the type check has to cope with
    // userdata that is not one of the bound classes.
    lua.Run("element:SetCircle(newproxy(true)); element.circle = 'round'");
    EXPECT_EQ(circle.GetCircle()->radius, 1.0f);
    EXPECT_EQ(circle.GetCircle()->center.x, 1.0f);
    // A method reached with an object of another class does nothing.
    lua.Run("wrongSelf = element.GetId(segment)");
    EXPECT_TRUE(lua.IsNil("wrongSelf"));
}

TEST(DynamicElements, RecordsHaveTheirSizesAndRoundTrip) {
    Collision2D::DynamicCollisionCircle circle;
    circle.circleHFlip = Math::Circle2D({1, 2}, 3);
    circle.userId = 77;
    Collision2D::DynamicCollisionLineSegment segment;
    segment.lineSegmentVFlip = Math::LineSegment2D({1, 2}, {3, 4});
    Collision2D::DynamicCollisionHotSpot hotSpot;
    hotSpot.hotSpotHVFlip = Math::Point2D(-5, 6);

    Core::MemoryFile file;
    circle.Save(file);
    // Four flip variants of three floats and a 4-byte user id make 4 * 12 + 4 = 52. By the same
    // sum a segment takes 4 * 16 + 4 = 68, and a hot spot, which has no user id, 4 * 8 = 32.
    EXPECT_EQ(file.GetSize(), 52u);
    segment.Save(file);
    EXPECT_EQ(file.GetSize(), 52u + 68u);
    hotSpot.Save(file);
    EXPECT_EQ(file.GetSize(), 52u + 68u + 32u);

    Core::MemoryFile input = CollisionTest::Reader(CollisionTest::Bytes(file));
    Collision2D::DynamicCollisionCircle loadedCircle;
    Collision2D::DynamicCollisionLineSegment loadedSegment;
    Collision2D::DynamicCollisionHotSpot loadedHotSpot;
    // The records follow each other in one stream, so they have to be loaded in the order in which
    // they were saved; each Load continues where the one before it stopped.
    ASSERT_TRUE(loadedCircle.Load(input));
    ASSERT_TRUE(loadedSegment.Load(input));
    ASSERT_TRUE(loadedHotSpot.Load(input));
    EXPECT_EQ(loadedCircle.circleHFlip.radius, 3.0f);
    EXPECT_EQ(loadedCircle.userId, 77u);
    EXPECT_EQ(loadedSegment.lineSegmentVFlip.pointB.y, 4.0f);
    EXPECT_EQ(loadedHotSpot.hotSpotHVFlip.x, -5.0f);
    EXPECT_FALSE(loadedHotSpot.Load(input));
}

TEST(DynamicElements, HotSpotVariantsAreIndependentInScripts) {
    CollisionTest::ScriptState lua;
    Collision2D::DynamicCollisionHotSpot hotSpot;
    hotSpot.hotSpotNoFlip = Math::Point2D(1, 2);
    hotSpot.hotSpotHVFlip = Math::Point2D(-1, -2);
    hotSpot.hotSpotHFlip = Math::Point2D(-1, 2);
    hotSpot.hotSpotVFlip = Math::Point2D(1, -2);
    lua.SetObject("spot", &hotSpot);
    // Calling a setter without an argument leaves the variant unchanged, so VFlip keeps (1, -2),
    // unlike the number passed further down, which resets the point.
    lua.Run("spot:SetHotSpotHFlip({X = 7, Y = 8}); spot:SetHotSpotVFlip(); p = spot:GetHotSpotNoFlip()"
            "; x, y, kind = p.X, p.Y, p.className");
    EXPECT_EQ(hotSpot.hotSpotHFlip.x, 7.0f);
    EXPECT_EQ(hotSpot.hotSpotHFlip.y, 8.0f);
    EXPECT_EQ(hotSpot.hotSpotNoFlip.x, 1.0f);
    EXPECT_EQ(hotSpot.hotSpotHVFlip.x, -1.0f);
    EXPECT_EQ(hotSpot.hotSpotVFlip.y, -2.0f);
    EXPECT_EQ(lua.Number("x"), 1);
    EXPECT_EQ(lua.Number("y"), 2);
    // Anything but a table sets the origin.
    lua.Run("spot:SetHotSpotHVFlip(12)");
    EXPECT_EQ(hotSpot.hotSpotHVFlip.x, 0.0f);
}

TEST(DynamicElements, ScriptPropertiesCopyShapesBothWays) {
    CollisionTest::ScriptState lua;
    Collision2D::DynamicCollisionLineSegment segment;
    segment.lineSegmentNoFlip = Math::LineSegment2D({1, 2}, {3, 4});
    lua.SetObject("segment", &segment);
    lua.Run("s = segment.lineSegmentNoFlip; ax = s:GetPointA().X"
            "; segment.lineSegmentHFlip = LineSegment2D.New({X = -3, Y = 4}, {X = -1, Y = 2})"
            "; segment:SetUserId(12); id = segment:GetUserId()");
    EXPECT_EQ(lua.Number("ax"), 1);
    EXPECT_EQ(segment.lineSegmentHFlip.pointA.x, -3.0f);
    EXPECT_EQ(lua.Number("id"), 12);
    EXPECT_EQ(segment.userId, 12u);
}

}  // namespace
