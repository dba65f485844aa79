#pragma once
// What the collision classes need of scripting beyond the core's method
// tables: property tables read and written through field access, checked
// conversions of script numbers, and owned copies of rectangles for scripts.

#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Core_Script.h"
#include "Math_ScriptValue.h"

namespace Collision2D {

// One entry of a class's property table: reading the field calls the getter
// with (object, name), assigning calls the setter with (object, name, value),
// so the value sits at stack position 3 as the core's property helpers expect.
// A table ends with an entry whose name is null.
struct ScriptPropertyEntry {
    const char* name;
    lua_CFunction setter;
    lua_CFunction getter;
};

// Adds the properties to the metatable registered under the script name by
// Core::RegisterScriptClass; field reads that name no property still find the
// class's methods.
void RegisterScriptProperties(lua_State* state, const char* scriptName, const ScriptPropertyEntry* table);

// Registers every script class of the collision subsystem in the interpreter.
void RegisterScriptClasses(lua_State* state);

// Script numbers truncated toward zero; NaN counts as 0 and values beyond the
// 64-bit range saturate, so no conversion is undefined.
int64_t TruncateScriptNumber(double value);
// The low 32 bits of the truncated number (4294967295 stays 4294967295).
uint32_t ScriptNumberToBits32(double value);
int32_t ScriptNumberToInt32(double value);
// The low 8 bits (300 gives 44).
uint8_t ScriptNumberToByte(double value);

// Pushes a userdata of one pointer holding the object's own address (not
// that of a base), with the metatable registered under T::kScriptName. The
// userdata refers to the object and neither owns nor copies it.
template <class T>
void PushScriptObject(lua_State* state, T* object) {
    void* block = lua_newuserdata(state, sizeof(void*));
    *static_cast<void**>(block) = object;
    lua_getfield(state, LUA_REGISTRYINDEX, T::kScriptName);
    lua_setmetatable(state, -2);
}

// The object of class T at the index, or null for anything else.
template <class T>
T* ToScriptObject(lua_State* state, int index) {
    return Core::ToScriptObject<T>(state, index, T::kScriptName);
}

// Pushes a new table {1, 2, ...} of the items the pusher pushed; an item for
// which it returns false (pushing nothing) takes no key. One result.
template <class Container, class Pusher>
int PushScriptList(lua_State* state, const Container& items, Pusher push) {
    luaL_checkstack(state, 4, "collision list");
    lua_createtable(state, 0, 0);
    const int table = lua_gettop(state);
    lua_Number key = 0;
    for (const auto& item : items) {
        if (!push(state, item))
            continue;
        lua_pushnumber(state, ++key);
        lua_insert(state, -2);
        lua_settable(state, table);
    }
    return 1;
}

// Pushes a list of the objects each pushed by its own PushToScript, null
// entries skipped; nothing for a missing container.
template <class Container>
int PushScriptObjects(lua_State* state, const Container* objects) {
    if (!objects)
        return 0;
    return PushScriptList(state, *objects, [](lua_State* target, auto* object) {
        if (!object)
            return false;
        object->PushToScript(target);
        return true;
    });
}

// The number of arguments a script method received.
inline int ScriptArgumentCount(lua_State* state) { return lua_gettop(state); }

// Float and flag properties of a class T that names its metatable in
// T::kScriptName. The object is checked against that class, so a getter
// reached by hand with another userdata does nothing.
template <class T, float T::*Member>
int GetFloatProperty(lua_State* state) {
    T* self = ToScriptObject<T>(state, 1);
    return self ? LuaPropertyGetFloat(state, &(self->*Member)) : 0;
}

template <class T, float T::*Member>
int SetFloatProperty(lua_State* state) {
    T* self = ToScriptObject<T>(state, 1);
    return self ? LuaPropertySetFloat(state, &(self->*Member)) : 0;
}

template <class T, class Shape, Shape T::*Member>
Shape* ResolveShapeMember(void* owner, size_t) {
    return &(static_cast<T*>(owner)->*Member);
}

// A shape member of T read as a script value of the shape's class that
// refers to the member (through T's scriptAnchor, so it reads as gone once
// the object is), and assigned from one: the values are copied into the
// member, and anything but a value of the shape's class is ignored.
template <class T, class Shape, Shape T::*Member>
int GetShapeProperty(lua_State* state) {
    T* self = ToScriptObject<T>(state, 1);
    if (!self)
        return 0;
    Math::PushScriptReference<Shape>(state, self->scriptAnchor, self, &ResolveShapeMember<T, Shape, Member>);
    return 1;
}

template <class T, class Shape, Shape T::*Member>
int SetShapeProperty(lua_State* state) {
    T* self = ToScriptObject<T>(state, 1);
    const Shape* value = Math::ToScriptValue<Shape>(state, 3);
    if (self && value)
        self->*Member = *value;
    return 0;
}

}  // namespace Collision2D
