/*
 * Checks how collision frames store their shapes with mirrored variants, how animations and actors
 * collect frames, and how both stand up to streams and script calls. Shapes go into a frame,
 * frames into an animation and animations into an actor, which is then saved to a memory file and
 * loaded back. ActorHolder builds and keeps the actor for the stream and append tests. Script
 * tests hand C++ objects to a Lua state and read the results from those same objects. Rectangles
 * are written in the order top, left, right, bottom, with y pointing up.
 */
#include <gtest/gtest.h>

#include "Collision_Actor.h"
#include "Collision_TestSupport.h"
#include "Core_File.h"

namespace {

using Collision2D::CollisionActor;
using Collision2D::CollisionAnimation;
using Collision2D::CollisionFrame;
using Collision2D::QwRect;
using CollisionTest::ActorHolder;

// Compares exactly, without a tolerance: the mirrors just negate and swap small whole numbers,
// which floats hold exactly.
void ExpectSegment(const Math::LineSegment2D& segment, float ax, float ay, float bx, float by) {
    EXPECT_EQ(segment.pointA.x, ax);
    EXPECT_EQ(segment.pointA.y, ay);
    EXPECT_EQ(segment.pointB.x, bx);
    EXPECT_EQ(segment.pointB.y, by);
}

void ExpectCentre(const Math::Circle2D& circle, float x, float y, float radius) {
    EXPECT_EQ(circle.center.x, x);
    EXPECT_EQ(circle.center.y, y);
    EXPECT_EQ(circle.radius, radius);
}

// An actor of two animations with every kind of element, for stream tests.
void FillActor(ActorHolder& holder) {
    // The first animation has two frames, the second a frame with a rectangle alone, and the third
    // no frame, so empty lists are written too.
    CollisionAnimation* first = holder.AddAnimation();
    CollisionFrame* frame = ActorHolder::AddFrame(first, QwRect(175, -175, 175, -175));
    frame->AddLineSegment({1, 2}, {3, 4}, 7, true);
    frame->AddCircle({5, -2}, 3, 9, true);
    frame->AddHotSpot({8, 1}, false);
    // The id -1 is kept as an unsigned 32-bit number and reads back as 4294967295.
    ActorHolder::AddFrame(first, QwRect(10, -4, 6, -20))->AddCircle({0, 0}, 12, -1, false);
    CollisionAnimation* second = holder.AddAnimation();
    ActorHolder::AddFrame(second, QwRect(1, 0, 1, 0));
    holder.AddAnimation();
}

TEST(CollisionFrames, RectangleMirrorsStayWellFormed) {
    CollisionFrame frame;
    frame.SetBoundingRectangle(QwRect(10, -4, 6, -20), true);
    EXPECT_EQ(frame.boundingRectangle, QwRect(10, -4, 6, -20));
    // A horizontal mirror negates left and right and swaps them, so left stays below right: -4 and
    // 6 become -6 and 4. Top and bottom go the same way vertically, 10 and -20 becoming 20 and
    // -10.
    EXPECT_EQ(frame.boundingRectangleHVFlip, QwRect(20, -6, 4, -10));
    EXPECT_EQ(frame.boundingRectangleHFlip, QwRect(10, -6, 4, -20));
    EXPECT_EQ(frame.boundingRectangleVFlip, QwRect(20, -4, 6, -10));
    EXPECT_EQ(frame.GetBoundingRectangle(Collision2D::kHVFlip), QwRect(20, -6, 4, -10));

    // Without mirrors the three variants hold the plain rectangle, so a flipped lookup still finds
    // a valid one. The call also replaces the mirrors of the earlier one.
    frame.SetBoundingRectangle(QwRect(10, -4, 6, -20), false);
    EXPECT_EQ(frame.boundingRectangleHVFlip, QwRect(10, -4, 6, -20));
    EXPECT_EQ(frame.boundingRectangleHFlip, QwRect(10, -4, 6, -20));
    EXPECT_EQ(frame.boundingRectangleVFlip, QwRect(10, -4, 6, -20));
}

TEST(CollisionFrames, MirroredSegmentsSwapTheirEndPoints) {
    CollisionFrame frame;
    frame.AddLineSegment({1, 2}, {3, 4}, 7, true);
    ASSERT_EQ(frame.GetLineSegments().size(), 1u);
    const Collision2D::DynamicCollisionLineSegment& element = *frame.GetLineSegments()[0];
    ExpectSegment(element.lineSegmentNoFlip, 1, 2, 3, 4);
    // Each mirror also exchanges the end points: (1, 2) to (3, 4) mirrored both ways starts at
    // (-3, -4), the image of its former end.
    ExpectSegment(element.lineSegmentHVFlip, -3, -4, -1, -2);
    ExpectSegment(element.lineSegmentHFlip, -3, 4, -1, 2);
    ExpectSegment(element.lineSegmentVFlip, 3, -4, 1, -2);
    EXPECT_EQ(element.userId, 7u);

    frame.AddLineSegment({1, 2}, {3, 4}, 8, false);
    const Collision2D::DynamicCollisionLineSegment& plain = *frame.GetLineSegments()[1];
    ExpectSegment(plain.lineSegmentHVFlip, 1, 2, 3, 4);
    ExpectSegment(plain.lineSegmentVFlip, 1, 2, 3, 4);
}

TEST(CollisionFrames, MirroredCirclesAndHotSpots) {
    CollisionFrame frame;
    frame.AddCircle({5, -2}, 3, 0, true);
    frame.AddHotSpot({5, -2}, true);
    frame.AddHotSpot({5, -2}, false);
    const Collision2D::DynamicCollisionCircle& circle = *frame.GetCircles()[0];
    ExpectCentre(circle.circleNoFlip, 5, -2, 3);
    // Mirroring changes the signs of the centre and leaves the radius alone.
    ExpectCentre(circle.circleHVFlip, -5, 2, 3);
    ExpectCentre(circle.circleHFlip, -5, -2, 3);
    ExpectCentre(circle.circleVFlip, 5, 2, 3);
    const Collision2D::DynamicCollisionHotSpot& spot = *frame.GetHotSpots()[0];
    EXPECT_EQ(spot.hotSpotHVFlip.x, -5.0f);
    EXPECT_EQ(spot.hotSpotHVFlip.y, 2.0f);
    EXPECT_EQ(spot.hotSpotHFlip.x, -5.0f);
    EXPECT_EQ(spot.hotSpotVFlip.y, 2.0f);
    EXPECT_EQ(frame.GetHotSpots()[1]->hotSpotHVFlip.x, 5.0f);
}

TEST(CollisionActors, IndicesOutsideTheActorNameNoFrame) {
    ActorHolder holder;
    CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), QwRect(1, 0, 1, 0));
    EXPECT_EQ(holder.actor->GetFrame(0, 0), frame);
    // One past the end and -1 are tried on both levels; each gives null instead of reaching
    // outside the lists.
    EXPECT_EQ(holder.actor->GetFrame(0, 1), nullptr);
    EXPECT_EQ(holder.actor->GetFrame(1, 0), nullptr);
    EXPECT_EQ(holder.actor->GetFrame(-1, 0), nullptr);
    EXPECT_EQ(holder.actor->GetFrame(0, -1), nullptr);
}

