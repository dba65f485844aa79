/*
 * Gives each of the four shape classes its metatable and a global table with New, both from one
 * template that is told which two fields New fills.
 */
#include "Math_Script.h"

#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"
#include "Math_ScriptValue.h"

namespace Math {

namespace {

// New(first, second): a value built from its two fields.
template <class T, auto first, auto second>
int NewScriptValue(lua_State* state) {
    // A local is enough, since the push copies it into a userdata that Lua owns.
    T value;
    ReadScriptArgument(state, 1, value.*first);
    ReadScriptArgument(state, 2, value.*second);
    PushScriptValue(state, value);
    return 1;
}

template <class T, auto first, auto second>
void RegisterValueClass(lua_State* state) {
    Core::RegisterScriptClass(state, T::scriptMethods, &CollectScriptValue<T>);
    const lua_CFunction constructor = &NewScriptValue<T, first, second>;
    lua_newtable(state);
    // Setting the field pops the function and setting the global pops the table, so the stack ends
    // balanced.
    lua_pushcfunction(state, constructor);
    lua_setfield(state, -2, "New");
    lua_setglobal(state, T::kScriptName);
}

}  // namespace

void RegisterScriptClasses(lua_State* state) {
    // The order of the member pointers is the order of New's script arguments.
    RegisterValueClass<LineSegment2D, &LineSegment2D::pointA, &LineSegment2D::pointB>(state);
    RegisterValueClass<Circle2D, &Circle2D::center, &Circle2D::radius>(state);
    RegisterValueClass<Ray2D, &Ray2D::origin, &Ray2D::direction>(state);
    RegisterValueClass<Line2D, &Line2D::point, &Line2D::direction>(state);
}

}  // namespace Math
