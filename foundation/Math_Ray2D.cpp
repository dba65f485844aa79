/*
 * Classifies a ray against another ray or a circle by solving for the parameter along the
 * direction and rejecting negative values, which lie behind the origin. The result code tells the
 * caller which outputs were filled. The second half exposes these tests to Lua through a method
 * table, where segment and line tests are borrowed from those classes with the operands swapped.
 */
#include "Math_Ray2D.h"

#include <cmath>

#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_ScriptValue.h"

namespace Math {

int32_t Ray2D::ClassifyToRayResult(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const {
    const Vector2D toOther = other.origin.Subtract(origin);
    const float denominator = Cross(direction, other.direction);
    if (std::fabs(denominator) > kTolerance) {
        // Crossing the equation of the two rays with one direction removes that ray's unknown.
        // From (0, 0) along (1, 0) against (2, -1) along (0, 1), this gives 2 here and 1 on the
        // other ray, so they meet at (2, 0).
        const float alongThis = Cross(toOther, other.direction) / denominator;
        const float alongOther = Cross(toOther, direction) / denominator;
        if (alongThis < 0.0f || alongOther < 0.0f)
            return Code::NoIntersection;
        point = origin.Add(direction.Scale(alongThis));
        return Code::Intersecting;
    }
    // Compared with exact zero, unlike the denominator above, so the slightest offset between the
    // lines counts as apart.
    if (Cross(toOther, direction) != 0.0f)
        return Code::ParallelApart;

    // On one line: does either origin lie on the other ray?
    const float thisOnOther = ComponentRatio(origin.Subtract(other.origin), other.direction);
    const float otherOnThis = ComponentRatio(toOther, direction);
    // The ray whose origin lies ahead on the other one; if both point the same way, it is their
    // common part. The strict tests come first, leaving zero to mean a shared origin.
    const Ray2D* forward = nullptr;
    if (thisOnOther > 0.0f) {
        forward = this;
    } else if (otherOnThis > 0.0f) {
        forward = &other;
    } else if (thisOnOther == 0.0f) {
        point = origin;
        return Code::Intersecting;
    } else if (otherOnThis == 0.0f) {
        point = other.origin;
        return Code::Intersecting;
    } else {
        return Code::CollinearApart;
    }
    // For opposite directions, one origin lying ahead means both do, so the rays overlap exactly
    // between their origins and forward is not needed.
    if (direction.Dot(other.direction) > 0.0f) {
        ray = *forward;
        return Code::RaysSameWay;
    }
    segment = LineSegment2D(origin, other.origin);
    return Code::RaysFacing;
}

int32_t Ray2D::ClassifyToCircleResult(const Circle2D& circle, IntersectionPoints& points) const {
    const CircleCrossing crossing(origin, direction, circle);
    const float discriminant = crossing.GetDiscriminant();
    if (discriminant < 0.0f)
        return Code::NoIntersection;
    // Only an exact zero counts as touching here, so a ray that IsTangent accepts within its
    // tolerance may still get two points or none.
    if (discriminant == 0.0f) {
        const float t = crossing.GetTouching();
        if (t < 0.0f)
            return Code::NoIntersection;
        points.first = crossing.GetPointAt(t);
        return Code::OnePoint;
    }
    const float first = crossing.GetFirst();
    const float second = crossing.GetSecond();
    if (first >= 0.0f) {
        points.first = crossing.GetPointAt(first);
        if (second >= 0.0f) {
            points.second = crossing.GetPointAt(second);
            return Code::TwoPoints;
        }
        return Code::OnePoint;
    }
    // One crossing is behind the origin, as when the ray starts inside the circle; the remaining
    // one goes into first, and points.second stays untouched.
    if (second >= 0.0f) {
        points.first = crossing.GetPointAt(second);
        return Code::OnePoint;
    }
    return Code::NoIntersection;
}

bool Ray2D::IsTangent(const Circle2D& circle, Point2D& point) const {
    const CircleCrossing crossing(origin, direction, circle);
    const float t = crossing.GetTouching();
    if (std::fabs(crossing.GetDiscriminant()) <= kTolerance && t >= 0.0f) {
        point = crossing.GetPointAt(t);
        return true;
    }
    return false;
}

// ---- Script face -------------------------------------------------------------

namespace {

// The segment's and the line's tests against a ray, seen from the ray.
int32_t ClassifyRayToLineSegment(const Ray2D& ray, const LineSegment2D& segment, Point2D& point,
                                 LineSegment2D& overlap) {
    // ScriptQuery takes the value the method was called on as first parameter, so this puts the
    // ray there and hands over to the segment's test.
    return segment.ClassifyToRayResult(ray, point, overlap);
}

int32_t ClassifyRayToLine(const Ray2D& ray, const Line2D& line, Point2D& point) {
    return line.ClassifyToRayResult(ray, point);
}

}  // namespace

void Ray2D::PushToScript(lua_State* state) { PushScriptValue(state, *this); }

// The first entry carries the class name instead of a method, and the null pair ends the list. A
// query returns its result and then every output, whatever the code: ClassifyToRay gives four
// values, those not filled holding their defaults.
const ScriptMethodEntry Ray2D::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetOrigin", &ScriptGetter<&Ray2D::origin>},
    {"SetOrigin", &ScriptSetter<&Ray2D::origin>},
    {"GetDirection", &ScriptGetter<&Ray2D::direction>},
    {"SetDirection", &ScriptSetter<&Ray2D::direction>},
    {"ClassifyToRay", &ScriptQuery<&Ray2D::ClassifyToRayResult>},
    {"Perpendicular", &ScriptQuery<&Ray2D::IsPerpendicular>},
    {"Parallel", &ScriptQuery<&Ray2D::IsParallel>},
    {"AngleBetween", &ScriptQuery<&Ray2D::GetAngleBetween>},
    {"ClassifyToCircle", &ScriptQuery<&Ray2D::ClassifyToCircleResult>},
    {"Tangent", &ScriptQuery<&Ray2D::IsTangent>},
    {"ClassifyToLineSegment", &ScriptQuery<&ClassifyRayToLineSegment>},
    {"ClassifyToLine", &ScriptQuery<&ClassifyRayToLine>},
    {nullptr, nullptr},
};

}  // namespace Math
