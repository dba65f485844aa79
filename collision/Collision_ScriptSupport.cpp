/*
 * Gives script objects readable and writable fields by replacing their metatable's __index and
 * __newindex with closures over tables of getters and setters, and converts script numbers to
 * fixed-width integers. All narrower conversions go through TruncateScriptNumber, so the range
 * check is made in one place.
 */
#include "Collision_ScriptSupport.h"

#include <cmath>

namespace Collision2D {

namespace {

// __index of a class with properties: upvalue 1 holds the getters by name,
// upvalue 2 the class's methods.
int IndexProperty(lua_State* state) {
    // lua_rawget replaces the key with the value found, so a copy is used; the original at
    // position 2 is needed again for the getter call or the method lookup.
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    if (lua_isfunction(state, -1)) {
        lua_pushvalue(state, 1);
        lua_pushvalue(state, 2);
        lua_call(state, 2, 1);
        return 1;
    }
    lua_pop(state, 1);
    // Upvalue 2 is whatever __index held at registration. If that was no table there are no
    // methods to search, and returning no result makes the field read as nil.
    if (!lua_istable(state, lua_upvalueindex(2)))
        return 0;
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(2));
    return 1;
}

// __newindex: upvalue 1 holds the setters by name. Fields that name no
// property cannot be added to an engine object.
int AssignProperty(lua_State* state) {
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    if (!lua_isfunction(state, -1))
        return luaL_error(state, "no property \"%s\" to assign", lua_tostring(state, 2));
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_pushvalue(state, 3);
    lua_call(state, 3, 0);
    return 0;
}

}  // namespace

void RegisterScriptProperties(lua_State* state, const char* scriptName, const ScriptPropertyEntry* table) {
    luaL_checkstack(state, 4, "registering script properties");
    // Pushes the metatable already registered under this name, or a new one if there is none.
    luaL_newmetatable(state, scriptName);
    const int metatable = lua_gettop(state);

    lua_newtable(state);
    const int getters = lua_gettop(state);
    lua_newtable(state);
    const int setters = lua_gettop(state);
    for (const ScriptPropertyEntry* entry = table; entry->name; ++entry) {
        lua_pushcfunction(state, entry->getter);
        lua_setfield(state, getters, entry->name);
        lua_pushcfunction(state, entry->setter);
        lua_setfield(state, setters, entry->name);
    }

    lua_pushvalue(state, getters);
    // The old __index is captured before it is overwritten, otherwise the methods would be lost.
    // Registering a class twice would capture the closure instead of the method table, and methods
    // would no longer be found.
    lua_getfield(state, metatable, "__index");
    lua_pushcclosure(state, &IndexProperty, 2);
    lua_setfield(state, metatable, "__index");

    lua_pushvalue(state, setters);
    lua_pushcclosure(state, &AssignProperty, 1);
    lua_setfield(state, metatable, "__newindex");

    lua_settop(state, metatable - 1);
}

int64_t TruncateScriptNumber(double value) {
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double beyond the range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return INT64_MAX;
    // -2^63 itself fits in int64_t, so only values below it saturate, while the upper check
    // includes its limit.
    if (value < -kLimit)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

uint32_t ScriptNumberToBits32(double value) {
    return static_cast<uint32_t>(static_cast<uint64_t>(TruncateScriptNumber(value)));
}

// Bit 31 becomes the sign: 4294967295 gives -1 and 2147483648 gives -2147483648.
int32_t ScriptNumberToInt32(double value) { return static_cast<int32_t>(ScriptNumberToBits32(value)); }

uint8_t ScriptNumberToByte(double value) { return static_cast<uint8_t>(ScriptNumberToBits32(value)); }

}  // namespace Collision2D
