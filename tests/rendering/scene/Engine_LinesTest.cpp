/*
 * Checks how line segments are built, stored and queued for drawing. Segments lie in one flat
 * array, two points apiece, and a circle fills that array through Build from a radius and a step
 * in degrees. Drawing copies no points: the queued item refers to the array itself and takes its
 * matrix from the last update. The geometry tests need just the node, while the rendering tests
 * use the fixture's scene and queue.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine_Circle.h"
#include "Engine_Lines.h"
#include "Engine_TransformationGroup.h"
#include "SceneFixture.h"

namespace {

using Core::SmartPointer;
using Engine::Circle;
using Engine::Lines;

// Build visits the angles 0, 90, 180, 270 and 360 and joins each to the one before. The first has
// no predecessor and is joined to itself, which gives the segment of no length at (50, 0). Five
// angles make 10 points.
TEST(Circle, RadiusFiftyStepNinetyHasFiveSegmentsTheFirstDegenerate) {
    SmartPointer<Circle> circle = new Circle(50.0f, 90);
    const float expected[10][2] = {{50, 0}, {50, 0}, {50, 0}, {0, 50}, {0, 50},
                                   {-50, 0}, {-50, 0}, {0, -50}, {0, -50}, {50, 0}};
    const auto& points = circle->GetPoints();
    ASSERT_EQ(points.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(points[i].x, expected[i][0], 1e-4) << "point " << i;
        EXPECT_NEAR(points[i].y, expected[i][1], 1e-4) << "point " << i;
        EXPECT_EQ(points[i].z, 0.0f);
    }
}

TEST(Circle, SegmentCountFollowsTheStep) {
    const struct {
        int32_t step;
        // For a positive step the count is 2 * (360 / step + 1) with whole division: step 7 gives
        // 2 * (51 + 1) = 104, and 361 leaves just the degenerate segment. Zero and negative steps
        // give no points instead of looping forever. The largest int32_t checks that stepping past
        // the first angle does not overflow back into the range.
        size_t points;
    } cases[] = {{10, 74}, {360, 4}, {361, 2}, {7, 104}, {0, 0}, {-5, 0}, {2147483647, 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.step);
        SmartPointer<Circle> circle = new Circle(10.0f, test.step);
        EXPECT_EQ(circle->GetPoints().size(), test.points);
    }
}

// 51 steps of 7 degrees reach 357, and the next would pass 360. No closing segment is added, so
// the last y stays below zero, near -0.05.
TEST(Circle, StepOfSevenStopsShortOfClosing) {
    SmartPointer<Circle> circle = new Circle(1.0f, 7);
    const Math::Vector3D last = circle->GetPoints().back();
    // 357 degrees.
    EXPECT_NEAR(last.x, std::cos(357.0 * 3.14159265358979 / 180.0), 1e-5);
    EXPECT_LT(last.y, -0.01f);
}

TEST(Circle, BuildReplacesThePoints) {
    SmartPointer<Circle> circle = new Circle(10.0f, 10);
    circle->Build(5.0f, 180);
    ASSERT_EQ(circle->GetPoints().size(), 6u);
    // A step of 180 gives the pairs 0-0, 0-180 and 180-360, so point 3 is the end of the second
    // segment, at x = -5. Points kept from the constructor would make the count larger than 6.
    EXPECT_NEAR(circle->GetPoints()[3].x, -5.0f, 1e-5);
    circle->Build(5.0f, 0);
    EXPECT_TRUE(circle->GetPoints().empty());
}

TEST(Lines, SegmentsAreStoredAsPointPairs) {
    SmartPointer<Lines> lines = new Lines();
    lines->AddLine(Math::Vector3D(0, 0, 0), Math::Vector3D(1, 0, 0));
    lines->AddLine(Math::Vector3D(2, 0, 0), Math::Vector3D(3, 0, 0));
    EXPECT_EQ(lines->GetLineCount(), 2);
    EXPECT_EQ(lines->GetStartPoint(1)->x, 2.0f);
    EXPECT_EQ(lines->GetEndPoint(1)->x, 3.0f);
    lines->SetStartPoint(0, Math::Vector3D(-1, 0, 0));
    lines->SetEndPoint(0, Math::Vector3D(-2, 0, 0));
    EXPECT_EQ(lines->GetPoints()[0].x, -1.0f);
    EXPECT_EQ(lines->GetPoints()[1].x, -2.0f);
}

using LinesRendering = SceneTest::SceneFixture;

TEST_F(LinesRendering, SubmitsOneLineItemWithTheOpacityAsAlpha) {
    SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
    mount->SetTransformation(Math::Matrix4x4::Translation(7.0f, 0.0f, 0.0f));
    SmartPointer<Lines> lines = new Lines();
    mount->AddChild(lines);
    scene->AddChild(mount);

    // A node without segments queues nothing, so no item with an empty vertex array is made.
    lines->RenderSubtree();
    EXPECT_TRUE(Queue().GetBlendedItems().empty());

    lines->AddLine(Math::Vector3D(0, 0, 0), Math::Vector3D(10, 0, 0));
    lines->SetColor(Math::Color(1.0f, 0.0f, 0.5f, 0.25f));
    lines->SetOpacity(0.75f);
    // The update has to come before the draw, since it carries the mount's translation of 7 into
    // the matrix that the item takes.
    scene->UpdateAsCurrent(0.0f);
    scene->Draw(&scene->GetFrustum());
    ASSERT_EQ(Queue().GetBlendedItems().size(), 1u);
    const Engine::RenderItem& item = Queue().GetBlendedItems()[0];
    EXPECT_EQ(item.vertexCount, 2);
    // The item points straight at the node's storage. Adding a line while the item is queued could
    // move that storage and leave the pointer dangling.
    EXPECT_EQ(item.vertexArray, &lines->GetPoints()[0].x);
    EXPECT_EQ(item.primitiveType, 1);
    EXPECT_EQ(item.color.b, 0.5f);
    // The opacity of 0.75 takes the place of the colour's own alpha of 0.25; the two are not
    // multiplied.
    EXPECT_EQ(item.color.a, 0.75f);
    EXPECT_FALSE(item.effect);
    EXPECT_FALSE(item.mesh);
    EXPECT_EQ(item.worldMatrix.m[12], 7.0f);
    EXPECT_FALSE(item.overlay);
}

TEST_F(LinesRendering, HiddenLinesSubmitNothingAndHudLinesAreOverlays) {
    SmartPointer<Circle> circle = new Circle(20.0f, 30);
    scene->AddChild(circle);
    circle->SetVisible(false, false);
    circle->Draw(nullptr);
    EXPECT_TRUE(Queue().GetBlendedItems().empty());

    circle->SetVisible(true, false);
    circle->SetHUDObject(true);
    circle->Draw(nullptr);
    EXPECT_TRUE(Queue().GetBlendedItems().empty());
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    // A step of 30 gives 360 / 30 + 1 = 13 segments, so 26 points. The count is in points, not
    // lines.
    EXPECT_EQ(Queue().GetOverlayItems()[0].vertexCount, 26);
}

// The stored matrix takes the parent's 9 while the box corner stays at its starting 5. The
// parent's own corner does move, to 5 + 9 = 14.
TEST(Lines, UpdateCopiesTheParentsMatrixAndLeavesTheBoxAlone) {
    SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
    mount->SetTransformation(Math::Matrix4x4::Translation(0.0f, 9.0f, 0.0f));
    SmartPointer<Lines> lines = new Lines();
    mount->AddChild(lines);
    mount->Update(0.0f);
    EXPECT_EQ(lines->GetStoredWorldMatrix().m[13], 9.0f);
    EXPECT_EQ(lines->GetBoundingVolume().GetWorldBox().corners[0].y, 5.0f);
    // Nothing merged into the parent beyond its own box.
    EXPECT_EQ(mount->GetBoundingVolume().GetWorldBox().corners[0].y, 14.0f);
}

TEST(Lines, CopyKeepsPointsColourAndOpacity) {
    SmartPointer<Lines> lines = new Lines();
    lines->AddLine(Math::Vector3D(1, 2, 3), Math::Vector3D(4, 5, 6));
    lines->SetColor(Math::Color(0.1f, 0.2f, 0.3f, 1.0f));
    lines->SetOpacity(0.4f);
    SmartPointer<Lines> copy = lines->Clone();
    ASSERT_EQ(copy->GetLineCount(), 1);
    EXPECT_EQ(copy->GetEndPoint(0)->z, 6.0f);
    EXPECT_EQ(copy->GetColor().g, 0.2f);
    EXPECT_EQ(copy->GetOpacity(), 0.4f);

    SmartPointer<Circle> circle = new Circle(3.0f, 45);
    // Clone on a circle has to return a circle, not plain lines, or this assignment would not
    // compile.
    SmartPointer<Circle> circleCopy = circle->Clone();
    EXPECT_EQ(circleCopy->GetPoints().size(), circle->GetPoints().size());
}

}  // namespace
