// The worked examples of the swept and still tests, each a small fixture.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Collision_BodySupport.h"
#include "Collision_GeometricCollision.h"

namespace {

using Collision2D::CIR_C;
using Collision2D::ContactRecord;
using Collision2D::DGEO_C;
using Collision2D::LNS_C;
using Collision2D::QwRect;
using Collision2D::StaticCollisionCircle;
using Collision2D::StaticCollisionLineSegment;
using CollisionTest::BodyShapes;
using CollisionTest::CircleShape;
using CollisionTest::Mover;
using CollisionTest::SegmentShape;

// Checks the collision sweeps and still tests against contacts worked out by hand on small shapes.
// Each test builds a body from bounds, segments and circles, gives it a start and an end with
// Move, runs one sweep or test through the body, then reads the hit lists. Static targets leave
// records on the body alone, while a pair of bodies can leave mirrored records on both. A contact
// time is a fraction of the motion, so most expected positions are the start plus that fraction of
// the travel. The maximum interpolation value is state shared by the whole program, so a test that
// changes it has to put it back.
constexpr float kNear = 1e-4f;

// The point expression is evaluated twice, so it must have no side effects. The do-while wrapper
// makes the two checks a single statement, and since both are EXPECT checks a wrong x still lets y
// be reported.
#define EXPECT_POINT(point, ex, ey)          \
    do {                                     \
        EXPECT_NEAR((point).x, (ex), kNear); \
        EXPECT_NEAR((point).y, (ey), kNear); \
    } while (0)

// The order of the ends matters: going from a to b, the normal points to the left, so (0, 0) to
// (100, 0) faces up with normal (0, 1). Swapping the ends would turn the facing round and change
// which sweeps hit. The default id 77 is the value the tests look for in userId.
StaticCollisionLineSegment StaticSegment(Math::Point2D a, Math::Point2D b, uint32_t userId = 77) {
    StaticCollisionLineSegment segment;
    segment.SetLineSegment(Math::LineSegment2D(a, b));
    segment.SetUserId(userId);
    return segment;
}

// The default id 88 differs from the segment default 77, so a record that carries the wrong
// target's id shows up in the checks.
StaticCollisionCircle StaticCircle(Math::Point2D centre, float radius, uint32_t userId = 88) {
    StaticCollisionCircle circle;
    circle.SetCircle(Math::Circle2D(centre, radius));
    circle.SetUserId(userId);
    return circle;
}

// ---- Sweeps against static geometry --------------------------------------------------------

TEST(StaticSweepExamples, ASegmentLandingFlatOnAStaticSegment) {
    struct Case {
        const char* name;
        Math::Point2D first;
        Math::Point2D second;
        bool contact;
    };
    // Both cases cover the same ground and differ only in the order of the ends. From 60 to 40 the
    // normal points down at the floor and a contact is expected; from 40 to 60 it points up, the
    // same way as the floor's, and the sweep must ignore it.
    const Case cases[] = {
        {"facing the static segment", {60, 5}, {40, 5}, true},
        {"facing away", {40, 5}, {60, 5}, false},
    };
    for (const Case& c : cases) {
        const StaticCollisionLineSegment floor = StaticSegment({0, 0}, {100, 0});
        Mover body({QwRect(10, 0, 100, 0), {SegmentShape{c.first, c.second, 5}}});
        body.Move({0, 0}, {0, -10});
        // A motion of 10 units is expected to be cut into 10 sub-steps, so the contact at height 0
        // falls at the end of the fifth.
        ASSERT_EQ(body->GetSteps(), 10);
        body->SweepAgainstStaticLineSegment(floor, 2);
        const auto& hits = body.Results().lineSegmentHits;
        // This has to be an ASSERT, because GetEntry(0) below is only meaningful when the list
        // holds a record.
        ASSERT_EQ(hits.GetCurrentNumber(), c.contact ? 1 : 0) << c.name;
        if (!c.contact)
            continue;
        const LNS_C& hit = hits.GetEntry(0);
        ASSERT_EQ(hit.numberOfIntersectedPoints, 2);
        EXPECT_POINT(hit.contactPoint[0], 60, 0);
        EXPECT_POINT(hit.contactPoint[1], 40, 0);
        EXPECT_POINT(hit.normal[0], 0, 1);
        EXPECT_POINT(hit.normal[1], 0, 1);
        // The segment starts 5 above the floor and travels 10 down, so it lands halfway, with the
        // body at (0, -5).
        EXPECT_POINT(hit.contactPosition, 0, -5);
        // For a contact met on the way, the depth is the travel left over after it: 10 - 5 = 5.
        EXPECT_NEAR(hit.penetrationDistance, 5.0f, kNear);
        EXPECT_EQ(hit.myLineSegmentUserId[0], 5);
        // One segment gave both points, and its id is stored only in the slot of the first of
        // them. The second slot stays unset, so code reading ids must not expect one for each
        // point.
        EXPECT_EQ(hit.myLineSegmentUserId[1], Collision2D::kUnsetUserId);
        EXPECT_EQ(hit.userId, 77u);
        // The 2 passed to the sweep comes back as the second argument of the expected id.
        EXPECT_EQ(hit.id, static_cast<int32_t>(Collision2D::MakeObjectId(3535 + floor.GetId(), 2, 0)));
    }
}

// Three segments land together and offer six points, but a record holds four. The first pair stays
// in slots 0 and 1, while the third segment's pair replaces the second's in slots 2 and 3, so 30
// and 20 are gone and 90 and 80 remain.
TEST(StaticSweepExamples, ContactsAtOneTimeKeepFourPoints) {
    const StaticCollisionLineSegment floor = StaticSegment({0, 0}, {100, 0});
    Mover body({QwRect(10, 0, 100, 0),
                {SegmentShape{{60, 5}, {40, 5}}, SegmentShape{{30, 5}, {20, 5}}, SegmentShape{{90, 5}, {80, 5}}}});
    body.Move({0, 0}, {0, -10});
    body->SweepAgainstStaticLineSegment(floor, 0);
    const LNS_C& hit = body.Results().lineSegmentHits.GetEntry(0);
    ASSERT_EQ(hit.numberOfIntersectedPoints, 4);
    EXPECT_POINT(hit.contactPoint[0], 60, 0);
    EXPECT_POINT(hit.contactPoint[1], 40, 0);
    EXPECT_POINT(hit.contactPoint[2], 90, 0);
    EXPECT_POINT(hit.contactPoint[3], 80, 0);
}

TEST(StaticSweepExamples, AnEarlierContactRestartsTheRecordALaterOneIsDropped) {
    // With at most two sub-steps, the 10-unit fall is split into two moves of 5, which lets
    // contacts with different times fall inside the same sub-step and compete for the record.
    ASSERT_TRUE(Collision2D::SetMaximumInterpolationValue(2));
    const StaticCollisionLineSegment floor = StaticSegment({0, 0}, {100, 0});
    // Two sub-steps of 5: the segments reach the floor at 1, 0.6, 0.8 and 0.6 of the first.
    Mover body({QwRect(10, 0, 100, 0),
                {SegmentShape{{60, 5}, {40, 5}}, SegmentShape{{30, 3}, {20, 3}}, SegmentShape{{90, 4}, {80, 4}},
                 SegmentShape{{15, 3}, {10, 3}}}});
    body.Move({0, 0}, {0, -10});
    body->SweepAgainstStaticLineSegment(floor, 0);
    // Put back before the remaining checks, since a failing ASSERT leaves the test at once and
    // would carry the value 2 into later tests. ACircleMeetingAStaticCircle depends on 20.
    ASSERT_TRUE(Collision2D::SetMaximumInterpolationValue(20));
    const LNS_C& hit = body.Results().lineSegmentHits.GetEntry(0);
    // The pair at time 1 is written first, then thrown away when the second segment arrives at
    // 0.6. The third, at 0.8, is later and is dropped; the fourth, also at 0.6, is added. That
    // leaves 30, 20, 15 and 10.
    ASSERT_EQ(hit.numberOfIntersectedPoints, 4);
    EXPECT_POINT(hit.contactPoint[0], 30, 0);
    EXPECT_POINT(hit.contactPoint[1], 20, 0);
    EXPECT_POINT(hit.contactPoint[2], 15, 0);
    EXPECT_POINT(hit.contactPoint[3], 10, 0);
    // The position follows the earliest contact: 0.6 of a 5-unit sub-step is 3 down.
    EXPECT_POINT(hit.contactPosition, 0, -3);
}

TEST(StaticSweepExamples, ACircleMeetingAStaticCircle) {
    struct Case {
        const char* name;
        float start;
        float thickness;
        bool contact;
        float frameTime;
        float depth;
    };
    // The circles touch when their centres are 5 + 10 = 15 apart, at x = 25, which is 25/30 of the
    // motion. Starting at 28 the centres are 12 apart, an overlap of 15 - 12 = 3. A thickness of 8
    // covers that and gives a contact at time 0; a thickness of 2 does not, and nothing is
    // recorded.
    const Case cases[] = {
        {"40 ahead: sub-step 17 of 20", 0, 0, true, 25.0f / 30.0f, 5},
        {"overlapping by 3, thickness 8", 28, 8, true, 0, 3},
        {"overlapping by 3, thickness 2", 28, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        const StaticCollisionCircle target = StaticCircle({40, 0}, 10);
        Mover body({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5, 6}}});
        body->SetCollisionThickness(c.thickness);
        body.Move({c.start, 0}, {c.start + 30, 0});
        // The motion is 30 units long but the sub-steps stop at 20, so each covers 1.5 units. The
        // contact at x = 25 lies 16.67 sub-steps in, inside the seventeenth.
        ASSERT_EQ(body->GetSteps(), 20);
        body->SweepAgainstStaticCircle(target, 0);
        const auto& hits = body.Results().circleHits;
        ASSERT_EQ(hits.GetCurrentNumber(), c.contact ? 1 : 0) << c.name;
        if (!c.contact)
            continue;
        const CIR_C& hit = hits.GetEntry(0);
        EXPECT_EQ(hit.numberOfIntersectedPoints, 1);
        EXPECT_POINT(hit.contactPoint[0], 30, 0);
        EXPECT_POINT(hit.normal[0], -1, 0);
        EXPECT_NEAR(hit.contactPosition.x, c.start + 30 * c.frameTime, 1e-3f) << c.name;
        // The depth has two meanings here: the unused travel, 30 - 25 = 5, for a contact met on
        // the way, and the starting overlap, 3, for one present at time 0.
        EXPECT_NEAR(hit.penetrationDistance, c.depth, kNear) << c.name;
        EXPECT_EQ(hit.myCircleUserId[0], 6);
        EXPECT_EQ(hit.userId, 88u);
    }
}

