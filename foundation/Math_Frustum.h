#pragma once
// The view frustum: derived from a perspective projection, carried along by
// the camera's transforms, and tested against bounding boxes.

#include <cstdint>

#include "Math_Matrix4x4.h"
#include "Math_Plane.h"
#include "Math_Vector3D.h"

namespace Math {

class BoundingBox;

class Frustum {
public:
    enum PlaneIndex { TopPlane, BottomPlane, NearPlane, FarPlane, RightPlane, LeftPlane, PlaneCount };
    static constexpr int kCornerCount = 8;

    Matrix4x4 projection;
    // Normalised, facing into the frustum.
    Plane planes[PlaneCount];
    // In the box corner order; the near plane is the side of greater z.
    Vector3D corners[kCornerCount];

    void SetFromProjection(const Matrix4x4& matrix);
    // Moves the current planes and corners by the matrix.
    void Update(const Matrix4x4& matrix);
    // 2 when the box lies wholly behind one plane, 3 when no corner lies
    // behind any plane, 0 otherwise.
    int32_t ClassifyBox(const BoundingBox& box) const;
    // Whether ClassifyBox answers 2: a plane's first corner not behind it
    // settles that plane.
    bool IsBoxOutside(const BoundingBox& box) const;
};

// A frustum's planes a lane each, for the first look IsBoxOutside takes at
// a box: the first corner's offset from each plane's point along its normal,
// in the same operations.
class FrustumLanes {
public:
    void Set(const Frustum& frustum);
    // Whether that offset is below 0 for none of the planes: IsBoxOutside then
    // finds the box not behind any plane at its first corner, and answers
    // false.
    bool IsCornerBehindNone(const Vector3D& corner) const;

private:
    // Two lanes past the six planes, at zero: their offsets are never below 0.
    static constexpr int kLanes = 8;
    alignas(16) float pointX[kLanes] = {};
    alignas(16) float pointY[kLanes] = {};
    alignas(16) float pointZ[kLanes] = {};
    alignas(16) float normalX[kLanes] = {};
    alignas(16) float normalY[kLanes] = {};
    alignas(16) float normalZ[kLanes] = {};
};

}  // namespace Math
