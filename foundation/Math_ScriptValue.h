#pragma once
// How the mathematics' value classes live in scripts: each script value is a
// full userdata (a Core::ScriptValueBlock) holding its own copy, or referring
// to a shape an engine object owns through that object's anchor, with the
// class's metatable and a __gc that ends it. Also the
// method table entries the classes share: field getters and setters, and
// queries that test one script value and push what the test gives.

#include <cstdint>
#include <functional>
#include <new>
#include <tuple>

#include <lua5.1/lua.hpp>

#include "Core_Script.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"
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

// T names its metatable in T::kScriptName.
template <class T, class... Arguments>
void PushScriptBlock(lua_State* state, const Arguments&... arguments) {
    void* block = lua_newuserdata(state, sizeof(Core::ScriptValueBlock<T>));
    ::new (block) Core::ScriptValueBlock<T>(arguments...);
    lua_getfield(state, LUA_REGISTRYINDEX, T::kScriptName);
    lua_setmetatable(state, -2);
}

// A script value of its own, a copy of the value.
template <class T>
void PushScriptValue(lua_State* state, const T& value) {
    PushScriptBlock<T>(state, value);
}

// A script value that refers to a value the owner holds: what the script
// changes, changes the owner's; once the owner is gone (or resolves the index
// to null), methods called on it do nothing and it is no argument.
template <class T>
void PushScriptReference(lua_State* state, const Core::ScriptAnchor& anchor, void* owner,
                         typename Core::ScriptValueBlock<T>::Resolver resolve, size_t index = 0) {
    PushScriptBlock<T>(state, anchor, owner, resolve, index);
}

// The value at the index, or null when it is not a script value of class T
// (or refers to a value that is gone).
template <class T>
T* ToScriptValue(lua_State* state, int index) {
    void* block = Core::ToScriptUserData(state, index, T::kScriptName);
    return block ? static_cast<Core::ScriptValueBlock<T>*>(block)->Get() : nullptr;
}

// The __gc of a value class; ignores anything but its own values, as a
// script can reach the metamethod and call it by hand.
template <class T>
int CollectScriptValue(lua_State* state) {
    if (void* block = Core::ToScriptUserData(state, 1, T::kScriptName))
        static_cast<Core::ScriptValueBlock<T>*>(block)->Release();
    return 0;
}

// What the script methods give back: codes as integers, answers as booleans,
// measures as numbers, points and vectors as the tables the scripts' own
// CreatePoint and CreateVector build, the points of a circle test as two such
// tables, segments and rays as script values. Each returns how many values it
// pushed.
inline int PushScriptResult(lua_State* state, int32_t code) {
    lua_pushinteger(state, code);
    return 1;
}
inline int PushScriptResult(lua_State* state, bool answer) {
    lua_pushboolean(state, answer);
    return 1;
}
inline int PushScriptResult(lua_State* state, float measure) {
    lua_pushnumber(state, measure);
    return 1;
}
inline int PushScriptResult(lua_State* state, const Point2D& point) {
    LuaPushPoint2D(state, point.x, point.y);
    return 1;
}
inline int PushScriptResult(lua_State* state, const Vector2D& vector) {
    LuaPushVector2D(state, vector.x, vector.y);
    return 1;
}
inline int PushScriptResult(lua_State* state, const IntersectionPoints& points) {
    PushScriptResult(state, points.first);
    PushScriptResult(state, points.second);
    return 2;
}
inline int PushScriptResult(lua_State* state, const LineSegment2D& segment) {
    PushScriptValue(state, segment);
    return 1;
}
inline int PushScriptResult(lua_State* state, const Ray2D& ray) {
    PushScriptValue(state, ray);
    return 1;
}

// Script arguments read into fields: anything but a table reads as (0, 0),
// anything but a number as 0.
inline void ReadScriptArgument(lua_State* state, int index, Point2D& point) { LuaToPoint2D(point, state, index); }
inline void ReadScriptArgument(lua_State* state, int index, Vector2D& vector) { LuaToVector2D(vector, state, index); }
inline void ReadScriptArgument(lua_State* state, int index, float& number) {
    number = static_cast<float>(lua_tonumber(state, index));
}

// Whether a setter takes the argument: a table for points and vectors, a
// number for numbers. Anything else leaves the field alone.
inline bool FitsField(lua_State* state, int index, const Point2D&) { return lua_istable(state, index); }
inline bool FitsField(lua_State* state, int index, const Vector2D&) { return lua_istable(state, index); }
inline bool FitsField(lua_State* state, int index, const float&) { return lua_isnumber(state, index) != 0; }

template <class Member>
struct MemberOwner;
template <class T, class Field>
struct MemberOwner<Field T::*> {
    using Type = T;
};

// The value a method of class T was called on (see Core::TakeScriptSelf).
template <class T>
T* TakeScriptValueSelf(lua_State* state) {
    void* block = Core::TakeScriptSelf(state);
    return block ? static_cast<Core::ScriptValueBlock<T>*>(block)->Get() : nullptr;
}

// Method table entries for a value class's field: the getter pushes it, the
// setter reads its one argument into it.
template <auto field>
int ScriptGetter(lua_State* state) {
    using T = typename MemberOwner<decltype(field)>::Type;
    const T* self = TakeScriptValueSelf<T>(state);
    return self ? PushScriptResult(state, self->*field) : 0;
}

template <auto field>
int ScriptSetter(lua_State* state) {
    using T = typename MemberOwner<decltype(field)>::Type;
    T* self = TakeScriptValueSelf<T>(state);
    if (self && FitsField(state, 1, self->*field))
        ReadScriptArgument(state, 1, self->*field);
    return 0;
}

// The shape the tests of segments, circles, rays and lines share in scripts:
// the one argument is a script value of the class the test takes, else the
// method gives nothing back. The test's result is pushed, then each output it
// fills, each starting from its default value.
template <class T, class Argument, class Result, class... Outputs, class Test>
int RunScriptQuery(lua_State* state, const Test& test) {
    const T* self = TakeScriptValueSelf<T>(state);
    if (!self)
        return 0;
    const Argument* argument = ToScriptValue<Argument>(state, 1);
    if (!argument)
        return 0;
    std::tuple<Outputs...> outputs;
    return std::apply(
        [&](Outputs&... output) {
            const Result result = std::invoke(test, *self, *argument, output...);
            int pushed = PushScriptResult(state, result);
            ((pushed += PushScriptResult(state, output)), ...);
            return pushed;
        },
        outputs);
}

// A member test of the value the method was called on...
template <class T, class Argument, class Result, class... Outputs>
int ServeScriptQuery(lua_State* state, Result (T::*test)(const Argument&, Outputs&...) const) {
    return RunScriptQuery<T, Argument, Result, Outputs...>(state, test);
}

// ... or another class's test seen from it, written as a function of both.
template <class T, class Argument, class Result, class... Outputs>
int ServeScriptQuery(lua_State* state, Result (*test)(const T&, const Argument&, Outputs&...)) {
    return RunScriptQuery<T, Argument, Result, Outputs...>(state, test);
}

// The method table entry of a query.
template <auto test>
int ScriptQuery(lua_State* state) {
    return ServeScriptQuery(state, test);
}

}  // namespace Math