// The centre passes 40 below the target's centre, far more than the 15 at which they would touch.
// With no hit to stop it, the sweep must leave the sub-step position at the end of the motion.
TEST(StaticSweepExamples, AMotionThatMissesWritesNothing) {
    const StaticCollisionCircle target = StaticCircle({40, 40}, 10);
    Mover body({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5}}});
    body.Move({0, 0}, {30, 0});
    body->SweepAgainstStaticCircle(target, 0);
    EXPECT_EQ(body.Results().circleHits.GetCurrentNumber(), 0);
    EXPECT_POINT(body->GetSubStepPosition(), 30, 0);
}

// ---- Tests of still objects -------------------------------------------------------------------

TEST(StillExamples, AStillObjectAgainstAStaticSegment) {
    const StaticCollisionLineSegment floor = StaticSegment({0, 0}, {100, 0});
    struct Case {
        const char* name;
        std::vector<SegmentShape> segments;
        std::vector<CircleShape> circles;
        std::vector<Math::Point2D> points;
    };
    {
        Mover body({QwRect(10, 0, 100, -10), {SegmentShape{{30, -5}, {30, 5}, 4}}});
        // Equal start and end make the body still, which is what this group of tests needs.
        body.Move({0, 0}, {0, 0});
        body->TestStillAgainstStaticLineSegment(floor, 1);
        const LNS_C& hit = body.Results().lineSegmentHits.GetEntry(0);
        ASSERT_EQ(body.Results().lineSegmentHits.GetCurrentNumber(), 1);
        ASSERT_EQ(hit.numberOfIntersectedPoints, 1);
        EXPECT_POINT(hit.contactPoint[0], 30, 0);
        // The normal is the static segment's own, not that of the upright segment crossing it.
        EXPECT_POINT(hit.normal[0], 0, 1);
        // A still body has no travel to overshoot with, so the depth is exactly zero and can be
        // compared without a tolerance.
        EXPECT_EQ(hit.penetrationDistance, 0.0f);
        EXPECT_EQ(hit.myLineSegmentUserId[0], 4);
        EXPECT_EQ(hit.userId, 77u);
    }
    {
        // The segment lies on the floor's line and runs the same way. A sweep would reject that
        // facing, but the still test accepts it and records both ends as contact points.
        Mover body({QwRect(10, 0, 100, -10), {SegmentShape{{20, 0}, {50, 0}}}});
        body.Move({0, 0}, {0, 0});
        body->TestStillAgainstStaticLineSegment(floor, 1);
        const LNS_C& hit = body.Results().lineSegmentHits.GetEntry(0);
        ASSERT_EQ(hit.numberOfIntersectedPoints, 2);
        EXPECT_POINT(hit.contactPoint[0], 20, 0);
        EXPECT_POINT(hit.contactPoint[1], 50, 0);
        EXPECT_POINT(hit.normal[1], 0, 1);
    }
    {
        // Three crossing segments, then a circle crossing at two points.
        Mover body({QwRect(10, 0, 100, -10),
                    {SegmentShape{{10, -5}, {10, 5}}, SegmentShape{{20, -5}, {20, 5}}, SegmentShape{{30, -5}, {30, 5}}},
                    {CircleShape{{60, 0}, 5, 9}}});
        body.Move({0, 0}, {0, 0});
        body->TestStillAgainstStaticLineSegment(floor, 1);
        const LNS_C& hit = body.Results().lineSegmentHits.GetEntry(0);
        // The crossings at 10, 20 and 30 fill three slots, and the circle then brings two more
        // points. The pair goes into slots 2 and 3, replacing the crossing at 30.
        ASSERT_EQ(hit.numberOfIntersectedPoints, 4);
        EXPECT_POINT(hit.contactPoint[1], 20, 0);
        // The circle cuts the floor at 55 and 65. Checking the sum, 120, leaves the order of the
        // two points open.
        EXPECT_NEAR(hit.contactPoint[2].x + hit.contactPoint[3].x, 120.0f, kNear);
        // As with segments, a pair's id sits in the slot of its first point, here slot 2.
        EXPECT_EQ(hit.myCircleUserId[2], 9);
    }
}

