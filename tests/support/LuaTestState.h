#pragma once
// A Lua state with the standard libraries, for the tests of script faces.

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

struct LuaTestState {
    LuaTestState() : state(luaL_newstate()) { luaL_openlibs(state); }
    ~LuaTestState() { lua_close(state); }
    LuaTestState(const LuaTestState&) = delete;
    LuaTestState& operator=(const LuaTestState&) = delete;

    // Runs a chunk; false, with the message reported as a failure, when it raises.
    bool Run(const char* code) {
        if (luaL_dostring(state, code) == 0)
            return true;
        ADD_FAILURE() << lua_tostring(state, -1);
        lua_pop(state, 1);
        return false;
    }
    // False when the chunk raised an error (the message is dropped).
    bool Try(const char* code) {
        const bool succeeded = luaL_dostring(state, code) == 0;
        if (!succeeded)
            lua_pop(state, 1);
        return succeeded;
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
    bool IsNil(const char* global) {
        lua_getglobal(state, global);
        const bool value = lua_isnil(state, -1);
        lua_pop(state, 1);
        return value;
    }
    template <class T>
    void SetObject(const char* global, T* object) {
        object->PushToScript(state);
        lua_setglobal(state, global);
    }

    lua_State* state;
};
