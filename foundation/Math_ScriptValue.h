#pragma once
// How the mathematics' value classes live in scripts: each script value is a
// full userdata holding its own copy, with the class's metatable and a __gc
// that ends it. Nothing a script keeps points into engine memory.

#include <new>

#include <lua5.1/lua.hpp>

#include "Core_Script.h"
#include "Math_Circle2D.h"
#include "Math_Vector2D.h"

namespace Math {

// Lua 5.1 has no lua_absindex.
inline int AbsoluteScriptIndex(lua_State* state, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX)
        return lua_gettop(state) + index + 1;
    return index;
}

// A table's number field, read with the script's argument check; the stack
// is left as it was.
inline float CheckedNumberField(lua_State* state, int table, const char* field) {
    lua_getfield(state, table, field);
    const float value = static_cast<float>(luaL_checknumber(state, -1));
    lua_pop(state, 1);
    return value;
}

// Results as the tables the scripts' own CreatePoint and CreateVector build.
inline void PushPoint2D(lua_State* state, const Point2D& point) { LuaPushPoint2D(state, point.x, point.y); }
inline void PushVector2D(lua_State* state, const Vector2D& vector) { LuaPushVector2D(state, vector.x, vector.y); }
inline void PushIntersectionPoints(lua_State* state, const IntersectionPoints& points) {
    PushPoint2D(state, points.first);
    PushPoint2D(state, points.second);
}

// T names its metatable in T::kScriptName.
template <class T>
void PushScriptValue(lua_State* state, const T& value) {
    void* block = lua_newuserdata(state, sizeof(T));
    ::new (block) T(value);
    lua_getfield(state, LUA_REGISTRYINDEX, T::kScriptName);
    lua_setmetatable(state, -2);
}

// The value at the index, or null when it is not a script value of class T.
template <class T>
T* ToScriptValue(lua_State* state, int index) {
    return static_cast<T*>(Core::ToScriptUserData(state, index, T::kScriptName));
}

// The __gc of a value class; ignores anything but its own values, as a
// script can reach the metamethod and call it by hand.
template <class T>
int CollectScriptValue(lua_State* state) {
    if (T* value = ToScriptValue<T>(state, 1))
        value->~T();
    return 0;
}

}  // namespace Math
