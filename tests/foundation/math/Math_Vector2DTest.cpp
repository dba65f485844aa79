/*
 * These tests fix the numeric behaviour of the 2D and 3D vector types, including the points where
 * similar functions differ. Most inputs are chosen so that the float result is exact and can be
 * compared with plain equality; a tolerance is used where sine, cosine or rounding gets in the
 * way. Besides arithmetic they cover the classification of points against circles and planes, and
 * the distance from a point to a line. Zero vectors, lines without direction and values right on a
 * boundary get their own checks, since callers can come to depend on those results.
 */
#include <gtest/gtest.h>

#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_Plane.h"
#include "Math_Ray2D.h"
#include "Math_Vector2D.h"
#include "Math_Vector3D.h"

namespace {

using Math::Point2D;
using Math::Vector2D;
using Math::Vector3D;

void ExpectPoint(const Point2D& actual, float x, float y) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
}

TEST(Vector2D, DefaultsAndArithmetic) {
    ExpectPoint(Point2D(), 0.0f, 0.0f);
    const Vector2D zero;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);

    const Point2D p(1.5f, -2.0f);
    const Point2D q(0.25f, 4.0f);
    ExpectPoint(p.Negate(), -1.5f, 2.0f);
    ExpectPoint(p.Add(q), 1.75f, 2.0f);
    ExpectPoint(p.Subtract(q), 1.25f, -6.0f);
    ExpectPoint(p.Scale(2.0f), 3.0f, -4.0f);
    ExpectPoint(Math::SubtractVector(p, Vector2D(0.5f, 1.0f)), 1.0f, -3.0f);

    const Vector2D v(3.0f, -4.0f);
    const Vector2D scaled = Math::MultiplyScalar(v, 0.5f);
    EXPECT_EQ(scaled.x, 1.5f);
    EXPECT_EQ(scaled.y, -2.0f);
    const Vector2D scaledFirst = Math::ScalarMultiply(2.0f, v);
    EXPECT_EQ(scaledFirst.x, 6.0f);
    EXPECT_EQ(scaledFirst.y, -8.0f);
    const Vector2D divided = Math::DivideScalar(v, 4.0f);
    EXPECT_EQ(divided.x, 0.75f);
    EXPECT_EQ(divided.y, -1.0f);
    // Division has no guard for zero: 3 / 0 gives infinity under float rules, and a caller that
    // may pass 0 has to check first.
    EXPECT_TRUE(std::isinf(Math::DivideScalar(v, 0.0f).x));

    Point2D accumulated(1.0f, 1.0f);
    accumulated.AddAssign(Point2D(2.0f, 3.0f));
    ExpectPoint(accumulated, 3.0f, 4.0f);
    accumulated.SubtractAssign(Point2D(0.5f, 5.0f));
    ExpectPoint(accumulated, 2.5f, -1.0f);
    accumulated.SetZero();
    ExpectPoint(accumulated, 0.0f, 0.0f);
    accumulated.Set(7.0f, 8.0f);
    ExpectPoint(accumulated, 7.0f, 8.0f);
    // Through a reference, which says the self-assignment is meant.
    const Point2D& same = accumulated;
    accumulated = same;
    ExpectPoint(accumulated, 7.0f, 8.0f);
}

TEST(Vector2D, PointsAndVectorsConvertIntoEachOther) {
    const Vector2D v = Point2D(1.0f, 2.0f);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    const Point2D p = Vector2D(-3.0f, 4.0f);
    ExpectPoint(p, -3.0f, 4.0f);
    // A point plus a vector is a point.
    ExpectPoint(p.Add(Vector2D(1.0f, 1.0f)), -2.0f, 5.0f);
}

TEST(Vector2D, ComparisonIsExact) {
    const Point2D p(1.0f, 2.0f);
    EXPECT_TRUE(p.Equals(Point2D(1.0f, 2.0f)));
    EXPECT_FALSE(p.NotEquals(Point2D(1.0f, 2.0f)));
    // nextafter gives the closest float above 2, so even the smallest possible difference makes
    // two points unequal.
    EXPECT_TRUE(p.NotEquals(Point2D(1.0f, std::nextafter(2.0f, 3.0f))));
    EXPECT_TRUE(Math::NotEquals(Vector2D(1.0f, 2.0f), Vector2D(1.0f, -2.0f)));
    EXPECT_FALSE(Math::NotEquals(Vector2D(1.0f, 2.0f), Vector2D(1.0f, 2.0f)));
}