TEST(StillExamples, AStillCircleAgainstAStaticCircle) {
    const StaticCollisionCircle target = StaticCircle({0, 0}, 10);
    struct Case {
        float distance;
        int points;
    };
    // With radii 10 and 5, a distance of 15 touches from outside and 5 touches from inside, one
    // point each. At 2 the small circle lies wholly within the large one and the outlines never
    // meet, so there is no hit despite the overlap. At 12 the outlines cross twice.
    for (const Case& c : {Case{15, 1}, Case{5, 1}, Case{2, 0}, Case{12, 2}}) {
        Mover body({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5}}});
        body.Move({c.distance, 0}, {c.distance, 0});
        body->TestStillAgainstStaticCircle(target, 0);
        // Two crossing points still make a single record, so the list never holds more than one
        // here.
        EXPECT_EQ(body.Results().circleHits.GetCurrentNumber(), c.points ? 1 : 0) << c.distance;
        if (c.points) {
            const CIR_C& hit = body.Results().circleHits.GetEntry(0);
            EXPECT_EQ(hit.numberOfIntersectedPoints, c.points) << c.distance;
            EXPECT_POINT(hit.normal[0], 1, 0);
        }
    }
}

TEST(StillExamples, TwoStillObjectsRecordCrosswise) {
    Mover receiver({QwRect(10, -10, 10, -10), {SegmentShape{{0, -5}, {0, 5}, 1}}});
    Mover partner({QwRect(10, -10, 10, -10), {SegmentShape{{-5, 0}, {5, 0}, 2}}});
    // Set on the receiver alone: the partner needs no such flag to take part or to get its own
    // record.
    receiver->SetUpdateOnIdle(true);
    receiver->SetIndex(1);
    partner->SetIndex(2);
    receiver.Move({0, 0}, {0, 0});
    partner.Move({0, 0}, {0, 0});
    receiver->TestDynamicObject(*partner, 0);
    ASSERT_EQ(receiver.Results().geometryHits.GetCurrentNumber(), 1);
    ASSERT_EQ(partner.Results().geometryHits.GetCurrentNumber(), 1);
    const DGEO_C& own = receiver.Results().geometryHits.GetEntry(0);
    const DGEO_C& other = partner.Results().geometryHits.GetEntry(0);
    ASSERT_EQ(own.lineSegments.GetCurrentNumber(), 1);
    ASSERT_EQ(other.lineSegments.GetCurrentNumber(), 1);
    // Both records use the partner's segment, whose normal is (0, 1). The receiver stores it as it
    // is and the partner stores it reversed, while each record names the other side's user id.
    EXPECT_POINT(own.lineSegments.GetEntry(0).normal[0], 0, 1);
    EXPECT_POINT(other.lineSegments.GetEntry(0).normal[0], 0, -1);
    EXPECT_EQ(own.lineSegments.GetEntry(0).userId, 2u);
    EXPECT_EQ(other.lineSegments.GetEntry(0).userId, 1u);
    // The 2 added to the base is the partner's index, so the id identifies the object that was
    // hit.
    EXPECT_EQ(own.id, static_cast<int32_t>(Collision2D::MakeObjectId(9535 + 2, 0, 0)));

    // Without idle testing nothing runs.
    Mover idle({QwRect(10, -10, 10, -10), {SegmentShape{{0, -5}, {0, 5}, 1}}});
    idle.Move({0, 0}, {0, 0});
    idle->TestDynamicObject(*partner, 0);
    EXPECT_FALSE(idle.Results().HasHits());
}

