#pragma once
// Small helpers the framework's script methods share for reading their
// arguments and answering numbers.

#include <lua5.1/lua.hpp>

namespace Quarrow {

// Number of script arguments; methods ignore calls with fewer than they need.
inline bool HasArguments(lua_State* state, int count) { return lua_gettop(state) >= count; }

inline float CheckFloat(lua_State* state, int index) { return static_cast<float>(luaL_checknumber(state, index)); }

// Pushes the number and answers the count of results.
inline int PushNumber(lua_State* state, double value) {
    lua_pushnumber(state, value);
    return 1;
}

}  // namespace Quarrow
