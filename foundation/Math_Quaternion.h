#pragma once
// Quaternions (scalar first) for rotations about an axis.

namespace Math {

class Matrix4x4;
class Vector3D;

class Quaternion {
public:
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}

    // this = this × other (Hamilton product).
    void MultiplyAssign(const Quaternion& other);
    // Left as it is at length 0.
    void Normalize();

    // Normalises the axis it is given, in place, as a side effect.
    static void FromAxisAngle(Quaternion& out, Vector3D& axis, float degrees);
    static void ToMatrix(const Quaternion& quaternion, Matrix4x4& out);
};

}  // namespace Math
