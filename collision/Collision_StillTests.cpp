// Tests of a dynamic object that did not move, at the pose it stands in:
// every touching pair of elements is a contact, without time or depth.

#include <algorithm>

#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_SweepRules.h"

namespace Collision2D {

namespace {

// Works on a copy, because Normalize changes its vector in place and the argument is const.
Math::Vector2D Normalised(const Math::Vector2D& vector) {
    Math::Vector2D result = vector;
    result.Normalize();
    return result;
}

// Turns the unit direction by a quarter turn, so a segment that runs the other way has the
// opposite normal. A direction of (4,0) becomes (1,0) and yields (0,1).
Math::Vector2D NormalOf(const Math::LineSegment2D& segment) {
    const Math::Vector2D direction = Normalised(segment.GetDirection());
    return Math::Vector2D(-direction.y, direction.x);
}

// The points where two shapes touch: 0, 1 or 2.
struct Touch {
    // Readers must go by count: point entries at or past it are leftovers of the classifier and
    // mean nothing.
    int32_t count = 0;
    Math::Point2D point[2];
};

// Two result codes count as touching: 0 leaves its one point in touch.point[0], where the
// classifier wrote it directly, and 19 delivers a shared stretch whose two ends become the points.
// Any other code keeps count at 0.
Touch SegmentAgainstSegment(const Math::LineSegment2D& a, const Math::LineSegment2D& b) {
    Touch touch;
    Math::LineSegment2D overlap;
    const int32_t result = a.ClassifyToLineSegmentResult(b, touch.point[0], overlap);
    if (result == 0) {
        touch.count = 1;
    } else if (result == 19) {
        touch.count = 2;
        touch.point[0] = overlap.pointA;
        touch.point[1] = overlap.pointB;
    }
    return touch;
}

// Turns a classifier code into a count: 15 means both points, the two codes passed in mean one,
// and everything else means no touch. With 13 and 14 passed in, a result of 14 gives 1 and a
// result of 27 gives 0. The points are copied in every case, so count alone tells which are valid.
Touch FromPoints(int32_t result, const Math::IntersectionPoints& points, int32_t one, int32_t otherOne) {
    Touch touch;
    touch.point[0] = points.first;
    touch.point[1] = points.second;
    touch.count = result == 15 ? 2 : (result == one || result == otherOne) ? 1 : 0;
    return touch;
}

Touch SegmentAgainstCircle(const Math::LineSegment2D& a, const Math::Circle2D& b) {
    Math::IntersectionPoints points;
    return FromPoints(a.ClassifyToCircleResult(b, points), points, 13, 14);
}

Touch CircleAgainstSegment(const Math::Circle2D& a, const Math::LineSegment2D& b) {
    Math::IntersectionPoints points;
    return FromPoints(a.ClassifyToLineSegmentResult(b, points), points, 13, 14);
}

// A single point between two circles comes under codes 27 and 28, not the 13 and 14 of a segment
// with a circle; 15 stays the code for two points.
Touch CircleAgainstCircle(const Math::Circle2D& a, const Math::Circle2D& b) {
    Math::IntersectionPoints points;
    return FromPoints(a.ClassifyToCircleResult(b, points), points, 27, 28);
}

// Adds the points to a static hit record, at most four in all.
void AddToRecord(ContactRecord& entry, const Touch& touch, const Math::Vector2D& normal, ElementKind ownKind,
                 int32_t ownUserId) {
    // The new points take the last touch.count slots below the clamped count. With 1 stored and 2
    // new, count is 3 and slots 1 and 2 are written. With 3 stored and 2 new, count stops at 4 and
    // slots 2 and 3 are written, which replaces the former slot 2.
    const int32_t count = std::min(entry.numberOfIntersectedPoints + touch.count, 4);
    int32_t* ownIds = ownKind == ElementKind::kLineSegment ? entry.myLineSegmentUserId : entry.myCircleUserId;
    for (int32_t i = 0; i < touch.count; ++i) {
        const int32_t slot = count - touch.count + i;
        entry.contactPoint[slot] = touch.point[i];
        entry.normal[slot] = normal;
        ownIds[slot] = ownUserId;
    }
    entry.numberOfIntersectedPoints = count;
    entry.penetrationDistance = 0.0f;
}

// listKind is the kind of the other side's element and decides which list the entry belongs to.
// The caller fills the entry in place and then confirms it through CommitEntry with the same kind.
ContactRecord& NextEntry(DynamicObject& object, ElementKind listKind) {
    DGEO_C& record = object.GetCollisionResults()->geometryHits.GetNext();
    return listKind == ElementKind::kCircle ? static_cast<ContactRecord&>(record.circles.GetNext())
                                            : static_cast<ContactRecord&>(record.lineSegments.GetNext());
}

// Fetches the geometry record again instead of being handed it, so nothing may advance
// geometryHits between NextEntry and this call. What is committed is the inner circle or segment
// entry, not the geometry record around it.
void CommitEntry(DynamicObject& object, ElementKind listKind) {
    DGEO_C& record = object.GetCollisionResults()->geometryHits.GetNext();
    if (listKind == ElementKind::kCircle)
        record.CommitCircle();
    else
        record.CommitLineSegment();
}

// One entry on each side for a touching pair: the receiver's with the
// test's normal, the partner's with the opposite one, user ids crosswise.
void RecordPair(DynamicObject& receiver, DynamicObject& partner, const Touch& touch, const Math::Vector2D& normal,
                ElementKind receiverKind, int32_t receiverUserId, ElementKind partnerKind, int32_t partnerUserId) {
    // Writes from slot 0, because a touching pair has an entry of its own here, while AddToRecord
    // gathers the points of several elements in one entry.
    const auto fill = [&touch](ContactRecord& entry, const Math::Vector2D& n, ElementKind ownKind, int32_t ownId,
                               int32_t otherId) {
        entry.numberOfIntersectedPoints = touch.count;
        for (int32_t i = 0; i < touch.count; ++i) {
            entry.contactPoint[i] = touch.point[i];
            entry.normal[i] = n;
        }
        entry.penetrationDistance = 0.0f;
        entry.userId = static_cast<uint32_t>(otherId);
        (ownKind == ElementKind::kLineSegment ? entry.myLineSegmentUserId : entry.myCircleUserId)[0] = ownId;
    };
    // Each side files its entry under the kind of the other side's element. When a receiver's
    // segment touches a partner's circle, the receiver gets a circle entry with the circle's id as
    // userId and the segment's id as its own; the partner gets a line segment entry with the two
    // ids exchanged.
    fill(NextEntry(receiver, partnerKind), normal, receiverKind, receiverUserId, partnerUserId);
    CommitEntry(receiver, partnerKind);
    fill(NextEntry(partner, receiverKind), normal.Negate(), partnerKind, partnerUserId, receiverUserId);
    CommitEntry(partner, receiverKind);
}

}  // namespace

// Gathers the touches of all the object's elements with one static segment in a single hit,
// committed once at the end. Without a touch the entry is neither written nor committed.
void DynamicObject::TestStillAgainstStaticLineSegment(const StaticCollisionLineSegment& element, uint8_t layerIndex) {
    const Math::LineSegment2D* shape = element.GetLineSegment();
    if (!shape)
        return;
    LNS_C& entry = collisionResults.lineSegmentHits.GetNext();
    const Math::Vector2D normal = NormalOf(*shape);
    bool hit = false;
    for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i) {
        // The old shapes are the pose the object stands in; the same index picks a shape and its
        // user id.
        const Touch touch = SegmentAgainstSegment(oldLineSegments[i], *shape);
        if (touch.count == 0)
            continue;
        AddToRecord(entry, touch, normal, ElementKind::kLineSegment, GetLineSegmentUserId(i));
        hit = true;
    }
    for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
        const Touch touch = CircleAgainstSegment(oldCircles[i], *shape);
        if (touch.count == 0)
            continue;
        AddToRecord(entry, touch, normal, ElementKind::kCircle, GetCircleUserId(i));
        hit = true;
    }
    if (!hit)
        return;
    // Id, pose and owner hold for the whole hit, so they are filled once after the loops. The
    // element id is shifted by the base for its kind before it is combined with the layer and Z
    // value.
    entry.id = static_cast<int32_t>(MakeObjectId(static_cast<uint32_t>(element.GetId()) + kStaticLineSegmentBase,
                                                 layerIndex, element.GetZCollision()));
    entry.contactPosition = oldPosition;
    entry.contactOrientation = oldOrientation;
    entry.userId = element.GetUserId();
    entry.gameObject = element.GetGameObject();
    collisionResults.CommitLineSegmentHit();
}

