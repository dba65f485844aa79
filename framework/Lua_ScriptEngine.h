#pragma once
// The one interpreter every script of the game runs in, and the list of
// script classes whose method tables become its metatables.
//
// The main state opens the standard libraries, runs math.random and
// math.randomseed over Core::Rand (so scripts and engine share one 15-bit
// sequence), registers the metatables of the foundation's, collision's and
// every listed class, and defines the shared globals the engine calls by
// name: "CreatePoint", "CreateVector", "CreateColor", "CreateSize",
// "CreateMatrix", the collision record makers and "CreateArrayTable" /
// "CreateArrayTableVar".
//
// A class joins the list from a static initialiser in its own file:
//
//   const Quarrow::ScriptClassRegistration Sprite::scriptClass(
//       Sprite::scriptMethods, "GameObject");
//
// Classes listed here hold engine objects: their script values are full
// userdata of one pointer. A subclass names its base's script name, so that
// its objects pass where the base is wanted. A value class instead passes the
// collector of its userdata, which hold the value itself.

#include <lua5.1/lua.hpp>

#include "Collision_ScriptSupport.h"
#include "Core_Object.h"
#include "Core_Script.h"

namespace Quarrow {

class ScriptClassRegistration {
public:
    ScriptClassRegistration(const ScriptMethodEntry* methods, const char* baseName = nullptr,
                            const Collision2D::ScriptPropertyEntry* properties = nullptr,
                            lua_CFunction collector = nullptr);

    const ScriptMethodEntry* methods;
    const char* baseName;
    const Collision2D::ScriptPropertyEntry* properties;
    lua_CFunction collector;
};

namespace ScriptEngine {

// The main state, made on first use.
lua_State* GetMainState();
// Closes the main state; the next GetMainState makes a new one. Every script
// made on the old state must be gone.
void CloseMainState();

// Sets up a state as the main state is set up: libraries, random, classes,
// shared globals.
void PrepareState(lua_State* state);

// Whether the value at the index is a full userdata holding an engine object
// of a listed (or foundation or collision) class.
bool IsEngineObject(lua_State* state, int index);

// The object at the index when its class is a listed one (a Core::Object);
// null for anything else.
Core::Object* ToListedObject(lua_State* state, int index);

// Whether the value at the index is an engine object whose class is the
// named one or one of its subclasses.
bool IsScriptObjectOf(lua_State* state, int index, const char* scriptName);

}  // namespace ScriptEngine

// The object at the index when it is a T (T::kScriptName) or of a subclass;
// null for anything else, which a script method treats as a missing
// argument.
template <class T>
T* ToScriptObject(lua_State* state, int index) {
    if (!ScriptEngine::IsScriptObjectOf(state, index, T::kScriptName))
        return nullptr;
    return static_cast<T*>(*static_cast<Core::Base**>(lua_touserdata(state, index)));
}

// A script number truncated toward zero into an int32 (NaN gives 0).
inline int32_t ToScriptInt(lua_State* state, int index) {
    return Collision2D::ScriptNumberToInt32(luaL_checknumber(state, index));
}

}  // namespace Quarrow
