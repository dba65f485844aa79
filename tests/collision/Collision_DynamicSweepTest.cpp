/*
 * Checks how two moving objects find their contacts in one update, first by bounding rectangles,
 * then by circles, and last the rules by which contacts are kept or passed on. The sweep tests
 * place two Body objects through Move, which also prepares the pass, then sweep the first against
 * the second and read the results of both. Contact times are fractions of the swept sub-step, and
 * a best time of 2 means nothing has been found yet. The rule tests skip the geometry and feed
 * made-up contacts to SweepParticipant and FinishSweep.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_SweepRules.h"
#include "Collision_TestSupport.h"

namespace {

using Collision2D::ContactRecord;
using Collision2D::DGEO_C;
using Collision2D::DynamicObject;
using Collision2D::ElementContact;
using Collision2D::ElementKind;
using Collision2D::QwRect;
using Collision2D::SweepParticipant;
using CollisionTest::ActorHolder;

struct LocalCircle {
    Math::Point2D centre;
    float radius;
    int32_t userId;
};

// A dynamic object on its own actor of one frame: a 10 x 10 rectangle and
// the given circles.
class Body {
public:
    explicit Body(std::initializer_list<LocalCircle> circles = {}) {
        Collision2D::CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), QwRect(5, -5, 5, -5));
        for (const LocalCircle& circle : circles)
            frame->AddCircle(circle.centre, circle.radius, circle.userId, true);
        object.AddCollisionData(holder.actor, 0, 0);
    }

    // Moves the object from one position to the other and prepares the pass.
    DynamicObject& Move(Math::Point2D from, Math::Point2D to) {
        // Both positions are set before the pass is prepared, since the number of sub-steps
        // follows from the distance between them: 0 to 10 gives ten, 18 to 11 gives seven.
        object.SetOldPosition(from);
        object.SetPosition(to);
        object.PrepareUpdate();
        return object;
    }

    // Entry 0 is read even where a test expects no contact, and its circle list is then expected
    // to be empty.
    const DGEO_C& Geometry() const { return object.GetCollisionResults()->geometryHits.GetEntry(0); }

    // Declared before the object so that it is destroyed after it and outlives the object that was
    // given its actor.
    ActorHolder holder;
    DynamicObject object;
};

// ---- Rectangles ----------------------------------------------------------------------

TEST(RectangleSweeps, FirstOverlapOfAUnitGivesBothObjectsARecord) {
    Body a;
    Body b;
    a.object.SetIndex(1);
    b.object.SetIndex(2);
    b.object.SetZCollision(7);
    int ownerA = 0;
    int ownerB = 0;
    a.object.SetGameObject(reinterpret_cast<Quarrow::GameObject*>(&ownerA));
    b.object.SetGameObject(reinterpret_cast<Quarrow::GameObject*>(&ownerB));
    // Ten sub-steps of one unit; the rectangles first overlap by 1.5 in the fourth.
    a.Move({0, 0}, {10, 0});
    // b's left edge is at 7.5. After three units a's right edge is at 8, and an overlap of 0.5 is
    // less than a unit and does not count; after four it is at 9, and 1.5 does.
    b.Move({12.5f, 0}, {12.5f, 0});
    ASSERT_EQ(a.object.GetSteps(), 10);
    a.object.TestBoundingRectangles(b.object, 3);

    const Collision2D::CollisionResults& resultsA = *a.object.GetCollisionResults();
    const Collision2D::CollisionResults& resultsB = *b.object.GetCollisionResults();
    ASSERT_EQ(resultsA.rectangleHits.GetCurrentNumber(), 1);
    ASSERT_EQ(resultsB.rectangleHits.GetCurrentNumber(), 1);
    const Collision2D::BRECT_C& hitA = resultsA.rectangleHits.GetEntry(0);
    const Collision2D::BRECT_C& hitB = resultsB.rectangleHits.GetEntry(0);
    EXPECT_EQ(hitA.rectangleIntersection, QwRect(5, 7.5f, 9, -5));
    EXPECT_EQ(hitB.rectangleIntersection, hitA.rectangleIntersection);
    EXPECT_FLOAT_EQ(hitA.contactPosition.x, 4.0f);
    EXPECT_EQ(hitB.contactPosition.x, 12.5f);
    // A record names the partner: base 9535 plus the partner's index, the layer 3 passed to the
    // sweep, and the partner's group, which is 7 for b and 0 for a, where none was set.
    EXPECT_EQ(hitA.id, static_cast<int32_t>(Collision2D::MakeObjectId(9535 + 2, 3, 7)));
    EXPECT_EQ(hitB.id, static_cast<int32_t>(Collision2D::MakeObjectId(9535 + 1, 3, 0)));
    EXPECT_EQ(hitA.gameObject, b.object.GetGameObject());
    EXPECT_EQ(hitB.gameObject, a.object.GetGameObject());
}

TEST(RectangleSweeps, TheGreaterStepCountSetsTheSubSteps) {
    Body a;
    Body b;
    a.Move({0, 0}, {3, 0});
    b.Move({18, 0}, {11, 0});
    ASSERT_EQ(a.object.GetSteps(), 3);
    ASSERT_EQ(b.object.GetSteps(), 7);
    a.object.TestBoundingRectangles(b.object, 0);
    ASSERT_EQ(a.object.GetCollisionResults()->rectangleHits.GetCurrentNumber(), 1);
    // The contact falls in the fifth of seven sub-steps. a travels just 3 in all, so its reported
    // position moves by 3/7 a sub-step, while b goes from 18 to 13.
    const float t = 5.0f * (1.0f / 7.0f);
    EXPECT_FLOAT_EQ(a.object.GetCollisionResults()->rectangleHits.GetEntry(0).contactPosition.x, 3.0f * t);
    EXPECT_FLOAT_EQ(b.object.GetCollisionResults()->rectangleHits.GetEntry(0).contactPosition.x, 18.0f - 7.0f * t);
    // The expected rectangle has moved by five whole units on both sides: a's right edge is 5 + 5
    // = 10 and b's left edge 13 - 5 = 8. At four units both edges are at 9 and nothing overlaps.
    // It cannot be worked out from a's contactPosition, which would put that edge near 7.14.
    EXPECT_EQ(a.object.GetCollisionResults()->rectangleHits.GetEntry(0).rectangleIntersection, QwRect(5, 8, 10, -5));
}

TEST(RectangleSweeps, RectanglesThatNeverMeetRecordNothing) {
    Body a;
    Body b;
    a.Move({0, 0}, {10, 0});
    b.Move({100, 0}, {90, 0});
    a.object.TestBoundingRectangles(b.object, 0);
    EXPECT_FALSE(a.object.GetCollisionResults()->HasHits());
    EXPECT_FALSE(b.object.GetCollisionResults()->HasHits());
    EXPECT_FLOAT_EQ(a.object.GetSubStepPosition().x, 10.0f);
}

// ---- Circles ---------------------------------------------------------------------------

struct SweepOutcome {
    // Times within a sub-step lie from 0 to 1, so starting at 2 lets the first contact become the
    // best one.
    float bestA = 2.0f;
    float bestB = 2.0f;
    bool hitA = false;
    bool hitB = false;
};

// Sweeps the circles of a against those of b for one sub-step. dt is its share of the whole move
// and k its number counted from 1, so it covers (k - 1) * dt to k * dt. The defaults take the
// whole move at once.
SweepOutcome SweepCircles(DynamicObject& a, DynamicObject& b, float dt = 1.0f, float k = 1.0f) {
    SweepOutcome outcome;
    a.SweepCirclesAgainstCircles(b, 0, dt, k, outcome.bestA, outcome.bestB, outcome.hitA, outcome.hitB);
    return outcome;
}

TEST(CircleSweeps, TravelTowardsACircleTouchesAtNineTenths) {
    // Whatever the partner's own travel, A meets it where it stands at the start.
    for (float partnerTravel : {0.0f, 50.0f, -30.0f}) {
        Body a({{{0, 0}, 5, 11}});
        Body b({{{0, 0}, 5, 22}});
        a.Move({0, 0}, {100, 0});
        b.Move({100, 0}, {100 + partnerTravel, 0});
        const SweepOutcome outcome = SweepCircles(a.object, b.object);
        EXPECT_TRUE(outcome.hitA) << partnerTravel;
        // The centres start 100 apart and touch at 5 + 5 = 10, after 90 of 100 units. A then
        // stands at 90, and the contact point is on its edge, 90 + 5 = 95.
        EXPECT_FLOAT_EQ(outcome.bestA, 0.9f);

        const DGEO_C& geometryA = a.Geometry();
        ASSERT_EQ(geometryA.circles.GetCurrentNumber(), 1);
        const ContactRecord& contact = geometryA.circles.GetEntry(0);
        EXPECT_FLOAT_EQ(contact.contactPoint[0].x, 95.0f);
        EXPECT_FLOAT_EQ(contact.contactPoint[0].y, 0.0f);
        EXPECT_FLOAT_EQ(contact.normal[0].x, -1.0f);
        EXPECT_EQ(contact.penetrationDistance, 0.0f);
        EXPECT_EQ(contact.numberOfIntersectedPoints, 1);
        EXPECT_EQ(contact.userId, 22u);
        EXPECT_EQ(contact.myCircleUserId[0], 11);
        EXPECT_EQ(geometryA.lineSegments.GetCurrentNumber(), 0);
        // A contact does not cut the sweep short: the stepped circle ends at 100, not at 90 where
        // it touched.
        EXPECT_FLOAT_EQ(a.object.GetStepCircles()[0].center.x, 100.0f);
    }
}

TEST(CircleSweeps, PartnerThatFoundNothingTakesTheMirroredContact) {
    Body a({{{0, 0}, 5, 11}});
    Body b({{{0, 0}, 5, 22}});
    a.Move({0, 0}, {100, 0});
    b.Move({100, 0}, {100, 0});
    const SweepOutcome outcome = SweepCircles(a.object, b.object);
    // B's own sweep never ran, so it counts as touched at the end of the sub-step.
    EXPECT_TRUE(outcome.hitB);
    EXPECT_EQ(outcome.bestB, 1.0f);
    const DGEO_C& geometryB = b.Geometry();
    ASSERT_EQ(geometryB.circles.GetCurrentNumber(), 1);
    const ContactRecord& mirrored = geometryB.circles.GetEntry(0);
    // The mirrored record keeps the contact point, turns the normal round and swaps the two ids,
    // so that B's circle is listed as its own.
    EXPECT_FLOAT_EQ(mirrored.normal[0].x, 1.0f);
    EXPECT_FLOAT_EQ(mirrored.contactPoint[0].x, 95.0f);
    EXPECT_EQ(mirrored.userId, 11u);
    EXPECT_EQ(mirrored.myCircleUserId[0], 22);
    EXPECT_EQ(mirrored.numberOfIntersectedPoints, 1);
}

TEST(CircleSweeps, StartingOverlapCountsWithinTheThickness) {
    // The centres are 7 apart and the radii add up to 10, so the depth is 3. It must be less than
    // the thickness: 3.5 lets it pass, while 3 refuses it because equality is not enough.
    const struct {
        float thickness;
        bool touches;
    } cases[] = {{8, true}, {3.5f, true}, {3, false}, {2, false}};
    for (const auto& c : cases) {
        Body a({{{0, 0}, 5, 1}});
        Body b({{{0, 0}, 5, 2}});
        a.object.SetCollisionThickness(c.thickness);
        b.object.SetCollisionThickness(c.thickness);
        a.Move({0, 0}, {10, 0});
        b.Move({7, 0}, {7, 0});
        const SweepOutcome outcome = SweepCircles(a.object, b.object);
        EXPECT_EQ(outcome.hitA, c.touches) << c.thickness;
        EXPECT_EQ(outcome.hitB, c.touches) << c.thickness;
        if (!c.touches)
            continue;
        EXPECT_EQ(outcome.bestA, 0.0f);
        const ContactRecord& contact = a.Geometry().circles.GetEntry(0);
        EXPECT_FLOAT_EQ(contact.penetrationDistance, 3.0f);
        EXPECT_FLOAT_EQ(contact.normal[0].x, -1.0f);
        EXPECT_FLOAT_EQ(contact.contactPoint[0].x, 2.0f);
    }
}

TEST(CircleSweeps, EachAcceptedOverlapLowersTheLimit) {
    // Depth 3 against the first circle, then 4 against the second: refused.
    {
        Body a({{{0, 0}, 5, 1}});
        // The circle at (3.6, 4.8) is 6 from the origin, since 12.96 + 23.04 = 36, so its depth is
        // 10 - 6 = 4. The one at (7, 0) has depth 3.
        Body b({{{7, 0}, 5, 31}, {{3.6f, 4.8f}, 5, 32}});
        a.object.SetCollisionThickness(8);
        a.Move({0, 0}, {10, 0});
        b.Move({0, 0}, {0, 0});
        SweepCircles(a.object, b.object);
        ASSERT_EQ(a.Geometry().circles.GetCurrentNumber(), 1);
        EXPECT_EQ(a.Geometry().circles.GetEntry(0).userId, 31u);
    }
    // Depth 4, then 3: both taken, at the same time, so both are listed.
    {
        // The same circles in the other order: 4 is under the thickness 8 and becomes the limit,
        // which 3 still passes. The order of a frame's circles therefore decides which overlaps
        // are reported.
        Body a({{{0, 0}, 5, 1}});
        Body b({{{3.6f, 4.8f}, 5, 32}, {{7, 0}, 5, 31}});
        a.object.SetCollisionThickness(8);
        a.Move({0, 0}, {10, 0});
        b.Move({0, 0}, {0, 0});
        SweepCircles(a.object, b.object);
        ASSERT_EQ(a.Geometry().circles.GetCurrentNumber(), 2);
        EXPECT_EQ(a.Geometry().circles.GetEntry(0).userId, 32u);
        EXPECT_EQ(a.Geometry().circles.GetEntry(1).userId, 31u);
    }
}

TEST(CircleSweeps, MovingAwayTouchesNothingWhateverTheDistance) {
    Body a({{{0, 0}, 5, 1}});
    Body b({{{0, 0}, 5, 2}});
    a.object.SetCollisionThickness(8);
    // Depth 3 is well under the thickness 8, so the direction of travel alone rules the contact
    // out.
    a.Move({0, 0}, {-10, 0});
    b.Move({7, 0}, {7, 0});
    const SweepOutcome outcome = SweepCircles(a.object, b.object);
    EXPECT_FALSE(outcome.hitA);
    EXPECT_FALSE(outcome.hitB);
    EXPECT_EQ(a.Geometry().circles.GetCurrentNumber(), 0);
}

TEST(CircleSweeps, LaterSubStepsStartFromTheCarriedShape) {
    Body a({{{0, 0}, 5, 1}});
    Body b({{{0, 0}, 5, 2}});
    a.Move({0, 0}, {100, 0});
    b.Move({100, 0}, {100, 0});
    // Sub-step 10 of 10 runs from 90 to 100, starting just in touch.
    SweepOutcome outcome = SweepCircles(a.object, b.object, 0.1f, 10.0f);
    EXPECT_FLOAT_EQ(a.object.GetStepCircles()[0].center.x, 100.0f);
    EXPECT_TRUE(outcome.hitA);
    // At the start of this sub-step A is at 90, exactly 10 from B. The time counts from there and
    // not from the start of the whole move, where it would be 0.9.
    EXPECT_FLOAT_EQ(outcome.bestA, 0.0f);
    // Sub-step 5 of 10 (40 to 50) does not reach B.
    Body c({{{0, 0}, 5, 1}});
    Body d({{{0, 0}, 5, 2}});
    c.Move({0, 0}, {100, 0});
    d.Move({100, 0}, {100, 0});
    outcome = SweepCircles(c.object, d.object, 0.1f, 5.0f);
    EXPECT_FALSE(outcome.hitA);
    EXPECT_FALSE(outcome.hitB);
    EXPECT_FLOAT_EQ(c.object.GetStepCircles()[0].center.x, 50.0f);
}

// ---- Shared rules --------------------------------------------------------------------------

ElementContact ContactWithUserId(uint32_t userId) {
    // The fixed values let a test recognise what was copied, negated or swapped, and the caller's
    // userId tells one contact from another.
    ElementContact contact;
    contact.userId = userId;
    contact.ownUserId = 100;
    contact.normal[0] = Math::Vector2D(0, 1);
    contact.contactPoint[0] = Math::Point2D(3, 4);
    contact.penetrationDistance = 0.5f;
    return contact;
}

TEST(SweepRules, ContactsKeepOnlyTheEarliestTime) {
    Body a;
    float best = 2.0f;
    SweepParticipant side(a.object, best);
    side.RecordContact(0.3f, ElementKind::kCircle, ElementKind::kCircle, ContactWithUserId(1));
    side.RecordContact(0.5f, ElementKind::kCircle, ElementKind::kCircle, ContactWithUserId(2));
    EXPECT_TRUE(side.HasHit());
    EXPECT_EQ(best, 0.3f);
    ASSERT_EQ(a.Geometry().circles.GetCurrentNumber(), 1);
    // An equal time adds to what is there. The first kind is the own element and the second the
    // partner's, which chooses the list, so this contact goes among the line segments and the
    // circle stays.
    side.RecordContact(0.3f, ElementKind::kCircle, ElementKind::kLineSegment, ContactWithUserId(3));
    EXPECT_EQ(a.Geometry().circles.GetCurrentNumber(), 1);
    ASSERT_EQ(a.Geometry().lineSegments.GetCurrentNumber(), 1);
    EXPECT_EQ(a.Geometry().lineSegments.GetEntry(0).userId, 3u);
    // An earlier time empties both lists before it is stored, so the contacts kept share one time.
    // The own element is a segment here, which puts the own id 100 in myLineSegmentUserId.
    side.RecordContact(0.1f, ElementKind::kLineSegment, ElementKind::kCircle, ContactWithUserId(4));
    EXPECT_EQ(best, 0.1f);
    EXPECT_EQ(a.Geometry().lineSegments.GetCurrentNumber(), 0);
    ASSERT_EQ(a.Geometry().circles.GetCurrentNumber(), 1);
    const ContactRecord& entry = a.Geometry().circles.GetEntry(0);
    EXPECT_EQ(entry.userId, 4u);
    EXPECT_EQ(entry.myLineSegmentUserId[0], 100);
    EXPECT_EQ(entry.numberOfIntersectedPoints, 1);
    EXPECT_EQ(entry.contactPoint[0].y, 4.0f);
}

TEST(SweepRules, OverlapLimitStartsAtTheThicknessAndFollowsAcceptedDepths) {
    Body a;
    a.object.SetCollisionThickness(8);
    float best = 2.0f;
    SweepParticipant side(a.object, best);
    // The limit begins at 8 and must be undercut, so 8 fails. 3 passes and becomes the limit,
    // which refuses 4 and another 3. With true as second argument an equal depth passes, and 2.5
    // then undercuts 3.
    EXPECT_FALSE(side.AcceptOverlap(8));
    EXPECT_TRUE(side.AcceptOverlap(3));
    EXPECT_FALSE(side.AcceptOverlap(4));
    EXPECT_FALSE(side.AcceptOverlap(3));
    EXPECT_TRUE(side.AcceptOverlap(3, true));
    EXPECT_TRUE(side.AcceptOverlap(2.5f));
}

TEST(SweepRules, ThePartnerThatApproachedKeepsItsFlagButGetsTheContact) {
    Body a;
    Body b;
    float bestA = 2.0f;
    float bestB = 2.0f;
    SweepParticipant sideA(a.object, bestA);
    SweepParticipant sideB(b.object, bestB);
    // B is marked as approaching but records no contact itself. FinishSweep then leaves its flag
    // and best time as they were, and still hands it A's contact.
    sideB.MarkApproach();
    sideA.RecordContact(0.25f, ElementKind::kCircle, ElementKind::kCircle, ContactWithUserId(7));
    Collision2D::FinishSweep(sideA, sideB);
    EXPECT_FALSE(sideB.HasHit());
    EXPECT_EQ(bestB, 2.0f);
    ASSERT_EQ(b.Geometry().circles.GetCurrentNumber(), 1);
    const ContactRecord& mirrored = b.Geometry().circles.GetEntry(0);
    EXPECT_EQ(mirrored.normal[0].y, -1.0f);
    EXPECT_EQ(mirrored.userId, 100u);
    EXPECT_EQ(mirrored.myCircleUserId[0], 7);
    EXPECT_EQ(mirrored.penetrationDistance, 0.5f);
}

TEST(SweepRules, NothingIsMirroredWhenBothTouchedOrNeither) {
    Body a;
    Body b;
    float bestA = 2.0f;
    float bestB = 2.0f;
    SweepParticipant sideA(a.object, bestA);
    SweepParticipant sideB(b.object, bestB);
    Collision2D::FinishSweep(sideA, sideB);
    EXPECT_FALSE(sideA.HasHit());
    EXPECT_FALSE(sideB.HasHit());
    sideA.RecordContact(0.5f, ElementKind::kCircle, ElementKind::kCircle, ContactWithUserId(1));
    sideB.RecordContact(0.5f, ElementKind::kCircle, ElementKind::kCircle, ContactWithUserId(2));
    Collision2D::FinishSweep(sideA, sideB);
    EXPECT_EQ(a.Geometry().circles.GetCurrentNumber(), 1);
    EXPECT_EQ(b.Geometry().circles.GetCurrentNumber(), 1);
    // A contact found later than the best one sets the flag, records
    // nothing, and leaves nothing to mirror, yet a silent partner is still hit.
    Body c;
    Body d;
    float bestC = 0.1f;
    float bestD = 2.0f;
    SweepParticipant sideC(c.object, bestC);
    SweepParticipant sideD(d.object, bestD);
    sideC.RecordContact(0.5f, ElementKind::kCircle, ElementKind::kCircle, ContactWithUserId(1));
    Collision2D::FinishSweep(sideC, sideD);
    EXPECT_TRUE(sideD.HasHit());
    // D gets the time 1 through C's flag alone; its list stays empty because C stored no contact.
    EXPECT_EQ(bestD, 1.0f);
    EXPECT_EQ(d.Geometry().circles.GetCurrentNumber(), 0);
}

}  // namespace