// Follows the same course as the test against a static segment, but the normal depends on the
// element that touches, so the points of one hit can carry different normals.
void DynamicObject::TestStillAgainstStaticCircle(const StaticCollisionCircle& element, uint8_t layerIndex) {
    const Math::Circle2D* shape = element.GetCircle();
    if (!shape)
        return;
    CIR_C& entry = collisionResults.circleHits.GetNext();
    bool hit = false;
    for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i) {
        const Touch touch = SegmentAgainstCircle(oldLineSegments[i], *shape);
        if (touch.count == 0)
            continue;
        // The object's own normal is reversed, (0,1) to (0,-1), because the record holds the
        // normal as seen from the other surface.
        AddToRecord(entry, touch, NormalOf(oldLineSegments[i]).Negate(), ElementKind::kLineSegment,
                    GetLineSegmentUserId(i));
        hit = true;
    }
    for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
        const Touch touch = CircleAgainstCircle(oldCircles[i], *shape);
        if (touch.count == 0)
            continue;
        // Runs from the static centre to the object's centre: (0,0) and (3,4) give (0.6,0.8).
        const Math::Vector2D normal = Normalised(Math::Vector2D(oldCircles[i].center.Subtract(shape->center)));
        AddToRecord(entry, touch, normal, ElementKind::kCircle, GetCircleUserId(i));
        hit = true;
    }
    if (!hit)
        return;
    entry.id = static_cast<int32_t>(MakeObjectId(static_cast<uint32_t>(element.GetId()) + kStaticCircleBase,
                                                 layerIndex, element.GetZCollision()));
    entry.contactPosition = oldPosition;
    entry.contactOrientation = oldOrientation;
    entry.userId = element.GetUserId();
    entry.gameObject = element.GetGameObject();
    collisionResults.CommitCircleHit();
}