// ---- Sweeps against a still partner -------------------------------------------------------------

TEST(StillPartnerExamples, ACircleMeetingAStillPartnerCircle) {
    struct Case {
        const char* name;
        float start;
        float end;
        float thickness;
        bool contact;
        float contactX;
    };
    // The distances match the static circle example, so a still partner must give the same
    // results: contact at x = 25, or at the start, 28, when the overlap of 3 fits within the
    // thickness. Moving away gives none, even with a thickness of 8.
    const Case cases[] = {
        {"40 ahead", 0, 30, 0, true, 25},
        {"overlapping by 3, thickness 8", 28, 58, 8, true, 28},
        {"overlapping by 3, thickness 2", 28, 58, 2, false, 0},
        {"moving away", 0, -30, 8, false, 0},
    };
    for (const Case& c : cases) {
        Mover receiver({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5, 1}}});
        Mover partner({QwRect(10, -10, 10, -10), {}, {CircleShape{{0, 0}, 10, 2}}});
        receiver->SetCollisionThickness(c.thickness);
        receiver.Move({c.start, 0}, {c.end, 0});
        partner.Move({40, 0}, {40, 0});
        receiver->TestDynamicObject(*partner, 0);
        ASSERT_EQ(receiver.Results().geometryHits.GetCurrentNumber(), c.contact ? 1 : 0) << c.name;
        if (!c.contact)
            continue;
        const DGEO_C& own = receiver.Results().geometryHits.GetEntry(0);
        const DGEO_C& other = partner.Results().geometryHits.GetEntry(0);
        EXPECT_NEAR(own.contactPosition.x, c.contactX, 1e-3f) << c.name;
        // The partner does not move, so its contact position is simply where it stands, whatever
        // the contact time.
        EXPECT_POINT(other.contactPosition, 40, 0);
        ASSERT_EQ(own.circles.GetCurrentNumber(), 1);
        ASSERT_EQ(other.circles.GetCurrentNumber(), 1);
        EXPECT_POINT(own.circles.GetEntry(0).contactPoint[0], 30, 0);
        EXPECT_POINT(own.circles.GetEntry(0).normal[0], -1, 0);
        EXPECT_POINT(other.circles.GetEntry(0).normal[0], 1, 0);
        EXPECT_EQ(own.circles.GetEntry(0).userId, 2u);
        EXPECT_EQ(other.circles.GetEntry(0).userId, 1u);
        EXPECT_EQ(other.circles.GetEntry(0).myCircleUserId[0], 2);
    }
}