TEST(Vector2D, DotCrossAndLength) {
    EXPECT_EQ(Math::Dot(Vector2D(1.0f, 2.0f), Vector2D(3.0f, -4.0f)), -5.0f);
    EXPECT_EQ(Vector2D(1.0f, 2.0f).Dot(Vector2D(3.0f, 4.0f)), 11.0f);
    // The cross product is x1 * y2 - y1 * x2, here 1 * 1 - 0 * 0 = 1. It is positive when the
    // second vector lies counter-clockwise from the first, and swapping the arguments flips the
    // sign.
    EXPECT_EQ(Math::Cross(Vector2D(1.0f, 0.0f), Vector2D(0.0f, 1.0f)), 1.0f);
    EXPECT_EQ(Math::Cross(Vector2D(0.0f, 1.0f), Vector2D(1.0f, 0.0f)), -1.0f);
    EXPECT_EQ(Vector2D(3.0f, 4.0f).Length(), 5.0f);
    EXPECT_EQ(Vector2D().Length(), 0.0f);
}

TEST(Vector2D, NormalizeKeepsVectorsBelowTheTolerance) {
    // Length 0.005 is enough to be normalized, while the vector of length 0.0003 below stays as it
    // is. Callers therefore can't assume that the result has length 1.
    Vector2D v(0.003f, 0.004f);
    v.Normalize();
    EXPECT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.8f);

    Vector2D tiny(0.0003f, 0.0f);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 0.0003f);
    EXPECT_EQ(tiny.y, 0.0f);

    Vector2D zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

TEST(Vector2D, GetNormalizedOnlyRefusesTheZeroVector) {
    // The same short vector that Normalize leaves alone becomes a unit vector here, so the two
    // functions can't be swapped for each other when vectors are tiny.
    const Vector2D unit = Vector2D(0.0003f, 0.0f).GetNormalized();
    EXPECT_EQ(unit.x, 1.0f);
    EXPECT_EQ(unit.y, 0.0f);
    const Vector2D zero = Vector2D().GetNormalized();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    const Vector2D longer = Vector2D(-6.0f, 8.0f).GetNormalized();
    EXPECT_FLOAT_EQ(longer.x, -0.6f);
    EXPECT_FLOAT_EQ(longer.y, 0.8f);
}

TEST(Vector2D, RotateIsCounterClockwiseInDegrees) {
    Vector2D v(1.0f, 0.0f);
    v.Rotate(90.0f);
    // The float cosine of 90 degrees is a tiny number and not exactly 0. A check relative to the
    // size of 0 would be far too strict, so an absolute tolerance is used.
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);

    Vector2D back(1.0f, 0.0f);
    back.Rotate(-90.0f);
    EXPECT_NEAR(back.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(back.y, -1.0f);

    // Both coordinates come from the values before the turn.
    Point2D p(2.0f, 1.0f);
    p.Rotate(180.0f);
    EXPECT_NEAR(p.x, -2.0f, 1e-5f);
    EXPECT_NEAR(p.y, -1.0f, 1e-5f);

    // The conversion uses the float factor.
    Vector2D exact(1.0f, 0.0f);
    exact.Rotate(30.0f);
    // Builds the angle with the same float product, so the results can be compared exactly. A
    // conversion done in double could round to a slightly different angle.
    const float angle = 30.0f * 0.017453292f;
    EXPECT_EQ(exact.x, std::cos(angle));
    EXPECT_EQ(exact.y, std::sin(angle));
}

TEST(Vector2D, InRangeIncludesBothEnds) {
    // The arguments are value, middle and half width: 1.5 and 0.5 are the two ends of 1 plus or
    // minus 0.5. With half width 0 the middle itself still counts as inside.
    EXPECT_TRUE(Math::InRange(1.5f, 1.0f, 0.5f));
    EXPECT_TRUE(Math::InRange(0.5f, 1.0f, 0.5f));
    EXPECT_TRUE(Math::InRange(1.0f, 1.0f, 0.0f));
    EXPECT_FALSE(Math::InRange(1.51f, 1.0f, 0.5f));
    EXPECT_FALSE(Math::InRange(0.49f, 1.0f, 0.5f));
}

