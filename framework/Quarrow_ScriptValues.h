#pragma once
// Script values in object streams: what a game object's script adds to its
// network state with "SaveNetworkData" and reads back with "LoadNetworkData".
//
// A value list (u32 and f64 little-endian; a string is a u32 length, then
// that many bytes):
//   count                     u32
//   count times: a tag (string), then its payload
//     "nil"      nil          nothing
//     "tbool"    boolean      u8: 1 true, 0 false
//     "tldata"   light userdata   nothing
//     "tnum"     number       f64
//     "string"   string       the string
//     "ttable"   table        its field "className" as a string (empty when it
//                             has none); for "Point2D" and "Vector2D" X, Y (f64
//                             each); for "Color" R, G, B, A (f64 each)
//     "tfun"     function     nothing
//     "tuser"    userdata     nothing
//     "tthread"  coroutine    nothing
// Reading gives points, vectors and colours as new tables of the script
// globals "CreatePoint", "CreateVector" and "CreateColor"; every other tag
// gives nil, so later values keep their positions.

#include <lua5.1/lua.hpp>

namespace Core {
class File;
}

namespace Quarrow {

// Writes the values at stack positions first .. top.
void WriteScriptValues(lua_State* state, int first, Core::File& file);

// Reads one value list and pushes its values; answers how many were pushed.
// Reading stops at the first failed read or unknown tag: only whole values
// are pushed.
int ReadScriptValues(lua_State* state, Core::File& file);

// The script methods of the game object's subclasses, over the object's
// network stream; nothing happens without one.
int SaveNetworkData(lua_State* state, Core::File* stream);
int LoadNetworkData(lua_State* state, Core::File* stream);

}  // namespace Quarrow
