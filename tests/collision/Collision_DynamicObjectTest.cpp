/*
 * Tests the object that moves through the collision passes. Collision data ties it to an actor,
 * the setters record positions, orientation and the wanted frame, and PrepareUpdate turns these
 * into selected shapes, world shapes, a swept rectangle and a step count. Tests of those results
 * therefore call PrepareUpdate before reading them. The stream tests compare or damage saved
 * records at fixed offsets, and the script tests drive the same kind of object through Lua. The
 * maximum interpolation value lives outside the objects and Load can change it, so the fixture
 * sets it to 20 around each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_TestSupport.h"
#include "Core_File.h"

namespace {

using Collision2D::CollisionFrame;
using Collision2D::DynamicObject;
using Collision2D::QwRect;
using CollisionTest::ActorHolder;

// Builds the value in an unsigned number, least significant byte first, so the shift into the top
// bit is well defined. The result does not depend on the machine's byte order.
int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

void WriteInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

std::vector<uint8_t> Saved(const DynamicObject& object) {
    Core::MemoryFile file;
    object.Save(file);
    return CollisionTest::Bytes(file);
}

// Offsets in an object's stream form.
constexpr size_t kMaximumInterpolation = 12;
// The offsets also serve for records with shapes and candidates, because the parts of varying
// length come after them. A field added ahead of them in Save shifts every later offset here.
constexpr size_t kIndex = 16;
constexpr size_t kZCollision = 20;
constexpr size_t kSelectedCounts = 90;
constexpr size_t kSteps = 121;
constexpr size_t kCanCollide = 125;
constexpr size_t kCandidateCapacity = 396;
constexpr size_t kCandidateCount = 400;
// Holds for an object without collision data and candidates.
constexpr size_t kFreshRecordSize = 458;

void ExpectPointNear(const Math::Point2D& point, float x, float y) {
    EXPECT_NEAR(point.x, x, 1e-4f);
    EXPECT_NEAR(point.y, y, 1e-4f);
}

class DynamicObjects : public ::testing::Test {
protected:
    // Load and the setter change this value for the whole program. Without the reset before and
    // after, the outcome of a test could depend on the one run before it.
    void SetUp() override { Collision2D::SetMaximumInterpolationValue(20); }
    void TearDown() override { Collision2D::SetMaximumInterpolationValue(20); }
};

TEST_F(DynamicObjects, FreshObjectWritesItsDefaults) {
    const DynamicObject object;
    const std::vector<uint8_t> bytes = Saved(object);
    ASSERT_EQ(bytes.size(), kFreshRecordSize);
    EXPECT_EQ(ReadInt(bytes, 0), 0);
    EXPECT_EQ(ReadInt(bytes, kMaximumInterpolation), 20);
    EXPECT_EQ(ReadInt(bytes, kSteps), 10);
    for (size_t i = 0; i < 255; ++i)
        EXPECT_EQ(bytes[kCanCollide + i], 0) << i;
    EXPECT_EQ(ReadInt(bytes, kCandidateCapacity), 5);
    EXPECT_EQ(ReadInt(bytes, kCandidateCount), 0);
    EXPECT_EQ(bytes.back(), 1);
    EXPECT_EQ(object.GetCurrentBoundingRectangle(), QwRect(0, 0, 1, 1));
}

TEST_F(DynamicObjects, ZGroup255IsNeverStored) {
    DynamicObject object;
    const struct {
        uint8_t given, stored;
    } cases[] = {{255, 254}, {254, 254}, {0, 0}, {17, 17}};
    // Groups index a table of 255 entries, so 254 is the highest group and 255 is lowered to it.
    for (const auto& c : cases) {
        object.SetZCollision(c.given);
        EXPECT_EQ(object.GetZCollision(), c.stored) << int(c.given);
    }
}

TEST_F(DynamicObjects, CanCollideTableHas255Entries) {
    DynamicObject object;
    // Group numbers are taken modulo 256, so 300 names entry 44.
    object.SetCanCollid(300, true);
    EXPECT_TRUE(object.GetCanCollid(300));
    EXPECT_TRUE(object.GetCanCollid(44));
    // All three come to 255 modulo 256, one past the last entry, and are ignored: -1 + 256 is 255
    // and 511 - 256 is 255. Reading such a group gives false.
    object.SetCanCollid(255, true);
    object.SetCanCollid(-1, true);
    object.SetCanCollid(511, true);
    EXPECT_FALSE(object.GetCanCollid(255));
    EXPECT_FALSE(object.GetCanCollid(-1));
    object.SetCanCollid(254, true);
    const std::vector<uint8_t> bytes = Saved(object);
    EXPECT_EQ(bytes.size(), kFreshRecordSize);
    EXPECT_EQ(bytes[kCanCollide + 44], 1);
    EXPECT_EQ(bytes[kCanCollide + 254], 1);
}

TEST_F(DynamicObjects, OffsetIsSubtractedFromEveryPositionHandedIn) {
    DynamicObject object;
    object.SetOffset(Math::Point2D(10, 5));
    object.SetPosition(Math::Point2D(100, 100));
    object.SetOldPosition(Math::Point2D(50, 50));
    EXPECT_EQ(object.GetPosition().x, 90.0f);
    EXPECT_EQ(object.GetPosition().y, 95.0f);
    // A new offset rebases the current position, 90 + 10 - 0 = 100, but leaves the old position at
    // the 50 - 10 = 40 it was given.
    object.SetOffset(Math::Point2D(0, 0));
    EXPECT_EQ(object.GetPosition().x, 100.0f);
    EXPECT_EQ(object.GetPosition().y, 100.0f);
    EXPECT_EQ(object.GetOldPosition().x, 40.0f);
}

TEST_F(DynamicObjects, CandidatesAreListedOnceAndAlwaysKeepRoom) {
    DynamicObject object;
    object.AddCandidate(3);
    object.AddCandidate(3);
    EXPECT_EQ(object.GetCandidates().GetCount(), 1);
    for (int32_t slot : {4, 5, 6})
        object.AddCandidate(slot);
    // Four candidates fit into five places because one is left free. The fifth would use it up, so
    // adding 7 raises the capacity to 10.
    EXPECT_EQ(object.GetCandidates().GetCapacity(), 5);
    object.AddCandidate(7);
    EXPECT_EQ(object.GetCandidates().GetCount(), 5);
    EXPECT_EQ(object.GetCandidates().GetCapacity(), 10);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(object.GetCandidates()[i], i + 3);
}

// An actor of one animation whose frames hold 2, 5 and 5 segments.
void BuildSegmentActor(ActorHolder& holder) {
    // Each segment carries its origin: pointA.x is the number of segments in its frame and
    // pointA.y its index, so a copied list shows what size of frame it came from.
    Collision2D::CollisionAnimation* animation = holder.AddAnimation();
    for (int count : {2, 5, 5}) {
        CollisionFrame* frame = ActorHolder::AddFrame(animation, QwRect(10, -10, 10, -10));
        for (int i = 0; i < count; ++i)
            frame->AddLineSegment({static_cast<float>(count), static_cast<float>(i)}, {0, 0}, i, true);
    }
}

TEST_F(DynamicObjects, WorldListsFitTheActorsLargestFrame) {
    ActorHolder holder;
    BuildSegmentActor(holder);
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    EXPECT_EQ(object.GetCurrentCollisionFrame(), holder.actor->GetFrame(0, 0));
    // The object starts on frame 0 with two segments, yet each list gets five places, so a later
    // change to a larger frame of this actor needs no longer list.
    ASSERT_EQ(object.GetOldLineSegments().size(), 5u);
    EXPECT_EQ(object.GetCurrentLineSegments().size(), 5u);
    EXPECT_EQ(object.GetStepLineSegments().size(), 5u);
    // Copied from the first frame with five.
    EXPECT_EQ(object.GetOldLineSegments()[4].pointA.x, 5.0f);
    EXPECT_EQ(object.GetOldLineSegments()[4].pointA.y, 4.0f);
    EXPECT_TRUE(object.GetOldCircles().empty());
    EXPECT_TRUE(object.GetCurrentHotSpots().empty());
    EXPECT_EQ(object.GetCurrentBoundingRectangle(), QwRect(10, -10, 10, -10));
    EXPECT_EQ(object.GetSweptRectangle(), QwRect(10, -10, 10, -10));
}

TEST_F(DynamicObjects, CollisionDataNeedsAnActorAndAFrame) {
    ActorHolder holder;
    BuildSegmentActor(holder);
    DynamicObject object;
    EXPECT_FALSE(object.AddCollisionData(nullptr, 0, 0));
    // Valid here are animation 0 and its frames 0 to 2, so 1 and 3 each lie one past the end. A
    // refused call leaves no actor and no lists behind.
    EXPECT_FALSE(object.AddCollisionData(holder.actor, 1, 0));
    EXPECT_FALSE(object.AddCollisionData(holder.actor, 0, 3));
    EXPECT_FALSE(object.AddCollisionData(holder.actor, -1, -1));
    EXPECT_EQ(object.GetCollisionActor(), nullptr);
    EXPECT_TRUE(object.GetOldLineSegments().empty());
    EXPECT_FALSE(object.SetCollisionActor(holder.actor, 0, 7));
    EXPECT_EQ(object.GetCollisionActor(), nullptr);
}

TEST_F(DynamicObjects, SetCollisionActorResizesTheWorldLists) {
    ActorHolder first;
    BuildSegmentActor(first);
    ActorHolder second;
    CollisionFrame* frame = ActorHolder::AddFrame(second.AddAnimation(), QwRect(1, -1, 1, -1));
    frame->AddLineSegment({0, 0}, {1, 0}, 0, true);
    frame->AddCircle({0, 0}, 2, 0, true);
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(first.actor, 0, 2));
    // This records the wanted frame; PrepareUpdate looks it up and makes it current.
    object.SetCurrentCollisionFrame(0, 2, false, false);
    object.PrepareUpdate();
    ASSERT_TRUE(object.SetCollisionActor(second.actor, 0, 0));
    // The new actor's largest frame has one segment and one circle, so the segment lists shrink
    // from five and the circle lists gain a place. The recorded indices 0 and 2 are left alone,
    // although the call named frame 0.
    EXPECT_EQ(object.GetOldLineSegments().size(), 1u);
    EXPECT_EQ(object.GetCurrentCircles().size(), 1u);
    EXPECT_EQ(object.GetAnimationIndex(), 0);
    EXPECT_EQ(object.GetFrameIndex(), 2);
    // The kept indices name no frame of the new actor: the object sits out.
    object.PrepareUpdate();
    EXPECT_EQ(object.GetCurrentCollisionFrame(), nullptr);
    object.SetCurrentCollisionFrame(0, 0, true, false);
    object.PrepareUpdate();
    EXPECT_EQ(object.GetSelectedLineSegments().size(), 1u);
    EXPECT_EQ(object.GetCurrentCollisionFrame(), frame);
}

TEST_F(DynamicObjects, StepCountsFollowTravelAndTurn) {
    ActorHolder holder;
    ActorHolder::AddFrame(holder.AddAnimation(), QwRect(5, -5, 5, -5));
    const struct {
        // dx and dy are the travel and turn is the change of orientation in degrees. The distance
        // is rounded and kept between 1 and the maximum of 20: travel of 3 and 4 is 5 units and 5
        // steps, 2.5 gives 3, 0.4 still gives 1 and 100 gives 20. Degrees count alike, so 7.4
        // gives 7.
        float dx, dy, turn;
        int32_t steps;
        bool moved;
    } cases[] = {
        {0, 0, 0, 1, false},   {3, 4, 0, 5, true},    {2.5f, 0, 0, 3, true}, {0.4f, 0, 0, 1, true},
        {0, 0, 7.4f, 7, true}, {100, 0, 0, 20, true}, {0, 0, 360, 20, true}, {0, -19.4f, 0, 19, true},
    };
    for (const auto& c : cases) {
        DynamicObject object;
        ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
        object.SetOldPosition(Math::Point2D(0, 0));
        object.SetPosition(Math::Point2D(c.dx, c.dy));
        object.SetOrientation(c.turn);
        object.PrepareUpdate();
        EXPECT_EQ(object.GetSteps(), c.steps) << c.dx << " " << c.dy << " " << c.turn;
        EXPECT_EQ(object.HasMoved(), c.moved);
        // The steps together cover the whole motion even when their number is capped: 100 units in
        // 20 steps move 5 at a time.
        EXPECT_FLOAT_EQ(object.GetStepVector().x, c.dx / c.steps);
        EXPECT_FLOAT_EQ(object.GetStepAngle(), c.turn / c.steps);
    }
}

TEST_F(DynamicObjects, StillObjectSweepsOnlyItsOwnRectangle) {
    ActorHolder holder;
    ActorHolder::AddFrame(holder.AddAnimation(), QwRect(5, -5, 5, -5));
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    object.SetPosition(Math::Point2D(20, 30));
    object.SetOldPosition(Math::Point2D(20, 30));
    object.PrepareUpdate();
    EXPECT_FALSE(object.HasMoved());
    EXPECT_EQ(object.GetSteps(), 1);
    EXPECT_EQ(object.GetStepVector().x, 0.0f);
    // Old and new position agree, so the sweep adds nothing: at (20, 30) the rectangle spans 15 to
    // 25 across and 25 to 35 upwards.
    EXPECT_EQ(object.GetSweptRectangle(), object.GetCurrentBoundingRectangle());
    EXPECT_EQ(object.GetSweptRectangle(), QwRect(35, 15, 25, 25));
}

TEST_F(DynamicObjects, MovingObjectSweepsBothRectangles) {
    ActorHolder holder;
    ActorHolder::AddFrame(holder.AddAnimation(), QwRect(5, -5, 5, -5));
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    object.SetOldPosition(Math::Point2D(0, 0));
    object.SetPosition(Math::Point2D(30, 10));
    object.PrepareUpdate();
    EXPECT_EQ(object.GetOldWorldRectangle(), QwRect(5, -5, 5, -5));
    EXPECT_EQ(object.GetCurrentBoundingRectangle(), QwRect(15, 25, 35, 5));
    // The swept rectangle takes the outermost side of both: top 15 and right 35 from the new
    // place, left -5 and bottom -5 from the old.
    EXPECT_EQ(object.GetSweptRectangle(), QwRect(15, -5, 35, -5));
}

TEST_F(DynamicObjects, BothFlipsSelectTheVariantMirroredBothWays) {
    ActorHolder holder;
    CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), QwRect(10, -4, 6, -20));
    frame->AddLineSegment({1, 2}, {3, 4}, 0, true);
    frame->AddCircle({5, -2}, 3, 0, true);
    frame->AddHotSpot({7, 8}, true);
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    object.SetCurrentCollisionFrame(0, 0, true, true);
    object.PrepareUpdate();
    EXPECT_EQ(object.GetLocalRectangle(), QwRect(20, -6, 4, -10));
    // The selection points into the frame's own elements and copies nothing, so the frame must
    // outlive its use.
    EXPECT_EQ(object.GetSelectedLineSegments()[0], &frame->GetLineSegments()[0]->lineSegmentHVFlip);
    EXPECT_EQ(object.GetSelectedCircles()[0], &frame->GetCircles()[0]->circleHVFlip);
    EXPECT_EQ(object.GetSelectedHotSpots()[0], &frame->GetHotSpots()[0]->hotSpotHVFlip);
    EXPECT_EQ(object.GetCurrentCircles()[0].center.x, -5.0f);
    // The mirror also swaps the end points, so pointA.x is the former pointB.x of 3, negated.
    EXPECT_EQ(object.GetCurrentLineSegments()[0].pointA.x, -3.0f);
    object.SetCurrentCollisionFrame(0, 0, true, false);
    object.PrepareUpdate();
    EXPECT_EQ(object.GetLocalRectangle(), QwRect(10, -6, 4, -20));
    object.SetCurrentCollisionFrame(0, 0, false, true);
    object.PrepareUpdate();
    EXPECT_EQ(object.GetSelectedCircles()[0], &frame->GetCircles()[0]->circleVFlip);
}

TEST_F(DynamicObjects, ShapesTurnAboutTheOffset) {
    ActorHolder holder;
    CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), QwRect(5, -5, 5, -5));
    frame->AddHotSpot({20, 0}, true);
    frame->AddCircle({20, 0}, 4, 0, true);
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    // The offset is set first because each position loses it on entry: 110 becomes 100 and 10
    // becomes 0.
    object.SetOffset(Math::Point2D(10, 0));
    object.SetPosition(Math::Point2D(110, 0));
    object.SetOldPosition(Math::Point2D(10, 0));
    object.SetOrientation(90);
    object.PrepareUpdate();
    ASSERT_EQ(object.GetPosition().x, 100.0f);
    // The spot at (20, 0) lies 10 from the offset, turns by 90 degrees to (0, 10), gets the offset
    // back as (10, 10) and then the position added, giving (110, 10).
    ExpectPointNear(object.GetCurrentHotSpots()[0], 110, 10);
    ExpectPointNear(object.GetCurrentCircles()[0].center, 110, 10);
    EXPECT_EQ(object.GetCurrentCircles()[0].radius, 4.0f);
    // The old shapes use the old orientation and position, both zero here, so the spot stays at
    // (20, 0).
    ExpectPointNear(object.GetOldHotSpots()[0], 20, 0);
}

TEST_F(DynamicObjects, SmallerFrameLeavesTheEarlierFramesShapesBehind) {
    ActorHolder holder;
    BuildSegmentActor(holder);
    CollisionFrame* three = ActorHolder::AddFrame(holder.actor->GetAnimations()[0], QwRect(1, -1, 1, -1));
    for (int i = 0; i < 3; ++i)
        three->AddLineSegment({-1, static_cast<float>(i)}, {0, 0}, 0, false);
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 1));
    object.SetCurrentCollisionFrame(0, 1, false, false);
    object.PrepareUpdate();
    // The lists keep their five places but frame 3 fills three of them. Entries 3 and 4 still
    // belong to frame 1, in the selection and the world list alike, so the size of a list is not
    // the current frame's number of shapes.
    object.SetCurrentCollisionFrame(0, 3, false, false);
    object.PrepareUpdate();
    const auto& selected = object.GetSelectedLineSegments();
    ASSERT_EQ(selected.size(), 5u);
    EXPECT_EQ(selected[2], &three->GetLineSegments()[2]->lineSegmentNoFlip);
    EXPECT_EQ(selected[3], &holder.actor->GetFrame(0, 1)->GetLineSegments()[3]->lineSegmentNoFlip);
    EXPECT_EQ(object.GetCurrentLineSegments()[2].pointA.x, -1.0f);
    EXPECT_EQ(object.GetCurrentLineSegments()[4].pointA.x, 5.0f);
}

TEST_F(DynamicObjects, ObjectWithoutAFrameSitsOutAndKeepsItsResults) {
    DynamicObject object;
    object.GetCollisionResults()->circleHits.GetNext().id = 4;
    object.GetCollisionResults()->CommitCircleHit();
    object.AddCandidate(2);
    // Without a frame PrepareUpdate clears nothing, so the hit and the candidate remain. Once the
    // object has collision data, the same call empties both.
    object.PrepareUpdate();
    EXPECT_EQ(object.GetCollisionResults()->circleHits.GetCurrentNumber(), 1);
    EXPECT_EQ(object.GetCandidates().GetCount(), 1);

    ActorHolder holder;
    ActorHolder::AddFrame(holder.AddAnimation(), QwRect(1, -1, 1, -1));
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    object.PrepareUpdate();
    EXPECT_EQ(object.GetCollisionResults()->circleHits.GetCurrentNumber(), 0);
    EXPECT_EQ(object.GetCandidates().GetCount(), 0);
}

TEST_F(DynamicObjects, HotSpotIndexIsTakenModulo256) {
    ActorHolder holder;
    CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), QwRect(1, -1, 1, -1));
    for (int i = 0; i < 3; ++i)
        frame->AddHotSpot({static_cast<float>(i + 1), 0}, false);
    DynamicObject object;
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    object.PrepareUpdate();
    // Spots 0 to 2 exist. Index 3 is outside the list and gives a zero point, 258 - 256 is 2, the
    // third spot, and -255 + 256 is 1, the second.
    EXPECT_EQ(object.GetCurrentHotSpot(3).x, 0.0f);
    EXPECT_EQ(object.GetCurrentHotSpot(258).x, 3.0f);
    EXPECT_EQ(object.GetCurrentHotSpot(-255).x, 2.0f);
}

TEST_F(DynamicObjects, CopyStartsAtTheFirstFrameAndKeepsTheSourcesSelection) {
    ActorHolder holder;
    Collision2D::CollisionAnimation* first = holder.AddAnimation();
    CollisionFrame* firstFrame = ActorHolder::AddFrame(first, QwRect(1, -1, 1, -1));
    holder.AddAnimation();
    Collision2D::CollisionAnimation* third = holder.AddAnimation();
    for (int i = 0; i < 4; ++i)
        ActorHolder::AddFrame(third, QwRect(2, -2, 2, -2))->AddCircle({0, 0}, 1, 0, true);
    DynamicObject source;
    ASSERT_TRUE(source.AddCollisionData(holder.actor, 2, 3));
    source.SetCurrentCollisionFrame(2, 3, true, false);
    source.SetIndex(12);
    source.SetZCollision(6);
    source.SetCanCollid(6, true);
    source.AddCandidate(9);
    source.SetCollisionThickness(8);
    source.GetCollisionResults()->CommitCircleHit();

    DynamicObject copy(source);
    EXPECT_EQ(copy.GetKind(), Collision2D::kDynamicObjectKind);
    EXPECT_EQ(copy.GetIndex(), 0);
    // The copy stands on the first frame of the first animation, although its recorded choice is
    // still animation 2, frame 3. The two agree again after PrepareUpdate.
    EXPECT_EQ(copy.GetCurrentCollisionFrame(), firstFrame);
    EXPECT_EQ(copy.GetAnimationIndex(), 2);
    EXPECT_EQ(copy.GetFrameIndex(), 3);
    EXPECT_TRUE(copy.GetHorizontalFlip());
    EXPECT_EQ(copy.GetZCollision(), 6);
    EXPECT_TRUE(copy.GetCanCollid(6));
    EXPECT_EQ(copy.GetCandidates().GetCount(), 1);
    EXPECT_EQ(copy.GetCollisionThickness(), 8.0f);
    EXPECT_FALSE(copy.GetCollisionResults()->HasHits());
    EXPECT_EQ(copy.GetCurrentCircles().size(), 1u);
    copy.PrepareUpdate();
    EXPECT_EQ(copy.GetCurrentCollisionFrame(), holder.actor->GetFrame(2, 3));

    // The caller owns the clone and deletes it.
    DynamicObject* clone = source.Clone();
    EXPECT_EQ(clone->GetAnimationIndex(), 2);
    delete clone;
}

TEST_F(DynamicObjects, MotionHelpersTurnThenMove) {
    DynamicObject object;
    object.SetOldPosition(Math::Point2D(10, 0));
    object.SetPosition(Math::Point2D(30, 0));
    object.SetOrientation(90);
    ActorHolder holder;
    ActorHolder::AddFrame(holder.AddAnimation(), QwRect(1, -1, 1, -1));
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    object.PrepareUpdate();
    // Half way the object stands at 10 + 20 / 2 = 20 and has turned 45 degrees, which takes (1, 0)
    // to (0.707, 0.707).
    ExpectPointNear(object.PointAtTime(Math::Point2D(1, 0), 0.5f), 20 + 0.70710677f, 0.70710677f);
    // Turning comes first: (1, 0) turns to (0, 1) and then moves by the full 20. RewindPoint also
    // turns first, by -90 degrees to (0, -1), and then moves by -20.
    ExpectPointNear(object.AdvancePoint(Math::Point2D(1, 0), 1), 20, 1);
    ExpectPointNear(object.RewindPoint(Math::Point2D(1, 0), 1), -20, -1);

    object.CommitMotion();
    EXPECT_EQ(object.GetOldPosition().x, 30.0f);
    EXPECT_EQ(object.GetOldOrientation(), 90.0f);
    object.SetPosition(Math::Point2D(50, 0));
    // Ends the motion without any travel: the old position takes on the new 50, and the rectangle
    // is rebuilt there, starting at 50 - 1 = 49.
    object.ResetMotion();
    EXPECT_EQ(object.GetOldPosition().x, 50.0f);
    EXPECT_EQ(object.GetMotionDelta().x, 0.0f);
    ExpectPointNear(Math::Point2D(object.GetCurrentBoundingRectangle().left, object.GetCurrentBoundingRectangle().top),
                    49, 1);
}

// An object with collision data, moved, prepared and given some hits.
void BuildBusyObject(DynamicObject& object, const ActorHolder& holder) {
    // The values set here differ from the defaults, so a field lost in the stream shows. A failing
    // ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(object.AddCollisionData(holder.actor, 0, 0));
    object.SetZCollision(3);
    object.SetCanCollid(0, true);
    object.SetCanCollid(200, true);
    object.SetCollisionType(true);
    object.SetCollisionThickness(8);
    object.SetUpdateOnIdle(true);
    object.SetIndex(4);
    object.SetOldPosition(Math::Point2D(1, 2));
    object.SetPosition(Math::Point2D(11, -2));
    object.SetOrientation(33);
    object.SetCurrentCollisionFrame(0, 0, true, false);
    object.PrepareUpdate();
    object.SetGridBounds(1, 2, 3, 4);
    // Candidates and hits must come after PrepareUpdate, which clears both. Seven candidates raise
    // the capacity from 5 to 10.
    for (int32_t slot = 1; slot <= 7; ++slot)
        object.AddCandidate(slot);
    object.GetCollisionResults()->circleHits.GetNext().id = 99;
    object.GetCollisionResults()->CommitCircleHit();
}

TEST_F(DynamicObjects, StreamRoundTripsByteForByte) {
    ActorHolder holder;
    CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), QwRect(10, -4, 6, -20));
    frame->AddLineSegment({1, 2}, {3, 4}, 0, true);
    frame->AddCircle({5, -2}, 3, 0, true);
    DynamicObject object;
    BuildBusyObject(object, holder);
    const std::vector<uint8_t> bytes = Saved(object);

    DynamicObject loaded;
    Core::MemoryFile input = CollisionTest::Reader(bytes);
    ASSERT_TRUE(loaded.Load(input));
    // The record brings back no actor, so a loaded object needs one set again; the selection lists
    // do return with their sizes.
    EXPECT_EQ(loaded.GetCollisionActor(), nullptr);
    EXPECT_EQ(loaded.GetIndex(), 4);
    EXPECT_EQ(loaded.GetZCollision(), 3);
    EXPECT_TRUE(loaded.GetCanCollid(200));
    EXPECT_EQ(loaded.GetCandidates().GetCount(), 7);
    EXPECT_EQ(loaded.GetCandidates().GetCapacity(), 10);
    EXPECT_EQ(loaded.GetSelectedLineSegments().size(), 1u);
    EXPECT_EQ(loaded.GetCollisionResults()->circleHits.GetEntry(0).id, 99);
    EXPECT_EQ(Saved(loaded), bytes);

    // The actor comes back through SetCollisionActor and the object works on.
    ASSERT_TRUE(loaded.SetCollisionActor(holder.actor, 0, 0));
    // The loaded indices 0 and 0 now find the frame in the actor, and PrepareUpdate fills the
    // lists again.
    loaded.PrepareUpdate();
    EXPECT_EQ(loaded.GetCurrentCollisionFrame(), frame);
    EXPECT_EQ(loaded.GetCurrentCircles().size(), 1u);
}

TEST_F(DynamicObjects, LoadedInterpolationValueAppliesOnlyFromTwoToTheBound) {
    const DynamicObject object;
    const int32_t bound = Collision2D::kMaxInterpolationValue;
    // Each pair is the stored value and the one in force after the load. Values outside 2 to the
    // bound are passed over: they keep the 20 set before and do not fail the load.
    for (const auto& [stored, expected] : {std::pair<int32_t, int32_t>{7, 7}, {2, 2}, {1, 20}, {0, 20}, {-4, 20},
                                           {bound, bound}, {bound + 1, 20}, {2000000000, 20}}) {
        // Set again in each round, or a value accepted in the round before could pass for the kept
        // one.
        Collision2D::SetMaximumInterpolationValue(20);
        std::vector<uint8_t> bytes = Saved(object);
        WriteInt(bytes, kMaximumInterpolation, stored);
        DynamicObject loaded;
        Core::MemoryFile input = CollisionTest::Reader(bytes);
        ASSERT_TRUE(loaded.Load(input)) << stored;
        EXPECT_EQ(Collision2D::GetMaximumInterpolationValue(), expected) << stored;
    }
    EXPECT_FALSE(Collision2D::SetMaximumInterpolationValue(1));
    EXPECT_FALSE(Collision2D::SetMaximumInterpolationValue(bound + 1));
}

TEST_F(DynamicObjects, HostileRecordsFailTheLoad) {
    ActorHolder holder;
    CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), QwRect(10, -4, 6, -20));
    frame->AddCircle({5, -2}, 3, 0, true);
    DynamicObject object;
    BuildBusyObject(object, holder);
    const std::vector<uint8_t> bytes = Saved(object);
    const struct {
        // Each entry damages one field of a good record, so the failure can be put down to that
        // field.
        size_t offset;
        int32_t value;
    } damages[] = {
        {0, 2},                             // not a dynamic object
        {kIndex, -1},                       // no slot
        {kIndex, 60000},                    // beyond the identifier range
        {kSelectedCounts, -1},              // negative selection
        {kSelectedCounts + 4, 0x7FFFFFFF},  // absurd selection
        {kCandidateCapacity, 7},            // no room left after seven candidates
        {kCandidateCapacity, 0x7FFFFFFF},   // absurd capacity
        {kCandidateCount, -1},              // negative count
        {kCandidateCount, 0x10000000},      // more candidates than the stream holds
    };
    for (const auto& damage : damages) {
        std::vector<uint8_t> damaged = bytes;
        WriteInt(damaged, damage.offset, damage.value);
        DynamicObject loaded;
        Core::MemoryFile input = CollisionTest::Reader(damaged);
        EXPECT_FALSE(loaded.Load(input)) << damage.offset << " " << damage.value;
    }
    // Every shorter piece of the record must fail, from no bytes at all to one byte short.
    for (size_t length = 0; length < bytes.size(); ++length) {
        DynamicObject loaded;
        Core::MemoryFile truncated(bytes.data(), length);
        EXPECT_FALSE(loaded.Load(truncated)) << length;
    }
    EXPECT_EQ(Collision2D::GetMaximumInterpolationValue(), 20);
}

TEST_F(DynamicObjects, LoadedGroup255BecomesTheLastGroup) {
    std::vector<uint8_t> bytes = Saved(DynamicObject());
    // Load lowers 255 to 254 as the setter does, so a stored group cannot index past the table of
    // 255 entries.
    bytes[kZCollision] = 255;
    DynamicObject loaded;
    Core::MemoryFile input = CollisionTest::Reader(bytes);
    ASSERT_TRUE(loaded.Load(input));
    EXPECT_EQ(loaded.GetZCollision(), 254);
}

// ---- Script face --------------------------------------------------------------------

class DynamicObjectScripts : public DynamicObjects {
protected:
    // Overrides the base fixture's version, so it has to call that one itself to reset the
    // interpolation value.
    void SetUp() override {
        DynamicObjects::SetUp();
        Collision2D::CollisionAnimation* animation = holder.AddAnimation();
        frame = ActorHolder::AddFrame(animation, QwRect(10, -4, 6, -20));
        frame->AddCircle({5, -2}, 3, 21, true);
        frame->AddCircle({0, 0}, 1, 22, true);
        frame->AddLineSegment({1, 2}, {3, 4}, 23, true);
        frame->AddHotSpot({7, 8}, true);
        secondFrame = ActorHolder::AddFrame(animation, QwRect(1, -1, 1, -1));
        lua.SetObject("object", &object);
        lua.SetObject("actor", holder.actor);
        lua.SetObject("frame", frame);
    }

    // Members are destroyed in reverse order: the Lua state goes first, while the objects it
    // refers to still exist, and the object goes before the holder of its actor.
    ActorHolder holder;
    CollisionFrame* frame = nullptr;
    CollisionFrame* secondFrame = nullptr;
    DynamicObject object;
    CollisionTest::ScriptState lua;
};

TEST_F(DynamicObjectScripts, SettersConvertTheirArguments) {
    // 300 arrives as 300 - 256 = 44, both as a group and as a table index; the number 1 counts as
    // true.
    lua.Run("object:SetZCollision(300); z1 = object:GetCanCollid(44)"
            "; object:SetPosition({X = 5, Y = 6}); object:SetOldPosition({X = 1, Y = 2})"
            "; object:SetOrientation(45); object:SetOldOrientation(15); object:SetUpdateOnIdle(1)"
            "; object:SetCollisionType(true); object:SetCanCollid(300, true); object:SetCollisionThickness(8)"
            "; object:SetBoundingRectangleCheckingTileMap(false)"
            "; can = object:GetCanCollid(300); tileMap = object:GetBoundingRectangleCheckingTileMap()");
    EXPECT_EQ(object.GetZCollision(), 44);
    EXPECT_EQ(object.GetPosition().y, 6.0f);
    EXPECT_EQ(object.GetOldPosition().x, 1.0f);
    EXPECT_EQ(object.GetOrientation(), 45.0f);
    EXPECT_EQ(object.GetOldOrientation(), 15.0f);
    EXPECT_TRUE(object.GetUpdateOnIdle());
    EXPECT_TRUE(object.GetCollisionType());
    EXPECT_TRUE(object.GetCanCollid(44));
    EXPECT_EQ(object.GetCollisionThickness(), 8.0f);
    EXPECT_FALSE(object.GetBoundingRectangleCheckingTileMap());
    EXPECT_TRUE(lua.Boolean("can"));
    EXPECT_FALSE(lua.Boolean("tileMap"));
    lua.Run("object:SetZCollision(255); object:SetCanCollid(255, true); last = object:GetCanCollid(255)");
    EXPECT_EQ(object.GetZCollision(), 254);
    EXPECT_FALSE(lua.Boolean("last"));
    EXPECT_FALSE(lua.Try("object:SetOrientation('north')"));
}

TEST_F(DynamicObjectScripts, TooFewArgumentsDoNothing) {
    // select('#') counts returned values, so 0 means the getters return nothing at all, not nil.
    // Setters short of an argument leave the object untouched.
    lua.Run("object:SetZCollision(); object:SetPosition(); object:SetCanCollid(3)"
            "; object:SetCollisionActor(actor, 0); object:SetCurrentCollisionFrame(1, 1, true)"
            "; n1 = select('#', object:GetCanCollid()); n2 = select('#', object:GetCurrentHotSpot())");
    EXPECT_EQ(object.GetCollisionActor(), nullptr);
    EXPECT_FALSE(object.GetCanCollid(3));
    EXPECT_FALSE(object.GetHorizontalFlip());
    EXPECT_EQ(lua.Number("n1"), 0);
    EXPECT_EQ(lua.Number("n2"), 0);
}

TEST_F(DynamicObjectScripts, CollisionDataTakesOnlyActors) {
    // An object of another class, a number, a table and a foreign userdata are no actor. Indices
    // are checked too, even 1e300, which fits no 32-bit integer.
    lua.Run("object:AddCollisionData(frame); object:AddCollisionData(42); object:AddCollisionData({})"
            "; object:AddCollisionData(newproxy(true)); object:AddCollisionData(actor, 5)"
            "; object:AddCollisionData(actor, 0, -1); object:AddCollisionData(actor, 1e300, 1e300)");
    EXPECT_EQ(object.GetCollisionActor(), nullptr);
    lua.Run("object:AddCollisionData(actor)");
    EXPECT_EQ(object.GetCurrentCollisionFrame(), frame);
    lua.Run("object:AddCollisionData(actor, 0, 1)");
    EXPECT_EQ(object.GetCurrentCollisionFrame(), secondFrame);
    // A missing index counts as 0, so this goes back from frame 1 to frame 0.
    lua.Run("object:AddCollisionData(actor, 0)");
    EXPECT_EQ(object.GetCurrentCollisionFrame(), frame);
    // A refused change keeps the frame the object already had.
    lua.Run("object:SetCollisionActor(frame, 0, 0); object:SetCollisionActor(actor, 3, 0)");
    EXPECT_EQ(object.GetCurrentCollisionFrame(), frame);
}

TEST_F(DynamicObjectScripts, IndicesOutsideTheActorMakeTheObjectSitOut) {
    lua.Run("object:AddCollisionData(actor); object:SetCurrentCollisionFrame(7, -3, false, false)");
    object.PrepareUpdate();
    EXPECT_EQ(object.GetCurrentCollisionFrame(), nullptr);
    // Without a current frame the getters return no value, so each count is 0.
    lua.Run("n = select('#', object:GetCircles()); m = select('#', object:GetLineSegments())"
            "; h = select('#', object:GetHotSpots())");
    EXPECT_EQ(lua.Number("n"), 0);
    EXPECT_EQ(lua.Number("m"), 0);
    EXPECT_EQ(lua.Number("h"), 0);
    QwRect rect(1, 1, 1, 1);
    lua.SetObject("rect", &rect);
    lua.Run("object:SetBoundingRectangle(rect)");
    EXPECT_EQ(frame->boundingRectangle, QwRect(10, -4, 6, -20));
}

TEST_F(DynamicObjectScripts, FrameListsReachTheScript) {
    lua.Run("object:AddCollisionData(actor)");
    object.PrepareUpdate();
    // The plain getters hand out the frame's elements with their ids and mirrors, the GetCurrent
    // ones the shapes in world place. Here those equal the unmirrored shapes, as the object is at
    // the origin and not turned. Lua lists start at 1, but GetCurrentHotSpot counts from 0 modulo
    // 256, so 256 is the first spot.
    lua.Run("circles = object:GetCircles(); first = circles[1]:GetUserId(); count = #circles"
            "; segments = object:GetLineSegments(); segmentId = segments[1]:GetUserId()"
            "; spots = object:GetHotSpots(); spot = spots[1]:GetHotSpotHFlip().X"
            "; world = object:GetCurrentCircles(); radius = world[1]:GetRadius()"
            "; worldSegments = object:GetCurrentLineSegments(); bx = worldSegments[1]:GetPointB().X"
            "; worldSpots = object:GetCurrentHotSpots(); wx = worldSpots[1].X"
            "; hot = object:GetCurrentHotSpot(256).Y");
    EXPECT_EQ(lua.Number("first"), 21);
    EXPECT_EQ(lua.Number("count"), 2);
    EXPECT_EQ(lua.Number("segmentId"), 23);
    EXPECT_EQ(lua.Number("spot"), -7);
    EXPECT_EQ(lua.Number("radius"), 3);
    EXPECT_EQ(lua.Number("bx"), 3);
    EXPECT_EQ(lua.Number("wx"), 7);
    EXPECT_EQ(lua.Number("hot"), 8);
}

// Member shapes and world shapes reach the script as references: what the
// script changes is the element's or the object's own shape.
TEST_F(DynamicObjectScripts, ShapesHandedOutReferToTheirOwners) {
    lua.Run("object:AddCollisionData(actor)");
    object.PrepareUpdate();
    // The radius of 11 goes into the actor's frame, which other objects may share; the other two
    // calls change the world shapes of this object alone.
    lua.Run("element = object:GetCircles()[1]; element.circleNoFlip:SetRadius(11)"
            "; world = object:GetCurrentCircles()[1]; world:SetRadius(13)"
            "; segment = object:GetCurrentLineSegments()[1]; segment:SetPointB({X = 30, Y = 40})");
    EXPECT_EQ(frame->GetCircles()[0]->circleNoFlip.radius, 11.0f);
    EXPECT_EQ(object.GetCurrentCircles()[0].radius, 13.0f);
    EXPECT_EQ(object.GetCurrentLineSegments()[0].pointB.x, 30.0f);

    // The object drops its shapes: the script's references read as gone.
    object.ReleaseCollisionData();
    lua.Run("r = world:GetRadius(); b = segment:GetPointB()");
    EXPECT_TRUE(lua.IsNil("r"));
    EXPECT_TRUE(lua.IsNil("b"));
}

TEST_F(DynamicObjectScripts, RectanglesHandedOutOutliveTheObject) {
    {
        // This object dies at the end of the block. The rectangles the script got are copies, so
        // it still reads the top of 10 and the left side of 100 - 4 = 96.
        DynamicObject temporary;
        ASSERT_TRUE(temporary.AddCollisionData(holder.actor, 0, 0));
        temporary.SetPosition(Math::Point2D(100, 0));
        temporary.PrepareUpdate();
        lua.SetObject("temporary", &temporary);
        lua.Run("localRect = temporary:GetBoundingRectangle(); worldRect = temporary:GetCurrentBoundingRectangle()");
    }
    lua.Run("collectgarbage(); top = localRect.top; left = worldRect.left");
    EXPECT_EQ(lua.Number("top"), 10);
    EXPECT_EQ(lua.Number("left"), 96);
}

TEST_F(DynamicObjectScripts, BoundingRectangleChangesTheCurrentFrame) {
    QwRect rect(10, -4, 6, -20);
    lua.SetObject("rect", &rect);
    // The object passes the rectangle on to its current frame, so other objects on that frame get
    // it as well. With false the mirrors are plain copies.
    lua.Run("object:AddCollisionData(actor); object:SetBoundingRectangle(rect, false)");
    EXPECT_EQ(frame->boundingRectangleHVFlip, QwRect(10, -4, 6, -20));
    // The first call leaves the flag out and builds the mirrors; the second is ignored because a
    // frame is no rectangle.
    lua.Run("object:SetBoundingRectangle(rect); object:SetBoundingRectangle(frame, true)");
    EXPECT_EQ(frame->boundingRectangleHVFlip, QwRect(20, -6, 4, -10));
}

TEST_F(DynamicObjectScripts, MethodsOnAnotherObjectDoNothing) {
    // The dot call passes another object as self. Its class does not fit, so the getter yields nil
    // and the setter changes nothing.
    lua.Run("wrong = object.GetBoundingRectangleCheckingTileMap(actor); object.SetZCollision(frame, 9)");
    EXPECT_TRUE(lua.IsNil("wrong"));
    EXPECT_EQ(object.GetZCollision(), 0);
}

}  // namespace
