#pragma once
// Two-dimensional points and vectors. Both share one layout and one set of
// operations; the two names say which of the two an interface means, and each
// converts freely into the other.
//
// Stream form of either: x, then y, each a little-endian 32-bit float (8 bytes).

#include <cmath>
#include <cstdint>

#include "Math_Constants.h"

struct lua_State;

namespace Core {
class File;
}

namespace Math {

class Circle2D;
class Ray2D;
class Line2D;

// Coordinates and arithmetic common to points and vectors. Lengths round the
// sum of squares to float before the square root.
template <class Derived>
struct Coordinates2D {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Coordinates2D() = default;
    constexpr Coordinates2D(float x, float y) : x(x), y(y) {}

    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    void SetZero() { Set(0.0f, 0.0f); }

    Derived Negate() const { return Derived(-x, -y); }
    Derived Add(const Derived& other) const { return Derived(x + other.x, y + other.y); }
    Derived Subtract(const Derived& other) const { return Derived(x - other.x, y - other.y); }
    Derived Scale(float factor) const { return Derived(x * factor, y * factor); }
    void AddAssign(const Derived& other) {
        x += other.x;
        y += other.y;
    }
    void SubtractAssign(const Derived& other) {
        x -= other.x;
        y -= other.y;
    }

    bool Equals(const Derived& other) const { return x == other.x && y == other.y; }
    bool NotEquals(const Derived& other) const { return !Equals(other); }

    float Dot(const Derived& other) const { return x * other.x + y * other.y; }
    float Length() const { return std::sqrt(x * x + y * y); }

    // Vectors shorter than the tolerance keep their length. Both forms scale
    // by the reciprocal length, which keeps results such as (0.003, 0.004)
    // becoming (0.6, 0.8) exact.
    void Normalize() {
        const float length = Length();
        if (length >= kTolerance) {
            const float scale = 1.0f / length;
            x = x * scale;
            y = y * scale;
        }
    }
    Derived GetNormalized() const {
        const float length = Length();
        if (length == 0.0f)
            return Derived(0.0f, 0.0f);
        const float scale = 1.0f / length;
        return Derived(x * scale, y * scale);
    }
    // Counter-clockwise for a y axis pointing up.
    void Rotate(float degrees) {
        const float angle = degrees * kDegreesToRadians;
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        const float rotatedX = cosine * x - sine * y;
        y = cosine * y + sine * x;
        x = rotatedX;
    }

    void Save(Core::File& file) const;
    // Leaves the value unchanged and returns false when the stream fails.
    bool Load(Core::File& file);
};

class Vector2D;

class Point2D : public Coordinates2D<Point2D> {
public:
    using Coordinates2D::Coordinates2D;
    Point2D() = default;
    Point2D(const Vector2D& vector);

    // 2 outside, 3 inside, 0 exactly on the circle.
    int32_t ClassifyToCircle(const Circle2D& circle) const;
    // Distance to the line through the point along the direction; the foot is
    // the nearest point of the line. A zero direction yields non-finite values.
    float DistanceToLine(const Point2D& linePoint, const Vector2D& direction, Point2D& foot) const;
    // Rays count as whole lines here. For a zero direction the foot keeps what
    // the caller put there and the distance to it is returned.
    float DistanceToLineObject(const Ray2D& ray, Point2D& foot) const;
    float DistanceToLineObject(const Line2D& line, Point2D& foot) const;
    // True when circles of the two radii around the two points touch or overlap.
    bool IsWithinDistance(const Point2D& other, float radius, float otherRadius) const;
};

class Vector2D : public Coordinates2D<Vector2D> {
public:
    using Coordinates2D::Coordinates2D;
    Vector2D() = default;
    Vector2D(const Point2D& point) : Coordinates2D(point.x, point.y) {}
};

inline Point2D::Point2D(const Vector2D& vector) : Coordinates2D(vector.x, vector.y) {}

inline Point2D SubtractVector(const Point2D& point, const Vector2D& vector) {
    return Point2D(point.x - vector.x, point.y - vector.y);
}
inline Vector2D MultiplyScalar(const Vector2D& vector, float factor) { return vector.Scale(factor); }
inline Vector2D ScalarMultiply(float factor, const Vector2D& vector) {
    return Vector2D(factor * vector.x, factor * vector.y);
}
// No check for a zero divisor.
inline Vector2D DivideScalar(const Vector2D& vector, float divisor) {
    return Vector2D(vector.x / divisor, vector.y / divisor);
}
inline bool NotEquals(const Vector2D& left, const Vector2D& right) { return left.NotEquals(right); }
inline float Dot(const Vector2D& left, const Vector2D& right) { return left.Dot(right); }
inline float Cross(const Vector2D& left, const Vector2D& right) { return left.x * right.y - left.y * right.x; }

// The ratio of a vector to a parallel one, taken on x unless the divisor's x
// is too small to divide by.
inline float ComponentRatio(const Vector2D& vector, const Vector2D& divisor) {
    if (std::fabs(divisor.x) >= kTolerance)
        return vector.x / divisor.x;
    return vector.y / divisor.y;
}

// Direction tests of segments, rays and lines.
inline bool ArePerpendicular(const Vector2D& first, const Vector2D& second) {
    return std::fabs(Dot(first, second)) <= kTolerance;
}
inline bool AreParallel(const Vector2D& first, const Vector2D& second) {
    return std::fabs(Cross(first, second)) <= kTolerance;
}
// The angle in radians between directions normalised by the caller.
float AngleBetweenNormalized(const Vector2D& first, const Vector2D& second);
// The angle of rays and lines, in degrees.
float GetAngleInDegrees(const Vector2D& first, const Vector2D& second);

inline bool InRange(float value, float centre, float tolerance) {
    return centre - tolerance <= value && value <= centre + tolerance;
}

void WritePoint2D(Core::File& file, const Point2D& point);
bool ReadPoint2D(Core::File& file, Point2D& point);
void WriteVector2D(Core::File& file, const Vector2D& vector);
bool ReadVector2D(Core::File& file, Vector2D& vector);

}  // namespace Math

// Script tables {X = x, Y = y} to points and vectors; anything but a table
// reads as (0, 0). A missing or non-number field raises the script's argument
// error. Relative (negative) indices are accepted.
Math::Vector2D& LuaToVector2D(Math::Vector2D& vector, lua_State* state, int index);
Math::Point2D& LuaToPoint2D(Math::Point2D& point, lua_State* state, int index);
