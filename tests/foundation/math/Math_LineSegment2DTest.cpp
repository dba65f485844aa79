/*
 * Checks how a line segment is classified against segments, rays, lines and circles, and its
 * tangent, direction and angle tests. The classification tests walk a table of cases and compare
 * the returned code with the outputs. For segments, rays and lines the outputs are first filled
 * with the marker values kUnset and kUnsetSegment, so a write that the code does not call for
 * fails the test. The remaining tests pin down the tolerances, which differ from one method to the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math_ShapeTestHelpers.h"

namespace {

using namespace MathShapeTest;

// The codes expected here are 0 for one crossing point, 1 for lines that cross outside a segment,
// 19 for an overlap, 20 for separate parallel lines and 21 for segments apart on one line.
struct SegmentCase {
    const char* name;
    LineSegment2D self;
    LineSegment2D other;
    int32_t code;
    Point2D point;
    LineSegment2D overlap;
};

// The point is written only for 0 and the overlap only for 19.
void ExpectOutputs(int32_t code, const Point2D& point, const LineSegment2D& overlap, int32_t expectedCode,
                   const Point2D& expectedPoint, const LineSegment2D& expectedOverlap, const char* name) {
    // The caller must have set both outputs to the markers beforehand; otherwise the checks for
    // codes that write nothing would fail.
    EXPECT_EQ(code, expectedCode) << name;
    ExpectPoint(point, expectedCode == 0 ? expectedPoint : kUnset, name);
    ExpectSegment(overlap, expectedCode == 19 ? expectedOverlap : kUnsetSegment, name);
}

// Lies on the x axis and serves as either side of a pair, so the same overlap can be tried from
// both segments.
const LineSegment2D kTen = Segment(0, 0, 10, 0);

TEST(LineSegment2D, ClassifyToLineSegment) {
    // A segment wholly inside the other comes back as the overlap itself. A partial overlap runs
    // from the end that lies inside the other segment to the end that is passed, whatever the
    // direction: both 8 to 14 and 14 to 8 against kTen give 8 to 10, and both -3 to 5 and 5 to -3
    // give 5 to 0.
    const SegmentCase cases[] = {
        {"crossing", Segment(0, 0, 2, 0), Segment(1, -1, 1, 1), 0, {1, 0}, {}},
        {"crossing at an end", Segment(0, 0, 2, 0), Segment(2, -1, 2, 1), 0, {2, 0}, {}},
        {"lines cross beyond the other", Segment(0, 0, 2, 0), Segment(3, -1, 3, 1), 1, {}, {}},
        {"lines cross beyond this", Segment(0, 0, 2, 0), Segment(1, 1, 1, 3), 1, {}, {}},
        {"parallel half a unit apart", kTen, Segment(0, 0.5f, 10, 0.5f), 20, {}, {}},
        {"parallel within a unit count as one line", kTen, Segment(0, 0.05f, 10, 0.05f), 19, {}, kTen},
        {"the other inside", kTen, Segment(2, 0, 5, 0), 19, {}, Segment(2, 0, 5, 0)},
        {"the other reaching out, same way", kTen, Segment(8, 0, 14, 0), 19, {}, Segment(8, 0, 10, 0)},
        {"the other reaching out, opposite way", kTen, Segment(14, 0, 8, 0), 19, {}, Segment(8, 0, 10, 0)},
        {"the other reaching back, opposite way", kTen, Segment(5, 0, -3, 0), 19, {}, Segment(5, 0, 0, 0)},
        {"the other reaching back, same way", kTen, Segment(-3, 0, 5, 0), 19, {}, Segment(5, 0, 0, 0)},
        {"on one line apart", kTen, Segment(11, 0, 14, 0), 21, {}, {}},
        {"this inside the other", Segment(2, 0, 5, 0), kTen, 19, {}, Segment(2, 0, 5, 0)},
        {"this reaching out, same way", Segment(8, 0, 14, 0), kTen, 19, {}, Segment(8, 0, 10, 0)},
        {"this reaching out, opposite way", Segment(14, 0, 8, 0), kTen, 19, {}, Segment(8, 0, 10, 0)},
        {"this reaching back, same way", Segment(-3, 0, 2, 0), kTen, 19, {}, Segment(2, 0, 0, 0)},
        {"this reaching back, opposite way", Segment(2, 0, -3, 0), kTen, 19, {}, Segment(2, 0, 0, 0)},
        {"this apart on one line", Segment(12, 0, 14, 0), kTen, 21, {}, {}},
        {"vertical segments use y", Segment(0, 0, 0, 10), Segment(0, 2, 0, 5), 19, {}, Segment(0, 2, 0, 5)},
        {"vertical apart", Segment(0, 0, 0, 10), Segment(0, 12, 0, 15), 21, {}, {}},
    };
    for (const SegmentCase& test : cases) {
        // Set again for each case, since an earlier crossing or overlap would otherwise remain in
        // them.
        Point2D point = kUnset;
        LineSegment2D overlap = kUnsetSegment;
        const int32_t code = test.self.ClassifyToLineSegmentResult(test.other, point, overlap);
        ExpectOutputs(code, point, overlap, test.code, test.point, test.overlap, test.name);
    }
}

TEST(LineSegment2D, GridTestIsStrictAboutTheLineAndWritesNothing) {
    // The pair 0.05 apart is the difference to the test above: it gives 20 here, where
    // ClassifyToLineSegmentResult gives 19. This function returns the code alone, so there are no
    // outputs to compare.
    const struct {
        const char* name;
        LineSegment2D other;
        int32_t code;
    } cases[] = {
        {"crossing", Segment(5, -1, 5, 1), 0},
        {"apart", Segment(11, -1, 11, 1), 1},
        {"parallel close by is another line", Segment(0, 0.05f, 10, 0.05f), 20},
        {"parallel far", Segment(0, 3, 10, 3), 20},
        {"inside", Segment(2, 0, 5, 0), 19},
        {"partial", Segment(8, 0, 14, 0), 19},
        {"partial backwards", Segment(14, 0, 8, 0), 19},
        {"covering", Segment(-5, 0, 15, 0), 19},
        {"on one line apart", Segment(11, 0, 14, 0), 21},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Math::ClassifyLineSegmentToRay(kTen, test.other), test.code) << test.name;
}

TEST(LineSegment2D, ClassifyToRay) {
    // A ray is given as origin and direction, and the direction need not have length 1. A partial
    // overlap runs from the segment's end on the ray back to the origin, whichever end that is. A
    // segment that only touches the origin from behind gives code 0 and that point, not an overlap
    // of no length.
    const struct {
        const char* name;
        LineSegment2D segment;
        Ray2D ray;
        int32_t code;
        Point2D point;
        LineSegment2D overlap;
    } cases[] = {
        {"crossing", Segment(0, -1, 0, 1), {{-5, 0}, {1, 0}}, 0, {0, 0}, {}},
        {"the ray points away", Segment(0, -1, 0, 1), {{-5, 0}, {-1, 0}}, 1, {}, {}},
        {"the ray passes the segment", Segment(0, -1, 0, 1), {{-5, 2}, {1, 0}}, 1, {}, {}},
        {"parallel", kTen, {{0, 1}, {1, 0}}, 20, {}, {}},
        {"the whole segment on the ray", kTen, {{-5, 0}, {1, 0}}, 19, {}, kTen},
        {"A on the ray, B behind", Segment(5, 0, -5, 0), {{0, 0}, {1, 0}}, 19, {}, Segment(5, 0, 0, 0)},
        {"B on the ray, A behind", Segment(-5, 0, 5, 0), {{0, 0}, {1, 0}}, 19, {}, Segment(5, 0, 0, 0)},
        {"A at the origin", Segment(0, 0, -5, 0), {{0, 0}, {1, 0}}, 0, {0, 0}, {}},
        {"B at the origin", Segment(-5, 0, 0, 0), {{0, 0}, {2, 0}}, 0, {0, 0}, {}},
        {"behind the origin", Segment(-5, 0, -2, 0), {{0, 0}, {1, 0}}, 21, {}, {}},
        {"vertical ray uses y", Segment(0, 3, 0, 8), {{0, 0}, {0, 2}}, 19, {}, Segment(0, 3, 0, 8)},
    };
    for (const auto& test : cases) {
        Point2D point = kUnset;
        LineSegment2D overlap = kUnsetSegment;
        const int32_t code = test.segment.ClassifyToRayResult(test.ray, point, overlap);
        ExpectOutputs(code, point, overlap, test.code, test.point, test.overlap, test.name);
    }
}

TEST(LineSegment2D, ClassifyToLine) {
    // A line runs both ways from its point, so the crossing at x = -8, behind the point at x = -5,
    // still gives 0. A segment lying on the line gives 19 without any overlap, as the call has no
    // output for it.
    const struct {
        const char* name;
        LineSegment2D segment;
        Line2D line;
        int32_t code;
        Point2D point;
    } cases[] = {
        {"crossing", Segment(0, -1, 0, 1), {{-5, 0}, {1, 0}}, 0, {0, 0}},
        {"crossing behind the line's point", Segment(-8, -1, -8, 3), {{-5, 0}, {1, 0}}, 0, {-8, 0}},
        {"the line misses the segment", Segment(0, 1, 0, 2), {{-5, 0}, {1, 0}}, 1, {}},
        {"parallel", Segment(0, 1, 5, 1), {{-5, 0}, {1, 0}}, 20, {}},
        {"on the line", Segment(0, 0, 5, 0), {{-3, 0}, {2, 0}}, 19, {}},
    };
    for (const auto& test : cases) {
        Point2D point = kUnset;
        EXPECT_EQ(test.segment.ClassifyToLineResult(test.line, point), test.code) << test.name;
        ExpectPoint(point, test.code == 0 ? test.point : kUnset, test.name);
    }
}

// The codes expected here are 15 for two crossings, 14 for one, 13 for an exact touch and 1 for
// none.
struct SegmentCircleCase {
    const char* name;
    LineSegment2D segment;
    Circle2D circle;
    int32_t code;
    Point2D first;
    Point2D second;
};

TEST(LineSegment2D, ClassifyToCircle) {
    // Two points come in order along the segment, (-1, 0) before (1, 0) when it runs from -5 to 5.
    // A single crossing goes into the first point whether the segment enters or leaves. A segment
    // wholly inside gives 1, because only meeting the circle's edge counts.
    const SegmentCircleCase cases[] = {
        {"through", Segment(-5, 0, 5, 0), kUnitCircle, 15, {-1, 0}, {1, 0}},
        {"from the centre", Segment(0, 0, 5, 0), kUnitCircle, 14, {1, 0}, {}},
        {"into the circle", Segment(5, 0, 0, 0), kUnitCircle, 14, {1, 0}, {}},
        {"out of the circle backwards", Segment(0, 0, -5, 0), kUnitCircle, 14, {-1, 0}, {}},
        {"wholly inside", Segment(-0.5f, 0, 0.5f, 0), kUnitCircle, 1, {}, {}},
        {"short of the circle", Segment(2, 0, 5, 0), kUnitCircle, 1, {}, {}},
        {"touching exactly", Segment(-5, 1, 5, 1), kUnitCircle, 13, {0, 1}, {}},
        {"touching point beyond the segment", Segment(1, 1, 5, 1), kUnitCircle, 1, {}, {}},
        {"missing", Segment(-5, 2, 5, 2), kUnitCircle, 1, {}, {}},
        {"off-centre circle", Segment(0, 3, 10, 3), {{5, 3}, 2}, 15, {3, 3}, {7, 3}},
    };
    for (const SegmentCircleCase& test : cases) {
        IntersectionPoints points;
        EXPECT_EQ(test.segment.ClassifyToCircleResult(test.circle, points), test.code) << test.name;
        ExpectPoints(points, test.first, test.second, test.name);

        // The circle's own test is the segment's.
        IntersectionPoints fromCircle;
        EXPECT_EQ(test.circle.ClassifyToLineSegmentResult(test.segment, fromCircle), test.code) << test.name;
        ExpectPoints(fromCircle, test.first, test.second, test.name);
    }
}

TEST(LineSegment2D, TangentAcceptsANearTouchThatTheClassificationCountsAsCrossing) {
    // The discriminant here is a little above 0 but within the tolerance.
    const LineSegment2D nearTouch = Segment(-1, 0.99999f, 1, 0.99999f);
    // At this height 1 - y * y is about 0.00002, so the exact classification still sees two
    // crossings while IsTangent accepts a touch.
    IntersectionPoints points;
    EXPECT_EQ(nearTouch.ClassifyToCircleResult(kUnitCircle, points), 15);
    Point2D touching = kUnset;
    EXPECT_TRUE(nearTouch.IsTangent(kUnitCircle, touching));
    // The point reported is the one on the segment nearest the centre, so its y is 0.99999 and not
    // 1.
    EXPECT_EQ(touching.x, 0.0f);
    EXPECT_EQ(touching.y, 0.99999f);

    // At y = 0.999 the same difference is about 0.002, a hundred times larger and past the
    // tolerance. The marker goes through both failing calls, which shows that a false result
    // writes nothing.
    Point2D untouched = kUnset;
    EXPECT_FALSE(Segment(-1, 0.999f, 1, 0.999f).IsTangent(kUnitCircle, untouched));
    ExpectPoint(untouched, kUnset, "clearly crossing");
    EXPECT_FALSE(Segment(1, 1, 5, 1).IsTangent(kUnitCircle, untouched));
    ExpectPoint(untouched, kUnset, "touching beyond the segment");
    EXPECT_TRUE(Segment(-5, 1, 5, 1).IsTangent(kUnitCircle, touching));
    ExpectPoint(touching, {0, 1}, "touching exactly");
}

TEST(LineSegment2D, DirectionTests) {
    const LineSegment2D xAxis = Segment(0, 0, 1, 0);
    EXPECT_TRUE(xAxis.IsPerpendicular(Segment(5, 5, 5, 7)));
    // The dot product with the unit x axis is the other segment's x extent, so the limit lies
    // between 0.0004 and 0.0006.
    EXPECT_TRUE(xAxis.IsPerpendicular(Segment(0, 0, 0.0004f, 1)));
    EXPECT_FALSE(xAxis.IsPerpendicular(Segment(0, 0, 0.0006f, 1)));

    // Opposite directions count as parallel, and a small slope is let through: a rise of 0.0002
    // over 2 passes, 0.001 over 1 does not.
    EXPECT_TRUE(xAxis.IsParallel(Segment(0, 3, -2, 3)));
    EXPECT_TRUE(xAxis.IsParallel(Segment(0, 0, 2, 0.0002f)));
    EXPECT_FALSE(xAxis.IsParallel(Segment(0, 0, 1, 0.001f)));

    // Aligned means lying on the same line, in either direction and with a gap allowed. It is much
    // stricter than the classification: an offset of 0.0001 already fails here, while two segments
    // 0.05 apart still overlap there.
    EXPECT_TRUE(xAxis.IsAligned(Segment(5, 0, 6, 0)));
    EXPECT_TRUE(xAxis.IsAligned(Segment(-5, 0, -9, 0)));
    EXPECT_FALSE(xAxis.IsAligned(Segment(5, 0.0001f, 6, 0.0001f)));
    EXPECT_FALSE(xAxis.IsAligned(Segment(5, 0, 6, 1)));
}

TEST(LineSegment2D, AngleBetweenIsInRadians) {
    const LineSegment2D xAxis = Segment(0, 0, 3, 0);
    // The dot product is exactly 0 here, so the result can be compared exactly with acos(0). Only
    // the directions matter, not where the segments lie.
    EXPECT_EQ(xAxis.GetAngleBetween(Segment(1, 1, 1, 5)), std::acos(0.0f));
    EXPECT_FLOAT_EQ(xAxis.GetAngleBetween(Segment(0, 0, 1, 1)), 0.7853982f);
    // The angle covers 0 to pi, so opposite directions give pi and are not folded to 0 as in
    // IsParallel.
    EXPECT_FLOAT_EQ(xAxis.GetAngleBetween(Segment(0, 0, -2, 0)), 3.1415927f);
    // Rounding must not push the cosine of a parallel pair out of acos's range.
    EXPECT_EQ(Segment(0, 0, 0.1f, 0.7f).GetAngleBetween(Segment(0, 0, 0.1f, 0.7f)), 0.0f);
    // A cosine just above 1 would make acos return NaN, which equals nothing, so the comparison
    // with 0 would fail. Here the two directions are both (3, 7) from different starting points.
    EXPECT_EQ(Segment(0, 0, 3, 7).GetAngleBetween(Segment(1, 1, 4, 8)), 0.0f);
}

}  // namespace
