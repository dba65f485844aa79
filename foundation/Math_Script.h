#pragma once
// The mathematics' script classes in an interpreter. Registers the metatables
// "LineSegment2D", "Circle2D", "Ray2D" and "Line2D", each with a __gc that ends
// the value, and one global table per class whose New builds a value:
//
//   LineSegment2D.New(pointA, pointB)
//   Circle2D.New(center, radius)
//   Ray2D.New(origin, direction)
//   Line2D.New(point, direction)
//
// Points and directions are tables {X = x, Y = y}; a missing one counts as
// (0, 0) and a missing radius as 0. Every value a script holds is a userdata
// with its own copy, freed by the interpreter's collector.

struct lua_State;

namespace Math {

void RegisterScriptClasses(lua_State* state);

}  // namespace Math
