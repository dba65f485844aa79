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

#include <cstdint>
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

    // Bit i set where element i's bits differ from the other's: a product
    // kept from the last bits may keep the columns whose factors kept theirs.
    uint32_t DifferingElements(const Matrix4x4& other) const {
#if defined(__SSE2__)
        __m128i same[4];
#pragma GCC unroll 4
        for (int column = 0; column < 4; ++column) {
            same[column] = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 4 * column)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(other.m + 4 * column)));
        }
        // Each element's all-ones or zero narrowed to a byte, in order.
        const __m128i bytes =
            _mm_packs_epi16(_mm_packs_epi32(same[0], same[1]), _mm_packs_epi32(same[2], same[3]));
        return ~static_cast<uint32_t>(_mm_movemask_epi8(bytes)) & 0xFFFFu;
#else
        uint32_t differing = 0;
        for (int i = 0; i < 16; ++i) {
            if (std::memcmp(&m[i], &other.m[i], sizeof m[i]) != 0)
                differing |= 1u << i;
        }
        return differing;
#endif
    }
    // The elements of the first three columns, which turn and scale: the
    // last one is the place.
    static constexpr uint32_t kLinearElements = 0x0FFFu;

    // out = this × other; out may be either operand.
    void Multiply(Matrix4x4& out, const Matrix4x4& other) const;
    // Only out's last column, the place, becomes that of this × other, with
    // the same bits as Multiply gives it; the others are left as they are.
    // Inlined: a moved object's node takes one each frame. out may be either
    // operand.
    void MultiplyPlace(Matrix4x4& out, const Matrix4x4& other) const {
#if defined(__SSE__)
        const __m128 place = ProductColumn(_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8),
                                           _mm_loadu_ps(m + 12), _mm_loadu_ps(other.m + 12));
        _mm_storeu_ps(out.m + 12, place);
#else
        float place[4];
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * k + row] * other.m[12 + k];
            place[row] = sum;
        }
        std::memcpy(out.m + 12, place, sizeof place);
#endif
    }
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

#if defined(__SSE__)
    // The product's column for the other's column r: this matrix's columns
    // weighted by r's elements, four rows at once, each lane summing from
    // zero in the order the square-matrix product does, so the bits are the
    // same.
    static __m128 ProductColumn(__m128 c0, __m128 c1, __m128 c2, __m128 c3, __m128 r) {
        __m128 sum = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(c0, _mm_shuffle_ps(r, r, _MM_SHUFFLE(0, 0, 0, 0))));
        sum = _mm_add_ps(sum, _mm_mul_ps(c1, _mm_shuffle_ps(r, r, _MM_SHUFFLE(1, 1, 1, 1))));
        sum = _mm_add_ps(sum, _mm_mul_ps(c2, _mm_shuffle_ps(r, r, _MM_SHUFFLE(2, 2, 2, 2))));
        return _mm_add_ps(sum, _mm_mul_ps(c3, _mm_shuffle_ps(r, r, _MM_SHUFFLE(3, 3, 3, 3))));
    }
#endif
    // The adjugate (transposed cofactors) and the determinant, in float.
    float Adjugate(float adjugate[16]) const;
};

void WriteMatrix4x4(Core::File& file, const Matrix4x4& matrix);
// Leaves the matrix unchanged and returns false when the stream fails.
bool ReadMatrix4x4(Core::File& file, Matrix4x4& matrix);

}  // namespace Math
