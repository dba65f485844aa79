#pragma once
// Three-dimensional vectors of the renderer and the scene graph, with the side
// test against a plane.

#include <cmath>
#include <cstdint>

namespace Math {

class Plane;

class Vector3D {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3D() = default;
    constexpr Vector3D(float x, float y, float z) : x(x), y(y), z(z) {}

    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    Vector3D Subtract(const Vector3D& other) const { return Vector3D(x - other.x, y - other.y, z - other.z); }
    void AddAssign(const Vector3D& other) {
        x += other.x;
        y += other.y;
        z += other.z;
    }
    Vector3D Scale(float factor) const { return Vector3D(x * factor, y * factor, z * factor); }
    float Dot(const Vector3D& other) const { return x * other.x + y * other.y + z * other.z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A zero vector stays as it is.
    void Normalize();

    static Vector3D Cross(float ax, float ay, float az, float bx, float by, float bz) {
        return Vector3D(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
    }
    static Vector3D Cross(const Vector3D& a, const Vector3D& b) { return Cross(a.x, a.y, a.z, b.x, b.y, b.z); }

    // 8 in front, 9 behind; 0 on the plane or within 0.05 of the plane's
    // reference point, whichever side that is.
    int32_t ClassifyToPlane(const Plane& plane) const;
    // Whether ClassifyToPlane answers behind; the length is worked out only
    // for a point on the back side.
    bool IsBehindPlane(const Plane& plane) const;
};

}  // namespace Math
