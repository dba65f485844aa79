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
        const float alongThis = Cross(toOther, other.direction) / denominator;
        const float alongOther = Cross(toOther, direction) / denominator;
        if (alongThis < 0.0f || alongOther < 0.0f)
            return Code::NoIntersection;
        point = origin.Add(direction.Scale(alongThis));
        return Code::Intersecting;
    }
    if (Cross(toOther, direction) != 0.0f)
        return Code::ParallelApart;

    // On one line: does either origin lie on the other ray?
    const float thisOnOther = ComponentRatio(origin.Subtract(other.origin), other.direction);
    const float otherOnThis = ComponentRatio(toOther, direction);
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

void Ray2D::PushToScript(lua_State* state) { PushScriptValue(state, *this); }

int Ray2D::ScriptGetOrigin(lua_State* state) {
    PushPoint2D(state, origin);
    return 1;
}

int Ray2D::ScriptSetOrigin(lua_State* state) {
    if (lua_istable(state, 1))
        LuaToPoint2D(origin, state, 1);
    return 0;
}

int Ray2D::ScriptGetDirection(lua_State* state) {
    PushVector2D(state, direction);
    return 1;
}

int Ray2D::ScriptSetDirection(lua_State* state) {
    if (lua_istable(state, 1))
        LuaToVector2D(direction, state, 1);
    return 0;
}

int Ray2D::ScriptClassifyToRay(lua_State* state) {
    const Ray2D* other = ToScriptValue<Ray2D>(state, 1);
    if (!other)
        return 0;
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
    lua_pushinteger(state, ClassifyToRayResult(*other, point, segment, ray));
    PushPoint2D(state, point);
    PushScriptValue(state, segment);
    PushScriptValue(state, ray);
    return 4;
}

int Ray2D::ScriptPerpendicular(lua_State* state) {
    const Ray2D* other = ToScriptValue<Ray2D>(state, 1);
    if (!other)
        return 0;
    lua_pushboolean(state, IsPerpendicular(*other));
    return 1;
}

int Ray2D::ScriptParallel(lua_State* state) {
    const Ray2D* other = ToScriptValue<Ray2D>(state, 1);
    if (!other)
        return 0;
    lua_pushboolean(state, IsParallel(*other));
    return 1;
}

int Ray2D::ScriptAngleBetween(lua_State* state) {
    const Ray2D* other = ToScriptValue<Ray2D>(state, 1);
    if (!other)
        return 0;
    lua_pushnumber(state, GetAngleBetween(*other));
    return 1;
}

int Ray2D::ScriptClassifyToCircle(lua_State* state) {
    const Circle2D* circle = ToScriptValue<Circle2D>(state, 1);
    if (!circle)
        return 0;
    IntersectionPoints points;
    lua_pushinteger(state, ClassifyToCircleResult(*circle, points));
    PushIntersectionPoints(state, points);
    return 3;
}

int Ray2D::ScriptTangent(lua_State* state) {
    const Circle2D* circle = ToScriptValue<Circle2D>(state, 1);
    if (!circle)
        return 0;
    Point2D point;
    lua_pushboolean(state, IsTangent(*circle, point));
    PushPoint2D(state, point);
    return 2;
}

int Ray2D::ScriptClassifyToLineSegment(lua_State* state) {
    const LineSegment2D* segment = ToScriptValue<LineSegment2D>(state, 1);
    if (!segment)
        return 0;
    Point2D point;
    LineSegment2D overlap;
    lua_pushinteger(state, segment->ClassifyToRayResult(*this, point, overlap));
    PushPoint2D(state, point);
    PushScriptValue(state, overlap);
    return 3;
}

int Ray2D::ScriptClassifyToLine(lua_State* state) {
    const Line2D* line = ToScriptValue<Line2D>(state, 1);
    if (!line)
        return 0;
    Point2D point;
    lua_pushinteger(state, line->ClassifyToRayResult(*this, point));
    PushPoint2D(state, point);
    return 2;
}

const ScriptMethodEntry Ray2D::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetOrigin", &ScriptValueMethod<Ray2D, &Ray2D::ScriptGetOrigin>},
    {"SetOrigin", &ScriptValueMethod<Ray2D, &Ray2D::ScriptSetOrigin>},
    {"GetDirection", &ScriptValueMethod<Ray2D, &Ray2D::ScriptGetDirection>},
    {"SetDirection", &ScriptValueMethod<Ray2D, &Ray2D::ScriptSetDirection>},
    {"ClassifyToRay", &ScriptValueMethod<Ray2D, &Ray2D::ScriptClassifyToRay>},
    {"Perpendicular", &ScriptValueMethod<Ray2D, &Ray2D::ScriptPerpendicular>},
    {"Parallel", &ScriptValueMethod<Ray2D, &Ray2D::ScriptParallel>},
    {"AngleBetween", &ScriptValueMethod<Ray2D, &Ray2D::ScriptAngleBetween>},
    {"ClassifyToCircle", &ScriptValueMethod<Ray2D, &Ray2D::ScriptClassifyToCircle>},
    {"Tangent", &ScriptValueMethod<Ray2D, &Ray2D::ScriptTangent>},
    {"ClassifyToLineSegment", &ScriptValueMethod<Ray2D, &Ray2D::ScriptClassifyToLineSegment>},
    {"ClassifyToLine", &ScriptValueMethod<Ray2D, &Ray2D::ScriptClassifyToLine>},
    {nullptr, nullptr},
};

}  // namespace Math
