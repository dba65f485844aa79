// Stream form of 3 x 3 matrices: m[0] ... m[8] in row-major order, each a
// little-endian 32-bit float (36 bytes).

#include "Math_Matrix3x3.h"

#include <cmath>
#include <cstring>

#include "Core_File.h"
#include "Math_Constants.h"
#include "Math_SquareMatrix.h"

namespace Math {

void Matrix3x3::SetIdentity() {
    std::memset(m, 0, sizeof m);
    m[0] = m[4] = m[8] = 1.0f;
}

void Matrix3x3::Multiply(Matrix3x3& out, const Matrix3x3& other) const {
    Matrix3x3 product;
    // The index function tells the shared routine that storage is row-major; the 4 x 4 matrix
    // passes the column-major counterpart. The separate product keeps both operands intact until
    // the end.
    MultiplySquareMatrices<3>(m, other.m, product.m, [](int row, int column) { return 3 * row + column; });
    out = product;
}

Matrix3x3 Matrix3x3::Translation(float x, float y) {
    // The constructor has already set the identity, so only the two translation elements remain.
    Matrix3x3 matrix;
    matrix.m[2] = x;
    matrix.m[5] = y;
    return matrix;
}

Matrix3x3 Matrix3x3::TranslationFromPoint(const Point2D& point) { return Translation(point.x, point.y); }

Matrix3x3 Matrix3x3::Rotation(float degrees) {
    const float angle = degrees * kDegreesToRadians;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    Matrix3x3 matrix;
    std::memset(matrix.m, 0, sizeof matrix.m);
    // A positive angle turns the x axis towards the y axis: with TransformPoint, 90 degrees takes
    // (1, 0) to (0, 1), up to rounding.
    matrix.m[0] = cosine;
    matrix.m[1] = -sine;
    matrix.m[3] = sine;
    matrix.m[4] = cosine;
    matrix.m[8] = 1.0f;
    return matrix;
}

void Matrix3x3::MultiplyScalar(Matrix3x3& out, const Matrix3x3& matrix, float factor) {
    for (int i = 0; i < 9; ++i)
        out.m[i] = matrix.m[i] * factor;
}

void Matrix3x3::ScalarMultiply(Matrix3x3& out, float factor, const Matrix3x3& matrix) {
    for (int i = 0; i < 9; ++i)
        out.m[i] = factor * matrix.m[i];
}

void Matrix3x3::Inverse(const Matrix3x3& matrix, Matrix3x3& out) {
    const float* m = matrix.m;
    const float determinant =
        m[0] * (m[8] * m[4] - m[7] * m[5]) - m[1] * (m[8] * m[3] - m[5] * m[6]) + m[2] * (m[7] * m[3] - m[4] * m[6]);
    // The caller gets no sign that the inverse was skipped, so out has to hold something usable
    // beforehand. Matrix4x4::Inverse differs and copies its input.
    if (std::fabs(determinant) < kTolerance)
        return;
    // The adjugate is built apart, so out may be the matrix itself.
    const float adjugate[9] = {
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3],
    };
    // For a translation by (5, 7) the determinant is 1 and the adjugate holds -5 and -7 in
    // elements 2 and 5, the opposite translation.
    for (int i = 0; i < 9; ++i)
        out.m[i] = adjugate[i] / determinant;
}

void Matrix3x3::Save(Core::File& file) const {
    for (const float element : m)
        file << element;
}

bool Matrix3x3::Load(Core::File& file) {
    float read[9];
    for (float& element : read)
        file >> element;
    if (file.HasFailed())
        return false;
    // Reached only after all nine reads succeeded, so a failed stream never leaves a half-replaced
    // matrix.
    std::memcpy(m, read, sizeof m);
    return true;
}

}  // namespace Math