TEST(CollisionActors, EmptyActorIsOneZeroInteger) {
    CollisionActor actor;
    Core::MemoryFile file;
    // The stream has no header: an actor without animations is just its 32-bit count.
    actor.Save(file);
    EXPECT_EQ(CollisionTest::Bytes(file), std::vector<uint8_t>({0, 0, 0, 0}));
    CollisionActor loaded;
    Core::MemoryFile input = CollisionTest::Reader(CollisionTest::Bytes(file));
    EXPECT_TRUE(loaded.Load(input));
    EXPECT_TRUE(loaded.GetAnimations().empty());
}

TEST(CollisionActors, StreamRoundTripsByteForByte) {
    ActorHolder holder;
    FillActor(holder);
    Core::MemoryFile file;
    holder.actor->Save(file);
    // The size adds up to 448 bytes. A segment takes 68, four variants of four floats and an id; a
    // circle 52, four of three floats and an id; a hot spot 32, four points without an id.
    const std::vector<uint8_t> bytes = CollisionTest::Bytes(file);
    // Counts, the first frame's 16 rectangle floats and its three lists.
    EXPECT_EQ(bytes.size(), 4 + (4 + (64 + 12 + 68 + 52 + 32) + (64 + 12 + 52)) + (4 + 64 + 12) + 4);

    ActorHolder loaded;
    Core::MemoryFile input = CollisionTest::Reader(bytes);
    ASSERT_TRUE(loaded.actor->Load(input));
    ASSERT_EQ(loaded.actor->GetAnimations().size(), 3u);
    const CollisionFrame* frame = loaded.actor->GetFrame(0, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->boundingRectangleHFlip, QwRect(175, -175, 175, -175));
    ExpectSegment(frame->GetLineSegments()[0]->lineSegmentHVFlip, -3, -4, -1, -2);
    EXPECT_EQ(frame->GetCircles()[0]->userId, 9u);
    EXPECT_EQ(loaded.actor->GetFrame(0, 1)->GetCircles()[0]->userId, 4294967295u);

    // Saving the loaded actor again also covers the fields not compared above.
    Core::MemoryFile again;
    loaded.actor->Save(again);
    EXPECT_EQ(CollisionTest::Bytes(again), bytes);
}

