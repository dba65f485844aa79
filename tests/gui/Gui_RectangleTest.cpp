/*
 * Checks rectangle geometry, its binary records and its Lua binding. The plain tests compare
 * results with exact edges and sizes, including empty and negative overlaps. The script tests
 * share one Lua state per test: the fixture registers the class, stores a rectangle as the global
 * r, and the scripts leave their results in globals that the C++ side reads back. Changes to r
 * carry over from one script run to the next within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core_File.h"
#include "Gui_Rectangle.h"
#include "LuaTestState.h"

namespace {

using GUI::NRectangle;
using GUI::TRectangle;

// Gives the neighbouring float, the smallest step there is, so even a tiny tolerance in IsInside
// would make the edge test fail.
float After(float value) { return std::nextafter(value, std::numeric_limits<float>::infinity()); }
float Before(float value) { return std::nextafter(value, -std::numeric_limits<float>::infinity()); }

TEST(GuiRectangle, EdgesAndCornersAreInsideAndATinyStepOutIsNot) {
    // Spans x from 10 to 40 and y from 20 to 60, with both ends counted as inside.
    const NRectangle r(10.0f, 20.0f, 30.0f, 40.0f);
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {10.0f, 30.0f, true},         {40.0f, 30.0f, true},         {20.0f, 20.0f, true},
        {20.0f, 60.0f, true},         {40.0f, 60.0f, true},         {10.0f, 20.0f, true},
        {Before(10.0f), 30.0f, false}, {After(40.0f), 30.0f, false}, {20.0f, Before(20.0f), false},
        {20.0f, After(60.0f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.IsInside(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

// A width or height of exactly 1 passes while 0.999 fails, and one short side is enough to make
// the rectangle invalid.
TEST(GuiRectangle, ValidityNeedsOneUnitEachWay) {
    struct Case {
        NRectangle r;
        bool valid;
    } cases[] = {
        {NRectangle(0, 0, 1, 1), true},
        {NRectangle(0, 0, 0.999f, 5), false},
        {NRectangle(0, 0, 5, 0.5f), false},
        {NRectangle(0, 0, -3, 5), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.r.IsValid(), c.valid) << c.r.width << " x " << c.r.height;
}

TEST(GuiRectangle, IntersectWritesItsResultEvenWhenEmpty) {
    NRectangle out;
    EXPECT_TRUE(NRectangle::Intersect(out, NRectangle(0, 0, 100, 100), NRectangle(50, 25, 100, 100)));
    // The overlap runs from the larger start to the smaller end: x from 50 to min(100, 150) = 100,
    // y from 25 to min(100, 125) = 100, which gives 50 by 75.
    EXPECT_EQ(out, NRectangle(50, 25, 50, 75));

    // Touching along an edge: width 0.
    EXPECT_FALSE(NRectangle::Intersect(out, NRectangle(0, 0, 10, 10), NRectangle(10, 0, 10, 10)));
    EXPECT_EQ(out, NRectangle(10, 0, 0, 10));

    EXPECT_FALSE(NRectangle::Intersect(out, NRectangle(0, 0, 10, 10), NRectangle(30, 40, 5, 5)));
    // With a gap the same arithmetic goes negative: 10 - 30 = -20 and 10 - 40 = -30. The sizes are
    // not clamped to 0, so callers must go by the return value.
    EXPECT_EQ(out, NRectangle(30, 40, -20, -30));
}

TEST(GuiRectangle, ClipInterpolatesTextureCoordinates) {
    TRectangle out;
    ASSERT_TRUE(TRectangle::Clip(out, TRectangle(0, 0, 100, 100), NRectangle(50, 0, 100, 100)));
    EXPECT_EQ(NRectangle(out), NRectangle(50, 0, 50, 100));
    // The cut removes the left half, so u starts at 0.5 instead of 0 while v keeps its full range.
    // Corners go around the rectangle, starting at the smallest x and y.
    const float expected[4][2] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(out.texCoords[k].u, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(out.texCoords[k].v, expected[k][1]) << k;
    }

    // Wholly inside: unchanged.
    TRectangle inside(10, 10, 20, 20);
    // A coordinate unlike the default shows that Clip copies the source's values and does not
    // rebuild them from the corners.
    inside.SetTexCoord(0, {0.25f, 0.5f});
    ASSERT_TRUE(TRectangle::Clip(out, inside, NRectangle(0, 0, 100, 100)));
    EXPECT_EQ(out.texCoords[0].u, 0.25f);
    EXPECT_EQ(out.texCoords[0].v, 0.5f);

    // Nothing left: out stays as it was.
    const TRectangle before = out;
    // Unlike Intersect, a failed Clip does not write its output, so a caller that ignores the
    // result keeps using the old rectangle.
    EXPECT_FALSE(TRectangle::Clip(out, TRectangle(500, 500, 10, 10), NRectangle(0, 0, 100, 100)));
    EXPECT_EQ(NRectangle(out), NRectangle(before));
}

TEST(GuiRectangle, RecordsAre16And48Bytes) {
    Core::MemoryFile file;
    TRectangle t(1, 2, 3, 4);
    t.SetTexCoord(2, {0.75f, 0.25f});
    GUI::WriteNRectangle(file, NRectangle(5, 6, 7, 8));
    EXPECT_EQ(file.GetSize(), 16u);
    GUI::WriteTRectangle(file, t);
    // The second record adds 48 bytes: 16 for the rectangle and 4 corners x 2 floats x 4 bytes =
    // 32 for the texture coordinates.
    EXPECT_EQ(file.GetSize(), 64u);

    NRectangle n;
    TRectangle back;
    // Reads begin at the first record although writing has reached byte 64, and they must follow
    // the order of the writes.
    GUI::ReadNRectangle(file, n);
    GUI::ReadTRectangle(file, back);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(n, NRectangle(5, 6, 7, 8));
    EXPECT_EQ(NRectangle(back), NRectangle(1, 2, 3, 4));
    EXPECT_EQ(back.texCoords[2].u, 0.75f);
    EXPECT_EQ(back.texCoords[2].v, 0.25f);
}

class GuiRectangleScript : public ::testing::Test {
protected:
    void SetUp() override {
        // The class is registered before a rectangle is pushed, so that r has its methods when the
        // scripts call them.
        GUI::RegisterRectangleScriptClass(lua.state);
        lua.Run("function CreateSize() return { Width = 0, Height = 0 } end\n"
                "function CreatePoint() return { X = 0, Y = 0 } end");
        NRectangle(10, 20, 30, 40).PushToScript(lua.state);
        // Takes the pushed value off the stack and names it r, which leaves the stack as it was
        // before the push.
        lua_setglobal(lua.state, "r");
    }

    LuaTestState lua;
};

TEST_F(GuiRectangleScript, SizesConvertFromTablesOnly) {
    struct Case {
        const char* value;
        float width, height;
    } cases[] = {{"5", 0, 0}, {"nil", 0, 0}, {"{ Height = 4 }", 0, 4}, {"{ Width = 2, Height = 3 }", 2, 3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(lua.Run((std::string("value = ") + c.value).c_str()));
        lua_getglobal(lua.state, "value");
        // Starting at -1 shows that LuaToSize writes both outputs: a value that is not a table
        // gives 0 for both, and a missing field gives 0 for that side.
        float width = -1, height = -1;
        GUI::LuaToSize(lua.state, -1, width, height);
        lua_pop(lua.state, 1);
        EXPECT_EQ(width, c.width) << c.value;
        EXPECT_EQ(height, c.height) << c.value;
    }
    const int index = GUI::LuaPushSize(lua.state, 6, 7);
    // The returned index is the top of the stack, so the new size is what lua_setglobal takes
    // next.
    EXPECT_EQ(index, lua_gettop(lua.state));
    lua_setglobal(lua.state, "size");
    ASSERT_TRUE(lua.Run("w, h = size.Width, size.Height"));
    EXPECT_EQ(lua.Number("w"), 6);
    EXPECT_EQ(lua.Number("h"), 7);
}

TEST_F(GuiRectangleScript, MethodsReadAndWriteTheValue) {
    // Without an argument SetLeft changes nothing, so left is still 10.
    ASSERT_TRUE(lua.Run("r:SetLeft() ; left = r:GetLeft()"));
    EXPECT_EQ(lua.Number("left"), 10);
    EXPECT_FALSE(lua.Try("r:SetLeft('abc')"));
    // SetLeft moves the rectangle and keeps its width of 30: left becomes 1, then 3 after
    // Translate, so right is 33. The top is 20 + 3 + 40 = 63.
    ASSERT_TRUE(lua.Run("r:SetLeft(1) r:Translate(2, 3) right, top = r:GetRight(), r:GetTop()"));
    EXPECT_EQ(lua.Number("right"), 33);
    EXPECT_EQ(lua.Number("top"), 63);
    // The rectangle now spans x from 3 to 8 and y from 23 to 29, so its corner (3, 23) is inside
    // and x = 9 is outside.
    ASSERT_TRUE(lua.Run("r:SetSize({ Width = 5, Height = 6 }) s = r:GetSize() p = r:GetPosition()"
                        " inside = r:IsInside(3, 23) outside = r:IsInside(9, 23) valid = r:IsValid()"));
    ASSERT_TRUE(lua.Run("sw, sh, px, py = s.Width, s.Height, p.X, p.Y"));
    EXPECT_EQ(lua.Number("sw"), 5);
    EXPECT_EQ(lua.Number("sh"), 6);
    EXPECT_EQ(lua.Number("px"), 3);
    EXPECT_EQ(lua.Number("py"), 23);
    EXPECT_TRUE(lua.Boolean("inside"));
    EXPECT_FALSE(lua.Boolean("outside"));
    EXPECT_TRUE(lua.Boolean("valid"));
    ASSERT_TRUE(lua.Run("r:LuaZeroize() zero = r:GetWidth() + r:GetLeft()"));
    EXPECT_EQ(lua.Number("zero"), 0);
}

TEST_F(GuiRectangleScript, IntersectMakesACollectedValueAndIgnoresNonRectangles) {
    NRectangle(0, 0, 100, 100).PushToScript(lua.state);
    lua_setglobal(lua.state, "a");
    NRectangle(50, 60, 100, 100).PushToScript(lua.state);
    lua_setglobal(lua.state, "b");
    // Only the arguments count, not r: a and b overlap from x = 50 to 100, while r ends at x = 40
    // and does not reach b.
    ASSERT_TRUE(lua.Run("c = r:Intersect(a, b) x, w = c:GetLeft(), c:GetWidth()"
                        " none = r:Intersect(a, 5) short = r:Intersect(a)"));
    EXPECT_EQ(lua.Number("x"), 50);
    EXPECT_EQ(lua.Number("w"), 50);
    ASSERT_TRUE(lua.Run("noneIsNil = none == nil and short == nil"));
    EXPECT_TRUE(lua.Boolean("noneIsNil"));
    // Many results are made and collected without growth.
    ASSERT_TRUE(lua.Run("for i = 1, 20000 do local t = r:Intersect(a, b) end collectgarbage()"));
    // LUA_GCCOUNT is in kilobytes. If the 20000 results stayed alive at only 16 bytes each, they
    // would add about 312 and break this limit.
    EXPECT_LT(lua_gc(lua.state, LUA_GCCOUNT, 0), 200);
}

}  // namespace
