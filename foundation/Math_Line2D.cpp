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
    const float t = Cross(toOther, other.direction) / denominator;
    intersection = point.Add(direction.Scale(t));
    return Code::Intersecting;
}

int32_t Line2D::ClassifyToRayResult(const Ray2D& ray, Point2D& intersection) const {
    const Vector2D toOrigin = ray.origin.Subtract(point);
    const float denominator = Cross(direction, ray.direction);
    if (std::fabs(denominator) <= kTolerance)
        return Cross(direction, toOrigin) != 0.0f ? Code::ParallelApart : Code::Overlapping;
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

}  // namespace

void Line2D::PushToScript(lua_State* state) { PushScriptValue(state, *this); }

int Line2D::ScriptGetPoint(lua_State* state) {
    PushPoint2D(state, point);
    return 1;
}

int Line2D::ScriptSetPoint(lua_State* state) {
    if (lua_istable(state, 1))
        LuaToPoint2D(point, state, 1);
    return 0;
}

int Line2D::ScriptGetDirection(lua_State* state) {
    PushVector2D(state, direction);
    return 1;
}

int Line2D::ScriptSetDirection(lua_State* state) {
    if (lua_istable(state, 1))
        LuaToVector2D(direction, state, 1);
    return 0;
}

int Line2D::ScriptClassifyToLine(lua_State* state) {
    const Line2D* other = ToScriptValue<Line2D>(state, 1);
    if (!other)
        return 0;
    Point2D intersection;
    lua_pushinteger(state, ClassifyToLineResult(*other, intersection));
    PushPoint2D(state, intersection);
    return 2;
}

int Line2D::ScriptPerpendicular(lua_State* state) {
    Vector2D otherDirection;
    if (!ToScriptDirection(state, 1, otherDirection))
        return 0;
    lua_pushboolean(state, ArePerpendicular(direction, otherDirection));
    return 1;
}

int Line2D::ScriptParallel(lua_State* state) {
    Vector2D otherDirection;
    if (!ToScriptDirection(state, 1, otherDirection))
        return 0;
    lua_pushboolean(state, AreParallel(direction, otherDirection));
    return 1;
}

int Line2D::ScriptAngleBetween(lua_State* state) {
    Vector2D otherDirection;
    if (!ToScriptDirection(state, 1, otherDirection))
        return 0;
    lua_pushnumber(state, GetAngleInDegrees(direction, otherDirection));
    return 1;
}

int Line2D::ScriptClassifyToCircle(lua_State* state) {
    const Circle2D* circle = ToScriptValue<Circle2D>(state, 1);
    if (!circle)
        return 0;
    IntersectionPoints points;
    lua_pushinteger(state, ClassifyToCircleResult(*circle, points));
    PushIntersectionPoints(state, points);
    return 3;
}

int Line2D::ScriptTangent(lua_State* state) {
    const Circle2D* circle = ToScriptValue<Circle2D>(state, 1);
    if (!circle)
        return 0;
    Point2D touching;
    lua_pushboolean(state, IsTangent(*circle, touching));
    PushPoint2D(state, touching);
    return 2;
}

int Line2D::ScriptClassifyToRay(lua_State* state) {
    const Ray2D* ray = ToScriptValue<Ray2D>(state, 1);
    if (!ray)
        return 0;
    Point2D intersection;
    lua_pushinteger(state, ClassifyToRayResult(*ray, intersection));
    PushPoint2D(state, intersection);
    return 2;
}

int Line2D::ScriptClassifyToLineSegment(lua_State* state) {
    const LineSegment2D* segment = ToScriptValue<LineSegment2D>(state, 1);
    if (!segment)
        return 0;
    Point2D intersection;
    lua_pushinteger(state, segment->ClassifyToLineResult(*this, intersection));
    PushPoint2D(state, intersection);
    return 2;
}

const ScriptMethodEntry Line2D::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetPoint", &ScriptValueMethod<Line2D, &Line2D::ScriptGetPoint>},
    {"SetPoint", &ScriptValueMethod<Line2D, &Line2D::ScriptSetPoint>},
    {"GetDirection", &ScriptValueMethod<Line2D, &Line2D::ScriptGetDirection>},
    {"SetDirection", &ScriptValueMethod<Line2D, &Line2D::ScriptSetDirection>},
    {"ClassifyToLine", &ScriptValueMethod<Line2D, &Line2D::ScriptClassifyToLine>},
    {"Perpendicular", &ScriptValueMethod<Line2D, &Line2D::ScriptPerpendicular>},
    {"Parallel", &ScriptValueMethod<Line2D, &Line2D::ScriptParallel>},
    {"AngleBetween", &ScriptValueMethod<Line2D, &Line2D::ScriptAngleBetween>},
    {"ClassifyToCircle", &ScriptValueMethod<Line2D, &Line2D::ScriptClassifyToCircle>},
    {"Tangent", &ScriptValueMethod<Line2D, &Line2D::ScriptTangent>},
    {"ClassifyToRay", &ScriptValueMethod<Line2D, &Line2D::ScriptClassifyToRay>},
    {"ClassifyToLineSegment", &ScriptValueMethod<Line2D, &Line2D::ScriptClassifyToLineSegment>},
    {nullptr, nullptr},
};

}  // namespace Math
