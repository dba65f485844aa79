#pragma once
// Infinite lines: the points point + s·direction for every s, their tests
// against lines, rays and circles, and the script table "Line2D".

#include <cstdint>

#include "Core_Object.h"
#include "Math_Ray2D.h"
#include "Math_Vector2D.h"

struct ScriptMethodEntry;

namespace Math {

class Circle2D;
struct IntersectionPoints;

class Line2D final : public Core::Base {
public:
    static constexpr const char* kScriptName = "Line2D";
    // Script methods: GetPoint, SetPoint, GetDirection, SetDirection,
    // ClassifyToLine, Perpendicular, Parallel, AngleBetween (degrees; each of
    // the three takes a Line2D or a Ray2D), ClassifyToCircle, Tangent,
    // ClassifyToRay, ClassifyToLineSegment.
    static const ScriptMethodEntry scriptMethods[];

    Point2D point;
    Vector2D direction;

    Line2D() = default;
    Line2D(const Point2D& point, const Vector2D& direction) : point(point), direction(direction) {}
    Line2D(const Line2D&) = default;
    Line2D& operator=(const Line2D&) = default;

    // Pushes an owned copy.
    void PushToScript(lua_State* state) override;

    // 0 crossing (the point), 19 the same line, 20 parallel.
    int32_t ClassifyToLineResult(const Line2D& other, Point2D& intersection) const;
    // 0 crossing (the point), 1 the ray points away, 19 on the line, 20 parallel.
    int32_t ClassifyToRayResult(const Ray2D& ray, Point2D& intersection) const;
    // 0 crossing (both points), 13 touching exactly (the first point), 1 none.
    int32_t ClassifyToCircleResult(const Circle2D& circle, IntersectionPoints& points) const;
    // Touching within the tolerance.
    bool IsTangent(const Circle2D& circle, Point2D& touching) const;

    bool IsPerpendicular(const Line2D& other) const { return ArePerpendicular(direction, other.direction); }
    bool IsPerpendicular(const Ray2D& ray) const { return ArePerpendicular(direction, ray.direction); }
    bool IsParallel(const Line2D& other) const { return AreParallel(direction, other.direction); }
    bool IsParallel(const Ray2D& ray) const { return AreParallel(direction, ray.direction); }
    // In degrees.
    float GetAngleBetween(const Line2D& other) const { return GetAngleInDegrees(direction, other.direction); }
    float GetAngleBetween(const Ray2D& ray) const { return GetAngleInDegrees(direction, ray.direction); }
};

}  // namespace Math
