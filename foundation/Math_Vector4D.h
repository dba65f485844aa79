#pragma once
// Four-component vectors: homogeneous points and plane equations.

namespace Math {

class Matrix4x4;

class Vector4D {
public:
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    Vector4D() = default;
    Vector4D(float x, float y, float z, float w) { Set(x, y, z, w); }

    void Set(float x, float y, float z, float w) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
        v[3] = w;
    }

    // out = matrix × vector; out may be the vector itself.
    static void Transform(Vector4D& out, const Matrix4x4& matrix, const Vector4D& vector);
};

}  // namespace Math
