#pragma once
// Number arguments and results of the GUI's script methods.

#include <lua5.1/lua.hpp>

namespace GUI {

inline float CheckFloat(lua_State* state, int index) { return static_cast<float>(luaL_checknumber(state, index)); }

inline int PushNumber(lua_State* state, float value) {
    lua_pushnumber(state, value);
    return 1;
}

}  // namespace GUI
