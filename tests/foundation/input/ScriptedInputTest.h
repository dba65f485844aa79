#pragma once
// Fixture of the input device tests: the devices read a scripted system input
// and scripts run in a fresh Lua state.

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include "PAL_ScriptedSystemInput.h"

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override { PAL::SetSystemInput(&input); }
    void TearDown() override { PAL::SetSystemInput(nullptr); }

    PAL::ScriptedSystemInput input;
};

// A Lua state with the standard libraries.
struct LuaState {
    LuaState() : state(luaL_newstate()) { luaL_openlibs(state); }
    ~LuaState() { lua_close(state); }
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // Runs a chunk; false with the message printed when it fails.
    bool Run(const char* code) {
        if (luaL_dostring(state, code) == 0)
            return true;
        ADD_FAILURE() << lua_tostring(state, -1);
        lua_pop(state, 1);
        return false;
    }
    double Number(const char* global) {
        lua_getglobal(state, global);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
    bool Boolean(const char* global) {
        lua_getglobal(state, global);
        const bool value = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return value;
    }

    lua_State* state;
};