TEST(CollisionActors, HostileCountsFailTheLoadCleanly) {
    ActorHolder holder;
    FillActor(holder);
    Core::MemoryFile file;
    holder.actor->Save(file);
    const std::vector<uint8_t> bytes = CollisionTest::Bytes(file);

    // Every cut-off record fails, whatever was already read goes with the actor.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ActorHolder loaded;
        Core::MemoryFile truncated(bytes.data(), length);
        EXPECT_FALSE(loaded.actor->Load(truncated)) << length;
    }

    // Counts that are negative or promise more records than the bytes left.
    const struct {
        // Offset 0 is the animation count, 4 the first animation's frame count, 72 its first
        // frame's segment count and 144 that frame's circle count. In 32 bits, 0x40000000 segments
        // of 68 bytes would wrap to a size of 0, so a check against the bytes left must not
        // multiply in that width.
        size_t offset;
        int32_t value;
    } damages[] = {
        {0, -1}, {0, 0x7FFFFFFF}, {4, -5}, {4, 1000000}, {8 + 64, 0x40000000}, {8 + 64, -2}, {8 + 64 + 4 + 68, 50000},
    };
    for (const auto& damage : damages) {
        std::vector<uint8_t> damaged = bytes;
        // Writes the least significant byte first; the cast to unsigned keeps the shift well
        // defined for negative counts.
        for (int i = 0; i < 4; ++i)
            damaged[damage.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(damage.value) >> (8 * i));
        ActorHolder loaded;
        Core::MemoryFile input = CollisionTest::Reader(damaged);
        EXPECT_FALSE(loaded.actor->Load(input)) << damage.offset;
    }
}

TEST(CollisionActors, AppendingTwiceOrNothingIsIgnored) {
    ActorHolder holder;
    CollisionAnimation* animation = holder.AddAnimation();
    CollisionFrame* frame = ActorHolder::AddFrame(animation, QwRect(1, 0, 1, 0));
    EXPECT_FALSE(animation->AddCollisionFrame(frame));
    EXPECT_FALSE(animation->AddCollisionFrame(nullptr));
    EXPECT_FALSE(holder.actor->AddCollisionAnimation(animation));
    EXPECT_FALSE(holder.actor->AddCollisionAnimation(nullptr));
    EXPECT_EQ(animation->GetFrames().size(), 1u);
    EXPECT_EQ(holder.actor->GetAnimations().size(), 1u);
    // A frame shared by two animations is still deleted once.
    holder.AddAnimation()->AddCollisionFrame(frame);
}

