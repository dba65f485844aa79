// Stream form of segments: A.x, A.y, B.x, B.y, each a little-endian 32-bit
// float (16 bytes).

#include "Math_LineSegment2D.h"

#include <cmath>

#include "Core_File.h"
#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"
#include "Math_ScriptValue.h"

namespace Math {

namespace {

// Both bounds are included, so touching at an end point counts as a hit. A NaN fails both
// comparisons and is treated as outside.
bool InUnitRange(float t) { return 0.0f <= t && t <= 1.0f; }

// Segments known to lie on one line: 19 with their overlap, or 21. The ends
// of the shorter segment are placed along the longer one (the other one on a
// tie); a partial overlap runs from the end that lies inside to the end of the
// longer segment beyond it.
int32_t ClassifyOnOneLine(const LineSegment2D& segment, const LineSegment2D& other, LineSegment2D& overlap) {
    const Point2D& a = segment.pointA;
    const Point2D& b = segment.pointB;
    const Point2D& c = other.pointA;
    const Point2D& d = other.pointB;
    const Vector2D direction = segment.GetDirection();
    const Vector2D otherDirection = other.GetDirection();
    // Tells which end of the longer segment lies beyond an end that is inside: with opposite
    // directions the choice between the longer one's two ends is reversed.
    const bool sameWay = direction.Dot(otherDirection) > 0.0f;

    // Testing only the shorter segment's ends is enough, since it cannot reach past both ends of
    // the longer one: if neither end is inside, the two are apart.
    if (otherDirection.Length() < direction.Length()) {
        const bool cInside = InUnitRange(ComponentRatio(c.Subtract(a), direction));
        const bool dInside = InUnitRange(ComponentRatio(d.Subtract(a), direction));
        // With the segment from (0, 0) to (10, 0) and the other from (8, 0) to (12, 0), c lies at
        // 0.8 and d at 1.2, so the overlap runs from c to b, (8, 0) to (10, 0). Segments that only
        // touch end to end also report an overlap, of zero length.
        if (cInside && dInside)
            overlap = LineSegment2D(c, d);
        else if (cInside)
            overlap = LineSegment2D(c, sameWay ? b : a);
        else if (dInside)
            overlap = LineSegment2D(d, sameWay ? a : b);
        else
            return Code::CollinearApart;
        return Code::Overlapping;
    }

    // Here this segment is the shorter or equal one, so the roles are exchanged and a and b are
    // measured from c along the other's direction. With a at 5, b at 7, c at 0 and d at 6 on one
    // axis, a is inside and the overlap runs from 5 to 6.
    const bool aInside = InUnitRange(ComponentRatio(a.Subtract(c), otherDirection));
    const bool bInside = InUnitRange(ComponentRatio(b.Subtract(c), otherDirection));
    if (aInside && bInside)
        overlap = LineSegment2D(a, b);
    else if (aInside)
        overlap = LineSegment2D(a, sameWay ? d : c);
    else if (bInside)
        overlap = LineSegment2D(b, sameWay ? c : d);
    else
        return Code::CollinearApart;
    return Code::Overlapping;
}

}  // namespace

int32_t LineSegment2D::ClassifyToLineSegmentResult(const LineSegment2D& other, Point2D& point,
                                                   LineSegment2D& overlap) const {
    const Vector2D direction = GetDirection();
    const Vector2D otherDirection = other.GetDirection();
    const Vector2D toOther = other.pointA.Subtract(pointA);
    const float denominator = Cross(direction, otherDirection);
    if (std::fabs(denominator) > kTolerance) {
        // t runs along this segment and u along the other, and both must lie in 0 to 1. For (0, 0)
        // to (4, 0) against (1, -1) to (1, 3), the denominator is 16 and both t and u are 4 / 16 =
        // 0.25, which gives the point (1, 0).
        const float t = Cross(toOther, otherDirection) / denominator;
        const float u = Cross(toOther, direction) / denominator;
        if (!InUnitRange(t) || !InUnitRange(u))
            return Code::NoIntersection;
        point = pointA.Add(direction.Scale(t));
        return Code::Intersecting;
    }
    // Parallel: lines closer than one unit count as the same line.
    if (std::fabs(Cross(direction, toOther)) > 1.0f)
        return Code::ParallelApart;
    LineSegment2D found;
    const int32_t code = ClassifyOnOneLine(*this, other, found);
    // The caller's overlap is assigned only with the code that reports one, which keeps the rule
    // that the other outputs are left alone.
    if (code == Code::Overlapping)
        overlap = found;
    return code;
}

// The second operand is bounded at both ends like the first, as u is held to 0 to 1. The parallel
// case is stricter than in ClassifyToLineSegmentResult: for (0, 0) to (10, 0) and a parallel
// segment 0.0625 above it the cross product is 0.625, which that method accepts as one line and
// this function reports as ParallelApart.
int32_t ClassifyLineSegmentToRay(const LineSegment2D& segment, const LineSegment2D& other) {
    const Vector2D direction = segment.GetDirection();
    const Vector2D otherDirection = other.GetDirection();
    const Vector2D toOther = other.pointA.Subtract(segment.pointA);
    const float denominator = Cross(direction, otherDirection);
    if (std::fabs(denominator) > kTolerance) {
        const float t = Cross(toOther, otherDirection) / denominator;
        const float u = Cross(toOther, direction) / denominator;
        return InUnitRange(t) && InUnitRange(u) ? Code::Intersecting : Code::NoIntersection;
    }
    if (Cross(direction, toOther) != 0.0f)
        return Code::ParallelApart;
    // ClassifyOnOneLine needs somewhere to put the overlap; only its code is passed on.
    LineSegment2D unused;
    return ClassifyOnOneLine(segment, other, unused);
}

int32_t LineSegment2D::ClassifyToRayResult(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const {
    const Vector2D direction = GetDirection();
    const Vector2D toOrigin = ray.origin.Subtract(pointA);
    const float denominator = Cross(direction, ray.direction);
    if (std::fabs(denominator) > kTolerance) {
        const float alongRay = Cross(toOrigin, direction) / denominator;
        const float alongSegment = Cross(toOrigin, ray.direction) / denominator;
        // The ray has no far end, so its parameter is checked only against 0, while the segment's
        // must stay within 0 to 1.
        if (alongRay < 0.0f || !InUnitRange(alongSegment))
            return Code::NoIntersection;
        point = pointA.Add(direction.Scale(alongSegment));
        return Code::Intersecting;
    }
    if (Cross(direction, toOrigin) != 0.0f)
        return Code::ParallelApart;

    // On the ray's line: where the two ends lie along the ray.
    const float ratioA = ComponentRatio(pointA.Subtract(ray.origin), ray.direction);
    const float ratioB = ComponentRatio(pointB.Subtract(ray.origin), ray.direction);
    // A lies ahead of the origin. If B does not lie behind it, the whole segment is covered;
    // otherwise the overlap is cut at the origin. For a ray from (0, 0) along (1, 0), A at (4, 0)
    // and B at (-2, 0) give (4, 0) to (0, 0).
    if (ratioA > 0.0f) {
        overlap = LineSegment2D(pointA, ratioB >= 0.0f ? pointB : ray.origin);
        return Code::Overlapping;
    }
    // A is at or behind the origin by now, so the covered part runs from B back to the origin,
    // against the segment's own direction.
    if (ratioB > 0.0f) {
        overlap = LineSegment2D(pointB, ray.origin);
        return Code::Overlapping;
    }
    // Neither end is ahead of the origin any more, so an end exactly on it is the single shared
    // point. This must come after the two overlap checks, or a segment starting at the origin and
    // running along the ray would be reduced to a point.
    if (ratioA == 0.0f) {
        point = pointA;
        return Code::Intersecting;
    }
    if (ratioB == 0.0f) {
        point = pointB;
        return Code::Intersecting;
    }
    return Code::CollinearApart;
}

int32_t LineSegment2D::ClassifyToLineResult(const Line2D& line, Point2D& point) const {
    const Vector2D direction = GetDirection();
    const Vector2D toLine = line.point.Subtract(pointA);
    const float denominator = Cross(direction, line.direction);
    if (std::fabs(denominator) <= kTolerance)
        return Cross(direction, toLine) != 0.0f ? Code::ParallelApart : Code::Overlapping;
    const float t = Cross(toLine, line.direction) / denominator;
    // Only the segment's parameter needs a check, because the line extends both ways without end.
    if (!InUnitRange(t))
        return Code::NoIntersection;
    point = pointA.Add(direction.Scale(t));
    return Code::Intersecting;
}

int32_t LineSegment2D::ClassifyToCircleResult(const Circle2D& circle, IntersectionPoints& points) const {
    // Starting at A with the unnormalised direction makes the parameter 0 at A and 1 at B, so
    // InUnitRange can reject roots beyond the ends.
    const CircleCrossing crossing(pointA, GetDirection(), circle);
    const float discriminant = crossing.GetDiscriminant();
    if (discriminant < 0.0f)
        return Code::NoIntersection;
    if (discriminant == 0.0f) {
        const float t = crossing.GetTouching();
        if (!InUnitRange(t))
            return Code::NoIntersection;
        points.first = crossing.GetPointAt(t);
        return Code::Tangent;
    }
    const float first = crossing.GetFirst();
    const float second = crossing.GetSecond();
    // A lone hit goes into points.first, whichever root it came from, and points.second is then
    // left alone. A segment wholly inside the circle has both roots out of range and reports
    // NoIntersection: from (0, 0) to (1, 0) in a circle of radius 5 about the origin they are -5
    // and 5.
    if (InUnitRange(first)) {
        points.first = crossing.GetPointAt(first);
        if (InUnitRange(second)) {
            points.second = crossing.GetPointAt(second);
            return Code::TwoPoints;
        }
        return Code::OnePoint;
    }
    if (InUnitRange(second)) {
        points.first = crossing.GetPointAt(second);
        return Code::OnePoint;
    }
    return Code::NoIntersection;
}

bool LineSegment2D::IsTangent(const Circle2D& circle, Point2D& point) const {
    const CircleCrossing crossing(pointA, GetDirection(), circle);
    const float t = crossing.GetTouching();
    // The touching point must also fall on the segment; a tangent line that touches beyond A or B
    // does not count.
    if (std::fabs(crossing.GetDiscriminant()) <= kTolerance && InUnitRange(t)) {
        point = crossing.GetPointAt(t);
        return true;
    }
    return false;
}

bool LineSegment2D::IsPerpendicular(const LineSegment2D& other) const {
    return ArePerpendicular(GetDirection(), other.GetDirection());
}

bool LineSegment2D::IsParallel(const LineSegment2D& other) const {
    return AreParallel(GetDirection(), other.GetDirection());
}

bool LineSegment2D::IsAligned(const LineSegment2D& other) const {
    // Once the directions are parallel, one point of the other segment on this line puts all of it
    // there, so testing its A is enough.
    return IsParallel(other) && Cross(GetDirection(), other.pointA.Subtract(pointA)) == 0.0f;
}

float LineSegment2D::GetAngleBetween(const LineSegment2D& other) const {
    Vector2D direction = GetDirection();
    Vector2D otherDirection = other.GetDirection();
    // AngleBetweenNormalized is given unit vectors, so both directions are scaled first, in local
    // copies.
    direction.Normalize();
    otherDirection.Normalize();
    return AngleBetweenNormalized(direction, otherDirection);
}

void LineSegment2D::Save(Core::File& file) const {
    WritePoint2D(file, pointA);
    WritePoint2D(file, pointB);
}

bool LineSegment2D::Load(Core::File& file) {
    Point2D readA;
    Point2D readB;
    ReadPoint2D(file, readA);
    ReadPoint2D(file, readB);
    // One check after both reads covers a failure in either, and the members are assigned only
    // after it, so a short stream cannot replace A and keep the old B.
    if (file.HasFailed())
        return false;
    pointA = readA;
    pointB = readB;
    return true;
}

// ---- Script face -------------------------------------------------------------

void LineSegment2D::PushToScript(lua_State* state) { PushScriptValue(state, *this); }

int LineSegment2D::ScriptClassifyToLineSegment(lua_State* state) {
    LineSegment2D other;
    // A LineSegment2D value is tried first, then two point tables at 1 and 2. Anything else
    // returns no results to the script.
    if (const LineSegment2D* given = ToScriptValue<LineSegment2D>(state, 1)) {
        other = *given;
    } else if (lua_istable(state, 1) && lua_istable(state, 2)) {
        LuaToPoint2D(other.pointA, state, 1);
        LuaToPoint2D(other.pointB, state, 2);
    } else {
        return 0;
    }
    Point2D point;
    LineSegment2D overlap;
    // Three values go back in a fixed order: code, point, overlap. Those that the code does not
    // fill are still pushed, as default objects, so a script has to look at the code before using
    // them.
    PushScriptResult(state, ClassifyToLineSegmentResult(other, point, overlap));
    PushScriptResult(state, point);
    PushScriptResult(state, overlap);
    return 3;
}

// ClassifyToLineSegment goes through ScriptValueMethod because it reads its own arguments in two
// forms; the other tests have fixed signatures and use ScriptQuery.
const ScriptMethodEntry LineSegment2D::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetPointA", &ScriptGetter<&LineSegment2D::pointA>},
    {"SetPointA", &ScriptSetter<&LineSegment2D::pointA>},
    {"GetPointB", &ScriptGetter<&LineSegment2D::pointB>},
    {"SetPointB", &ScriptSetter<&LineSegment2D::pointB>},
    {"ClassifyToLineSegment", &ScriptValueMethod<LineSegment2D, &LineSegment2D::ScriptClassifyToLineSegment>},
    {"Perpendicular", &ScriptQuery<&LineSegment2D::IsPerpendicular>},
    {"Parallel", &ScriptQuery<&LineSegment2D::IsParallel>},
    // The scripts know the method by this spelling.
    {"Alligned", &ScriptQuery<&LineSegment2D::IsAligned>},
    {"AngleBetween", &ScriptQuery<&LineSegment2D::GetAngleBetween>},
    {"ClassifyToCircle", &ScriptQuery<&LineSegment2D::ClassifyToCircleResult>},
    {"Tangent", &ScriptQuery<&LineSegment2D::IsTangent>},
    {"ClassifyToRay", &ScriptQuery<&LineSegment2D::ClassifyToRayResult>},
    {"ClassifyToLine", &ScriptQuery<&LineSegment2D::ClassifyToLineResult>},
    {nullptr, nullptr},
};

}  // namespace Math
