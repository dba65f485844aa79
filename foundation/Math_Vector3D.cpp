/*
 * Scales 3D vectors to unit length and decides on which side of a plane a point lies, from the
 * sign of its offset along the plane's normal.
 */
#include "Math_Vector3D.h"

#include "Math_Constants.h"
#include "Math_Plane.h"

namespace Math {

namespace {
constexpr float kNearReferencePoint = 0.05f;
}

void Vector3D::Normalize() {
    const float length = Length();
    if (length == 0.0f)
        return;
    x = x / length;
    y = y / length;
    z = z / length;
}

int32_t Vector3D::ClassifyToPlane(const Plane& plane) const {
    const Vector3D offset = Subtract(plane.point);
    // Must come before the sign test: a point 0.04 behind the reference point still answers
    // Intersecting.
    if (offset.Length() < kNearReferencePoint)
        return Code::Intersecting;
    const float side = offset.Dot(plane.normal);
    if (side > 0.0f)
        return Code::InFront;
    if (side < 0.0f)
        return Code::Behind;
    return Code::Intersecting;
}

bool Vector3D::IsBehindPlane(const Plane& plane) const {
    const Vector3D offset = Subtract(plane.point);
    return offset.Dot(plane.normal) < 0.0f && !(offset.Length() < kNearReferencePoint);
}

}  // namespace Math
