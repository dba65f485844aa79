#pragma once
// Collision records handed to scripts as tables. Each builder calls the
// script global that makes its record ("CreateBRECT_C", "CreateCIR_C",
// "CreateLNS_C", "CreateDGEO_C", "CreateTMAP_C", "CreateTMAP_DATA",
// "CreateTMAP_DATA_BASE") with no arguments, sets the record's fields on the
// table it returns and leaves that table on top of the stack, returning its
// position. Arrays are filled by the globals "CreateArrayTable" (a table and
// four values) and "CreateArrayTableVar" (a table and any number of values),
// which store the values into the table as its array part. The scripts define
// these globals; when one is missing or fails, the value left in the table's
// place is not a table and receives no fields.
//
// The record builders push nothing and return -1 for a null record.

#include <lua5.1/lua.hpp>

#include "Collision_QwRect.h"
#include "Collision_Results.h"
#include "Math_Vector2D.h"

namespace Collision2D {

int PushBRECT_C(lua_State* state, const BRECT_C* record);
int PushCIR_C(lua_State* state, const CIR_C* record);
int PushLNS_C(lua_State* state, const LNS_C* record);
int PushDGEO_C(lua_State* state, const DGEO_C* record);
int PushTMAP_C(lua_State* state, const TMAP_C* record);
int PushTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record);
int PushTMAP_DATA(lua_State* state, const TMAP_DATA* record);

// A plain table with "top", "left", "right" and "bottom".
int PushRectangle(lua_State* state, const QwRect& rectangle);
// Tables {1, 2, 3, 4} of Point2D tables, Vector2D tables or integers.
int PushPointArray(lua_State* state, const Math::Point2D (&points)[4]);
int PushVectorArray(lua_State* state, const Math::Vector2D (&vectors)[4]);
int PushIntegerArray(lua_State* state, const int32_t (&values)[4]);

}  // namespace Collision2D
