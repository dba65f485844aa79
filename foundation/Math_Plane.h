#pragma once
// Planes: a point on the plane and its normal, with the equation
// a·x + b·y + c·z + d = 0 that the points of the plane satisfy.

#include "Math_Vector3D.h"

namespace Math {

class Plane {
public:
    Vector3D point;
    Vector3D normal;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    // The normal is (a, b, c) as given; the point is where the plane meets the
    // z axis, else the y axis, else the x axis, and stays as it was for an
    // equation without a usable normal.
    void SetEquation(float a, float b, float c, float d);
    void SetPointNormal(const Vector3D& point, const Vector3D& normal);
};

}  // namespace Math
