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
    // false. Each lane takes corner.Subtract (point).Dot (normal): (dx nx +
    // dy ny) + dz nz. Inline, as thousands of boxes are looked at a frame.
    bool IsCornerBehindNone(const Vector3D& corner) const {
#if defined(__SSE__)
        const __m128 x = _mm_set1_ps(corner.x);
        const __m128 y = _mm_set1_ps(corner.y);
        const __m128 z = _mm_set1_ps(corner.z);
        __m128 behind = _mm_setzero_ps();
#pragma GCC unroll 2
        for (int first = 0; first < kLanes; first += 4) {
            const __m128 alongX = _mm_mul_ps(_mm_sub_ps(x, _mm_load_ps(pointX + first)), _mm_load_ps(normalX + first));
            const __m128 alongY = _mm_mul_ps(_mm_sub_ps(y, _mm_load_ps(pointY + first)), _mm_load_ps(normalY + first));
            const __m128 alongZ = _mm_mul_ps(_mm_sub_ps(z, _mm_load_ps(pointZ + first)), _mm_load_ps(normalZ + first));
            const __m128 offset = _mm_add_ps(_mm_add_ps(alongX, alongY), alongZ);
            behind = _mm_or_ps(behind, _mm_cmplt_ps(offset, _mm_setzero_ps()));
        }
        return _mm_movemask_ps(behind) == 0;
#else
        for (int i = 0; i < Frustum::PlaneCount; ++i) {
            const float offset = (corner.x - pointX[i]) * normalX[i] + (corner.y - pointY[i]) * normalY[i] +
                                 (corner.z - pointZ[i]) * normalZ[i];
            if (offset < 0.0f)
                return false;
        }
        return true;
#endif
    }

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
