#pragma once
// Constants shared by the engine's mathematics, and the result codes of its
// geometric tests (the collision subsystem returns the same codes).

#include <cstdint>

namespace Math {

// What the direction tests, normalisation and matrix inversion count as zero.
constexpr float kTolerance = 0.0005f;

// Degrees to radians as the engine rounds it, in float.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfDegreesToRadians = 0.008726646f;
constexpr float kRadiansToDegrees = 57.29578f;

// Result codes of every classification test.
namespace Code {
enum : int32_t {
    // One intersection point; for a line against a circle, two points; for a
    // point on a circle or a box against a frustum, on the boundary.
    Intersecting = 0,
    NoIntersection = 1,
    Outside = 2,
    // This circle lies inside the other one.
    Inside = 3,
    InFront = 8,
    Behind = 9,
    Tangent = 13,
    OnePoint = 14,
    TwoPoints = 15,
    // On one line and overlapping; identical circles; the same line.
    Overlapping = 19,
    ParallelApart = 20,
    CollinearApart = 21,
    // Rays on one line facing each other: the overlap is a segment.
    RaysFacing = 22,
    // Rays on one line pointing the same way: the overlap is a ray.
    RaysSameWay = 23,
    // The other circle lies inside this one.
    Containing = 26,
    TouchingInside = 27,
    TouchingOutside = 28,
};
}  // namespace Code

}  // namespace Math
