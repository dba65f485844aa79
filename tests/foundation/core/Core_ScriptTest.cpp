/*
 * Tests the binding between C++ objects and Lua: class registration, method calls, type checks on
 * user data, property accessors and the helpers that push small tables. A class table has to be
 * registered in a Lua state before objects are pushed under its name. A method call then checks
 * the object's script name, removes the object from the arguments and runs the C++ member.
 * Property setters use another convention and take their value from stack position 3.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core_Object.h"
#include "Core_Script.h"
#include "LuaTestState.h"

namespace {

using LuaState = LuaTestState;

// A scriptable object with a property of each kind.
class Gadget : public Core::Object {
public:
    // The name has to match the first entry of `kGadgetMethods`, because methods compare it before
    // they touch the object.
    void PushToScript(lua_State* state) override { Core::PushObjectToScript(state, this, "Gadget"); }

    int GetSpeed(lua_State* state) { return LuaPropertyGetFloat(state, &speed); }
    int SetSpeed(lua_State* state) { return LuaPropertySetFloat(state, &speed); }
    int GetActive(lua_State* state) { return LuaPropertyGetBool(state, &active); }
    int SetActive(lua_State* state) { return LuaPropertySetBool(state, &active); }
    int GetCount(lua_State* state) { return LuaPropertyGetInt(state, &count); }
    int SetCount(lua_State* state) { return LuaPropertySetInt(state, &count); }
    // Reads its arguments from position 1: the object itself is not among them.
    int Add(lua_State* state) {
        // Raises a Lua error if the argument is not a number. The 1 returned below tells Lua how
        // many values on the stack are results.
        count += static_cast<int>(luaL_checkinteger(state, 1));
        lua_pushinteger(state, count);
        return 1;
    }

    float speed = 1.5f;
    unsigned char active = 0;
    int count = 3;
};

// The property setters read the value at position 3, as a script's
// property-access path leaves it there.
int SetSpeedFromThird(Gadget* gadget, lua_State* state) {
    // A method call leaves the new value at position 1. Each nil inserted at the bottom moves it
    // up by one: [v], [nil, v], [nil, nil, v], which puts it at 3.
    lua_settop(state, 1);
    lua_pushnil(state);
    lua_insert(state, 1);
    lua_pushnil(state);
    lua_insert(state, 1);
    return gadget->SetSpeed(state);
}

// The first entry carries the class name and no function, and the pair of nulls ends the table.
// `ScriptMethod` wraps a member function, `ScriptFunction` a free function that takes the object.
const ScriptMethodEntry kGadgetMethods[] = {
    {"Gadget", nullptr},
    {"GetSpeed", &ScriptMethod<Gadget, &Gadget::GetSpeed>},
    {"GetActive", &ScriptMethod<Gadget, &Gadget::GetActive>},
    {"GetCount", &ScriptMethod<Gadget, &Gadget::GetCount>},
    {"Add", &ScriptMethod<Gadget, &Gadget::Add>},
    {"SetSpeed", &ScriptFunction<Gadget, &SetSpeedFromThird>},
    {nullptr, nullptr},
};

const ScriptMethodEntry kOtherMethods[] = {{"Other", nullptr}, {nullptr, nullptr}};

TEST(Script, MethodsReachTheObjectAndItsArguments) {
    LuaState lua;
    Core::RegisterScriptClass(lua.state, kGadgetMethods);
    Gadget gadget;
    gadget.PushToScript(lua.state);
    lua_setglobal(lua.state, "gadget");
    // Zero counts as true in Lua, so `and 1 or 0` gives 0 only if the getter pushes a real
    // boolean. The counter starts at 3, so adding 4 gives 7.
    lua.Run("speed = gadget:GetSpeed(); count = gadget:Add(4); active = gadget:GetActive() and 1 or 0");
    EXPECT_EQ(lua.Number("speed"), 1.5);
    EXPECT_EQ(lua.Number("count"), 7);
    EXPECT_EQ(gadget.count, 7);
    EXPECT_EQ(lua.Number("active"), 0);
    lua.Run("gadget:SetSpeed(2.25)");
    EXPECT_EQ(gadget.speed, 2.25f);
}

TEST(Script, MethodCalledOnAnotherClassDoesNothing) {
    LuaState lua;
    Core::RegisterScriptClass(lua.state, kGadgetMethods);
    Core::RegisterScriptClass(lua.state, kOtherMethods);
    Gadget gadget;
    gadget.PushToScript(lua.state);
    lua_setglobal(lua.state, "gadget");
    // The same C++ object is pushed under a second name, so only the script name can tell the two
    // apart.
    Core::PushObjectToScript(lua.state, &gadget, "Other");
    lua_setglobal(lua.state, "other");
    // Calling with a dot lets the script choose the object argument: first one of the wrong class,
    // then a plain number. The counter must still be 3 after both.
    lua.Run("result = gadget.Add(other, 5); plain = gadget.Add(42, 5)");
    EXPECT_EQ(gadget.count, 3);
    lua_getglobal(lua.state, "result");
    EXPECT_TRUE(lua_isnil(lua.state, -1));
}

TEST(Script, UserDataIsCheckedAgainstTheScriptName) {
    LuaState lua;
    Core::RegisterScriptClass(lua.state, kGadgetMethods);
    Core::RegisterScriptClass(lua.state, kOtherMethods);
    Gadget gadget;
    gadget.PushToScript(lua.state);
    EXPECT_EQ(Core::ToScriptObject<Gadget>(lua.state, -1, "Gadget"), &gadget);
    EXPECT_EQ(Core::ToScriptObject<Gadget>(lua.state, -1, "Other"), nullptr);
    lua_pushnumber(lua.state, 1);
    EXPECT_EQ(Core::ToScriptUserData(lua.state, -1, "Gadget"), nullptr);
    // A light user data holds the right address but no class of its own, so it has to be refused.
    lua_pushlightuserdata(lua.state, &gadget);
    EXPECT_EQ(Core::ToScriptUserData(lua.state, -1, "Gadget"), nullptr);
    lua_settop(lua.state, 0);
}

TEST(Script, PropertySettersReadTheThirdValue) {
    LuaState lua;
    Gadget gadget;
    // Two fillers occupy positions 1 and 2 so that the value lands at 3. Each later `lua_settop(…,
    // 2)` drops the old value and keeps the fillers.
    lua_pushnil(lua.state);
    lua_pushnil(lua.state);
    lua_pushinteger(lua.state, 12);
    EXPECT_EQ(gadget.SetCount(lua.state), 0);
    EXPECT_EQ(gadget.count, 12);
    lua_settop(lua.state, 2);
    // Any string is true in Lua, and the setter stores it as 1.
    lua_pushstring(lua.state, "anything");
    gadget.SetActive(lua.state);
    EXPECT_EQ(gadget.active, 1);
    lua_settop(lua.state, 2);
    lua_pushboolean(lua.state, 0);
    gadget.SetActive(lua.state);
    EXPECT_EQ(gadget.active, 0);
    lua_settop(lua.state, 0);
    EXPECT_EQ(gadget.GetCount(lua.state), 1);
    EXPECT_EQ(lua_tointeger(lua.state, -1), 12);
}

// A global, because the guard sits in a plain C callback that can capture nothing from the test.
int g_guardsDestroyed = 0;

// Runs the speed setter inside a protected call, with a C++ object on the frame.
int SetSpeedProtected(lua_State* state) {
    struct Guard {
        ~Guard() { ++g_guardsDestroyed; }
    } guard;
    // `lua_cpcall` hands its pointer over as a light user data at position 1. It has to be read
    // before the stack is cleared.
    auto* gadget = static_cast<Gadget*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    lua_pushnil(state);
    lua_pushnil(state);
    // Lua converts numeric strings such as "12" by itself, so the text must not look like a
    // number.
    lua_pushstring(state, "fast");
    return gadget->SetSpeed(state);
}

TEST(Script, PropertySetterRaisesOnANonNumber) {
    LuaState lua;
    Gadget gadget;
    g_guardsDestroyed = 0;
    // A nonzero status means an error was caught, and its message is then on top of the stack.
    EXPECT_NE(lua_cpcall(lua.state, &SetSpeedProtected, &gadget), 0);
    EXPECT_NE(std::string(lua_tostring(lua.state, -1)).find("number expected, got string"), std::string::npos);
    // The Lua error unwound through the C++ frame and ran its destructors.
    EXPECT_EQ(g_guardsDestroyed, 1);
    EXPECT_EQ(gadget.speed, 1.5f);
}

TEST(Script, PushHelpersFillTheScriptsTables) {
    LuaState lua;
    // The helpers call these script functions to create their tables. The `kind` field later shows
    // that the result is the script's table with fields added, not a new one.
    lua.Run(R"(
        function CreateVector() return { kind = "vector" } end
        function CreatePoint() return { kind = "point" } end
        function CreateColor() return { kind = "color" } end)");
    const int vector = LuaPushVector2D(lua.state, 1.5f, -2.0f);
    // The return value is the stack index of the new table. `lua_setglobal` then pops it.
    EXPECT_EQ(vector, lua_gettop(lua.state));
    lua_setglobal(lua.state, "v");
    LuaPushPoint2D(lua.state, 3.0f, 4.0f);
    lua_setglobal(lua.state, "p");
    LuaPushColor(lua.state, 0.25f, 0.5f, 0.75f, 1.0f);
    lua_setglobal(lua.state, "c");
    lua.Run("vx, vy, px, py = v.X, v.Y, p.X, p.Y; cr, ca = c.R, c.A; ok = v.kind == 'vector' and c.kind == 'color'");
    EXPECT_EQ(lua.Number("vx"), 1.5);
    EXPECT_EQ(lua.Number("vy"), -2.0);
    EXPECT_EQ(lua.Number("px"), 3.0);
    EXPECT_EQ(lua.Number("py"), 4.0);
    EXPECT_EQ(lua.Number("cr"), 0.25);
    EXPECT_EQ(lua.Number("ca"), 1.0);
    lua_getglobal(lua.state, "ok");
    EXPECT_TRUE(lua_toboolean(lua.state, -1));
}

}  // namespace
