/*
 * Builds the corners and planes of a view volume from a perspective projection, moves them by a
 * matrix and tests boxes against them. SetFromProjection must come first; Update then transforms
 * the stored corners and planes in place, so repeated calls accumulate until the projection is set
 * again. The planes face inwards, which lets both box tests reject a box once its eight corners
 * lie behind one plane. FrustumLanes takes a per-component copy of the planes and has to be set
 * again after they change.
 */
#include "Math_Frustum.h"

#include <cmath>


#include "Math_BoundingBox.h"
#include "Math_Constants.h"
#include "Math_Vector4D.h"

namespace Math {

namespace {

void SetNormalisedEquation(Plane& plane, const Vector4D& equation) {
    const float* e = equation.v;
    // Dividing d along with the normal keeps the plane where it is. The first three coefficients
    // must not all be zero.
    const float length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    plane.SetEquation(e[0] / length, e[1] / length, e[2] / length, e[3] / length);
}

Vector4D Row(const Matrix4x4& matrix, int row) {
    const float* m = matrix.m;
    // The matrix is stored by columns, so neighbours in a row lie four elements apart.
    return Vector4D(m[row], m[row + 4], m[row + 8], m[row + 12]);
}

Vector4D Sum(const Vector4D& left, const Vector4D& right) {
    return Vector4D(left.v[0] + right.v[0], left.v[1] + right.v[1], left.v[2] + right.v[2], left.v[3] + right.v[3]);
}

Vector4D Difference(const Vector4D& left, const Vector4D& right) {
    return Vector4D(left.v[0] - right.v[0], left.v[1] - right.v[1], left.v[2] - right.v[2], left.v[3] - right.v[3]);
}

}  // namespace

void Frustum::SetFromProjection(const Matrix4x4& matrix) {
    projection = matrix;
    const float* m = matrix.m;

    // Near and far distances and half-extents of a perspective projection.
    const float nearDistance = m[14] / (m[10] - 1.0f);
    // With near 1 and far 3, m[10] is −2 and m[14] is −3, giving −3 / −3 = 1 and −3 / −1 = 3.
    const float farDistance = m[14] / (m[10] + 1.0f);
    const float nearHalfWidth = nearDistance * (m[8] + 1.0f) / m[0];
    const float nearHalfHeight = nearDistance * (m[9] + 1.0f) / m[5];
    // The extents grow in proportion to distance: half-width 0.5 at distance 1 becomes 1.5 at 3.
    const float farHalfWidth = nearHalfWidth * farDistance / nearDistance;
    const float farHalfHeight = nearHalfHeight * farDistance / nearDistance;
    // The view looks down −z, hence the negated distances. The corners follow the numbering of
    // BoundingBox, near being +z.
    corners[0].Set(nearHalfWidth, nearHalfHeight, -nearDistance);
    corners[1].Set(-nearHalfWidth, nearHalfHeight, -nearDistance);
    corners[2].Set(-farHalfWidth, farHalfHeight, -farDistance);
    corners[3].Set(farHalfWidth, farHalfHeight, -farDistance);
    corners[4].Set(nearHalfWidth, -nearHalfHeight, -nearDistance);
    corners[5].Set(-nearHalfWidth, -nearHalfHeight, -nearDistance);
    corners[6].Set(-farHalfWidth, -farHalfHeight, -farDistance);
    corners[7].Set(farHalfWidth, -farHalfHeight, -farDistance);

    // The planes from sums and differences of the matrix rows.
    const Vector4D row1 = Row(matrix, 0);
    const Vector4D row2 = Row(matrix, 1);
    const Vector4D row3 = Row(matrix, 2);
    const Vector4D row4 = Row(matrix, 3);
    // A point is inside while −w ≤ y ≤ w after projection, so row 4 minus row 2 is non-negative
    // below the top plane. The other five follow the same pattern.
    SetNormalisedEquation(planes[TopPlane], Difference(row4, row2));
    SetNormalisedEquation(planes[BottomPlane], Sum(row4, row2));
    SetNormalisedEquation(planes[NearPlane], Sum(row4, row3));
    SetNormalisedEquation(planes[FarPlane], Difference(row4, row3));
    SetNormalisedEquation(planes[RightPlane], Difference(row4, row1));
    SetNormalisedEquation(planes[LeftPlane], Sum(row4, row1));
}

void Frustum::Update(const Matrix4x4& matrix) {
    // Planes move by the inverse transpose of what moves the points.
    Matrix4x4 planeTransform = matrix;
    // For a shift of +5 along x, the plane x = 0 with coefficients (1, 0, 0, 0) becomes (1, 0, 0,
    // −5), that is x = 5.
    planeTransform.Invert();
    planeTransform.Transpose();
    for (Plane& plane : planes) {
        Vector4D equation(plane.a, plane.b, plane.c, plane.d);
        Vector4D::Transform(equation, planeTransform, equation);
        // Scaling in the matrix changes the normal's length, so it is normalised again.
        SetNormalisedEquation(plane, equation);
    }
    for (Vector3D& corner : corners)
        Matrix4x4::TransformPoint(corner, matrix, corner);
}

int32_t Frustum::ClassifyBox(const BoundingBox& box) const {
    bool anyCornerBehind = false;
    for (const Plane& plane : planes) {
        int cornersBehind = 0;
        for (const Vector3D& corner : box.corners) {
            if (corner.ClassifyToPlane(plane) == Code::Behind)
                ++cornersBehind;
        }
        // Rejection needs a single plane with all corners behind it. A box beyond an edge of the
        // volume, split between two planes, can therefore still count as intersecting.
        if (cornersBehind == BoundingBox::kCornerCount)
            return Code::Outside;
        if (cornersBehind > 0)
            anyCornerBehind = true;
    }
    return anyCornerBehind ? Code::Intersecting : Code::Inside;
}

// A corner in front of a plane, the common case, is settled here; only one
// behind it needs the full test, which also looks at its distance from the
// plane's reference point.
void FrustumLanes::Set(const Frustum& frustum) {
    for (int i = 0; i < Frustum::PlaneCount; ++i) {
        const Plane& plane = frustum.planes[i];
        pointX[i] = plane.point.x;
        pointY[i] = plane.point.y;
        pointZ[i] = plane.point.z;
        normalX[i] = plane.normal.x;
        normalY[i] = plane.normal.y;
        normalZ[i] = plane.normal.z;
    }
}

// Gives up on a plane at the first corner not behind it, so a box well inside costs 6 corner tests
// against 48 in ClassifyBox.
bool Frustum::IsBoxOutside(const BoundingBox& box) const {
    for (const Plane& plane : planes) {
        bool allBehind = true;
        for (const Vector3D& corner : box.corners) {
            // The negated comparison makes a NaN count as not behind, so such a box is kept.
            if (!(corner.Subtract(plane.point).Dot(plane.normal) < 0.0f) || !corner.IsBehindPlane(plane)) {
                allBehind = false;
                break;
            }
        }
        if (allBehind)
            return true;
    }
    return false;
}

}  // namespace Math
