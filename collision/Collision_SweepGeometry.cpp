/*
 * Finds where the segments and circles of a moving object meet a still segment or circle within
 * one sub-step of its frame. SubStep supplies the motion: it gives the backward travel of a point
 * and carries points on to the end of the sub-step or frame. The four sweep functions cast rays
 * along that motion and hand what they find to a ContactSink as a crossing with a time, an overlap
 * present already, or a run along a line. An overlap is recorded only after the sink has accepted
 * its depth. Times are fractions of the sub-step, while most depths are measured at the frame's
 * end.
 */
#include "Collision_SweepGeometry.h"

#include <algorithm>
#include <cmath>

#include "Collision_DynamicObject.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"

namespace Collision2D {

namespace {

Math::Vector2D UnitVector(const Math::Vector2D& vector) {
    Math::Vector2D result = vector;
    result.Normalize();
    return result;
}

Math::Vector2D Between(const Math::Point2D& from, const Math::Point2D& to) {
    return Math::Vector2D(to.Subtract(from));
}

float Distance(const Math::Point2D& a, const Math::Point2D& b) { return Between(a, b).Length(); }

Math::Point2D Offset(const Math::Point2D& point, const Math::Vector2D& vector, float scale) {
    return point.Add(Math::Point2D(vector.Scale(scale)));
}

// A ray against a segment: the code and the crossing point.
int32_t CastAt(const Math::LineSegment2D& segment, const Math::Point2D& origin, const Math::Vector2D& direction,
               Math::Point2D& point) {
    Math::LineSegment2D overlap;
    return segment.ClassifyToRayResult(Math::Ray2D(origin, direction), point, overlap);
}

// Hands on the first of the ray's intersection points and drops the second. The point has a
// meaning only if the returned code reports a hit, so callers check the code first.
int32_t CastAt(const Math::Circle2D& circle, const Math::Point2D& origin, const Math::Vector2D& direction,
               Math::Point2D& point) {
    Math::IntersectionPoints points;
    const int32_t result = Math::Ray2D(origin, direction).ClassifyToCircleResult(circle, points);
    point = points.first;
    return result;
}

// The fraction of a travel at which a distance along it is reached; false
// when the travel does not reach it (a still element reaches nothing).
bool CrossingTime(float distance, float travel, float& time) {
    // Refusing a travel of zero also protects the division. A distance equal to the travel still
    // counts: 3 of 4 gives 0.75 and 4 of 4 gives 1.
    if (travel <= 0.0f || distance > travel || distance < 0.0f)
        return false;
    time = distance / travel;
    return true;
}

// Leaves pointCount at FoundContact's own default; a contact with two points is built from this
// one by setting the count and the second point afterwards.
FoundContact OnePoint(float time, const Math::Point2D& point, const Math::Vector2D& normal, float depth,
                      ElementKind ownKind, int32_t ownUserId) {
    FoundContact contact;
    contact.time = time;
    contact.point[0] = point;
    contact.normal[0] = normal;
    contact.depth = depth;
    contact.ownKind = ownKind;
    contact.ownUserId = ownUserId;
    return contact;
}

}  // namespace

// stepNumber counts from 1, so the sub-step covers the time from (k - 1) * dt to k * dt. With dt =
// 0.25 and k = 2, start is the object's reference point at 0.25 and end the same point at 0.5.
SubStep::SubStep(DynamicObject& target, float stepLength, float stepNumber, int32_t stepCount)
    : object(target),
      dt(stepLength),
      k(stepNumber),
      steps(stepCount),
      start(target.PointAtTime(Math::Point2D(), (stepNumber - 1.0f) * stepLength)),
      end(target.PointAtTime(Math::Point2D(), stepNumber * stepLength)) {}

// Saves one PointAtTime call when the start is known already. knownStart must be the reference
// point at (k - 1) * dt, because CarryFromStart measures its points from it.
SubStep::SubStep(DynamicObject& target, float stepLength, float stepNumber, int32_t stepCount,
                 const Math::Point2D& knownStart)
    : object(target),
      dt(stepLength),
      k(stepNumber),
      steps(stepCount),
      start(knownStart),
      end(target.PointAtTime(Math::Point2D(), stepNumber * stepLength)) {}

// Answers where the spot of the object that is at this point when the sub-step ends came from. The
// point is taken relative to end and rewound by dt; the result is the unit direction back to
// there, with the distance in length. An object that shifts by (3,0) without turning gives (-1,0)
// and 3. Casting from a still point along this direction finds the part of the object that will
// run into it.
Math::Vector2D SubStep::RelativeTravel(const Math::Point2D& point, float& length) const {
    const Math::Point2D relative = point.Subtract(end);
    Math::Vector2D travel = Between(relative, object.RewindPoint(relative, dt));
    length = travel.Length();
    travel.Normalize();
    return travel;
}

// Advances by the time left after this sub-step. With 4 steps, k = 3 and dt = 0.25 that is 0.25;
// in the last sub-step it is 0.
Math::Point2D SubStep::CarryFromEnd(const Math::Point2D& point) const {
    return object.AdvancePoint(point.Subtract(end), (static_cast<float>(steps) - k) * dt).Add(end);
}

// The fraction counts from the start of the sub-step, in the same unit as dt: passing dt carries
// the point to the sub-step's end.
Math::Point2D SubStep::CarryFromStart(const Math::Point2D& point, float fraction) const {
    return object.AdvancePoint(point.Subtract(start), fraction).Add(start);
}

void PartnerSink::Record(ContactCause cause, const FoundContact& found) {
    // The cause outranks the time found: an overlap counts from the very start and a run along the
    // line from the end, and only a crossing keeps its own time.
    const float time = cause == ContactCause::kOverlap ? 0.0f
                       : cause == ContactCause::kAlongLine ? 1.0f
                                                           : found.time;
    ElementContact contact;
    contact.penetrationDistance = found.depth;
    contact.pointCount = found.pointCount;
    for (int32_t i = 0; i < found.pointCount && i < 2; ++i) {
        contact.contactPoint[i] = found.point[i];
        contact.normal[i] = found.normal[i];
    }
    contact.userId = partnerUserId;
    contact.ownUserId = found.ownUserId;
    side.RecordContact(time, found.ownKind, partnerKind, contact);
}

// normal is computed from the direction member, not from the parameter, so direction has to stay
// declared before normal in the class.
StillSegment::StillSegment(const Math::LineSegment2D& value)
    : segment(value), direction(UnitVector(value.GetDirection())), normal(-direction.y, direction.x) {}

// ---- A segment of the object against a still segment --------------------------------------

namespace {

// A crossing found for one end: its distance, travel and point.
struct EndCandidate {
    bool found = false;
    float distance = 0.0f;
    float travel = 0.0f;
    Math::Point2D point;  // on the still segment for the object's ends, on the object's segment for still ends
};

}  // namespace

// Works in three stages. The object's own end points are cast forward at the still segment, then
// the still segment's ends are cast back at the object's segment, and last the nearest crossing,
// or a tied pair, is recorded. Overlaps and runs along the line are reported at once during the
// first two stages; crossings wait in ends and stillEnds, because the choice needs all of them.
void SweepSegmentAgainstStillSegment(const SubStep& step, size_t element, const Math::LineSegment2D& start,
                                     const Math::LineSegment2D& end, const StillSegment& target,
                                     ContactSink& sink, SegmentSweepRules rules) {
    DynamicObject& object = step.object;
    const int32_t userId = object.GetLineSegmentUserId(element);
    const Math::LineSegment2D& local = *object.GetSelectedLineSegments()[element];
    const Math::Vector2D ownDirection = UnitVector(start.GetDirection());
    const Math::Vector2D ownNormal(-ownDirection.y, ownDirection.x);
    const Math::Vector2D& nS = target.normal;
    const Math::Point2D& A = target.segment.pointA;
    const Math::Point2D& B = target.segment.pointB;
    const auto record = [&](ContactCause cause, const FoundContact& contact) { sink.Record(cause, contact); };

    // The object's end points cast along their own travel.
    EndCandidate ends[2];
    const Math::Point2D starts[2] = {start.pointA, start.pointB};
    const Math::Point2D stops[2] = {end.pointA, end.pointB};
    // stops is the pose at the end of the sub-step and limits the crossing, while atFrameEnd is
    // the pose at the end of the whole frame and serves for depth.
    const Math::Point2D atFrameEnd[2] = {object.LocalPointAtEnd(local.pointA), object.LocalPointAtEnd(local.pointB)};
    for (int i = 0; i < 2; ++i) {
        Math::Vector2D travel = Between(starts[i], stops[i]);
        const float length = travel.Length();
        travel.Normalize();
        // An end counts only if it moves against the still normal and not against the object's own
        // normal, which means the front of the object's segment leads. Motion exactly parallel to
        // either segment passes.
        if (nS.Dot(travel) > 0.0f || ownNormal.Dot(travel) < 0.0f)
            continue;
        sink.MarkApproach();
        Math::Point2D hit;
        const int32_t result = CastAt(target.segment, starts[i], travel, hit);
        // A crossing beyond the sub-step's travel is dropped, and the overlap test below is not
        // tried for it either.
        if (result == 0) {
            const float distance = Distance(hit, starts[i]);
            if (distance <= length)
                ends[i] = EndCandidate{true, distance, length, hit};
        } else if (result == 19) {
            // The ray lies along the still segment. The product is negative only if the end starts
            // strictly between A and B: for A = (0,0) and B = (4,0), a start at (1,0) gives -3 and
            // counts, one at (5,0) gives 5 and does not.
            if (Between(starts[i], A).Dot(Between(starts[i], B)) < 0.0f)
                record(ContactCause::kAlongLine,
                       OnePoint(1.0f, stops[i], nS, std::max(0.0f, -nS.Dot(Between(A, atFrameEnd[i]))),
                                ElementKind::kLineSegment, userId));
        } else if (CastAt(target.segment, starts[i], nS, hit) == 0) {
            // The cast along the still normal hits only when the end is already behind the
            // segment, and the distance is how deep. The recorded depth is another one, taken at
            // the frame's end: with normal (0,1), hit (2,0) and final position (2,-0.5) it is 0.5,
            // and 0 if the end has come out again.
            const float depth = Distance(hit, starts[i]);
            if (sink.AcceptOverlap(depth, true))
                record(ContactCause::kOverlap,
                       OnePoint(0.0f, hit, nS, std::max(0.0f, -nS.Dot(Between(hit, atFrameEnd[i]))),
                                ElementKind::kLineSegment, userId));
        }
    }

    // The still segment's ends, B then A, cast back along the object's motion.
    EndCandidate stillEnds[2];  // A, B
    const Math::Point2D stillPoints[2] = {A, B};
    const Math::Vector2D minusNormal = ownNormal.Negate();
    // Takes a spot on the segment in its start pose to the frame's end. With 4 steps, k = 3 and dt
    // = 0.25 it advances by 2 * 0.25, the time from 0.5 to 1.
    const auto carried = [&](const Math::Point2D& onSegment) {
        return step.CarryFromStart(onSegment, (static_cast<float>(step.steps) - step.k + 1.0f) * step.dt);
    };
    for (int i = 1; i >= 0; --i) {
        // B only when a found nothing, A only when b found nothing.
        if (ends[i == 1 ? 0 : 1].found)
            continue;
        const Math::Point2D& Q = stillPoints[i];
        float length = 0.0f;
        // This travel points backwards, so the sign tests are the reverse of those for the
        // object's own ends.
        const Math::Vector2D travel = step.RelativeTravel(Q, length);
        if (nS.Dot(travel) < 0.0f)
            continue;
        Math::Point2D hit;
        if (ownNormal.Dot(travel) <= 0.0f)
            sink.MarkApproach();
        if (ownNormal.Dot(travel) <= 0.0f && CastAt(start, Q, travel, hit) == 0) {
            const float distance = Distance(hit, Q);
            if (distance <= length) {
                // The rules choose whether travel along the still normal or along the still
                // direction is reported at once. Any other travel becomes a candidate for the last
                // stage.
                const float along = travel.Dot(rules.immediateAlongNormal ? target.normal : target.direction);
                if (along == 1.0f || along == -1.0f)
                    record(ContactCause::kAlongLine,
                           OnePoint(1.0f, step.CarryFromStart(hit, step.dt), minusNormal,
                                    std::max(0.0f, -ownNormal.Dot(Between(Q, carried(hit)))),
                                    ElementKind::kLineSegment, userId));
                else
                    stillEnds[i] = EndCandidate{true, distance, length, hit};
            }
        }
        // Q can be inside the object only if the own end of the same letter lies on the inner side
        // of Q. With direction (1,0) and B = (4,0), an own pointB at x = 1 gives -3 and passes.
        // This test runs whether or not the cast above found a crossing.
        const Math::Point2D& ownEnd = i == 1 ? start.pointB : start.pointA;
        const float inside = target.direction.Dot(Between(Q, ownEnd));
        if ((i == 1 && inside < 0.0f) || (i == 0 && inside > 0.0f)) {
            if (CastAt(start, Q, ownNormal, hit) == 0 && sink.AcceptOverlap(Distance(hit, Q), true))
                record(ContactCause::kOverlap,
                       OnePoint(0.0f, Q, minusNormal, std::max(0.0f, ownNormal.Dot(Between(Q, carried(hit)))),
                                ElementKind::kLineSegment, userId));
        }
    }

    // The nearest candidate, or two within a tie of each other.
    struct Candidate {
        const EndCandidate* end;
        bool isOwn;
        Math::Point2D point;
        float depth;
    };
    // An own end touches at the hit on the still segment, and its depth is how far that end is
    // behind the still normal at the frame's end.
    const auto ownCandidate = [&](int i) {
        return Candidate{&ends[i], true, ends[i].point,
                         std::max(0.0f, -nS.Dot(Between(ends[i].point, atFrameEnd[i])))};
    };
    // A still end touches at itself, so the contact point is the end, and the stored hit on the
    // object's segment serves only for the depth.
    const auto stillCandidate = [&](int i) {
        return Candidate{&stillEnds[i], false, stillPoints[i],
                         std::max(0.0f, ownNormal.Dot(Between(stillPoints[i], carried(stillEnds[i].point))))};
    };
    const auto single = [&](const Candidate& c) {
        record(ContactCause::kCrossing,
               OnePoint(c.end->distance / c.end->travel, c.point, c.isOwn ? nS : minusNormal, c.depth,
                        ElementKind::kLineSegment, userId));
    };
    // Two distances within kDistanceTie mean that the segments land flat: one contact with both
    // points, the still normal for both and the time of the first. Otherwise the nearer one is
    // recorded alone with its own normal and depth.
    const auto pair = [&](const Candidate& first, const Candidate& second, float pairDepth) {
        const float d1 = first.end->distance;
        const float d2 = second.end->distance;
        if (std::fabs(d1 - d2) <= kDistanceTie) {
            FoundContact contact = OnePoint(d1 / first.end->travel, first.point, nS, pairDepth,
                                            ElementKind::kLineSegment, userId);
            contact.pointCount = 2;
            contact.point[1] = second.point;
            contact.normal[1] = nS;
            record(ContactCause::kCrossing, contact);
        } else {
            single(d2 < d1 - kDistanceTie ? second : first);
        }
    };
    // A candidate without travel is left out, because single and pair divide by the travel.
    const bool a = ends[0].found && ends[0].travel > 0.0f;
    const bool b = ends[1].found && ends[1].travel > 0.0f;
    const bool stillA = stillEnds[0].found && stillEnds[0].travel > 0.0f;
    const bool stillB = stillEnds[1].found && stillEnds[1].travel > 0.0f;
    // The chain covers all possible pairs: B was skipped if a was found and A if b was found, so a
    // can only join with A and b only with B.
    if (a && b)
        pair(ownCandidate(0), ownCandidate(1), ownCandidate(0).depth);
    else if (a && stillA)
        pair(ownCandidate(0), stillCandidate(0), ownCandidate(0).depth);
    else if (b && stillB)
        pair(ownCandidate(1), stillCandidate(1), ownCandidate(1).depth);
    else if (stillA && stillB)
        pair(stillCandidate(0), stillCandidate(1),
             std::max(0.0f, -nS.Dot(Between(A, carried(stillEnds[0].point)))));
    else if (a)
        single(ownCandidate(0));
    else if (b)
        single(ownCandidate(1));
    else if (stillA)
        single(stillCandidate(0));
    else if (stillB)
        single(stillCandidate(1));
}

// ---- A circle of the object against a still segment ---------------------------------------

void SweepCircleAgainstStillSegment(const SubStep& step, size_t element, const Math::Circle2D& start,
                                    const Math::Circle2D& end, const StillSegment& target, ContactSink& sink,
                                    CircleSweepRules rules) {
    DynamicObject& object = step.object;
    const int32_t userId = object.GetCircleUserId(element);
    const float r = start.radius;
    const Math::Point2D centreAtEnd = object.LocalPointAtEnd(object.GetSelectedCircles()[element]->center);
    const Math::Vector2D& nS = target.normal;
    // The point of the circle that faces the still segment, one radius from the centre against the
    // normal. It meets the segment's inner part first, so the circle can be cast as a single
    // point.
    const Math::Point2D nearest = Offset(start.center, nS, -r);
    const Math::Point2D nearestAtEnd = Offset(centreAtEnd, nS, -r);
    Math::Vector2D travel = Between(start.center, end.center);
    const float length = travel.Length();
    travel.Normalize();

    int32_t firstResult = -1;
    if (nS.Dot(travel) <= 0.0f) {
        sink.MarkApproach();
        Math::Point2D hit;
        firstResult = CastAt(target.segment, nearest, travel, hit);
        float time = 0.0f;
        if (firstResult == 0) {
            if (CrossingTime(Distance(hit, nearest), length, time))
                sink.Record(ContactCause::kCrossing,
                            OnePoint(time, hit, nS, std::max(0.0f, -nS.Dot(Between(hit, nearestAtEnd))),
                                     ElementKind::kCircle, userId));
        } else if (firstResult == 19) {
            // The ray runs along the segment's line, so the nearer of the two segment ends gives
            // the distance. The contact just grazes and gets depth 0.
            const float distance =
                std::min(Distance(target.segment.pointA, nearest), Distance(target.segment.pointB, nearest));
            if (CrossingTime(distance, length, time))
                sink.Record(ContactCause::kCrossing,
                            OnePoint(time, nearest, UnitVector(Between(nearest, start.center)), 0.0f,
                                     ElementKind::kCircle, userId));
        } else if (CastAt(target.segment, nearest, nS, hit) == 0 &&
                   sink.AcceptOverlap(Distance(nearest, hit), false)) {
            // The facing point has already passed the segment. The stored depth is the distance of
            // that point from the segment's line at the frame's end.
            Math::Point2D foot;
            const float depth = nearestAtEnd.DistanceToLine(target.segment.pointA, target.direction, foot);
            sink.Record(ContactCause::kOverlap, OnePoint(0.0f, nearest, nS, depth, ElementKind::kCircle, userId));
        }
    }
    // The ends matter only if the facing point missed the segment, which is code 1, or if the
    // circle moves away and the rules still ask for them. firstResult is still -1 when it moves
    // away.
    if (nS.Dot(travel) <= 0.0f ? firstResult != 1 : !rules.endsWhenMovingAway)
        return;

    // The still segment's ends cast back along the object's motion at the circle.
    const Math::Point2D ends[2] = {target.segment.pointA, target.segment.pointB};
    float distances[2] = {kNoCandidate, kNoCandidate};
    float lengths[2] = {0.0f, 0.0f};
    Math::Vector2D travels[2];
    for (int i = 0; i < 2; ++i) {
        // Filled before the skip below, so travels and lengths are valid later even for an end
        // without a candidate.
        travels[i] = step.RelativeTravel(ends[i], lengths[i]);
        Math::Point2D hit;
        if (nS.Dot(travels[i]) < 0.0f)
            continue;
        sink.MarkApproach();
        if (CastAt(start, ends[i], travels[i], hit) != 1)
            distances[i] = Distance(hit, ends[i]);
    }
    // The nearer end wins. If neither has a candidate, i is 1 and CrossingTime has to turn
    // kNoCandidate down as farther than the travel, so that value must stay larger than any real
    // distance.
    const int i = distances[0] < distances[1] ? 0 : 1;
    const Math::Point2D& Q = ends[i];
    // Measures how far the circle reaches past Q at the frame's end. With Q = (0,0), normal (0,1),
    // radius 1 and final centre (0,0.4), the lowest point is (0,-0.6) and the depth 0.6.
    const auto depthAt = [&](const Math::Vector2D& normal) {
        return std::max(0.0f, normal.Dot(Between(Offset(centreAtEnd, normal, -r), Q)));
    };
    float time = 0.0f;
    if (CrossingTime(distances[i], lengths[i], time)) {
        // The centre is moved to the time of contact, so the normal runs from the corner to where
        // the centre is at that moment.
        const Math::Point2D centre = Offset(start.center, Between(start.center, end.center), time);
        const Math::Vector2D normal = UnitVector(Between(Q, centre));
        sink.Record(ContactCause::kCrossing, OnePoint(time, Q, normal, depthAt(normal), ElementKind::kCircle, userId));
        return;
    }
    Math::Point2D hit;
    // No crossing in this sub-step, so Q may lie inside the circle from the start. The cast goes
    // the other way, along the object's motion, and measures how far Q is from the circle's rim.
    if (nS.Dot(travels[i]) >= 0.0f && CastAt(start, Q, travels[i].Negate(), hit) == 14 &&
        sink.AcceptOverlap(Distance(hit, Q), false)) {
        const Math::Vector2D normal = UnitVector(Between(Q, start.center));
        sink.Record(ContactCause::kOverlap, OnePoint(0.0f, Q, normal, depthAt(normal), ElementKind::kCircle, userId));
    }
}

// ---- A segment of the object against a still circle ----------------------------------------

void SweepSegmentAgainstStillCircle(const SubStep& step, size_t element, const Math::LineSegment2D& end,
                                    const Math::Circle2D& target, ContactSink& sink) {
    DynamicObject& object = step.object;
    const int32_t userId = object.GetLineSegmentUserId(element);
    const Math::Point2D& K = target.center;
    const float rS = target.radius;
    const Math::Vector2D direction = UnitVector(end.GetDirection());
    const Math::Vector2D normal(-direction.y, direction.x);
    Math::Point2D foot;
    const float distance = K.DistanceToLine(end.pointA, direction, foot);
    // Negative when the foot lies strictly between the two ends, 0 when it falls on one of them
    // and positive when it lies outside.
    const float footSide = Between(foot, end.pointA).Dot(Between(foot, end.pointB));
    const auto carried = [&](const Math::Point2D& point) { return step.CarryFromEnd(point); };
    // The normal runs from the circle's centre to the contact point, and the depth is how far
    // atEnd, the same spot of the object at the frame's end, lies below the surface there.
    const auto record = [&](ContactCause cause, float time, const Math::Point2D& point, const Math::Point2D& atEnd) {
        const Math::Vector2D g = UnitVector(Between(K, point));
        sink.Record(cause, OnePoint(time, point, g, std::max(0.0f, g.Dot(Between(atEnd, point))),
                                    ElementKind::kLineSegment, userId));
    };

    if (distance < rS && footSide < 0.0f) {
        float length = 0.0f;
        const Math::Vector2D travel = step.RelativeTravel(foot, length);
        Math::Point2D exit;
        if (normal.Dot(travel) <= 0.0f)
            sink.MarkApproach();
        if (normal.Dot(travel) <= 0.0f && CastAt(target, foot, travel, exit) == 14) {
            // x is the way covered since the foot's spot entered the circle. A travel of 4 with x
            // = 1 means entry at 0.75. If x exceeds the travel, the spot was inside before the
            // sub-step began, which makes it an overlap.
            const float x = Distance(foot, exit);
            const Math::Vector2D g = UnitVector(Between(K, exit));
            if (length > 0.0f && length >= x)
                record(ContactCause::kCrossing, (length - x) / length, exit, carried(foot));
            else if (sink.AcceptOverlap(std::max(0.0f, Between(foot, exit).Dot(g)), false))
                record(ContactCause::kOverlap, 0.0f, exit, carried(foot));
        }
    } else if (distance < rS) {
        // The line cuts the circle but the foot is not strictly inside the segment, so the two
        // ends are tested on their own.
        const Math::Point2D points[2] = {end.pointA, end.pointB};
        float distances[2] = {kNoCandidate, kNoCandidate};
        float lengths[2] = {0.0f, 0.0f};
        Math::Point2D exits[2];
        for (int i = 0; i < 2; ++i) {
            const Math::Vector2D travel = step.RelativeTravel(points[i], lengths[i]);
            const int32_t where = points[i].ClassifyToCircle(target);
            if (normal.Dot(travel) > 0.0f || where == 2)
                continue;
            sink.MarkApproach();
            if (where == 3 && CastAt(target, points[i], travel, exits[i]) == 14) {
                // The distance runs from the end's position at the start of the sub-step to where
                // its path enters the circle. A travel of 4 and a distance of 3 give a time of
                // 0.75.
                const Math::Point2D relative = points[i].Subtract(step.end);
                const Math::Point2D atStart = object.RewindPoint(relative, step.dt).Add(step.end);
                distances[i] = Distance(atStart, exits[i]);
            } else if (where == 0) {
                // Here the point itself serves as the contact, and the whole travel as the
                // distance makes its time 1.
                distances[i] = lengths[i];
                exits[i] = points[i];
            }
        }
        // The smaller distance is the earlier entry. On equal values the second end is taken, and
        // if both are kNoCandidate nothing is recorded.
        const int i = distances[0] < distances[1] ? 0 : 1;
        if (distances[i] == kNoCandidate)
            return;
        if (lengths[i] > 0.0f && lengths[i] >= distances[i]) {
            record(ContactCause::kCrossing, distances[i] / lengths[i], exits[i], carried(points[i]));
        } else {
            const Math::Vector2D g = UnitVector(Between(K, exits[i]));
            if (sink.AcceptOverlap(Between(points[i], exits[i]).Dot(g), false))
                record(ContactCause::kOverlap, 0.0f, exits[i], carried(points[i]));
        }
    } else if (distance == rS && footSide <= 0.0f) {
        float length = 0.0f;
        const Math::Vector2D travel = step.RelativeTravel(foot, length);
        // Touching the line at the end of the sub-step: recorded as a crossing at its end.
        if (normal.Dot(travel) <= 0.0f) {
            sink.MarkApproach();
            record(ContactCause::kCrossing, 1.0f, foot, carried(foot));
        }
    }
}

// ---- A circle of the object against a still circle -------------------------------------------

void SweepCircleAgainstStillCircle(const SubStep& step, size_t element, const Math::Circle2D& start,
                                   const Math::Circle2D& end, const Math::Circle2D& target, ContactSink& sink) {
    DynamicObject& object = step.object;
    const float r = start.radius;
    const Math::Point2D& K = target.center;
    Math::Vector2D toTarget = Between(start.center, K);
    const float gap = toTarget.Length();
    Math::Vector2D travel = Between(start.center, end.center);
    const float length = travel.Length();
    toTarget.Normalize();
    travel.Normalize();
    // Moving away cannot start a contact. Motion at a right angle to the line between the centres
    // gives 0 and goes on.
    if (toTarget.Dot(travel) < 0.0f)
        return;
    sink.MarkApproach();
    Math::Point2D nearest = start.center;
    // nearest becomes the point of the centre's path that comes closest to K, found on the line
    // through K across the travel.
    const float along = start.center.DistanceToLineObject(Math::Line2D(K, Math::Vector2D(-travel.y, travel.x)), nearest);
    const float miss = Distance(K, nearest);
    const float reach = target.radius + r;
    if (miss > reach)
        return;
    // By Pythagoras, back is the way from the touching position to the closest point; the return
    // above keeps the root's argument from going negative. With radii adding to 5, the start at
    // (0,0), a travel of (12,0) and K = (10,3), miss is 3, back 4, x = 10 - 4 = 6, the centre
    // touches at (6,0) and the time is 0.5.
    const float back = std::sqrt(reach * reach - miss * miss);
    const float x = along - back;
    const Math::Point2D centre = Offset(nearest, travel, -back);
    const Math::Vector2D g = UnitVector(Between(K, centre));
    const Math::Point2D point = Offset(K, g, target.radius);
    // g points from the still circle to the moving one, so the deepest point of the moving circle
    // is one radius back along g; a circle that has left again gets 0.
    const auto depthFrom = [&](const Math::Point2D& centreAt) {
        return std::max(0.0f, -g.Dot(Between(point, Offset(centreAt, g, -r))));
    };
    const int32_t userId = object.GetCircleUserId(element);
    float time = 0.0f;
    // A negative x puts the touching position behind the start, so the circles overlap already. A
    // positive x beyond the travel records nothing, as a later sub-step may still reach it.
    if (x >= 0.0f) {
        if (CrossingTime(x, length, time)) {
            const Math::Point2D atEnd = object.LocalPointAtEnd(object.GetSelectedCircles()[element]->center);
            sink.Record(ContactCause::kCrossing,
                        OnePoint(time, point, g, depthFrom(atEnd), ElementKind::kCircle, userId));
        }
    } else if (sink.AcceptOverlap(reach - gap, false)) {
        // Unlike the crossing, the overlap takes its depth from the object's old pose, not from
        // the frame's end.
        const Math::Point2D oldCentre = object.GetOldCircles()[element].center;
        sink.Record(ContactCause::kOverlap, OnePoint(0.0f, point, g, depthFrom(oldCentre), ElementKind::kCircle, userId));
    }
}

}  // namespace Collision2D
