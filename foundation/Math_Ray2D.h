#pragma once
// Rays: the points origin + s·direction for s ≥ 0, their tests against rays
// and circles, and the script table "Ray2D".

#include <cstdint>

#include "Core_Object.h"
#include "Math_Vector2D.h"

struct ScriptMethodEntry;

namespace Math {

class Circle2D;
class LineSegment2D;
struct IntersectionPoints;

class Ray2D final : public Core::Base {
public:
    static constexpr const char* kScriptName = "Ray2D";
    // Script methods: GetOrigin, SetOrigin, GetDirection, SetDirection,
    // ClassifyToRay, Perpendicular, Parallel, AngleBetween (degrees),
    // ClassifyToCircle, Tangent, ClassifyToLineSegment, ClassifyToLine.
    static const ScriptMethodEntry scriptMethods[];

    Point2D origin;
    // Of any length.
    Vector2D direction;

    Ray2D() = default;
    Ray2D(const Point2D& origin, const Vector2D& direction) : origin(origin), direction(direction) {}
    Ray2D(const Ray2D&) = default;
    Ray2D& operator=(const Ray2D&) = default;

    // Pushes an owned copy.
    void PushToScript(lua_State* state) override;

    // 0 crossing or a shared origin (the point), 1 apart, 20 parallel on
    // different lines, 21 on one line facing away, 22 facing each other (the
    // segment between the origins), 23 pointing the same way (the ray that
    // starts further along). Outputs other than the code's are left alone.
    int32_t ClassifyToRayResult(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const;
    // 15 two points, 14 one (also when touching), 1 none.
    int32_t ClassifyToCircleResult(const Circle2D& circle, IntersectionPoints& points) const;
    // Touching within the tolerance.
    bool IsTangent(const Circle2D& circle, Point2D& point) const;

    bool IsPerpendicular(const Ray2D& other) const { return ArePerpendicular(direction, other.direction); }
    bool IsParallel(const Ray2D& other) const { return AreParallel(direction, other.direction); }
    // In degrees.
    float GetAngleBetween(const Ray2D& other) const { return GetAngleInDegrees(direction, other.direction); }
};

}  // namespace Math
