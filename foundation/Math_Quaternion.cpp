/*
 * Builds rotations from an axis and angle, combines them by product and writes them out as
 * matrices. ToMatrix takes unit length for granted, so rounding gathered over many products calls
 * for Normalize first.
 */
#include "Math_Quaternion.h"

#include <cmath>

#include "Math_Constants.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"

namespace Math {

void Quaternion::MultiplyAssign(const Quaternion& other) {
    // Copies, because each line below needs the old components and other may be this very object.
    const Quaternion a = *this;
    const Quaternion b = other;
    w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
}

void Quaternion::Normalize() {
    const float length = std::sqrt(w * w + x * x + y * y + z * z);
    if (length == 0.0f)
        return;
    w = w / length;
    x = x / length;
    y = y / length;
    z = z / length;
}

void Quaternion::FromAxisAngle(Quaternion& out, Vector3D& axis, float degrees) {
    axis.Normalize();
    // A quaternion carries half the turn: 90 degrees about z gives w and z of about 0.707.
    const float halfAngle = degrees * kHalfDegreesToRadians;
    const float sine = std::sin(halfAngle);
    out = Quaternion(std::cos(halfAngle), sine * axis.x, sine * axis.y, sine * axis.z);
    out.Normalize();
}

void Quaternion::ToMatrix(const Quaternion& q, Matrix4x4& out) {
    float* m = out.m;
    // With w and z at 0.707 the first column, m[0] to m[2], comes out as (0, -1, 0).
    m[0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    m[1] = 2.0f * (q.x * q.y - q.z * q.w);
    m[2] = 2.0f * (q.x * q.z + q.y * q.w);
    m[3] = 0.0f;
    m[4] = 2.0f * (q.x * q.y + q.z * q.w);
    m[5] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    m[6] = 2.0f * (q.y * q.z - q.x * q.w);
    m[7] = 0.0f;
    m[8] = 2.0f * (q.x * q.z - q.y * q.w);
    m[9] = 2.0f * (q.y * q.z + q.x * q.w);
    m[10] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

}  // namespace Math
