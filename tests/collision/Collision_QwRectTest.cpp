/*
 * Checks the axis-aligned collision rectangle: overlap, intersection, union, placement by angle
 * and offset, streaming and script access. Rectangles are written as top, left, right, bottom with
 * y growing upwards, so a well-formed one has top above bottom. Overlap and intersection are
 * separate answers: touching counts as overlap, while an intersection needs some extent. The
 * output rectangle is filled in even when the intersection is reported empty.
 */
#include <gtest/gtest.h>

#include "Collision_QwRect.h"
#include "Collision_TestSupport.h"
#include "Core_File.h"

namespace {

using Collision2D::QwRect;

void ExpectRectNear(const QwRect& actual, const QwRect& expected) {
    EXPECT_NEAR(actual.top, expected.top, 1e-4f);
    EXPECT_NEAR(actual.left, expected.left, 1e-4f);
    EXPECT_NEAR(actual.right, expected.right, 1e-4f);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-4f);
}

TEST(Rectangles, EdgeSharingRectanglesOverlapButIntersectEmpty) {
    const QwRect a(10, 0, 20, 0);
    const QwRect b(15, 20, 30, 5);
    QwRect out;
    EXPECT_TRUE(Collision2D::RectanglesOverlap(a, b));
    EXPECT_TRUE(Collision2D::RectanglesOverlap(b, a));
    // The edges meet at x = 20: the result's left is max(0, 20) and its right min(20, 30), so the
    // width is 0 and the return value is 0.
    EXPECT_EQ(Collision2D::IntersectRectangles(a, b, out), 0);
    EXPECT_EQ(out, QwRect(10, 20, 20, 5));
}

TEST(Rectangles, CornerTouchOverlapsAndSeparatedDoNot) {
    EXPECT_TRUE(Collision2D::RectanglesOverlap(QwRect(10, 0, 10, 0), QwRect(20, 10, 20, 10)));
    EXPECT_FALSE(Collision2D::RectanglesOverlap(QwRect(10, 0, 10, 0), QwRect(20, 10.5f, 20, 10)));
    EXPECT_FALSE(Collision2D::RectanglesOverlap(QwRect(10, 0, 10, 0), QwRect(30, 0, 10, 10.5f)));
}

TEST(Rectangles, OverlapBelowOneUnitIsNotAnIntersection) {
    const QwRect a(50, 0, 10, 0);
    const QwRect b(50, 9.1f, 20, 0);
    QwRect out;
    EXPECT_TRUE(Collision2D::RectanglesOverlap(a, b));
    // The common strip runs from 9.1 to 10, which is 0.9 wide and under the one-unit minimum,
    // although the rectangles overlap.
    EXPECT_EQ(Collision2D::IntersectRectangles(a, b, out), 0);
    EXPECT_EQ(out, QwRect(50, 9.1f, 10, 0));
}

TEST(Rectangles, InnerRectangleIsTheIntersection) {
    const QwRect outer(100, -100, 100, -100);
    const QwRect inner(10, -5, 5, -10);
    QwRect out;
    EXPECT_TRUE(Collision2D::RectanglesOverlap(outer, inner));
    EXPECT_TRUE(Collision2D::RectanglesOverlap(inner, outer));
    EXPECT_EQ(Collision2D::IntersectRectangles(outer, inner, out), 1);
    EXPECT_EQ(out, inner);
}

TEST(Rectangles, DisjointIntersectionIsIllFormedAndEmpty) {
    QwRect out;
    EXPECT_EQ(Collision2D::IntersectRectangles(QwRect(10, 0, 10, 0), QwRect(50, 40, 50, 40), out), 0);
    // The result has left 40 and right 10, so a caller must look at the return value before using
    // the rectangle.
    EXPECT_EQ(out, QwRect(10, 40, 10, 40));
}

TEST(Rectangles, UnionCoversBothAndOfItselfIsItself) {
    const QwRect a(10, -4, 6, -20);
    QwRect out;
    Collision2D::UniteRectangles(a, a, out);
    EXPECT_EQ(out, a);
    Collision2D::UniteRectangles(a, QwRect(30, 0, 40, 20), out);
    EXPECT_EQ(out, QwRect(30, -4, 40, -20));
}