// Tries every pairing of the two objects' segments and records each touching one separately on
// both objects, so one call can add many entries. The result tells the caller whether anything was
// recorded.
bool DynamicObject::TestStillLineSegmentsAgainstLineSegments(DynamicObject& partner, uint8_t) {
    bool hit = false;
    for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i) {
        for (size_t j = 0; j < partner.GetSweptLineSegmentCount(); ++j) {
            const Touch touch = SegmentAgainstSegment(oldLineSegments[i], partner.oldLineSegments[j]);
            if (touch.count == 0)
                continue;
            RecordPair(*this, partner, touch, NormalOf(partner.oldLineSegments[j]), ElementKind::kLineSegment,
                       GetLineSegmentUserId(i), ElementKind::kLineSegment, partner.GetLineSegmentUserId(j));
            hit = true;
        }
    }
    return hit;
}

bool DynamicObject::TestStillLineSegmentsAgainstCircles(DynamicObject& partner, uint8_t) {
    bool hit = false;
    for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i) {
        for (size_t j = 0; j < partner.GetSweptCircleCount(); ++j) {
            const Touch touch = SegmentAgainstCircle(oldLineSegments[i], partner.oldCircles[j]);
            if (touch.count == 0)
                continue;
            // The partner's circle has no single normal, so this object's segment normal is
            // reversed for its own entry; RecordPair then gives the partner the unreversed one.
            RecordPair(*this, partner, touch, NormalOf(oldLineSegments[i]).Negate(), ElementKind::kLineSegment,
                       GetLineSegmentUserId(i), ElementKind::kCircle, partner.GetCircleUserId(j));
            hit = true;
        }
    }
    return hit;
}

bool DynamicObject::TestStillCirclesAgainstLineSegments(DynamicObject& partner, uint8_t) {
    bool hit = false;
    for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
        for (size_t j = 0; j < partner.GetSweptLineSegmentCount(); ++j) {
            const Touch touch = CircleAgainstSegment(oldCircles[i], partner.oldLineSegments[j]);
            if (touch.count == 0)
                continue;
            // The partner's segment supplies the normal for this object's entry, and the partner
            // receives its negation.
            RecordPair(*this, partner, touch, NormalOf(partner.oldLineSegments[j]), ElementKind::kCircle,
                       GetCircleUserId(i), ElementKind::kLineSegment, partner.GetLineSegmentUserId(j));
            hit = true;
        }
    }
    return hit;
}

bool DynamicObject::TestStillCirclesAgainstCircles(DynamicObject& partner, uint8_t) {
    bool hit = false;
    for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
        for (size_t j = 0; j < partner.GetSweptCircleCount(); ++j) {
            const Touch touch = CircleAgainstCircle(oldCircles[i], partner.oldCircles[j]);
            if (touch.count == 0)
                continue;
            // Points from the partner's centre to this object's, so exchanging the two objects
            // would flip it, in keeping with the opposite normals RecordPair writes.
            const Math::Vector2D normal =
                Normalised(Math::Vector2D(oldCircles[i].center.Subtract(partner.oldCircles[j].center)));
            RecordPair(*this, partner, touch, normal, ElementKind::kCircle, GetCircleUserId(i), ElementKind::kCircle,
                       partner.GetCircleUserId(j));
            hit = true;
        }
    }
    return hit;
}

}  // namespace Collision2D
