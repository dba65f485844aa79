/*
 * Finds where an infinite line meets another line, a ray or a circle, and offers the same tests to
 * scripts. The line and ray tests use cross products: that of the two directions detects
 * parallels, and another divided by it places the crossing. The circle tests choose by the
 * discriminant that CircleCrossing supplies. An output point is written only on branches that
 * report one, and the script table reaches the tests through wrapper templates and two local
 * adapters.
 */
#include "Math_Line2D.h"

#include <cmath>

#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_ScriptValue.h"

namespace Math {

int32_t Line2D::ClassifyToLineResult(const Line2D& other, Point2D& intersection) const {
    const Vector2D toOther = other.point.Subtract(point);
    const float denominator = Cross(direction, other.direction);
    if (std::fabs(denominator) <= kTolerance)
        return Cross(direction, toOther) != 0.0f ? Code::ParallelApart : Code::Overlapping;
    // Crossing both sides of point + t·direction = other.point + u·other.direction with
    // other.direction removes u. From (0, 0) along (1, 0) against (3, -2) along (0, 1), the
    // denominator is 1 and t is 3, so they meet at (3, 0).
    const float t = Cross(toOther, other.direction) / denominator;
    intersection = point.Add(direction.Scale(t));
    return Code::Intersecting;
}

int32_t Line2D::ClassifyToRayResult(const Ray2D& ray, Point2D& intersection) const {
    const Vector2D toOrigin = ray.origin.Subtract(point);
    const float denominator = Cross(direction, ray.direction);
    if (std::fabs(denominator) <= kTolerance)
        return Cross(direction, toOrigin) != 0.0f ? Code::ParallelApart : Code::Overlapping;
    // Solved for the ray's parameter rather than the line's, because only the ray has an end: a
    // negative value lies behind its origin, while 0 still counts as a crossing.
    const float alongRay = Cross(toOrigin, direction) / denominator;
    if (alongRay < 0.0f)
        return Code::NoIntersection;
    intersection = ray.origin.Add(ray.direction.Scale(alongRay));
    return Code::Intersecting;
}

int32_t Line2D::ClassifyToCircleResult(const Circle2D& circle, IntersectionPoints& points) const {
    const CircleCrossing crossing(point, direction, circle);
    const float discriminant = crossing.GetDiscriminant();
    if (discriminant < 0.0f)
        return Code::NoIntersection;
    if (discriminant == 0.0f) {
        points.first = crossing.GetPointAt(crossing.GetTouching());
        return Code::Tangent;
    }
    points.first = crossing.GetPointAt(crossing.GetFirst());
    points.second = crossing.GetPointAt(crossing.GetSecond());
    return Code::Intersecting;
}

bool Line2D::IsTangent(const Circle2D& circle, Point2D& touching) const {
    const CircleCrossing crossing(point, direction, circle);
    // Unlike ClassifyToCircleResult, which wants a discriminant of exactly 0, this accepts a near
    // miss on either side, so the two can answer differently for the same circle.
    if (std::fabs(crossing.GetDiscriminant()) > kTolerance)
        return false;
    touching = crossing.GetPointAt(crossing.GetTouching());
    return true;
}

// ---- Script face -------------------------------------------------------------

namespace {

// The direction of a Line2D or a Ray2D argument.
bool ToScriptDirection(lua_State* state, int index, Vector2D& direction) {
    if (const Line2D* line = ToScriptValue<Line2D>(state, index)) {
        direction = line->direction;
        return true;
    }
    if (const Ray2D* ray = ToScriptValue<Ray2D>(state, index)) {
        direction = ray->direction;
        return true;
    }
    return false;
}

// Perpendicular, Parallel and AngleBetween: the line's direction against that
// of the Line2D or Ray2D argument; nothing without one.
template <auto test>
int ScriptDirectionQuery(lua_State* state) {
    const Line2D* self = TakeScriptValueSelf<Line2D>(state);
    Vector2D otherDirection;
    if (!self || !ToScriptDirection(state, 1, otherDirection))
        return 0;
    return PushScriptResult(state, test(self->direction, otherDirection));
}

// The segment's test against a line, seen from the line.
int32_t ClassifyLineToLineSegment(const Line2D& line, const LineSegment2D& segment, Point2D& intersection) {
    // The roles are swapped because the segment's method limits the crossing to the segment's own
    // length; the line needs no limit.
    return segment.ClassifyToLineResult(line, intersection);
}

}  // namespace

void Line2D::PushToScript(lua_State* state) { PushScriptValue(state, *this); }

// The first row carries the table name with no function and the last is a null pair, so new
// methods belong between them.
const ScriptMethodEntry Line2D::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetPoint", &ScriptGetter<&Line2D::point>},
    {"SetPoint", &ScriptSetter<&Line2D::point>},
    {"GetDirection", &ScriptGetter<&Line2D::direction>},
    {"SetDirection", &ScriptSetter<&Line2D::direction>},
    {"ClassifyToLine", &ScriptQuery<&Line2D::ClassifyToLineResult>},
    {"Perpendicular", &ScriptDirectionQuery<&ArePerpendicular>},
    {"Parallel", &ScriptDirectionQuery<&AreParallel>},
    {"AngleBetween", &ScriptDirectionQuery<&GetAngleInDegrees>},
    {"ClassifyToCircle", &ScriptQuery<&Line2D::ClassifyToCircleResult>},
    {"Tangent", &ScriptQuery<&Line2D::IsTangent>},
    {"ClassifyToRay", &ScriptQuery<&Line2D::ClassifyToRayResult>},
    {"ClassifyToLineSegment", &ScriptQuery<&ClassifyLineToLineSegment>},
    {nullptr, nullptr},
};

}  // namespace Math
