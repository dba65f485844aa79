#pragma once
// What the tests of segments, rays, lines and circles share: the names they
// use, the value outputs start from, the unit circle, and checks of points
// that name the failing case.

#include <gtest/gtest.h>

#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"

namespace MathShapeTest {

using Math::Circle2D;
using Math::IntersectionPoints;
using Math::Line2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Ray2D;
using Math::Vector2D;

// Outputs start here so that a test can tell what an operation wrote.
inline const Point2D kUnset(-99.0f, -99.0f);
inline const LineSegment2D kUnsetSegment(kUnset, kUnset);

inline const Circle2D kUnitCircle({0, 0}, 1);

inline LineSegment2D Segment(float ax, float ay, float bx, float by) { return LineSegment2D({ax, ay}, {bx, by}); }

inline void ExpectPoint(const Point2D& actual, const Point2D& expected, const char* name) {
    EXPECT_EQ(actual.x, expected.x) << name;
    EXPECT_EQ(actual.y, expected.y) << name;
}

inline void ExpectSegment(const LineSegment2D& actual, const LineSegment2D& expected, const char* name) {
    ExpectPoint(actual.pointA, expected.pointA, name);
    ExpectPoint(actual.pointB, expected.pointB, name);
}

inline void ExpectPoints(const IntersectionPoints& actual, const Point2D& first, const Point2D& second,
                         const char* name) {
    ExpectPoint(actual.first, first, name);
    ExpectPoint(actual.second, second, name);
}

}  // namespace MathShapeTest
