#pragma once
// The 4 × 4 matrix of the renderer and the scene graph, column-major as OpenGL
// takes it: element (row r, column c) is m[4c + r] and the translation is
// (m[12], m[13], m[14]).
//
// Stream form: the 16 floats in storage order, each little-endian 32-bit
// (64 bytes).

#include "Math_Vector3D.h"

namespace Core {
class File;
}

namespace Math {

class Matrix4x4 {
public:
    float m[16];

    Matrix4x4() { SetIdentity(); }

    void SetIdentity();
    static Matrix4x4 Identity() { return Matrix4x4(); }

    // out = this × other; out may be either operand.
    void Multiply(Matrix4x4& out, const Matrix4x4& other) const;
    // The point's w is taken as 1 and the result's w dropped.
    static void TransformPoint(Vector3D& out, const Matrix4x4& matrix, const Vector3D& point);

    void Transpose();
    float Determinant() const;
    // Left as it is when the determinant is exactly 0.
    void Invert();
    // A copy of the matrix when its determinant is below the tolerance.
    static void Inverse(Matrix4x4& out, const Matrix4x4& matrix);
    static void MultiplyScalar(Matrix4x4& out, const Matrix4x4& matrix, float factor);

    static Matrix4x4 Scaling(float x, float y, float z);
    static Matrix4x4 Translation(float x, float y, float z);
    static Matrix4x4 RotationZ(float degrees);
    // As gluPerspective; the half angle is converted in double precision.
    static Matrix4x4 Perspective(float fieldOfViewY, float aspect, float nearDistance, float farDistance);
    // As gluOrtho2D.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top);

private:
    // The adjugate (transposed cofactors) and the determinant, in float.
    float Adjugate(float adjugate[16]) const;
};

void WriteMatrix4x4(Core::File& file, const Matrix4x4& matrix);
// Leaves the matrix unchanged and returns false when the stream fails.
bool ReadMatrix4x4(Core::File& file, Matrix4x4& matrix);

}  // namespace Math
