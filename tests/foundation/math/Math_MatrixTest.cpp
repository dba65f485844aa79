/*
 * Checks the float matrix and quaternion classes against hand-worked element arrays, identities
 * and transformed points. Matrix4x4 keeps its translation in m[12] to m[14], so element (row,
 * column) sits at 4 * column + row, while Matrix3x3 keeps its translation in m[2] and m[5]. In
 * both, a.Multiply(out, b) yields a times b, so b acts on a point first. Exact comparisons are
 * used where the arithmetic has no rounding or must repeat the same steps; tolerances appear where
 * sines, cosines or inverses round. Tests of inversion also pin down what the output holds when
 * the determinant is too small.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "Math_Matrix3x3.h"
#include "Math_Matrix4x4.h"
#include "Math_Quaternion.h"
#include "Math_SquareMatrix.h"
#include "Math_Vector4D.h"

namespace {

using Math::Matrix3x3;
using Math::Matrix4x4;
using Math::Quaternion;
using Math::Vector3D;

// The array reference fixes the length at sixteen at compile time, so a short table can't be
// passed. The comparison is by value: a negative zero passes for a zero, and a NaN would fail even
// against itself.
void ExpectMatrix(const Matrix4x4& actual, const float (&expected)[16]) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual.m[i], expected[i]) << "m" << i;
}

// For products whose terms went through sines or divisions, where the ones and zeros come out a
// few rounding steps off.
void ExpectNearIdentity(const Matrix4x4& matrix) {
    const Matrix4x4 identity;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix.m[i], identity.m[i], 1e-5f) << "m" << i;
}

TEST(Matrix4x4, StartsAsIdentity) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectMatrix(Matrix4x4(), identity);
    ExpectMatrix(Matrix4x4::Identity(), identity);
    // Starting from a scaling makes the diagonal wrong beforehand, so SetIdentity has to write it
    // rather than find it right already.
    Matrix4x4 changed = Matrix4x4::Scaling(2, 3, 4);
    changed.SetIdentity();
    ExpectMatrix(changed, identity);
}

TEST(Matrix4x4, BuildersWriteEveryElement) {
    const float scaling[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    ExpectMatrix(Matrix4x4::Scaling(2, 3, 4), scaling);
    // The translation fills the last four floats together with the closing 1, which is the layout
    // the other 4x4 tests index into.
    const float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -6, 7, 1};
    ExpectMatrix(Matrix4x4::Translation(5, -6, 7), translation);

    const Matrix4x4 rotation = Matrix4x4::RotationZ(90);
    // The degree-to-radian factor has to be applied in float in this same way, because the
    // elements are compared exactly. Cosine of this angle is a tiny non-zero number, not 0, and
    // the expected array carries the same number.
    const float angle = 90.0f * 0.017453292f;
    const float expected[16] = {std::cos(angle), std::sin(angle), 0, 0, -std::sin(angle), std::cos(angle), 0, 0,
                                0, 0, 1, 0, 0, 0, 0, 1};
    ExpectMatrix(rotation, expected);
}

TEST(Matrix4x4, MultiplyIsThisTimesOther) {
    // Translating after scaling: the translation stays unscaled.
    Matrix4x4 product;
    // A point is scaled first and then moved: (1, 1, 1) becomes (2, 2, 2) and then (3, 4, 5).
    Matrix4x4::Translation(1, 2, 3).Multiply(product, Matrix4x4::Scaling(2, 2, 2));
    const float expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    ExpectMatrix(product, expected);

    Matrix4x4 reversed;
    // With the operands swapped the move is scaled too, so (1, 2, 3) turns into (2, 4, 6) in the
    // last column. A product computed in the wrong order would fail one of the two halves.
    Matrix4x4::Scaling(2, 2, 2).Multiply(reversed, Matrix4x4::Translation(1, 2, 3));
    EXPECT_EQ(reversed.m[12], 2.0f);
    EXPECT_EQ(reversed.m[13], 4.0f);
    EXPECT_EQ(reversed.m[14], 6.0f);

    // The output may be an operand.
    Matrix4x4 inPlace = Matrix4x4::Translation(1, 2, 3);
    // Works only if the operands are read before the output is overwritten; writing elements
    // straight into m would feed new values into later sums.
    inPlace.Multiply(inPlace, Matrix4x4::Scaling(2, 2, 2));
    ExpectMatrix(inPlace, expected);
    // MultiplyPlace updates just the last column: 2 * 1 + 1 = 3, 2 * 1 + 2 = 4 and 2 * 1 + 3 = 5.
    // The scale of 2 on the diagonal stays because the other columns aren't touched.
    inPlace.MultiplyPlace(inPlace, Matrix4x4::Translation(1, 1, 1));
    const float placed[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 3, 4, 5, 1};
    ExpectMatrix(inPlace, placed);
}

// The same bits as the square-matrix product's sums from zero, also for
// negative zeros, denormals and far-apart exponents; the place alone the
// same as the whole product's, the other columns left as they were.
TEST(Matrix4x4, MultiplyGivesTheSquareProductsBits) {
    // The mix makes the order of additions visible: adding 1.0e18f to a small term swallows it, so
    // sums taken in another order can end in different bits. Two entries are below the smallest
    // normal float and would vanish if denormals were flushed to zero.
    const float values[] = {0.0f,     -0.0f,   1.0f,      -1.0f,  0.1f,    1.0f / 3.0f, -7.25e-10f, 12345.678f,
                            -3.0e-39f, 1.0e-40f, 1.0e18f, -1.0e-18f, 16777217.0f, -0.999999f, 2.0f};
    const size_t count = sizeof values / sizeof values[0];
    size_t mismatches = 0;
    size_t placeMismatches = 0;
    for (size_t seed = 0; seed < 150; ++seed) {
        Matrix4x4 left;
        Matrix4x4 right;
        for (size_t i = 0; i < 16; ++i) {
            // The stride i * (seed % 5 + 1) and the different walk for the right operand pair the
            // fifteen values in changing ways without a random source, so a failure repeats on the
            // next run.
            left.m[i] = values[(seed * 7 + i * (seed % 5 + 1)) % count];
            right.m[i] = values[(seed * 3 + i * 11 + i / 4) % count];
        }
        // Every term a negative zero: the sum from zero is a positive one.
        if (seed == 0) {
            // Each term is -0.0f * 2.0f = -0.0f. Starting at 0.0f, the sum is 0.0f + -0.0f = 0.0f,
            // whereas a sum that starts with its first term would stay -0.0f and differ in the
            // sign bit.
            std::fill(left.m, left.m + 16, -0.0f);
            std::fill(right.m, right.m + 16, 2.0f);
        }
        Matrix4x4 product;
        left.Multiply(product, right);
        float expected[16];
        // The lambda gives the generic product the column-major layout: row 1, column 3 is element
        // 13. Without it the two results couldn't be compared as plain memory.
        Math::MultiplySquareMatrices<4>(left.m, right.m, expected, [](int row, int column) { return 4 * column + row; });
        // memcmp is needed since == would accept 0.0f for -0.0f. Counting the mismatches keeps a
        // broken product from printing a failure for all 150 seeds.
        mismatches += std::memcmp(product.m, expected, sizeof expected) != 0;
        // The distinct diagonal, with a negative zero in it, shows whether the first twelve floats
        // are kept bit for bit, not just by value.
        Matrix4x4 placed = Matrix4x4::Scaling(5.0f, -0.0f, 7.0f);
        const Matrix4x4 before = placed;
        left.MultiplyPlace(placed, right);
        // The last column includes m[15], so MultiplyPlace has to compute the w element as well as
        // the three translation elements.
        placeMismatches += std::memcmp(placed.m + 12, expected + 12, 4 * sizeof(float)) != 0;
        placeMismatches += std::memcmp(placed.m, before.m, 12 * sizeof(float)) != 0;
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(placeMismatches, 0u);
}

// Bits, not values: a kept result is only good for the very bits it was
// worked out from, in every one of the sixteen places, each told apart.
TEST(Matrix4x4, HasSameBitsComparesEveryElementsBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The zeros are equal by value but differ in the sign bit, and a NaN is unequal to itself by
    // value but has the same bits. The last pair differs in the sign of the NaN alone.
    const struct {
        float first;
        float second;
        bool same;
    } cases[] = {
        {1.5f, 1.5f, true}, {1.5f, 1.25f, false}, {0.0f, -0.0f, false}, {nan, nan, true}, {nan, -nan, false},
    };
    for (int place = 0; place < 16; ++place) {
        for (const auto& test : cases) {
            Matrix4x4 a = Matrix4x4::Translation(3.0f, 4.0f, 5.0f);
            // Both start as copies of one matrix, so the place under test is the sole possible
            // difference and a wrong answer points to it.
            Matrix4x4 b = a;
            a.m[place] = test.first;
            b.m[place] = test.second;
            EXPECT_EQ(a.HasSameBits(b), test.same) << "place " << place << ", " << test.first << " " << test.second;
            // DifferingElements returns a mask with bit i standing for m[i]: a difference at place
            // 13 alone gives 1u << 13 = 8192, and equal bits give 0.
            EXPECT_EQ(a.DifferingElements(b), test.same ? 0u : 1u << place)
                << "place " << place << ", " << test.first << " " << test.second;
        }
    }
}

TEST(Matrix4x4, TransformPointDropsW) {
    Matrix4x4 matrix;
    // The point (1, 0, 5) turns to (0, 1, 5) and then moves to (1, 3, 8). Only x gets a tolerance
    // around a cancelled term, as the cosine of 90 degrees isn't exactly zero in float; z isn't
    // touched by the rotation and is exact.
    Matrix4x4::Translation(1, 2, 3).Multiply(matrix, Matrix4x4::RotationZ(90));
    Vector3D out;
    Matrix4x4::TransformPoint(out, matrix, Vector3D(1, 0, 5));
    EXPECT_NEAR(out.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(out.y, 3.0f);
    EXPECT_EQ(out.z, 8.0f);

    // A projection's w row does not divide.
    Matrix4x4 projection;
    // A transform that divided by w would return (0.25, 0.5, 0.75) here.
    projection.m[15] = 4;
    Matrix4x4::TransformPoint(out, projection, Vector3D(1, 2, 3));
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 2.0f);
    EXPECT_EQ(out.z, 3.0f);
}

TEST(Matrix4x4, Vector4DTransformKeepsW) {
    Math::Vector4D vector(1, 2, 3, 1);
    Math::Vector4D out;
    // The translation counts in full because the vector's w is 1; the vector passed in keeps its
    // values for the next call.
    Math::Vector4D::Transform(out, Matrix4x4::Translation(10, 20, 30), vector);
    EXPECT_EQ(out.v[0], 11.0f);
    EXPECT_EQ(out.v[1], 22.0f);
    EXPECT_EQ(out.v[2], 33.0f);
    EXPECT_EQ(out.v[3], 1.0f);
    // Output and input are the same vector, so the components have to be read before they are
    // stored.
    Math::Vector4D::Transform(vector, Matrix4x4::Scaling(2, 2, 2), vector);
    EXPECT_EQ(vector.v[0], 2.0f);
    EXPECT_EQ(vector.v[2], 6.0f);
    // A default vector has w = 0, so a translation wouldn't move it. Code that needs a position
    // has to set w to 1.
    EXPECT_EQ(Math::Vector4D().v[3], 0.0f);
}

TEST(Matrix4x4, TransposeAndDeterminant) {
    Matrix4x4 matrix = Matrix4x4::Translation(5, 6, 7);
    matrix.Transpose();
    // The translation has moved from m[12], m[13], m[14] to the mirrored places m[3], m[7], m[11],
    // leaving zeros behind.
    EXPECT_EQ(matrix.m[3], 5.0f);
    EXPECT_EQ(matrix.m[7], 6.0f);
    EXPECT_EQ(matrix.m[11], 7.0f);
    EXPECT_EQ(matrix.m[12], 0.0f);
    EXPECT_EQ(Matrix4x4::Scaling(2, 3, 4).Determinant(), 24.0f);
    EXPECT_EQ(Matrix4x4::Translation(5, 6, 7).Determinant(), 1.0f);
    EXPECT_EQ(Matrix4x4::Scaling(2, 0, 4).Determinant(), 0.0f);
}

TEST(Matrix4x4, InvertUndoesTheMatrix) {
    Matrix4x4 matrix;
    Matrix4x4::Translation(1, -2, 3).Multiply(matrix, Matrix4x4::RotationZ(30));
    // Scaling with unequal factors after the rotation gives a matrix whose transpose isn't its
    // inverse, so a shortcut for pure rotations would fail. Its determinant is 2 * 4 * 0.5 = 4,
    // well clear of the limit in Inverse.
    matrix.Multiply(matrix, Matrix4x4::Scaling(2, 4, 0.5f));
    Matrix4x4 inverse = matrix;
    inverse.Invert();
    Matrix4x4 product;
    matrix.Multiply(product, inverse);
    ExpectNearIdentity(product);

    Matrix4x4 out;
    // Above the limit, Inverse and Invert have to agree exactly, not just within a tolerance.
    Matrix4x4::Inverse(out, matrix);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.m[i], inverse.m[i]) << i;
}

TEST(Matrix4x4, InvertLeavesASingularMatrixAsItWas) {
    Matrix4x4 singular = Matrix4x4::Scaling(2, 0, 4);
    // The extra translation lets the comparison notice a matrix that was half written or reset
    // before the zero determinant was found.
    singular.m[12] = 9;
    const Matrix4x4 before = singular;
    singular.Invert();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(singular.m[i], before.m[i]) << i;
}

TEST(Matrix4x4, InverseCopiesANearlySingularMatrix) {
    // Inverse refuses a determinant of 0.02 * 0.02 = 0.0004 and copies its input to the output.
    // The caller gets no error here, just a matrix that isn't an inverse.
    const Matrix4x4 small = Matrix4x4::Scaling(0.02f, 0.02f, 1);
    ASSERT_NEAR(small.Determinant(), 0.0004f, 1e-9f);
    Matrix4x4 out = Matrix4x4::Translation(1, 1, 1);
    Matrix4x4::Inverse(out, small);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.m[i], small.m[i]) << i;

    // Invert asks only for a non-zero determinant.
    Matrix4x4 inverted = small;
    inverted.Invert();
    EXPECT_FLOAT_EQ(inverted.m[0], 50.0f);

    // The determinant 0.1 * 0.01 = 0.001 is accepted, so the limit lies between 0.0004 and about
    // 0.001.
    const Matrix4x4 enough = Matrix4x4::Scaling(0.1f, 0.01f, 1);
    Matrix4x4::Inverse(out, enough);
    EXPECT_FLOAT_EQ(out.m[0], 10.0f);
    EXPECT_FLOAT_EQ(out.m[5], 100.0f);
}

TEST(Matrix4x4, MultiplyScalar) {
    Matrix4x4 out;
    // The scalar reaches m[15] too, giving -2 there. Zeros times -2 are negative zeros, which
    // ExpectMatrix takes as equal to 0.
    Matrix4x4::MultiplyScalar(out, Matrix4x4::Translation(1, 2, 3), -2);
    const float expected[16] = {-2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -2, 0, -2, -4, -6, -2};
    ExpectMatrix(out, expected);
}

TEST(Matrix4x4, PerspectiveAsGluPerspective) {
    const Matrix4x4 projection = Matrix4x4::Perspective(90, 4.0f / 3.0f, 1, 100);
    // At 90 degrees the cotangent of the half angle is 1, and dividing by the aspect 4/3 gives
    // 0.75. With near 1 and far 100 the depth terms are (100 + 1) / (1 - 100) and 2 * 100 * 1 / (1
    // - 100). The -1 in m[11] puts -z into w.
    const float expected[16] = {0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99.0f, -1, 0, 0, -200.0f / 99.0f, 0};
    ExpectMatrix(projection, expected);
}

TEST(Matrix4x4, OrthographicMapsTheScreenToTheUnitSquare) {
    const Matrix4x4 projection = Matrix4x4::Orthographic(0, 1024, 0, 768);
    // Width 1024 maps to a span of 2, then shifts by -1: x = 1024 gives 1024 * 2 / 1024 - 1 = 1,
    // and x = 512 would give 0.
    const float expected[16] = {2.0f / 1024, 0, 0, 0, 0, 2.0f / 768, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    ExpectMatrix(projection, expected);
    Vector3D out;
    Matrix4x4::TransformPoint(out, projection, Vector3D(0, 0, 0));
    EXPECT_EQ(out.x, -1.0f);
    EXPECT_EQ(out.y, -1.0f);
    Matrix4x4::TransformPoint(out, projection, Vector3D(1024, 768, 0));
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 1.0f);
}

TEST(Quaternion, FromAxisAngleNormalisesTheAxisInPlace) {
    // The axis is passed as a variable because the call rescales it to unit length for the caller
    // to see: z goes from 2 to 1.
    Vector3D axis(0, 0, 2);
    Quaternion rotation;
    Quaternion::FromAxisAngle(rotation, axis, 90);
    EXPECT_EQ(axis.x, 0.0f);
    EXPECT_EQ(axis.y, 0.0f);
    EXPECT_EQ(axis.z, 1.0f);
    // The quaternion holds half the angle, 45 degrees, which is 0.7853982 radians.
    EXPECT_FLOAT_EQ(rotation.w, std::cos(0.7853982f));
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_EQ(rotation.y, 0.0f);
    EXPECT_FLOAT_EQ(rotation.z, std::sin(0.7853982f));

    // A zero axis can't be scaled to unit length. It stays zero and the result is the identity
    // rotation with w = 1, not the cosine of 45 degrees.
    Vector3D zero;
    Quaternion::FromAxisAngle(rotation, zero, 90);
    EXPECT_EQ(zero.z, 0.0f);
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_EQ(rotation.z, 0.0f);
    EXPECT_FLOAT_EQ(rotation.w, 1.0f);
}

TEST(Quaternion, MultiplyingQuarterTurnsGivesAHalfTurn) {
    Vector3D axis(0, 0, 1);
    Quaternion quarter;
    Quaternion::FromAxisAngle(quarter, axis, 90);
    Quaternion product = quarter;
    // The half angles add up: 45 + 45 = 90 degrees, so w is about 0 and z about 1, the same as a
    // 180 degree turn built directly.
    product.MultiplyAssign(quarter);
    Quaternion half;
    Quaternion::FromAxisAngle(half, axis, 180);
    EXPECT_NEAR(product.w, half.w, 1e-6f);
    EXPECT_NEAR(product.x, 0.0f, 1e-6f);
    EXPECT_NEAR(product.y, 0.0f, 1e-6f);
    EXPECT_NEAR(product.z, half.z, 1e-6f);
    EXPECT_NEAR(product.z, 1.0f, 1e-6f);
}

TEST(Quaternion, MultiplyAssignIsTheHamiltonProduct) {
    // i × j = k, j × i = −k: every component from the operands before the call.
    Quaternion i(0, 1, 0, 0);
    i.MultiplyAssign(Quaternion(0, 0, 1, 0));
    EXPECT_EQ(i.w, 0.0f);
    EXPECT_EQ(i.x, 0.0f);
    EXPECT_EQ(i.y, 0.0f);
    EXPECT_EQ(i.z, 1.0f);
    Quaternion j(0, 0, 1, 0);
    j.MultiplyAssign(Quaternion(0, 1, 0, 0));
    EXPECT_EQ(j.z, -1.0f);

    Quaternion self(1, 2, 3, 4);
    // The argument is the object being changed. For (1, 2, 3, 4), w is 1 - 4 - 9 - 16 = -28 and x
    // is 2 * 1 * 2 = 4; if w were stored early, x would be worked out from -28.
    self.MultiplyAssign(self);
    EXPECT_EQ(self.w, 1.0f - 4 - 9 - 16);
    EXPECT_EQ(self.x, 4.0f);
    EXPECT_EQ(self.y, 6.0f);
    EXPECT_EQ(self.z, 8.0f);
}

TEST(Quaternion, NormalizeAndToMatrix) {
    Quaternion q(0, 0, 3, 4);
    q.Normalize();
    EXPECT_EQ(q.y, 0.6f);
    EXPECT_EQ(q.z, 0.8f);
    Quaternion zero(0, 0, 0, 0);
    // A zero length is left alone instead of being divided by, which would fill the quaternion
    // with NaN.
    zero.Normalize();
    EXPECT_EQ(zero.w, 0.0f);

    Matrix4x4 matrix = Matrix4x4::Translation(5, 5, 5);
    // Junk in the translation and the w row shows that ToMatrix writes the whole matrix and
    // doesn't rely on an identity being there.
    matrix.m[3] = matrix.m[7] = matrix.m[11] = 9;
    // With four equal halves, 2 * (xz + wy) is 1 and 2 * (xz - wy) is 0. Swapping m[2] and m[8]
    // would therefore show, which a symmetric matrix would hide.
    const Quaternion general(0.5f, 0.5f, 0.5f, 0.5f);
    Quaternion::ToMatrix(general, matrix);
    // The elements at the positions the engine writes them.
    const float expected[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    ExpectMatrix(matrix, expected);

    Quaternion::ToMatrix(Quaternion(), matrix);
    ExpectNearIdentity(matrix);
}

TEST(Matrix3x3, IdentityBuildersAndProducts) {
    const Matrix3x3 identity;
    const float expectedIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(identity.m[i], expectedIdentity[i]);

    const Matrix3x3 translation = Matrix3x3::Translation(3, -4);
    EXPECT_EQ(translation.m[2], 3.0f);
    EXPECT_EQ(translation.m[5], -4.0f);
    const Matrix3x3 fromPoint = Matrix3x3::TranslationFromPoint(Math::Point2D(3, -4));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(fromPoint.m[i], translation.m[i]);

    const Matrix3x3 rotation = Matrix3x3::Rotation(90);
    Math::Point2D out;
    // The matrix is applied to (x, y, 1) with the translation in the third column, and a positive
    // angle takes the x axis to the y axis.
    Matrix3x3::TransformPoint(out, rotation, Math::Point2D(1, 0));
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    EXPECT_EQ(rotation.m[8], 1.0f);
    EXPECT_EQ(rotation.m[2], 0.0f);

    // Translate after rotating.
    Matrix3x3 transform;
    // The point (1, 0) turns to (0, 1) and moves by (3, -4) to (3, -3).
    translation.Multiply(transform, rotation);
    Matrix3x3::TransformPoint(out, transform, Math::Point2D(1, 0));
    EXPECT_NEAR(out.x, 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(out.y, -3.0f);
}

TEST(Matrix3x3, TransformPointColumnReadsTheBottomRow) {
    Matrix3x3 matrix;
    // The hundreds sit where TransformPoint finds its translation. The column form has to ignore
    // them and add m[6] and m[7]: 1 + 3 = 4 and 2 - 4 = -2.
    matrix.m[2] = 100;
    matrix.m[5] = 100;
    matrix.m[6] = 3;
    matrix.m[7] = -4;
    Math::Point2D out;
    Matrix3x3::TransformPointColumn(out, matrix, Math::Point2D(1, 2));
    EXPECT_EQ(out.x, 4.0f);
    EXPECT_EQ(out.y, -2.0f);
}

TEST(Matrix3x3, ScalarProducts) {
    Matrix3x3 out;
    Matrix3x3::MultiplyScalar(out, Matrix3x3::Translation(1, 2), 3);
    EXPECT_EQ(out.m[0], 3.0f);
    EXPECT_EQ(out.m[2], 3.0f);
    EXPECT_EQ(out.m[5], 6.0f);
    // The same product with the scalar as the middle argument.
    Matrix3x3::ScalarMultiply(out, -1, Matrix3x3::Translation(1, 2));
    EXPECT_EQ(out.m[4], -1.0f);
    EXPECT_EQ(out.m[5], -2.0f);
}

TEST(Matrix3x3, InverseUndoesTheTransform) {
    Matrix3x3 transform;
    Matrix3x3::Translation(3, -4).Multiply(transform, Matrix3x3::Rotation(30));
    Matrix3x3 inverse;
    // The source comes first and the output second, the reverse of Matrix4x4::Inverse. Both are
    // the same type, so swapped arguments would compile.
    Matrix3x3::Inverse(transform, inverse);
    Matrix3x3 product;
    transform.Multiply(product, inverse);
    const Matrix3x3 identity;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product.m[i], identity.m[i], 1e-6f) << i;

    Matrix3x3 inPlace = transform;
    // Inverting onto the source has to match the separate output exactly, so the source elements
    // must be read before they are replaced.
    Matrix3x3::Inverse(inPlace, inPlace);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(inPlace.m[i], inverse.m[i]) << i;
}

TEST(Matrix3x3, InverseLeavesTheOutputUntouchedBelowTheTolerance) {
    Matrix3x3 small;
    small.m[0] = 0.01f;
    small.m[4] = 0.01f;
    Matrix3x3 out = Matrix3x3::Translation(7, 8);
    const Matrix3x3 before = out;
    // The determinant is 0.01 * 0.01 = 0.0001, so the output keeps its old translation.
    // Matrix4x4::Inverse copies its input in that case instead.
    Matrix3x3::Inverse(small, out);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out.m[i], before.m[i]) << i;

    // This raises the determinant to 0.1 * 0.01 = 0.001, which is enough for the inverse to be
    // written.
    small.m[0] = 0.1f;
    Matrix3x3::Inverse(small, out);
    EXPECT_FLOAT_EQ(out.m[0], 10.0f);
    EXPECT_FLOAT_EQ(out.m[4], 100.0f);
}

}  // namespace
