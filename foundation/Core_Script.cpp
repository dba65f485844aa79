/*
 * Binds engine classes to Lua and moves plain values across. Registration files each metatable in
 * the registry under its script name and also gives it to the methods as an upvalue;
 * ToScriptUserData checks an object against the first, TakeScriptSelf against the second, so
 * neither matches before registration. The property helpers return a result count for Lua, while
 * the value-table helpers return a stack index.
 */
#include "Core_Script.h"

namespace Core {

// Entry 0 supplies the class name; methods start at entry 1 and end at the first null name.
void RegisterScriptClass(lua_State* state, const ScriptMethodEntry* table, lua_CFunction collector) {
    const char* scriptName = table[0].name;
    luaL_newmetatable(state, scriptName);
    const int metatable = lua_gettop(state);

    // Methods carry their metatable as an upvalue, so a method called on an
    // object of another class can tell.
    lua_newtable(state);
    for (const ScriptMethodEntry* entry = table + 1; entry->name; ++entry) {
        lua_pushvalue(state, metatable);
        lua_pushcclosure(state, entry->function, 1);
        lua_setfield(state, -2, entry->name);
    }
    lua_setfield(state, metatable, "__index");

    if (collector) {
        lua_pushcfunction(state, collector);
        lua_setfield(state, metatable, "__gc");
    }
    lua_pop(state, 1);
}

// Returns the userdata block, which holds the object pointer, not the pointer itself. Every path
// leaves the stack as it was found.
void* ToScriptUserData(lua_State* state, int index, const char* scriptName) {
    void* block = lua_touserdata(state, index);
    if (!block || lua_islightuserdata(state, index) || !lua_getmetatable(state, index))
        return nullptr;
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    const bool matches = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return matches ? block : nullptr;
}

void* TakeScriptSelf(lua_State* state) {
    void* block = lua_touserdata(state, 1);
    if (!block || lua_islightuserdata(state, 1) || !lua_getmetatable(state, 1))
        return nullptr;
    const bool matches = lua_rawequal(state, -1, lua_upvalueindex(1)) != 0;
    lua_pop(state, 1);
    if (!matches)
        return nullptr;
    // Dropping self moves the method's own arguments down to start at index 1; on a mismatch the
    // stack stays unchanged.
    lua_remove(state, 1);
    return block;
}

}  // namespace Core

// ---- Properties ----------------------------------------------------------------

int LuaPropertyGetFloat(lua_State* state, float* field) {
    lua_pushnumber(state, *field);
    return 1;
}

// Slot 3 is the value in a (object, key, value) call; a non-number raises a Lua error before the
// field is written.
int LuaPropertySetFloat(lua_State* state, float* field) {
    *field = static_cast<float>(luaL_checknumber(state, 3));
    return 0;
}

int LuaPropertyGetBool(lua_State* state, unsigned char* field) {
    lua_pushboolean(state, *field != 0);
    return 1;
}

// Follows Lua truth: nil, false or a missing argument stores 0, while the number 0 stores 1.
int LuaPropertySetBool(lua_State* state, unsigned char* field) {
    *field = lua_toboolean(state, 3) ? 1 : 0;
    return 0;
}

int LuaPropertyGetInt(lua_State* state, int* field) {
    lua_pushinteger(state, *field);
    return 1;
}

int LuaPropertySetInt(lua_State* state, int* field) {
    *field = static_cast<int>(luaL_checkinteger(state, 3));
    return 0;
}

// ---- Value tables ----------------------------------------------------------------

namespace {

// Calls the script's creator global and fills the named fields of its table.
int PushCreatedTable(lua_State* state, const char* creator, const char* const* names, const float* values,
                     int count) {
    lua_getfield(state, LUA_GLOBALSINDEX, creator);
    // Success and failure both leave exactly one value, the result or the error message, so the
    // index below is valid either way; a non-table is left unfilled.
    lua_pcall(state, 0, 1, 0);
    const int table = lua_gettop(state);
    if (lua_istable(state, table)) {
        for (int i = 0; i < count; ++i) {
            lua_pushnumber(state, values[i]);
            lua_setfield(state, table, names[i]);
        }
    }
    return table;
}

}  // namespace

int LuaPushVector2D(lua_State* state, float x, float y) {
    static const char* const names[] = {"X", "Y"};
    const float values[] = {x, y};
    return PushCreatedTable(state, "CreateVector", names, values, 2);
}

int LuaPushPoint2D(lua_State* state, float x, float y) {
    static const char* const names[] = {"X", "Y"};
    const float values[] = {x, y};
    return PushCreatedTable(state, "CreatePoint", names, values, 2);
}

int LuaPushColor(lua_State* state, float r, float g, float b, float a) {
    static const char* const names[] = {"R", "G", "B", "A"};
    const float values[] = {r, g, b, a};
    return PushCreatedTable(state, "CreateColor", names, values, 4);
}
