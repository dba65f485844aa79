/*
 * Checks planes, bounding boxes and the frustum that classifies boxes against its planes. Most
 * boxes come from Box, which itself goes through BoundingBox::Merge, so a change to the merge can
 * also fail the frustum tests. Most frustum tests start from PerspectiveFrustum and either compare
 * its corners and planes with hand-derived values or move it with Update first. FrustumLanes is
 * compared with the plain dot product test over many corners, and the merge variants are compared
 * with one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Math_BoundingBox.h"
#include "Math_Frustum.h"
#include "Math_Matrix4x4.h"
#include "Math_Plane.h"

namespace {

using Math::BoundingBox;
using Math::Frustum;
using Math::FrustumLanes;
using Math::Matrix4x4;
using Math::Plane;
using Math::Vector3D;

// Compares exactly, so use it only where the arithmetic has no rounding; 0 and -0 count as equal.
void ExpectVector(const Vector3D& actual, float x, float y, float z) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

// Within a few float steps of the expected size: the far plane is derived from
// the near one through several roundings.
float Tolerance(float expected) { return 1e-5f * std::max(1.0f, std::fabs(expected)); }

// The tolerance is taken per component: an expected 0 allows 1e-5, while an expected 133.33 allows
// about 0.0013.
void ExpectNear(const Vector3D& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, Tolerance(x));
    EXPECT_NEAR(actual.y, y, Tolerance(y));
    EXPECT_NEAR(actual.z, z, Tolerance(z));
}

// The box spanning the two extremes, through the merge of a one-box list.
BoundingBox Box(const Vector3D& minimum, const Vector3D& maximum) {
    // The seed is only a carrier for the two extremes and not a proper box: seven corners hold the
    // minimum and one the maximum. The merge spans all corners, so it finds both extremes on each
    // axis and puts the corners in their regular order.
    BoundingBox seed;
    for (Vector3D& corner : seed.corners)
        corner = minimum;
    seed.corners[0] = maximum;
    BoundingBox box;
    BoundingBox::Merge(box, &seed, 1, 0);
    return box;
}

TEST(Plane, SetEquationFindsAPointOnTheFirstUsableAxis) {
    // The point lies on one axis at -d divided by that axis's coefficient, here 4 / 2 = 2 on z.
    // The normal keeps the length it was given.
    Plane plane;
    plane.SetEquation(0, 0, 2, -4);
    ExpectVector(plane.normal, 0, 0, 2);
    ExpectVector(plane.point, 0, 0, 2);
    EXPECT_EQ(plane.d, -4.0f);

    // Dividing by the tiny z coefficient would put the point at z = -15000; the expected point
    // uses y instead, at -6 / 3 = -2.
    plane.SetEquation(0, 3, 0.0004f, 6);
    ExpectVector(plane.point, 0, -2, 0);
    plane.SetEquation(4, 0, 0, 8);
    ExpectVector(plane.point, -2, 0, 0);
    ExpectVector(plane.normal, 4, 0, 0);

    // No usable normal: the point stays.
    plane.SetEquation(0.0001f, 0, 0, 1);
    ExpectVector(plane.point, -2, 0, 0);
    ExpectVector(plane.normal, 0.0001f, 0, 0);
    // The equation still takes the new coefficients although the point is left over from the call
    // before.
    EXPECT_EQ(plane.a, 0.0001f);

    const Plane empty;
    ExpectVector(empty.point, 0, 0, 0);
    ExpectVector(empty.normal, 0, 0, 0);
    EXPECT_EQ(empty.d, 0.0f);
}

TEST(Plane, SetPointNormalDerivesTheEquation) {
    Plane plane;
    // The expected d is minus the dot product of normal and point, -(2 * 2) = -4, with the normal
    // not scaled to unit length.
    plane.SetPointNormal(Vector3D(1, 2, 3), Vector3D(0, 2, 0));
    EXPECT_EQ(plane.a, 0.0f);
    EXPECT_EQ(plane.b, 2.0f);
    EXPECT_EQ(plane.c, 0.0f);
    EXPECT_EQ(plane.d, -4.0f);
    ExpectVector(plane.point, 1, 2, 3);
}

// With a 90 degree vertical angle the half height equals the depth and the half width is 4/3 of
// it: 1 by 4/3 at the near plane and 100 by 400/3 at the far plane. The view runs down negative z.
Frustum PerspectiveFrustum() {
    Frustum frustum;
    frustum.SetFromProjection(Matrix4x4::Perspective(90, 4.0f / 3.0f, 1, 100));
    return frustum;
}

TEST(Frustum, SetFromProjectionDerivesCornersAndPlanes) {
    const Frustum frustum = PerspectiveFrustum();
    EXPECT_EQ(frustum.projection.m[0], 0.75f);
    // Corners 0 to 3 are the top ones in the order near right, near left, far left, far right.
    // Corner 4 starts the bottom ones, and corner 6 is the far left of them.
    ExpectNear(frustum.corners[0], 4.0f / 3.0f, 1, -1);
    ExpectNear(frustum.corners[1], -4.0f / 3.0f, 1, -1);
    ExpectNear(frustum.corners[2], -400.0f / 3.0f, 100, -100);
    ExpectNear(frustum.corners[3], 400.0f / 3.0f, 100, -100);
    ExpectNear(frustum.corners[4], 4.0f / 3.0f, -1, -1);
    ExpectNear(frustum.corners[6], -400.0f / 3.0f, -100, -100);

    const Plane& nearPlane = frustum.planes[Frustum::NearPlane];
    // The normals point into the frustum, so a point inside gives a positive sum with each plane.
    // At z = -10 the near plane gives 10 - 1 = 9 and the far plane -10 + 100 = 90.
    ExpectNear(nearPlane.normal, 0, 0, -1);
    EXPECT_NEAR(nearPlane.d, -1.0f, 1e-5f);
    ExpectNear(nearPlane.point, 0, 0, -1);
    const Plane& farPlane = frustum.planes[Frustum::FarPlane];
    ExpectNear(farPlane.normal, 0, 0, 1);
    EXPECT_NEAR(farPlane.d, 100.0f, 1e-3f);
    const Plane& leftPlane = frustum.planes[Frustum::LeftPlane];
    // The left edge runs along (-0.8, 0, -0.6) as a unit vector, and (0.6, 0, -0.8) is
    // perpendicular to it, pointing inward.
    ExpectNear(leftPlane.normal, 0.6f, 0, -0.8f);
    const Plane& rightPlane = frustum.planes[Frustum::RightPlane];
    ExpectNear(rightPlane.normal, -0.6f, 0, -0.8f);
    const Plane& topPlane = frustum.planes[Frustum::TopPlane];
    ExpectNear(topPlane.normal, 0, -0.70710678f, -0.70710678f);
    const Plane& bottomPlane = frustum.planes[Frustum::BottomPlane];
    ExpectNear(bottomPlane.normal, 0, 0.70710678f, -0.70710678f);
}

// The codes expected here are 3 for inside, 2 for outside and 0 for a box that is partly in,
// including one that encloses the whole frustum.
struct BoxCase {
    const char* name;
    Vector3D minimum;
    Vector3D maximum;
    int32_t code;
};

TEST(Frustum, ClassifyBox) {
    const Frustum frustum = PerspectiveFrustum();
    // The half width is 12 at depth 9 and about 14.67 at depth 11, so x from -15 to -12 straddles
    // the left plane while -40 to -30 is wholly outside. In the last two cases the near plane's
    // reference point is (0, 0, -1): corners at x = 0.01 are close enough to count as on the
    // plane, but those at x = 0.3 are not, which turns 3 into 0.
    const BoxCase cases[] = {
        {"inside", {-1, -1, -11}, {1, 1, -9}, 3},
        {"behind the near plane", {-0.1f, -0.1f, -0.8f}, {0.1f, 0.1f, -0.2f}, 2},
        {"behind the camera", {-1, -1, 5}, {1, 1, 6}, 2},
        {"beyond the far plane", {-1, -1, -120}, {1, 1, -110}, 2},
        {"straddling the left plane", {-15, -1, -11}, {-12, 1, -9}, 0},
        {"wholly left", {-40, -1, -11}, {-30, 1, -9}, 2},
        {"straddling the near plane", {-0.1f, -0.1f, -2}, {0.1f, 0.1f, -0.5f}, 0},
        {"enclosing the frustum", {-500, -500, -500}, {500, 500, 500}, 0},
        // Corners within 0.05 of a plane's reference point count as on it.
        {"behind the near plane by its reference point", {-0.01f, -0.01f, -0.99f}, {0.01f, 0.01f, -0.98f}, 3},
        {"behind the near plane, partly by its reference point", {-0.01f, -0.01f, -0.99f}, {0.3f, 0.01f, -0.98f}, 0},
    };
    for (const BoxCase& test : cases) {
        const BoundingBox box = Box(test.minimum, test.maximum);
        EXPECT_EQ(frustum.ClassifyBox(box), test.code) << test.name;
        // The quick test must agree with the full classification, so a straddling box must not be
        // reported as outside.
        EXPECT_EQ(frustum.IsBoxOutside(box), test.code == 2) << test.name;
    }
}

// The lanes give each plane's first test of IsBoxOutside for a corner: a
// corner behind none of them leaves every box it starts outside none.
TEST(FrustumLanes, ACornerIsBehindNoneWhenNoPlaneFindsItBehind) {
    // Turned and shifted so that the planes no longer pass through the origin or line up with the
    // axes as in the plain frustum.
    Frustum moved = PerspectiveFrustum();
    moved.Update(Matrix4x4::RotationZ(30.0f));
    moved.Update(Matrix4x4::Translation(3.5f, -2.0f, -10.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Ten values per axis give 1000 corners. NaN and infinity are among them because the lanes
    // must treat unordered comparisons as the scalar test does; -0.99 lies just behind the near
    // plane of the unmoved frustum.
    const float values[] = {-200.0f, -15.0f, -1.0f, -0.99f, -0.0f, 0.5f, 12.0f, 200.0f, nan, infinity};
    for (const Frustum& frustum : {PerspectiveFrustum(), moved, Frustum()}) {
        FrustumLanes lanes;
        lanes.Set(frustum);
        std::vector<Vector3D> corners;
        for (const float x : values) {
            for (const float y : values) {
                for (const float z : values)
                    corners.emplace_back(x, y, z);
            }
        }
        // Far along each plane and just off it, where the sum's rounding
        // decides the sign.
        for (const Plane& plane : frustum.planes) {
            const Vector3D& n = plane.normal;
            // This is the cross product of n with (1, 1, 1), which is perpendicular to n. Moving
            // along it therefore stays in the plane, apart from rounding, and only the off term
            // leaves it.
            const Vector3D along(n.y - n.z, n.z - n.x, n.x - n.y);
            for (const float far : {-1000.0f, -37.0f, 55.5f, 3000.0f}) {
                for (const float off : {-1e-4f, -1e-6f, 0.0f, 1e-6f, 1e-4f}) {
                    corners.emplace_back(plane.point.x + far * along.x + off * n.x,
                                         plane.point.y + far * along.y + off * n.y,
                                         plane.point.z + far * along.z + off * n.z);
                }
            }
        }
        for (const Vector3D& corner : corners) {
            // The test is written as "not less than 0" on purpose: a NaN dot product then counts
            // as not behind, whereas "at least 0" would count it as behind.
            bool behindNone = true;
            for (const Plane& plane : frustum.planes)
                behindNone &= !(corner.Subtract(plane.point).Dot(plane.normal) < 0.0f);
            EXPECT_EQ(lanes.IsCornerBehindNone(corner), behindNone) << corner.x << ", " << corner.y << ", " << corner.z;
            // The corner under test becomes the box's maximum and so its corner 0, the one a box
            // starts with.
            const Vector3D low(corner.x - 2.0f, corner.y - 2.0f, corner.z - 2.0f);
            // Only this direction holds. A corner behind a plane says nothing final about its box,
            // because other corners may still be in front.
            if (behindNone) {
                EXPECT_FALSE(frustum.IsBoxOutside(Box(low, corner))) << corner.x << ", " << corner.y << ", " << corner.z;
            }
        }
    }
}

TEST(Frustum, UpdateMovesPlanesAndCorners) {
    Frustum frustum = PerspectiveFrustum();
    // Update changes the frustum in place. The near plane moves from z = -1 to z = -11, so its d
    // goes from -1 to -11, while a translation leaves the normal alone.
    frustum.Update(Matrix4x4::Translation(0, 0, -10));
    ExpectNear(frustum.corners[0], 4.0f / 3.0f, 1, -11);
    ExpectNear(frustum.corners[2], -400.0f / 3.0f, 100, -110);
    const Plane& nearPlane = frustum.planes[Frustum::NearPlane];
    ExpectNear(nearPlane.normal, 0, 0, -1);
    EXPECT_NEAR(nearPlane.d, -11.0f, 1e-4f);

    EXPECT_EQ(frustum.ClassifyBox(Box({-0.1f, -0.1f, -10.8f}, {0.1f, 0.1f, -10.2f})), 2);
    EXPECT_EQ(frustum.ClassifyBox(Box({-1, -1, -21}, {1, 1, -19})), 3);
    // What was inside before the move is now behind the near plane.
    EXPECT_EQ(frustum.ClassifyBox(Box({-0.5f, -0.5f, -3}, {0.5f, 0.5f, -2})), 2);
}

TEST(BoundingBox, MergeSpansEveryCornerInTheCornerOrder) {
    // Together the boxes span x from -1 to 1, y from 0 to 5 and z from 0 to 4, which gives the
    // centre (0, 2.5, 2). Corners 0 to 3 lie at the largest y and 4 to 7 repeat the same x and z
    // order at the smallest.
    const BoundingBox boxes[] = {Box({0, 0, 0}, {1, 2, 3}), Box({-1, 1, 2}, {0.5f, 5, 4})};
    BoundingBox merged;
    BoundingBox::Merge(merged, boxes, 2, 0);
    ExpectVector(merged.center, 0, 2.5f, 2);
    ExpectVector(merged.corners[0], 1, 5, 4);
    ExpectVector(merged.corners[1], -1, 5, 4);
    ExpectVector(merged.corners[2], -1, 5, 0);
    ExpectVector(merged.corners[3], 1, 5, 0);
    ExpectVector(merged.corners[4], 1, 0, 4);
    ExpectVector(merged.corners[5], -1, 0, 4);
    ExpectVector(merged.corners[6], -1, 0, 0);
    ExpectVector(merged.corners[7], 1, 0, 0);
}

TEST(BoundingBox, MarginGrowsTheCornersButNotTheCentre) {
    const BoundingBox box = Box({0, 0, 0}, {2, 2, 2});
    BoundingBox grown;
    BoundingBox::Merge(grown, &box, 1, 1);
    ExpectVector(grown.center, 1, 1, 1);
    ExpectVector(grown.corners[0], 3, 3, 3);
    ExpectVector(grown.corners[6], -1, -1, -1);

    // A negative margin counts as 0. Applied as it stands, -5 would turn the box inside out, with
    // its minimum at 5 and its maximum at -3.
    BoundingBox negative;
    BoundingBox::Merge(negative, &box, 1, -5);
    for (int i = 0; i < BoundingBox::kCornerCount; ++i)
        ExpectVector(negative.corners[i], box.corners[i].x, box.corners[i].y, box.corners[i].z);
}

TEST(BoundingBox, FacePlanesPointOutward) {
    const BoundingBox box = Box({-1, -2, -3}, {1, 2, 3});
    // The face order is fixed: up and down in y, then positive and negative z, then positive and
    // negative x.
    const Vector3D outward[BoundingBox::kFaceCount] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1},
                                                       {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (int face = 0; face < BoundingBox::kFaceCount; ++face) {
        const Plane& plane = box.planes[face];
        const Vector3D normal = plane.normal;
        EXPECT_GT(normal.Dot(outward[face]), 0.0f) << face;
        // The length equals the dot product with the axis only if the normal has no sideways part;
        // together with the sign check above this fixes its direction.
        EXPECT_EQ(normal.Length(), std::fabs(normal.Dot(outward[face]))) << face;
        // The plane passes through the face and the box lies behind it.
        EXPECT_EQ(plane.point.Dot(outward[face]), std::fabs(Vector3D(1, 2, 3).Dot(outward[face]))) << face;
        // Code 9 is what a point behind the plane gives, and the centre is behind every outward
        // face.
        EXPECT_EQ(box.center.ClassifyToPlane(plane), 9) << face;
    }
    // The normals are the edge cross products, not unit vectors.
    ExpectVector(box.planes[0].normal, 0, 12, 0);
    // The length is the area of the face: 2 by 6 gives 12 for the y face above, and 4 by 6 gives
    // 24 for this x face.
    ExpectVector(box.planes[4].normal, 24, 0, 0);
}

TEST(BoundingBox, MergeOfNothingLeavesTheOutput) {
    BoundingBox out = Box({1, 1, 1}, {2, 2, 2});
    // With a count of 0 the null list must not be read and the output must keep its earlier box.
    BoundingBox::Merge(out, nullptr, 0, 0);
    ExpectVector(out.corners[0], 2, 2, 2);
}

TEST(BoundingBox, MergeTwoWithAndWithoutTheScratchList) {
    const BoundingBox first = Box({0, 0, 0}, {1, 1, 1});
    const BoundingBox second = Box({-3, 2, 0}, {-2, 4, 0.5f});
    BoundingBox expected;
    const BoundingBox both[] = {first, second};
    BoundingBox::Merge(expected, both, 2, 0.5f);

    // This call has to come before InitializeScratch, since it covers the path that works without
    // the scratch list.
    BoundingBox withoutScratch;
    BoundingBox::MergeTwo(withoutScratch, first, second, 0.5f);
    Math::InitializeScratch();
    BoundingBox withScratch;
    BoundingBox::MergeTwo(withScratch, first, second, 0.5f);
    // Ends the scratch state started above, so that later tests do not run with it.
    Math::ShutdownScratch();
    for (int i = 0; i < BoundingBox::kCornerCount; ++i) {
        ExpectVector(withoutScratch.corners[i], expected.corners[i].x, expected.corners[i].y, expected.corners[i].z);
        ExpectVector(withScratch.corners[i], expected.corners[i].x, expected.corners[i].y, expected.corners[i].z);
    }
    // The spans are -3 to 1, 0 to 4 and 0 to 1. The margin of 0.5 widens both sides and leaves the
    // centre where it is.
    ExpectVector(withScratch.center, -1, 2, 0.5f);
}

// The merge in two steps, into one of its own inputs, gives MergeTwo's box
// bit for bit.
TEST(BoundingBox, MergeCornersOfTwoThenFacePlanesIsMergeTwo) {
    const BoundingBox first = Box({0, 0, 0}, {1, 1, 1});
    BoundingBox second = Box({-3, 2, 0}, {-2, 4, 0.5f});
    // Pulls one corner out of the regular shape, so the merge has to look at each corner: x now
    // reaches 7.25 and y goes down to -1.5, which corners 0 and 6 alone would not show.
    second.corners[3].Set(7.25f, -1.5f, 2.0f);
    BoundingBox expected;
    BoundingBox::MergeTwo(expected, first, second, 0.0f);

    BoundingBox merged = first;
    // The output is also the first input, so the merge must not overwrite corners that it still
    // has to read.
    BoundingBox::MergeCornersOfTwo(merged, merged, second);
    // Must follow the corner merge, because the face planes are derived from the corners.
    merged.SetFacePlanes();
    // Compares the whole object, centre and planes included, and unlike EXPECT_EQ on floats it
    // tells -0 from 0.
    EXPECT_EQ(std::memcmp(&merged, &expected, sizeof merged), 0);
}

}  // namespace
