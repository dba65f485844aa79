#pragma once
// The 4 × 4 matrix of the renderer and the scene graph, column-major as OpenGL
// takes it: element (row r, column c) is m[4c + r] and the translation is
// (m[12], m[13], m[14]).
//
// Stream form: the 16 floats in storage order, each little-endian 32-bit
// (64 bytes).

#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

#include "Math_Vector3D.h"

namespace Core {
class File;
}

namespace Math {

class Matrix4x4 {
public:
    float m[16];

    Matrix4x4() { SetIdentity(); }

    // Written whole rather than cleared and then set, so that a copy made
    // soon after (16 bytes at a time) reads what was stored without waiting.
    void SetIdentity() {
        static constexpr float kIdentity[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                                0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(m, kIdentity, sizeof m);
    }
    static Matrix4x4 Identity() { return Matrix4x4(); }

    // Whether the two hold the same bits: what a kept result was worked out
    // from is asked this every frame, so it is inlined rather than a call.
    bool HasSameBits(const Matrix4x4& other) const {
#if defined(__SSE2__)
        __m128i same = _mm_set1_epi8(-1);
#pragma GCC unroll 4
        for (int column = 0; column < 16; column += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + column));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(other.m + column));
            same = _mm_and_si128(same, _mm_cmpeq_epi32(a, b));
        }
        return _mm_movemask_epi8(same) == 0xFFFF;
#else
        return std::memcmp(m, other.m, sizeof m) == 0;
#endif
    }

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

    static Matrix4x4 Scaling(float x, float y, float z) {
        Matrix4x4 matrix;
        matrix.SetColumn(0, x, 0.0f, 0.0f, 0.0f);
        matrix.SetColumn(1, 0.0f, y, 0.0f, 0.0f);
        matrix.SetColumn(2, 0.0f, 0.0f, z, 0.0f);
        return matrix;
    }
    static Matrix4x4 Translation(float x, float y, float z) {
        Matrix4x4 matrix;
        matrix.SetColumn(3, x, y, z, 1.0f);
        return matrix;
    }
    static Matrix4x4 RotationZ(float degrees);
    // As gluPerspective; the half angle is converted in double precision.
    static Matrix4x4 Perspective(float fieldOfViewY, float aspect, float nearDistance, float farDistance);
    // As gluOrtho2D.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top);

private:
    // A whole column in one store, for the same reason as SetIdentity.
    void SetColumn(int column, float x, float y, float z, float w) {
#if defined(__SSE__)
        _mm_storeu_ps(m + 4 * column, _mm_setr_ps(x, y, z, w));
#else
        float* element = m + 4 * column;
        element[0] = x;
        element[1] = y;
        element[2] = z;
        element[3] = w;
#endif
    }

    // The adjugate (transposed cofactors) and the determinant, in float.
    float Adjugate(float adjugate[16]) const;
};

void WriteMatrix4x4(Core::File& file, const Matrix4x4& matrix);
// Leaves the matrix unchanged and returns false when the stream fails.
bool ReadMatrix4x4(Core::File& file, Matrix4x4& matrix);

}  // namespace Math
