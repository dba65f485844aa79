#pragma once
// The 3 × 3 matrix of two-dimensional affine transforms used by collision and
// physics, row-major: element (row r, column c) is m[3r + c], and a transform
// keeps its translation in (m[2], m[5]).
//
// Stream form: m[0] … m[8], each a little-endian 32-bit float (36 bytes).

#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Math {

class Matrix3x3 {
public:
    float m[9];

    Matrix3x3() { SetIdentity(); }

    void SetIdentity();

    // out = this × other; out may be either operand.
    void Multiply(Matrix3x3& out, const Matrix3x3& other) const;
    // (m0·x + m1·y + m2, m3·x + m4·y + m5). Inline: the physics step maps
    // points by the hundred, and a call leaves the result in memory.
    static void TransformPoint(Point2D& out, const Matrix3x3& matrix, const Point2D& point) {
        const float* m = matrix.m;
        out.Set(m[0] * point.x + m[1] * point.y + m[2], m[3] * point.x + m[4] * point.y + m[5]);
    }
    // (m0·x + m1·y + m6, m3·x + m4·y + m7): the translation read from the
    // bottom row.
    static void TransformPointColumn(Point2D& out, const Matrix3x3& matrix, const Point2D& point) {
        const float* m = matrix.m;
        out.Set(m[0] * point.x + m[1] * point.y + m[6], m[3] * point.x + m[4] * point.y + m[7]);
    }

    static Matrix3x3 Translation(float x, float y);
    static Matrix3x3 TranslationFromPoint(const Point2D& point);
    static Matrix3x3 Rotation(float degrees);

    static void MultiplyScalar(Matrix3x3& out, const Matrix3x3& matrix, float factor);
    static void ScalarMultiply(Matrix3x3& out, float factor, const Matrix3x3& matrix);
    // Leaves out untouched when the determinant is below the tolerance.
    static void Inverse(const Matrix3x3& matrix, Matrix3x3& out);

    void Save(Core::File& file) const;
    // Leaves the matrix unchanged and returns false when the stream fails.
    bool Load(Core::File& file);
};

}  // namespace Math
