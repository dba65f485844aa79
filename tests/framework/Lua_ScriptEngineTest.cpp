// The main state: the shared value makers, the converters over them and the
// property tables of the lower subsystems' classes.

#include <gtest/gtest.h>

#include "Collision_TileMap.h"
#include "Gui_Control.h"
#include "FrameworkTestSupport.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

namespace {

using FrameworkTest::RunCode;

// The point starts at (9, 9), a value the script never passes, so a result of 0 shows that the
// converter wrote it. Both coordinates go back as two Lua results.
int ReadPoint(lua_State* state) {
    Math::Point2D point(9.0f, 9.0f);
    LuaToPoint2D(point, state, 1);
    lua_pushnumber(state, point.x);
    lua_pushnumber(state, point.y);
    return 2;
}

// Starts at 0.5 throughout so that an untouched color can be told from a converted one; the script
// expects red 0 and alpha 1 for the string "red".
int ReadColor(lua_State* state) {
    Math::Color color(0.5f, 0.5f, 0.5f, 0.5f);
    LuaToColor(color, state, 1);
    lua_pushnumber(state, color.r);
    lua_pushnumber(state, color.a);
    return 2;
}

TEST(ScriptEngineTest, SharedMakersAndConvertersAgree) {
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    // The main state is shared, and the registered functions stay in it as globals after the test.
    lua_register(state, "engineTestReadPoint", &ReadPoint);
    lua_register(state, "engineTestReadColor", &ReadColor);
    // CreateArrayTableVar replaces entries 1 and 2 and leaves the fourth of the earlier fill. A
    // number in place of a point reads as (0, 0), while a table without X raises an error, which
    // pcall turns into false.
    EXPECT_TRUE(RunCode(state, R"(
        assert(CreatePoint().className == "Point2D" and CreateVector().className == "Vector2D")
        assert(CreateColor().className == "Color" and CreateSize().Width == 0)
        for _, maker in ipairs({ CreateMatrix, CreateBRECT_C, CreateCIR_C, CreateLNS_C, CreateDGEO_C,
                                 CreateTMAP_C, CreateTMAP_DATA, CreateTMAP_DATA_BASE }) do
            assert(type(maker()) == "table")
        end
        local filled = {}
        CreateArrayTable(filled, 1, 2, 3, 4)
        CreateArrayTableVar(filled, "a", "b")
        assert(filled[1] == "a" and filled[2] == "b" and filled[4] == 4)

        local x, y = engineTestReadPoint(5)
        assert(x == 0 and y == 0)
        local p = CreatePoint(); p.X = 1; p.Y = 2
        x, y = engineTestReadPoint(p)
        assert(x == 1 and y == 2)
        local r, a = engineTestReadColor("red")
        assert(r == 0 and a == 1)
        local ok = pcall(engineTestReadPoint, { Y = 2 })
        assert(not ok)
    )"));
}

TEST(ScriptEngineTest, TilePropertyStoresTruth) {
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    Collision2D::Tile tile;
    tile.PushToScript(state);
    lua_setglobal(state, "engineTestTile");
    // The assignment in the script has to reach this very C++ tile, which the next check asks
    // directly.
    ASSERT_TRUE(RunCode(state, "engineTestTile.isActivated = true"));
    EXPECT_TRUE(tile.IsActivated());
    // Assigning nil counts as false instead of raising an error or leaving the old value.
    ASSERT_TRUE(RunCode(state, "engineTestTile.isActivated = nil"));
    EXPECT_FALSE(tile.IsActivated());
    // The globals table is a table as well, so being one is not enough to count as an engine
    // object.
    EXPECT_TRUE(Quarrow::ScriptEngine::IsEngineObject(state, LUA_GLOBALSINDEX) == false);
    lua_getglobal(state, "engineTestTile");
    EXPECT_TRUE(Quarrow::ScriptEngine::IsEngineObject(state, -1));
    // The two checks differ: the tile is an engine object, yet asking for it as a listed object
    // gives null.
    EXPECT_EQ(Quarrow::ScriptEngine::ToListedObject(state, -1), nullptr);
    lua_pop(state, 1);
    // The tile lives on this test's stack while the main state goes on, so the global must not
    // keep referring to it.
    lua_pushnil(state);
    lua_setglobal(state, "engineTestTile");
}

// The GUI's controls are engine objects of the runtime: a script can hand one
// to another control's methods and reach its rectangles.
TEST(ScriptEngineTest, GuiControlsAreEngineObjects) {
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    // The parent's corner (10, 20) and the child's (5, 5) add up to the left edge 15 and bottom
    // edge 25 that the script expects. The bottom is thus the corner's own y, without the child's
    // height of 10.
    Core::SmartPointer<GUI::Control> parent(new GUI::Control(Math::Point2D(10, 20), Math::Point2D(100, 50)));
    Core::SmartPointer<GUI::Control> child(new GUI::Control(Math::Point2D(5, 5), Math::Point2D(10, 10)));
    parent->PushToScript(state);
    lua_setglobal(state, "engineTestParent");
    child->PushToScript(state);
    // Looks at the value while it is still on the stack; lua_setglobal pops it.
    EXPECT_TRUE(Quarrow::ScriptEngine::IsEngineObject(state, -1));
    lua_setglobal(state, "engineTestChild");
    EXPECT_TRUE(RunCode(state, R"(
        engineTestParent:AddControl(engineTestChild)
        assert(engineTestParent:GetControlsCount() == 1)
        local r = engineTestChild:GetRectangle()
        assert(r:GetLeft() == 15 and r:GetBottom() == 25 and r:IsValid())
        assert(engineTestChild:GetParent():GetWidth() == 100)
    )"));
    // Both globals are cleared so that the shared state keeps no reference to the controls.
    lua_pushnil(state);
    lua_setglobal(state, "engineTestParent");
    lua_pushnil(state);
    lua_setglobal(state, "engineTestChild");
}

}  // namespace
