#pragma once
// Line segments from point A to point B, their tests against segments, rays,
// lines and circles, and the script table "LineSegment2D".
//
// Stream form: A then B, each x then y as little-endian 32-bit floats
// (16 bytes).

#include <cstdint>

#include "Core_Object.h"
#include "Math_Vector2D.h"

struct ScriptMethodEntry;

namespace Math {

class Circle2D;
class Line2D;
class Ray2D;
struct IntersectionPoints;

class LineSegment2D final : public Core::Base {
public:
    static constexpr const char* kScriptName = "LineSegment2D";
    // Script methods: GetPointA, SetPointA, GetPointB, SetPointB,
    // ClassifyToLineSegment (a LineSegment2D, or two point tables),
    // Perpendicular, Parallel, Alligned, AngleBetween, ClassifyToCircle,
    // Tangent, ClassifyToRay, ClassifyToLine.
    static const ScriptMethodEntry scriptMethods[];

    Point2D pointA;
    Point2D pointB;

    LineSegment2D() = default;
    LineSegment2D(const Point2D& pointA, const Point2D& pointB) : pointA(pointA), pointB(pointB) {}
    LineSegment2D(const LineSegment2D&) = default;
    LineSegment2D& operator=(const LineSegment2D&) = default;

    // Pushes an owned copy.
    void PushToScript(lua_State* state) override;

    Vector2D GetDirection() const { return pointB.Subtract(pointA); }

    // 0 crossing (the point), 1 apart, 19 overlapping on one line (the
    // overlap), 20 parallel on different lines, 21 on one line apart. Outputs
    // other than the code's are left alone.
    int32_t ClassifyToLineSegmentResult(const LineSegment2D& other, Point2D& point, LineSegment2D& overlap) const;
    // As above against a ray; 0 is also a single shared end point.
    int32_t ClassifyToRayResult(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const;
    // 0 crossing (the point), 1 apart, 19 on the line, 20 parallel.
    int32_t ClassifyToLineResult(const Line2D& line, Point2D& point) const;
    // 15 two points, 14 one, 13 touching exactly, 1 none.
    int32_t ClassifyToCircleResult(const Circle2D& circle, IntersectionPoints& points) const;
    // Touching within the tolerance.
    bool IsTangent(const Circle2D& circle, Point2D& point) const;

    bool IsPerpendicular(const LineSegment2D& other) const;
    bool IsParallel(const LineSegment2D& other) const;
    // Parallel and on exactly one line.
    bool IsAligned(const LineSegment2D& other) const;
    // In radians.
    float GetAngleBetween(const LineSegment2D& other) const;

    void Save(Core::File& file) const;
    // Leaves the segment unchanged and returns false when the stream fails.
    bool Load(Core::File& file);

private:
    int ScriptClassifyToLineSegment(lua_State* state);
};

// The collision grid's test of a segment against a cell edge: the segment test
// without outputs, where parallel segments are on one line only when exactly
// so, and every overlap counts as 19.
int32_t ClassifyLineSegmentToRay(const LineSegment2D& segment, const LineSegment2D& other);

}  // namespace Math