TEST(Vector2D, ComponentRatioFallsBackToYForANearlyVerticalDivisor) {
    // Divides the x parts, 4 / 2 = 2, and ignores y. When the divisor's x is as small as 0.0004
    // the y parts are used, 6 / 2 = 3, but 0.0005 is already large enough for x again.
    EXPECT_EQ(Math::ComponentRatio(Vector2D(4.0f, 100.0f), Vector2D(2.0f, 1.0f)), 2.0f);
    EXPECT_EQ(Math::ComponentRatio(Vector2D(4.0f, 6.0f), Vector2D(0.0004f, 2.0f)), 3.0f);
    EXPECT_EQ(Math::ComponentRatio(Vector2D(1.0f, 6.0f), Vector2D(0.0005f, 2.0f)), 1.0f / 0.0005f);
}

struct VectorCircleCase {
    const char* name;
    Point2D point;
    Math::Circle2D circle;
    // Expected result: 2 outside the circle, 3 inside it, 0 exactly on it.
    int32_t code;
};

TEST(Point2D, ClassifyToCircle) {
    // The cases on the circle use 3-4-5 triangles, so the distance is exactly 5: (4, 4) is 3 and 4
    // away from the centre (1, 0). With radius 0 the centre is on the circle, not inside it.
    const VectorCircleCase cases[] = {
        {"outside", {6.0f, 0.0f}, {{0.0f, 0.0f}, 5.0f}, 2},
        {"inside", {1.0f, 0.0f}, {{0.0f, 0.0f}, 5.0f}, 3},
        {"exactly on the circle", {3.0f, 4.0f}, {{0.0f, 0.0f}, 5.0f}, 0},
        {"centre of a circle of radius 0", {2.0f, 2.0f}, {{2.0f, 2.0f}, 0.0f}, 0},
        {"off-centre circle", {4.0f, 4.0f}, {{1.0f, 0.0f}, 5.0f}, 0},
    };
    for (const VectorCircleCase& test : cases)
        EXPECT_EQ(test.point.ClassifyToCircle(test.circle), test.code) << test.name;
}

TEST(Point2D, DistanceToLineGivesTheFoot) {
    Point2D foot;
    // The direction need not have length 1. Projecting gives t = (3 * 2) / (2 * 2) = 1.5, and the
    // foot is 1.5 * (2, 0) = (3, 0).
    EXPECT_EQ(Point2D(3.0f, 4.0f).DistanceToLine(Point2D(0.0f, 0.0f), Vector2D(2.0f, 0.0f), foot), 4.0f);
    ExpectPoint(foot, 3.0f, 0.0f);
    EXPECT_EQ(Point2D(0.0f, 0.0f).DistanceToLine(Point2D(1.0f, -1.0f), Vector2D(0.0f, 3.0f), foot), 1.0f);
    ExpectPoint(foot, 1.0f, 0.0f);

    // Without a direction the projection has nothing to divide by, so both the distance and the
    // foot come out as non-finite numbers. Callers of this form must rule out a zero direction
    // themselves.
    const float degenerate = Point2D(1.0f, 1.0f).DistanceToLine(Point2D(0.0f, 0.0f), Vector2D(), foot);
    EXPECT_FALSE(std::isfinite(degenerate));
    EXPECT_FALSE(std::isfinite(foot.x));
}

TEST(Point2D, DistanceToLineObjectTreatsRaysAsLines) {
    Point2D foot;
    const Math::Ray2D ray(Point2D(0.0f, 0.0f), Vector2D(1.0f, 0.0f));
    // Behind the ray's origin: still measured to the whole line.
    EXPECT_EQ(Point2D(-5.0f, 2.0f).DistanceToLineObject(ray, foot), 2.0f);
    ExpectPoint(foot, -5.0f, 0.0f);

    // The foot (0, 7) lies six units behind the line's start as seen along its direction, so the
    // line extends both ways.
    const Math::Line2D line(Point2D(0.0f, 1.0f), Vector2D(0.0f, -1.0f));
    EXPECT_EQ(Point2D(4.0f, 7.0f).DistanceToLineObject(line, foot), 4.0f);
    ExpectPoint(foot, 0.0f, 7.0f);
}

