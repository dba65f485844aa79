/*
 * Checks how rays and unbounded lines are classified against each other and against a circle,
 * mostly through tables of cases that give the shapes, the expected result code and the expected
 * outputs. Outputs of the ray and line classifications are first set to marker values, so a case
 * fails both when a result is missing and when an output is written under a code it doesn't belong
 * to. A ray reaches forward from its origin, a line both ways from its point, and this is why
 * similar positions can get different codes. Tangency, direction tests and angles are checked with
 * single calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math_ShapeTestHelpers.h"

namespace {

using namespace MathShapeTest;

// One row for a pair of rays, written as origin and direction. Of point, segment and ray, the row
// fills in the one that belongs to its code and leaves the others empty, as the loop compares
// those with the markers instead.
struct RayCase {
    const char* name;
    Ray2D self;
    Ray2D other;
    int32_t code;
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
};

// Each output is written only for its code: the point for 0, the segment for
// 22, the ray for 23.
TEST(Ray2D, ClassifyToRay) {
    // In the second row the lines meet at (5, 0), but the other ray starts at (5, 5) and would
    // have to go back 5 units, hence 1 and not 0. Rays running the same way yield the one that
    // starts further ahead, with its direction at its own length, such as (2, 0). Rays that share
    // just their origin count as meeting in a point.
    const RayCase cases[] = {
        {"crossing", {{0, 0}, {1, 0}}, {{5, -5}, {0, 1}}, 0, {5, 0}, {}, {}},
        {"lines cross behind the other", {{0, 0}, {1, 0}}, {{5, 5}, {0, 1}}, 1, {}, {}, {}},
        {"lines cross behind this", {{0, 0}, {-1, 0}}, {{5, -5}, {0, 1}}, 1, {}, {}, {}},
        {"parallel", {{0, 0}, {1, 0}}, {{0, 1}, {1, 0}}, 20, {}, {}, {}},
        {"facing each other", {{0, 0}, {1, 0}}, {{5, 0}, {-1, 0}}, 22, {}, {{0, 0}, {5, 0}}, {}},
        {"facing each other, seen from the far one", {{5, 0}, {-1, 0}}, {{0, 0}, {1, 0}}, 22, {},
         {{5, 0}, {0, 0}}, {}},
        {"same way, the other ahead", {{0, 0}, {1, 0}}, {{5, 0}, {1, 0}}, 23, {}, {}, {{5, 0}, {1, 0}}},
        {"same way, this ahead", {{5, 0}, {2, 0}}, {{0, 0}, {1, 0}}, 23, {}, {}, {{5, 0}, {2, 0}}},
        {"facing away", {{0, 0}, {-1, 0}}, {{5, 0}, {1, 0}}, 21, {}, {}, {}},
        {"back to back at one origin", {{0, 0}, {1, 0}}, {{0, 0}, {-1, 0}}, 0, {0, 0}, {}, {}},
        {"vertical, same way", {{0, 0}, {0, 1}}, {{0, 3}, {0, 2}}, 23, {}, {}, {{0, 3}, {0, 2}}},
    };
    const Ray2D unsetRay(kUnset, kUnset);
    for (const RayCase& test : cases) {
        // The markers are renewed for each row, so a value left by an earlier case can't pass for
        // a result.
        Point2D point = kUnset;
        LineSegment2D segment = kUnsetSegment;
        Ray2D ray = unsetRay;
        EXPECT_EQ(test.self.ClassifyToRayResult(test.other, point, segment, ray), test.code) << test.name;
        ExpectPoint(point, test.code == 0 ? test.point : kUnset, test.name);
        ExpectSegment(segment, test.code == 22 ? test.segment : kUnsetSegment, test.name);
        // Both choices are existing objects, so the reference binds to one of them without a copy.
        const Ray2D& expectedRay = test.code == 23 ? test.ray : unsetRay;
        ExpectPoint(ray.origin, expectedRay.origin, test.name);
        ExpectPoint(ray.direction, expectedRay.direction, test.name);
    }
}

// A row holds up to two hits; the second stays a default point when there is one hit, and both do
// when there is none.
struct RayCircleCase {
    const char* name;
    Ray2D ray;
    int32_t code;
    Point2D first;
    Point2D second;
};

TEST(Ray2D, ClassifyToCircle) {
    // Hits come in the order the ray reaches them, so from (-5, 0) the point (-1, 0) is first.
    // Starting in the centre leaves a single exit point and gives 14, the same code as a touch.
    // The direction (-2, 0) shows that its length doesn't stretch the result: the hit is still
    // (-1, 0).
    const RayCircleCase cases[] = {
        {"through", {{-5, 0}, {1, 0}}, 15, {-1, 0}, {1, 0}},
        {"from the centre", {{0, 0}, {1, 0}}, 14, {1, 0}, {}},
        {"from the centre backwards", {{0, 0}, {-2, 0}}, 14, {-1, 0}, {}},
        {"pointing away", {{5, 0}, {1, 0}}, 1, {}, {}},
        {"touching counts as one point", {{-5, 1}, {1, 0}}, 14, {0, 1}, {}},
        {"touching behind the origin", {{5, 1}, {1, 0}}, 1, {}, {}},
        {"missing", {{-5, 2}, {1, 0}}, 1, {}, {}},
    };
    for (const RayCircleCase& test : cases) {
        IntersectionPoints points;
        EXPECT_EQ(test.ray.ClassifyToCircleResult(kUnitCircle, points), test.code) << test.name;
        ExpectPoints(points, test.first, test.second, test.name);
    }
}

TEST(Ray2D, TangentAndDirections) {
    Point2D touching = kUnset;
    EXPECT_TRUE(Ray2D({-5, 1}, {1, 0}).IsTangent(kUnitCircle, touching));
    ExpectPoint(touching, {0, 1}, "touching ahead");
    touching = kUnset;
    // The line through this ray touches the circle at (0, 1), but the origin is at x = 5 and the
    // ray runs away from it.
    EXPECT_FALSE(Ray2D({5, 1}, {1, 0}).IsTangent(kUnitCircle, touching));
    // At height 0.5 the ray cuts through the circle, which isn't a touch. Neither of these failing
    // calls may write the point, since the check below covers both.
    EXPECT_FALSE(Ray2D({-5, 0.5f}, {1, 0}).IsTangent(kUnitCircle, touching));
    ExpectPoint(touching, kUnset, "no touch");

    // A direction of length 2 makes the following checks fail if lengths aren't cancelled out.
    const Ray2D xRay({0, 0}, {2, 0});
    EXPECT_TRUE(xRay.IsPerpendicular(Ray2D({3, 3}, {0, -1})));
    EXPECT_FALSE(xRay.IsPerpendicular(Ray2D({3, 3}, {1, 1})));
    // Opposite directions count as parallel.
    EXPECT_TRUE(xRay.IsParallel(Ray2D({3, 3}, {-1, 0})));
    EXPECT_FALSE(xRay.IsParallel(Ray2D({3, 3}, {1, 1})));
    EXPECT_NEAR(xRay.GetAngleBetween(Ray2D({3, 3}, {0, 5})), 90.0f, 1e-4f);
    // The angle is in degrees and depends on direction: (2, 0) against (-1, 1) is 135, not the
    // smaller angle of 45 between the underlying lines.
    EXPECT_NEAR(xRay.GetAngleBetween(Ray2D({3, 3}, {-1, 1})), 135.0f, 1e-4f);
    // Exactly zero for equal directions of lengths 2 and 7; a cosine rounded to just above 1 would
    // give NaN in an arc cosine.
    EXPECT_EQ(xRay.GetAngleBetween(Ray2D({3, 3}, {7, 0})), 0.0f);
}

TEST(Line2D, ClassifyToLine) {
    // A line also extends behind its point: the second row meets at (-3, 0), which is 3 units back
    // on the first line and 4 units back on the other. The same line is recognised with its
    // direction reversed.
    const struct {
        const char* name;
        Line2D self;
        Line2D other;
        int32_t code;
        Point2D point;
    } cases[] = {
        {"crossing", {{0, 0}, {1, 0}}, {{3, -1}, {0, 1}}, 0, {3, 0}},
        {"crossing behind both points", {{0, 0}, {1, 0}}, {{-3, 4}, {0, 2}}, 0, {-3, 0}},
        {"parallel", {{0, 0}, {1, 0}}, {{0, 1}, {2, 0}}, 20, {}},
        {"the same line", {{0, 0}, {1, 0}}, {{5, 0}, {-1, 0}}, 19, {}},
    };
    for (const auto& test : cases) {
        Point2D point = kUnset;
        EXPECT_EQ(test.self.ClassifyToLineResult(test.other, point), test.code) << test.name;
        ExpectPoint(point, test.code == 0 ? test.point : kUnset, test.name);
    }
}

TEST(Line2D, ClassifyToRay) {
    const Line2D xAxis({0, 0}, {1, 0});
    // Just the ray is bounded here. From (3, 2) going down it reaches (3, 0) after 2 units; going
    // up it would need -2, so the code is 1. A ray that starts on the line already meets it there.
    const struct {
        const char* name;
        Ray2D ray;
        int32_t code;
        Point2D point;
    } cases[] = {
        {"the ray comes down to the line", {{3, 2}, {0, -1}}, 0, {3, 0}},
        {"the ray starts on the line", {{-2, 0}, {1, 1}}, 0, {-2, 0}},
        {"the ray points away", {{3, 2}, {0, 1}}, 1, {}},
        {"parallel", {{0, 1}, {1, 0}}, 20, {}},
        {"on the line", {{4, 0}, {-1, 0}}, 19, {}},
    };
    for (const auto& test : cases) {
        Point2D point = kUnset;
        EXPECT_EQ(xAxis.ClassifyToRayResult(test.ray, point), test.code) << test.name;
        ExpectPoint(point, test.code == 0 ? test.point : kUnset, test.name);
    }
}

TEST(Line2D, ClassifyToCircleGivesBothPointsAsIntersecting) {
    // Two crossing points give 0 here and a touch gives 13, where a ray gives 15 and 14 for the
    // same positions. Callers can't share one set of code checks between the shapes.
    const struct {
        const char* name;
        Line2D line;
        int32_t code;
        Point2D first;
        Point2D second;
    } cases[] = {
        {"crossing", {{-5, 0}, {1, 0}}, 0, {-1, 0}, {1, 0}},
        {"crossing though the point is past the circle", {{5, 0}, {1, 0}}, 0, {-1, 0}, {1, 0}},
        {"touching", {{0, 1}, {1, 0}}, 13, {0, 1}, {}},
        {"missing", {{0, 2}, {1, 0}}, 1, {}, {}},
    };
    for (const auto& test : cases) {
        IntersectionPoints points;
        EXPECT_EQ(test.line.ClassifyToCircleResult(kUnitCircle, points), test.code) << test.name;
        ExpectPoints(points, test.first, test.second, test.name);
    }
    // The same crossing as a segment gives 15.
    IntersectionPoints points;
    EXPECT_EQ(LineSegment2D({-5, 0}, {5, 0}).ClassifyToCircleResult(kUnitCircle, points), 15);
}

TEST(Line2D, TangentAndDirections) {
    Point2D touching = kUnset;
    // The touch at (0, 1) lies 7 units behind the line's point. A ray with these values pointing
    // the same way would miss it.
    EXPECT_TRUE(Line2D({7, 1}, {1, 0}).IsTangent(kUnitCircle, touching));
    ExpectPoint(touching, {0, 1}, "touching behind the line's point");
    touching = kUnset;
    EXPECT_FALSE(Line2D({0, 0.5f}, {1, 0}).IsTangent(kUnitCircle, touching));
    ExpectPoint(touching, kUnset, "crossing");

    const Line2D xAxis({0, 0}, {1, 0});
    EXPECT_TRUE(xAxis.IsPerpendicular(Line2D({0, 0}, {0, 3})));
    // The direction tests and the angle take either a line or a ray, and the position of the other
    // shape plays no part.
    EXPECT_TRUE(xAxis.IsPerpendicular(Ray2D({0, 0}, {0, -3})));
    EXPECT_TRUE(xAxis.IsParallel(Line2D({0, 4}, {-2, 0})));
    EXPECT_TRUE(xAxis.IsParallel(Ray2D({0, 4}, {5, 0})));
    EXPECT_FALSE(xAxis.IsParallel(Ray2D({0, 4}, {5, 1})));
    EXPECT_NEAR(xAxis.GetAngleBetween(Line2D({0, 0}, {0, 1})), 90.0f, 1e-4f);
    EXPECT_NEAR(xAxis.GetAngleBetween(Ray2D({0, 0}, {1, 1})), 45.0f, 1e-4f);
    // The angle of a line still follows its direction, so a reversed one gives 180 although
    // IsParallel would accept it.
    EXPECT_NEAR(xAxis.GetAngleBetween(Ray2D({0, 0}, {-1, 0})), 180.0f, 1e-4f);
}

}  // namespace
