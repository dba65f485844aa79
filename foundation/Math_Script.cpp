#include "Math_Script.h"

#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Ray2D.h"
#include "Math_ScriptValue.h"

namespace Math {

namespace {

int NewLineSegment2D(lua_State* state) {
    LineSegment2D segment;
    LuaToPoint2D(segment.pointA, state, 1);
    LuaToPoint2D(segment.pointB, state, 2);
    PushScriptValue(state, segment);
    return 1;
}

int NewCircle2D(lua_State* state) {
    Circle2D circle;
    LuaToPoint2D(circle.center, state, 1);
    circle.radius = static_cast<float>(lua_tonumber(state, 2));
    PushScriptValue(state, circle);
    return 1;
}

int NewRay2D(lua_State* state) {
    Ray2D ray;
    LuaToPoint2D(ray.origin, state, 1);
    LuaToVector2D(ray.direction, state, 2);
    PushScriptValue(state, ray);
    return 1;
}

int NewLine2D(lua_State* state) {
    Line2D line;
    LuaToPoint2D(line.point, state, 1);
    LuaToVector2D(line.direction, state, 2);
    PushScriptValue(state, line);
    return 1;
}

template <class T>
void RegisterValueClass(lua_State* state, lua_CFunction constructor) {
    Core::RegisterScriptClass(state, T::scriptMethods, &CollectScriptValue<T>);
    lua_newtable(state);
    lua_pushcfunction(state, constructor);
    lua_setfield(state, -2, "New");
    lua_setglobal(state, T::kScriptName);
}

}  // namespace

void RegisterScriptClasses(lua_State* state) {
    RegisterValueClass<LineSegment2D>(state, &NewLineSegment2D);
    RegisterValueClass<Circle2D>(state, &NewCircle2D);
    RegisterValueClass<Ray2D>(state, &NewRay2D);
    RegisterValueClass<Line2D>(state, &NewLine2D);
}

}  // namespace Math