TEST(CollisionActors, ScriptsBuildFramesFromTheirArguments) {
    CollisionTest::ScriptState lua;
    CollisionFrame frame;
    QwRect rect(10, -4, 6, -20);
    lua.SetObject("frame", &frame);
    lua.SetObject("rect", &rect);
    // Number and type of arguments choose the shape: two make a hot spot, four a segment when the
    // second is a table and a circle when it is a number. The calls with three or none match no
    // form and add nothing.
    lua.Run("frame:AddCollisionData({X = 1, Y = 2}, true)"
            "; frame:AddCollisionData({X = 1, Y = 2}, {X = 3, Y = 4}, 7, true)"
            "; frame:AddCollisionData({X = 5, Y = -2}, 3, 9, false)"
            "; frame:AddCollisionData({X = 5, Y = -2}, 3, 9)"
            "; frame:AddCollisionData()");
    ASSERT_EQ(frame.GetHotSpots().size(), 1u);
    EXPECT_EQ(frame.GetHotSpots()[0]->hotSpotHVFlip.x, -1.0f);
    ASSERT_EQ(frame.GetLineSegments().size(), 1u);
    ExpectSegment(frame.GetLineSegments()[0]->lineSegmentHFlip, -3, 4, -1, 2);
    EXPECT_EQ(frame.GetLineSegments()[0]->userId, 7u);
    ASSERT_EQ(frame.GetCircles().size(), 1u);
    ExpectCentre(frame.GetCircles()[0]->circleHVFlip, 5, -2, 3);
    EXPECT_EQ(frame.GetCircles()[0]->userId, 9u);
    // A second argument that is neither a point nor a number raises a script error instead of
    // being ignored.
    EXPECT_FALSE(lua.Try("frame:AddCollisionData({X = 1, Y = 2}, 'wide', 9, true)"));
}

TEST(CollisionActors, ScriptBoundingRectangleBuildsMirrorsUnlessToldNot) {
    CollisionTest::ScriptState lua;
    CollisionFrame frame;
    QwRect rect(10, -4, 6, -20);
    lua.SetObject("frame", &frame);
    lua.SetObject("rect", &rect);
    lua.Run("frame:SetBoundingRectangle(rect)");
    EXPECT_EQ(frame.boundingRectangleHVFlip, QwRect(20, -6, 4, -10));
    lua.Run("frame:SetBoundingRectangle(rect, false)");
    EXPECT_EQ(frame.boundingRectangleHVFlip, rect);
    lua.Run("frame:SetBoundingRectangle(rect, true)");
    EXPECT_EQ(frame.boundingRectangleHVFlip, QwRect(20, -6, 4, -10));
    // Too many arguments, or anything but a rectangle, change nothing.
    rect.top = 50;
    // rect was handed over by address, so a call that got through could store the new top of 50.
    lua.Run("frame:SetBoundingRectangle(rect, false, 1); frame:SetBoundingRectangle(frame)"
            "; frame:SetBoundingRectangle({top = 1}); frame:SetBoundingRectangle()");
    EXPECT_EQ(frame.boundingRectangle, QwRect(10, -4, 6, -20));
}

TEST(CollisionActors, ScriptAppendsCheckWhatTheyAreGiven) {
    CollisionTest::ScriptState lua;
    ActorHolder holder;
    CollisionAnimation* animation = holder.AddAnimation();
    CollisionFrame* frame = ActorHolder::AddFrame(animation, QwRect(1, 0, 1, 0));
    // Belongs to no animation until the script appends it; from then on the holder's actor reaches
    // it.
    CollisionFrame* looseFrame = new CollisionFrame();
    lua.SetObject("actor", holder.actor);
    lua.SetObject("animation", animation);
    lua.SetObject("frame", frame);
    lua.SetObject("loose", looseFrame);
    // Of these calls just the append of loose may succeed. The others pass a duplicate, nil,
    // nothing, an object of the wrong class, a number or a foreign userdata from newproxy.
    lua.Run("animation:AddCollisionFrame(frame); animation:AddCollisionFrame(nil)"
            "; animation:AddCollisionFrame(actor); animation:AddCollisionFrame(newproxy(true))"
            "; animation:AddCollisionFrame(); animation:AddCollisionFrame(loose)"
            "; actor:AddCollisionAnimation(animation); actor:AddCollisionAnimation(frame)"
            "; actor:AddCollisionAnimation(42)");
    ASSERT_EQ(animation->GetFrames().size(), 2u);
    EXPECT_EQ(animation->GetFrames()[1], looseFrame);
    EXPECT_EQ(holder.actor->GetAnimations().size(), 1u);
}

}  // namespace
