/*
 * Sets a plane from its equation or from a point and normal and derives the other form, without
 * scaling anything to unit length.
 */
#include "Math_Plane.h"

#include <cmath>

#include "Math_Constants.h"

namespace Math {

void Plane::SetEquation(float newA, float newB, float newC, float newD) {
    a = newA;
    b = newB;
    c = newC;
    d = newD;
    normal.Set(a, b, c);
    // With the other two coordinates at 0 the equation yields this one: (0, 0, 2, -6) gives the
    // point (0, 0, 3).
    if (std::fabs(c) >= kTolerance)
        point.Set(0.0f, 0.0f, -d / c);
    else if (std::fabs(b) >= kTolerance)
        point.Set(0.0f, -d / b, 0.0f);
    else if (std::fabs(a) >= kTolerance)
        point.Set(-d / a, 0.0f, 0.0f);
}

void Plane::SetPointNormal(const Vector3D& newPoint, const Vector3D& newNormal) {
    point = newPoint;
    normal = newNormal;
    a = normal.x;
    b = normal.y;
    c = normal.z;
    d = -point.Dot(normal);
}

}  // namespace Math
