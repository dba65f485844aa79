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

}  // namespace Math