TEST(StillPartnerExamples, SegmentsLandingOnAStillSegment) {
    struct Case {
        const char* name;
        SegmentShape segment;
        float start;
        float thickness;
        int points;
        float time;
    };
    // Each motion is 10 down, so an end at height 4 lands at 0.4. The tilted segment's ends start
    // at 4 - 1 = 3 and 4 + 1 = 5; only the first to land, at 0.3, is recorded. In the last three
    // cases the second end falls from 12 to 2 and never arrives, which leaves the first end to
    // decide: the thickness is inclusive, so 8 behind still counts and 9 does not.
    const Case cases[] = {
        {"flat, both ends at 4", {{10, 0}, {-10, 0}}, 4, 0, 2, 0.4f},
        {"directed the other way", {{-10, 0}, {10, 0}}, 4, 0, 0, 0},
        {"tilted: first end at 3, second at 5", {{10, -1}, {-10, 1}}, 4, 0, 1, 0.3f},
        // The first end starts behind the still segment, the second well above it.
        {"behind by 3, thickness 8", {{10, -3}, {0, 12}}, 0, 8, 1, 0},
        {"behind by 8, thickness 8", {{10, -8}, {0, 12}}, 0, 8, 1, 0},
        {"behind by 9, thickness 8", {{10, -9}, {0, 12}}, 0, 8, 0, 0},
    };
    for (const Case& c : cases) {
        Mover receiver({QwRect(10, -10, 10, -10), {c.segment}});
        Mover partner({QwRect(10, -20, 20, -10), {SegmentShape{{-20, 0}, {20, 0}, 3}}});
        receiver->SetCollisionThickness(c.thickness);
        receiver.Move({0, c.start}, {0, c.start - 10});
        partner.Move({0, 0}, {0, 0});
        // Contact times run from 0 to 1, so 2 stands for no contact yet and lets the first one
        // found replace it.
        float best = 2.0f;
        const bool hit = receiver->SweepLineSegmentsAgainstStillLineSegments(*partner, 0, 1.0f, 1.0f, best);
        const auto& list = receiver->GetCollisionResults()->geometryHits.GetEntry(0).lineSegments;
        EXPECT_EQ(hit, c.points != 0) << c.name;
        if (c.points == 0) {
            EXPECT_EQ(list.GetCurrentNumber(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(list.GetCurrentNumber(), 1) << c.name;
        const ContactRecord& entry = list.GetEntry(0);
        EXPECT_EQ(entry.numberOfIntersectedPoints, c.points) << c.name;
        EXPECT_NEAR(best, c.time, kNear) << c.name;
        EXPECT_POINT(entry.normal[0], 0, 1);
        // The contact point is placed on the still segment, at height 0, even for an end that
        // started behind it.
        EXPECT_NEAR(entry.contactPoint[0].y, 0.0f, kNear) << c.name;
        // The partner holds the mirror.
        const auto& mirrored = partner->GetCollisionResults()->geometryHits.GetEntry(0).lineSegments;
        ASSERT_EQ(mirrored.GetCurrentNumber(), 1) << c.name;
        EXPECT_POINT(mirrored.GetEntry(0).normal[0], 0, -1);
    }
}

TEST(StillPartnerExamples, StillEndsCastBackAlongTheMotion) {
    struct Case {
        const char* name;
        SegmentShape still;
        Math::Point2D to;
        float time;
        Math::Point2D point;
    };
    const Case cases[] = {
        // The nearer end of a narrow tilted segment under a wide one moving down and aside.
        {"the nearer still end", {{-2, 0}, {2, 1}}, {1, -6}, 0.3f, {2, 1}},
        // Straight down onto a level one: its end touches at once, carried by the sub-step.
        {"travel along the normal", {{-2, 0}, {2, 0}}, {0, -6}, 1.0f, {2, -6}},
    };
    for (const Case& c : cases) {
        // The moving segment spans 40 units and the still one only 4, so the moving ends pass well
        // outside it. Only the still ends can meet the wide segment, so a check of the moving ends
        // alone would miss the contact.
        Mover receiver({QwRect(10, -20, 20, -10), {SegmentShape{{20, 0}, {-20, 0}}}});
        Mover partner({QwRect(10, -10, 10, -10), {c.still}});
        receiver.Move({0, 4}, c.to);
        partner.Move({0, 0}, {0, 0});
        float best = 2.0f;
        EXPECT_TRUE(receiver->SweepLineSegmentsAgainstStillLineSegments(*partner, 0, 1.0f, 1.0f, best)) << c.name;
        // In the first case the body falls from 4 to -6. The still end at height 1 is reached
        // after 3 of 10 units, at 0.3, before the end at height 0, which would be reached at 0.4.
        EXPECT_NEAR(best, c.time, 1e-3f) << c.name;
        const ContactRecord& entry = receiver.Results().geometryHits.GetEntry(0).lineSegments.GetEntry(0);
        EXPECT_NEAR(entry.contactPoint[0].x, c.point.x, 1e-3f) << c.name;
        EXPECT_NEAR(entry.contactPoint[0].y, c.point.y, 1e-3f) << c.name;
        // The normal is the moving segment's, reversed. The tilted still segment's own normal
        // would not be (0, 1).
        EXPECT_POINT(entry.normal[0], 0, 1);
    }
}

// The lower end slides from (0, 0) to (-5, 0) without leaving the still segment's line, so there
// is no single moment of crossing. The expected contact is at the end of the slide, at time 1.
TEST(StillPartnerExamples, AnEndRunningAlongTheStillSegmentTouchesAtTheEnd) {
    Mover receiver({QwRect(10, -10, 10, -10), {SegmentShape{{0, 0}, {0, 5}}}});
    Mover partner({QwRect(10, -20, 20, -10), {SegmentShape{{-20, 0}, {20, 0}}}});
    receiver.Move({0, 0}, {-5, 0});
    partner.Move({0, 0}, {0, 0});
    float best = 2.0f;
    EXPECT_TRUE(receiver->SweepLineSegmentsAgainstStillLineSegments(*partner, 0, 1.0f, 1.0f, best));
    EXPECT_EQ(best, 1.0f);
    const auto& list = receiver.Results().geometryHits.GetEntry(0).lineSegments;
    ASSERT_EQ(list.GetCurrentNumber(), 1);
    EXPECT_POINT(list.GetEntry(0).contactPoint[0], -5, 0);
    EXPECT_POINT(list.GetEntry(0).normal[0], 0, 1);
}

// The level segment sinks from 10 to 5 and only just reaches the top of the circle at (0, 5). A
// touch on the very last instant must count, so time 1 is inclusive.
TEST(StillPartnerExamples, ASegmentWhoseLineTouchesAStillCircle) {
    Mover receiver({QwRect(10, -10, 10, -10), {SegmentShape{{10, 0}, {-10, 0}}}});
    Mover partner({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5}}});
    receiver.Move({0, 10}, {0, 5});
    partner.Move({0, 0}, {0, 0});
    float best = 2.0f;
    EXPECT_TRUE(receiver->SweepLineSegmentsAgainstStillCircles(*partner, 0, 1.0f, 1.0f, best));
    EXPECT_EQ(best, 1.0f);
    const ContactRecord& entry = receiver.Results().geometryHits.GetEntry(0).circles.GetEntry(0);
    EXPECT_POINT(entry.contactPoint[0], 0, 5);
    EXPECT_POINT(entry.normal[0], 0, 1);
}

TEST(StillPartnerExamples, TheDriverPlacesTheContactAtItsTime) {
    Mover receiver({QwRect(10, -10, 10, -10), {SegmentShape{{10, 0}, {-10, 0}}}});
    Mover partner({QwRect(10, -20, 20, -10), {SegmentShape{{-20, 0}, {20, 0}}}});
    receiver.Move({0, 4}, {0, -6});
    partner.Move({0, 0}, {0, 0});
    // Unlike the direct sweep calls above, this goes through the entry point that also fills in
    // contactPosition. The fall from 4 meets height 0 after 0.4 of 10 units, which puts the
    // receiver at (0, 0).
    receiver->TestDynamicObject(*partner, 0);
    ASSERT_EQ(receiver.Results().geometryHits.GetCurrentNumber(), 1);
    EXPECT_POINT(receiver.Results().geometryHits.GetEntry(0).contactPosition, 0, 0);
    EXPECT_POINT(partner.Results().geometryHits.GetEntry(0).contactPosition, 0, 0);
}

// ---- Two moving objects ---------------------------------------------------------------------------

TEST(MovingPairExamples, ASegmentMovingOntoACircle) {
    struct Case {
        const char* name;
        SegmentShape segment;
        bool contact;
    };
    // The circle's top is at -9 + 5 = -4, which the falling segment reaches at 0.4. Reversing the
    // ends turns the normal away from the circle and the contact is refused.
    const Case cases[] = {
        {"normal facing the circle", {{10, 0}, {-10, 0}, 1}, true},
        {"normal facing away", {{-10, 0}, {10, 0}, 1}, false},
    };
    for (const Case& c : cases) {
        Mover a({QwRect(10, -10, 10, -10), {c.segment}});
        Mover b({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5, 2}}});
        a.Move({0, 0}, {0, -10});
        b.Move({0, -9}, {0, -9});
        // Each side has its own best time and hit flag, because a contact is credited to the body
        // whose motion produced it.
        float bestA = 2.0f;
        float bestB = 2.0f;
        bool hitA = false;
        bool hitB = false;
        a->SweepLineSegmentsAgainstCircles(*b, 0, 1.0f, 1.0f, bestA, bestB, 1, hitA, hitB);
        EXPECT_EQ(hitA, c.contact) << c.name;
        if (!c.contact)
            continue;
        EXPECT_NEAR(bestA, 0.4f, kNear);
        const ContactRecord& entry = a.Results().geometryHits.GetEntry(0).circles.GetEntry(0);
        EXPECT_POINT(entry.contactPoint[0], 0, -4);
        EXPECT_POINT(entry.normal[0], 0, 1);
        EXPECT_EQ(entry.userId, 2u);
        EXPECT_EQ(entry.myLineSegmentUserId[0], 1);
    }
}