TEST(Rectangles, PlacementTurnsAboutTheOriginThenMoves) {
    const QwRect local(10, -20, 20, -10);
    QwRect out;
    Collision2D::PlaceRectangle(local, out, Math::Point2D(100, 50), 90.0f);
    // The rectangle is centred on the origin with half extents 20 by 10. A quarter turn swaps them
    // to 10 by 20, and adding (100, 50) gives x from 90 to 110 and y from 30 to 70.
    ExpectRectNear(out, QwRect(70, 90, 110, 30));
}

TEST(Rectangles, PlacementAtZeroAndFullTurnIsExact) {
    const QwRect local(10, -20, 20, -10);
    for (float angle : {0.0f, 360.0f}) {
        QwRect out;
        Collision2D::PlaceRectangle(local, out, Math::Point2D(100, 50), angle);
        EXPECT_EQ(out, QwRect(60, 80, 120, 40)) << angle;
    }
    // Other whole turns take the rotation path and match only up to rounding.
    for (float angle : {-360.0f, 720.0f}) {
        QwRect out;
        Collision2D::PlaceRectangle(local, out, Math::Point2D(100, 50), angle);
        ExpectRectNear(out, QwRect(60, 80, 120, 40));
    }
}

TEST(Rectangles, CornersBeyondTheStartBoundsKeepThem) {
    QwRect out;
    Collision2D::PlaceRectangle(QwRect(10, 100000, 200000, -10), out, Math::Point2D(0, 0), 0.001f);
    // The search for the smallest x starts at 99999, so corners near 100000 and 200000 do not
    // lower it. Searches for a maximum start at -99999 in the same way, which the half turn below
    // shows with corners at about (-200000, -100000).
    EXPECT_EQ(out.left, 99999.0f);
    EXPECT_NEAR(out.right, 200000.0f, 1.0f);
    Collision2D::PlaceRectangle(QwRect(200000, 100000, 200000, 100000), out, Math::Point2D(0, 0), 180.0f);
    EXPECT_EQ(out.right, -99999.0f);
    EXPECT_EQ(out.top, -99999.0f);
}

TEST(Rectangles, StreamIsSixteenBytesInOrder) {
    const QwRect rect(1.5f, -2.0f, 3.0f, -4.25f);
    Core::MemoryFile file;
    rect.Save(file);
    EXPECT_EQ(CollisionTest::Bytes(file),
              CollisionTest::FloatBytes({1.5f, -2.0f, 3.0f, -4.25f}));
    Core::MemoryFile input(file.GetData(), file.GetSize());
    QwRect loaded;
    loaded.Load(input);
    EXPECT_EQ(loaded, rect);
    EXPECT_FALSE(input.HasFailed());
}

TEST(Rectangles, ScriptsReadAndWriteTheFourProperties) {
    CollisionTest::ScriptState lua;
    QwRect rect(10, -4, 6, -20);
    // This pushes a reference: the script's write to left changes rect itself, so rect has to
    // outlive its use in Lua.
    rect.PushToScript(lua.state);
    lua_setglobal(lua.state, "rect");
    lua.Run("t, l, r, b = rect.top, rect.left, rect.right, rect.bottom; rect.left = -8");
    EXPECT_EQ(lua.Number("t"), 10);
    EXPECT_EQ(lua.Number("l"), -4);
    EXPECT_EQ(lua.Number("r"), 6);
    EXPECT_EQ(lua.Number("b"), -20);
    EXPECT_EQ(rect.left, -8.0f);
    EXPECT_FALSE(lua.Try("rect.left = 'wide'"));
    EXPECT_FALSE(lua.Try("rect.width = 3"));
}

TEST(Rectangles, ScriptCopiesOutliveTheirSource) {
    CollisionTest::ScriptState lua;
    {
        const QwRect rect(1, 2, 3, 4);
        // The copy belongs to the script, so it stays readable after the block has destroyed rect
        // and a collection has run.
        Collision2D::PushRectangleCopy(lua.state, rect);
        lua_setglobal(lua.state, "copy");
    }
    lua.Run("collectgarbage(); top = copy.top; copy.bottom = 9; bottom = copy.bottom");
    EXPECT_EQ(lua.Number("top"), 1);
    EXPECT_EQ(lua.Number("bottom"), 9);
}

}  // namespace
