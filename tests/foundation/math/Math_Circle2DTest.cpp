/*
 * Checks the codes and points that one circle reports against another, and that circles copy by
 * value. A table of cases runs through one loop that compares the code and both points, with extra
 * exact checks for touching circles. Where a case gives {} for a point, a default point is
 * expected back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math_Circle2D.h"

namespace {

using Math::Circle2D;
using Math::IntersectionPoints;
using Math::Point2D;

struct CircleCase {
    const char* name;
    Circle2D self;
    Circle2D other;
    int32_t code;
    Point2D first;
    Point2D second;
};

TEST(Circle2D, ClassifyToCircle) {
    // Unit circles centred at x = 0 and x = 1 cross at x = 0.5, where y is plus or minus sqrt(1 -
    // 0.25).
    const float halfChord = std::sqrt(0.75f);
    const CircleCase cases[] = {
        {"the other inside", {{0, 0}, 5}, {{1, 0}, 1}, 26, {}, {}},
        {"this inside the other", {{1, 0}, 1}, {{0, 0}, 5}, 3, {}, {}},
        {"touching from outside", {{0, 0}, 1}, {{2, 0}, 1}, 28, {1, 0}, {}},
        {"apart", {{0, 0}, 1}, {{3, 0}, 1}, 2, {}, {}},
        {"touching from inside", {{0, 0}, 2}, {{1, 0}, 1}, 27, {2, 0}, {}},
        {"touching from inside, seen from the small one", {{1, 0}, 1}, {{0, 0}, 2}, 27, {2, 0}, {}},
        {"identical", {{4, -3}, 2}, {{4, -3}, 2}, 19, {}, {}},
        {"concentric, the other smaller", {{0, 0}, 2}, {{0, 0}, 1}, 26, {}, {}},
        {"crossing", {{0, 0}, 1}, {{1, 0}, 1}, 15, {0.5f, halfChord}, {0.5f, -halfChord}},
        {"crossing along y", {{0, 0}, 5}, {{0, 8}, 5}, 15, {-3, 4}, {3, 4}},
    };
    for (const CircleCase& test : cases) {
        // Fresh for each case, so that points from an earlier case cannot satisfy a later one.
        IntersectionPoints points;
        EXPECT_EQ(test.self.ClassifyToCircleResult(test.other, points), test.code) << test.name;
        EXPECT_FLOAT_EQ(points.first.x, test.first.x) << test.name;
        EXPECT_FLOAT_EQ(points.first.y, test.first.y) << test.name;
        EXPECT_FLOAT_EQ(points.second.x, test.second.x) << test.name;
        EXPECT_FLOAT_EQ(points.second.y, test.second.y) << test.name;
    }
}

// Compares with EXPECT_EQ because EXPECT_FLOAT_EQ in the table would let a few float steps of
// error through.
TEST(Circle2D, TouchingPointsAreExact) {
    IntersectionPoints points;
    EXPECT_EQ(Circle2D({0, 0}, 1).ClassifyToCircleResult(Circle2D({2, 0}, 1), points), 28);
    EXPECT_EQ(points.first.x, 1.0f);
    EXPECT_EQ(points.first.y, 0.0f);
    EXPECT_EQ(Circle2D({0, 0}, 2).ClassifyToCircleResult(Circle2D({1, 0}, 1), points), 27);
    EXPECT_EQ(points.first.x, 2.0f);
    EXPECT_EQ(points.first.y, 0.0f);
}

TEST(Circle2D, ConstructionAndCopies) {
    const Circle2D empty;
    EXPECT_EQ(empty.center.x, 0.0f);
    EXPECT_EQ(empty.center.y, 0.0f);
    EXPECT_EQ(empty.radius, 0.0f);

    Circle2D circle(Point2D(1, 2), 3);
    const Circle2D copy(circle);
    // Changed after the copy was taken, so a copy still at 3 shares nothing with its source.
    circle.radius = 4;
    EXPECT_EQ(copy.radius, 3.0f);
    EXPECT_TRUE(copy.center.Equals(Point2D(1, 2)));
    circle = copy;
    EXPECT_EQ(circle.radius, 3.0f);
}

}  // namespace