// The circle's top, at x = 14, lies beyond the segment's end at x = 10, so meeting the segment's
// line at 0.4 must not count. The end itself meets the circle 4 to the left of the centre and 3
// above it, since 16 + 9 = 25, at height -6 and time 0.6.
TEST(MovingPairExamples, AnEndPointInsideTheCircleBeyondTheSegment) {
    Mover a({QwRect(10, -10, 10, -10), {SegmentShape{{10, 0}, {-10, 0}}}});
    Mover b({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5}}});
    a.Move({0, 0}, {0, -10});
    b.Move({14, -9}, {14, -9});
    float bestA = 2.0f;
    float bestB = 2.0f;
    bool hitA = false;
    bool hitB = false;
    a->SweepLineSegmentsAgainstCircles(*b, 0, 1.0f, 1.0f, bestA, bestB, 1, hitA, hitB);
    ASSERT_TRUE(hitA);
    EXPECT_NEAR(bestA, 0.6f, kNear);
    const ContactRecord& entry = a.Results().geometryHits.GetEntry(0).circles.GetEntry(0);
    EXPECT_POINT(entry.contactPoint[0], 10, -6);
    // From the circle's centre to the end: (10 - 14, -6 + 9) / 5 = (-0.8, 0.6).
    EXPECT_POINT(entry.normal[0], -0.8f, 0.6f);
}

