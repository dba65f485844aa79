// Stream form of 4 x 4 matrices: m[0] ... m[15] in column-major storage
// order, each a little-endian 32-bit float (64 bytes).

#include "Math_Matrix4x4.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <cmath>
#include <cstring>

#include "Core_File.h"
#include "Math_Constants.h"
#include "Math_SquareMatrix.h"

namespace Math {

namespace {
// The projection builders take π / 180 in double, as GLU does.
constexpr double kDegreesToRadiansDouble = 0.017453292519943295;

// The builders below start from this and set only the elements that are not 0, so an element they
// do not mention is 0, not the identity's value.
Matrix4x4 Zero() {
    Matrix4x4 matrix;
    std::memset(matrix.m, 0, sizeof matrix.m);
    return matrix;
}
}  // namespace

void Matrix4x4::Multiply(Matrix4x4& out, const Matrix4x4& other) const {
#if defined(__SSE__)
    // c0 to c3 are this matrix's columns. The unaligned loads mean that the matrix needs no
    // 16-byte alignment.
    const __m128 c0 = _mm_loadu_ps(m);
    const __m128 c1 = _mm_loadu_ps(m + 4);
    const __m128 c2 = _mm_loadu_ps(m + 8);
    const __m128 c3 = _mm_loadu_ps(m + 12);
    __m128 product[4];
    // Each of the other's columns read once and its elements spread from
    // there.
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column)
        product[column] = ProductColumn(c0, c1, c2, c3, _mm_loadu_ps(other.m + 4 * column));
#pragma GCC unroll 4
    // Storing starts only when all four columns are computed, so out may be this matrix or the
    // other one. Merging the two loops would overwrite elements that later columns still read.
    for (int column = 0; column < 4; ++column)
        _mm_storeu_ps(out.m + 4 * column, product[column]);
#else
    Matrix4x4 product;
    MultiplySquareMatrices<4>(m, other.m, product.m, [](int row, int column) { return 4 * column + row; });
    out = product;
#endif
}

// Takes the point as having w = 1 and ignores the bottom row, without dividing by w. That suits
// affine transforms; the result of Perspective needs the divide as well. The sums are complete
// before Set runs, so out may be the point itself.
void Matrix4x4::TransformPoint(Vector3D& out, const Matrix4x4& matrix, const Vector3D& point) {
    const float* m = matrix.m;
    out.Set(m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
            m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
            m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]);
}

void Matrix4x4::Transpose() {
    for (int row = 0; row < 4; ++row) {
        // Starting right of the diagonal visits each pair once; a full loop would swap every pair
        // back. Row 0 and column 3, for example, exchange m[12] and m[3].
        for (int column = row + 1; column < 4; ++column) {
            float& upper = m[4 * column + row];
            float& lower = m[4 * row + column];
            const float swapped = upper;
            upper = lower;
            lower = swapped;
        }
    }
}

// Fills a with the transposed cofactors in the same column-major order as m, so dividing each
// element by the returned determinant gives the inverse. The array must not be m itself, because
// elements of m are read after the first entries of a are written.
float Matrix4x4::Adjugate(float a[16]) const {
    a[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    a[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    a[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    a[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    a[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    a[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    a[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    a[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    a[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    a[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    a[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    a[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    a[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    a[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    a[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    a[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The determinant is the matrix's first column times the adjugate's first row. For a scale of
    // 2 on x, y and z, a[0] is 4 and the determinant 2 · 4 = 8, so the inverse's m[0] is 4 / 8 =
    // 0.5.
    return m[0] * a[0] + m[1] * a[4] + m[2] * a[8] + m[3] * a[12];
}

float Matrix4x4::Determinant() const {
    float adjugate[16];
    return Adjugate(adjugate);
}

void Matrix4x4::Invert() {
    float adjugate[16];
    const float determinant = Adjugate(adjugate);
    // Only a determinant of exactly 0 leaves the matrix as it was; Inverse already refuses values
    // within the tolerance.
    if (determinant == 0.0f)
        return;
    for (int i = 0; i < 16; ++i)
        m[i] = adjugate[i] / determinant;
}

void Matrix4x4::Inverse(Matrix4x4& out, const Matrix4x4& matrix) {
    float adjugate[16];
    const float determinant = matrix.Adjugate(adjugate);
    // A matrix taken as singular is copied to out unchanged, with no signal to the caller. The
    // determinant shrinks with the cube of a uniform scale: at 0.01 it is about 0.000001.
    if (std::fabs(determinant) < kTolerance) {
        out = matrix;
        return;
    }
    for (int i = 0; i < 16; ++i)
        out.m[i] = adjugate[i] / determinant;
}

void Matrix4x4::MultiplyScalar(Matrix4x4& out, const Matrix4x4& matrix, float factor) {
    for (int i = 0; i < 16; ++i)
        out.m[i] = matrix.m[i] * factor;
}

Matrix4x4 Matrix4x4::RotationZ(float degrees) {
    const float angle = degrees * kDegreesToRadians;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    Matrix4x4 matrix = Zero();
    matrix.m[0] = cosine;
    // In column-major storage m[4] is row 0, column 1, so the signs match Matrix3x3::Rotation and
    // a positive angle turns x towards y.
    matrix.m[4] = -sine;
    matrix.m[1] = sine;
    matrix.m[5] = cosine;
    matrix.m[10] = 1.0f;
    matrix.m[15] = 1.0f;
    return matrix;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewY, float aspect, float nearDistance, float farDistance) {
    // The angle is the full vertical field of view in degrees, halved here. An angle or aspect of
    // 0, or equal near and far distances, would lead to a division by 0.
    const float halfAngleTangent = static_cast<float>(std::tan(fieldOfViewY / 2.0 * kDegreesToRadiansDouble));
    const float cotangent = 1.0f / halfAngleTangent;
    Matrix4x4 matrix = Zero();
    matrix.m[0] = cotangent / aspect;
    matrix.m[5] = cotangent;
    // These two elements map z = -near to -1 and z = -far to 1 after the divide by w. With near 1
    // and far 3 they are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    matrix.m[10] = (nearDistance + farDistance) / (nearDistance - farDistance);
    matrix.m[14] = 2.0f * nearDistance * farDistance / (nearDistance - farDistance);
    // Makes w equal to -z, with m[15] left at 0 by Zero, so the divide by w shrinks distant
    // points.
    matrix.m[11] = -1.0f;
    return matrix;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top) {
    Matrix4x4 matrix = Zero();
    // Maps left to -1 and right to 1, and bottom and top likewise, so neither pair may be equal.
    // From 0 to 800 the scale is 0.0025 and the offset -1, which puts x = 800 at 1.
    matrix.m[0] = 2.0f / (right - left);
    matrix.m[12] = (right + left) / (left - right);
    matrix.m[5] = 2.0f / (top - bottom);
    matrix.m[13] = (top + bottom) / (bottom - top);
    // There is no near or far distance here: z is only negated, neither scaled nor shifted.
    matrix.m[10] = -1.0f;
    matrix.m[15] = 1.0f;
    return matrix;
}

void WriteMatrix4x4(Core::File& file, const Matrix4x4& matrix) {
    for (const float element : matrix.m)
        file << element;
}

bool ReadMatrix4x4(Core::File& file, Matrix4x4& matrix) {
    Matrix4x4 read;
    for (float& element : read.m)
        file >> element;
    // The elements went into a separate matrix, so a stream that fails part way leaves the
    // caller's matrix unchanged.
    if (file.HasFailed())
        return false;
    matrix = read;
    return true;
}

}  // namespace Math