TEST(Point2D, DistanceToLineObjectWithoutDirectionKeepsTheCallersFoot) {
    // With a zero direction the foot is also an input: the result is the distance from the point
    // to whatever the caller left there. From (0, 4) to (3, 0) that is 5, and the ray's origin
    // (10, 10) plays no part.
    Point2D foot(3.0f, 0.0f);
    const Math::Ray2D ray(Point2D(10.0f, 10.0f), Vector2D());
    EXPECT_EQ(Point2D(0.0f, 4.0f).DistanceToLineObject(ray, foot), 5.0f);
    ExpectPoint(foot, 3.0f, 0.0f);

    const Math::Line2D line(Point2D(10.0f, 10.0f), Vector2D());
    EXPECT_EQ(Point2D(0.0f, 4.0f).DistanceToLineObject(line, foot), 5.0f);
    ExpectPoint(foot, 3.0f, 0.0f);
}

TEST(Point2D, IsWithinDistanceIncludesTouching) {
    // The last two arguments act as radii that are added: a distance of 3 equals 1 + 2 and still
    // counts, 3.01 does not.
    EXPECT_TRUE(Point2D(0.0f, 0.0f).IsWithinDistance(Point2D(3.0f, 0.0f), 1.0f, 2.0f));
    EXPECT_TRUE(Point2D(0.0f, 0.0f).IsWithinDistance(Point2D(1.0f, 1.0f), 1.0f, 2.0f));
    EXPECT_FALSE(Point2D(0.0f, 0.0f).IsWithinDistance(Point2D(3.01f, 0.0f), 1.0f, 2.0f));
}

TEST(Vector3D, ArithmeticAndCross) {
    Vector3D v(1.0f, 2.0f, 3.0f);
    const Vector3D difference = v.Subtract(Vector3D(0.5f, 4.0f, -1.0f));
    EXPECT_EQ(difference.x, 0.5f);
    EXPECT_EQ(difference.y, -2.0f);
    EXPECT_EQ(difference.z, 4.0f);
    v.AddAssign(Vector3D(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, 3.0f);
    EXPECT_EQ(v.z, 4.0f);
    const Vector3D scaled = v.Scale(-0.5f);
    EXPECT_EQ(scaled.x, -1.0f);
    EXPECT_EQ(scaled.y, -1.5f);
    EXPECT_EQ(scaled.z, -2.0f);

    const Vector3D z = Vector3D::Cross(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 1.0f);
    // Worked out: x = 2 * 6 - 3 * 5 = -3, y = 3 * 4 - 1 * 6 = 6, z = 1 * 5 - 2 * 4 = -3.
    const Vector3D general = Vector3D::Cross(Vector3D(1.0f, 2.0f, 3.0f), Vector3D(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(general.x, -3.0f);
    EXPECT_EQ(general.y, 6.0f);
    EXPECT_EQ(general.z, -3.0f);
}

TEST(Vector3D, NormalizeLeavesOnlyTheZeroVector) {
    Vector3D v(0.0f, 3.0f, 4.0f);
    v.Normalize();
    EXPECT_EQ(v.y, 0.6f);
    EXPECT_EQ(v.z, 0.8f);
    // Unlike the 2D Normalize, which keeps a vector of length 0.0003, this one scales even 0.0001
    // up to length 1.
    Vector3D tiny(0.0001f, 0.0f, 0.0f);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 1.0f);
    Vector3D zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

struct PlaneCase {
    const char* name;
    Vector3D point;
    // Expected result: 8 in front of the plane, 9 behind it, 0 on it.
    int32_t code;
};

TEST(Vector3D, ClassifyToPlane) {
    Math::Plane plane;
    plane.SetPointNormal(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(0.0f, 0.0f, 1.0f));
    // Height above the plane alone doesn't decide. At 0.04 a point right above the reference point
    // counts as on the plane, but the same height 10 units to the side counts as in front. The
    // limit itself is excluded: 0.05 is already in front.
    const PlaneCase cases[] = {
        {"in front", {0.0f, 0.0f, 1.0f}, 8},
        {"behind", {3.0f, -2.0f, -1.0f}, 9},
        {"near the reference point on the front side", {0.0f, 0.0f, 0.04f}, 0},
        {"on the plane far from the reference point", {10.0f, 0.0f, 0.0f}, 0},
        {"barely in front far from the reference point", {10.0f, 0.0f, 0.04f}, 8},
        {"at the tolerance", {0.0f, 0.0f, 0.05f}, 8},
    };
    for (const PlaneCase& test : cases)
        EXPECT_EQ(test.point.ClassifyToPlane(plane), test.code) << test.name;
}

}  // namespace