// Here the circle moves and the segment stays, so the contact belongs to b and is filed under its
// line segments. The centre must rise from -15 to -5, 10 of its 20 units, which gives time 0.5.
TEST(MovingPairExamples, ACircleRisingIntoASegment) {
    Mover a({QwRect(10, -10, 10, -10), {SegmentShape{{10, 0}, {-10, 0}, 1}}});
    Mover b({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5, 2}}});
    a.Move({0, 0}, {0, 0});
    b.Move({0, -15}, {0, 5});
    float bestA = 2.0f;
    float bestB = 2.0f;
    bool hitA = false;
    bool hitB = false;
    a->SweepLineSegmentsAgainstCircles(*b, 0, 1.0f, 1.0f, bestA, bestB, 1, hitA, hitB);
    EXPECT_TRUE(hitB);
    EXPECT_NEAR(bestB, 0.5f, kNear);
    const ContactRecord& entry = b.Results().geometryHits.GetEntry(0).lineSegments.GetEntry(0);
    EXPECT_POINT(entry.contactPoint[0], 0, 0);
    EXPECT_POINT(entry.normal[0], 0, -1);
    EXPECT_EQ(entry.userId, 1u);
    EXPECT_EQ(entry.myCircleUserId[0], 2);
}

// Both bodies close in at the same speed, so the gap of 40 shrinks to 10 after each has moved 15.
// Their paths go on to overlap fully at x = 20, yet each side must end up with just one record.
TEST(MovingPairExamples, TwoMovingCirclesMeetOnce) {
    Mover a({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5}}});
    Mover b({QwRect(5, -5, 5, -5), {}, {CircleShape{{0, 0}, 5}}});
    a->SetIndex(1);
    b->SetIndex(2);
    a.Move({0, 0}, {20, 0});
    b.Move({40, 0}, {20, 0});
    a->TestDynamicObject(*b, 0);
    ASSERT_EQ(a.Results().geometryHits.GetCurrentNumber(), 1);
    ASSERT_EQ(b.Results().geometryHits.GetCurrentNumber(), 1);
    // The circles touch when their centres are 10 apart, at x 15 and 25.
    EXPECT_NEAR(a.Results().geometryHits.GetEntry(0).contactPosition.x, 15.0f, 0.5f);
    EXPECT_NEAR(b.Results().geometryHits.GetEntry(0).contactPosition.x, 25.0f, 0.5f);
}

}  // namespace
