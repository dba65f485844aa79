#pragma once
// Circles, their tests against circles and segments, the crossing of a moving
// point with a circle that the segment, ray and line tests share, and the
// script table "Circle2D".
//
// Stream form: centre x, centre y, radius, each a little-endian 32-bit float
// (12 bytes).

#include <cstdint>

#include "Core_Object.h"
#include "Math_Vector2D.h"

struct ScriptMethodEntry;

namespace Math {

class LineSegment2D;

// The points found by a circle test; those a test does not set stay (0, 0).
struct IntersectionPoints {
    Point2D first;
    Point2D second;
};

class Circle2D final : public Core::Base {
public:
    static constexpr const char* kScriptName = "Circle2D";
    // Script methods: GetCenter, SetCenter, GetRadius, SetRadius,
    // ClassifyToCircle (a Circle2D, or a point table and a radius),
    // ClassifyToLineSegment.
    static const ScriptMethodEntry scriptMethods[];

    Point2D center;
    float radius = 0.0f;

    Circle2D() = default;
    Circle2D(const Point2D& center, float radius) : center(center), radius(radius) {}
    Circle2D(const Circle2D&) = default;
    Circle2D& operator=(const Circle2D&) = default;

    // Pushes an owned copy.
    void PushToScript(lua_State* state) override;

    // 26 the other inside this one, 3 this inside the other, 19 identical,
    // 27 touching inside and 28 touching outside (first point), 2 apart, 15
    // crossing (both points).
    int32_t ClassifyToCircleResult(const Circle2D& other, IntersectionPoints& points) const;
    // The segment's test against this circle.
    int32_t ClassifyToLineSegmentResult(const LineSegment2D& segment, IntersectionPoints& points) const;

    void Save(Core::File& file) const;
    // Leaves the circle unchanged and returns false when the stream fails.
    bool Load(Core::File& file);

private:
    int ScriptClassifyToCircle(lua_State* state);
};

// Where a point moving along start + t·direction meets a circle: the roots of
// a·t² + b·t + k = 0, the discriminant telling how many there are.
class CircleCrossing {
public:
    CircleCrossing(const Point2D& start, const Vector2D& direction, const Circle2D& circle);

    float GetDiscriminant() const { return discriminant; }
    float GetFirst() const;
    float GetSecond() const;
    // The double root, where a tangent touches.
    float GetTouching() const;
    Point2D GetPointAt(float t) const { return start.Add(direction.Scale(t)); }

private:
    Point2D start;
    Vector2D direction;
    float a;
    float b;
    float discriminant;
};

}  // namespace Math
