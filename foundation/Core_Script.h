#pragma once
// The engine's side of scripting: method tables, the registrar that turns a
// table into a class metatable, checked access to script arguments, and the
// property and value helpers of the script-facing classes.

#include <cstddef>
#include <memory>

#include <lua5.1/lua.hpp>

#include "Core_Memory.h"

// One entry of a class's method table. A table starts with an entry holding
// the class's script name (function null) and ends with an entry whose name is
// null. Serving functions see the script's arguments from stack position 1 on.
struct ScriptMethodEntry {
    const char* name;
    lua_CFunction function;
};

namespace Core {

// Registers the table as the metatable named by its first entry, with
// __index leading to its methods. A value class passes its own __gc.
void RegisterScriptClass(lua_State* state, const ScriptMethodEntry* table,
                         lua_CFunction collector = nullptr);

// The userdata block at the index when its metatable is the one registered
// under the script name; null otherwise. Never raises.
void* ToScriptUserData(lua_State* state, int index, const char* scriptName);

// The object pushed at the index by PushToScript, when it is of the named
// script class.
template <class T>
T* ToScriptObject(lua_State* state, int index, const char* scriptName) {
    void* block = ToScriptUserData(state, index, scriptName);
    return block ? static_cast<T*>(*static_cast<void**>(block)) : nullptr;
}

// The object a method was called on: stack position 1 must be a userdata
// whose metatable is the one the method was registered in. It is removed so
// that the arguments start at position 1. Null when the call was malformed.
void* TakeScriptSelf(lua_State* state);

// Lets script values refer to values an engine object owns. The owner keeps
// an anchor; once the owner is gone, every reference made through its anchor
// reads as gone. A copied owner gets an anchor of its own.
class ScriptAnchor {
public:
    ScriptAnchor() : alive(std::make_shared<bool>(true)) {}
    ScriptAnchor(const ScriptAnchor&) : ScriptAnchor() {}
    ScriptAnchor& operator=(const ScriptAnchor&) { return *this; }
    ~ScriptAnchor() { *alive = false; }

    std::shared_ptr<const bool> GetToken() const { return alive; }

private:
    std::shared_ptr<bool> alive;
};

// The userdata of a value class: the script's own copy, or a reference to a
// value that an engine object owns. A reference is resolved through its owner
// each time it is used, so a value the owner no longer holds, or an owner that
// is gone, reads as null instead of pointing into freed memory.
template <class T>
class ScriptValueBlock {
public:
    // The owner's value at the index, or null when it holds none there.
    using Resolver = T* (*)(void* owner, size_t index);

    explicit ScriptValueBlock(const T& copy) : value(copy) {}
    ScriptValueBlock(const ScriptAnchor& anchor, void* owner, Resolver resolve, size_t index)
        : ownerAlive(anchor.GetToken()), owner(owner), resolve(resolve), index(index) {}

    T* Get() {
        if (!resolve)
            return &value;
        return *ownerAlive ? resolve(owner, index) : nullptr;
    }

    // What the collector calls: the block lets go of its owner. Safe to call
    // more than once, as a script can call __gc by hand.
    void Release() {
        if (resolve) {
            ownerAlive.reset();
            resolve = nullptr;
            owner = nullptr;
        }
    }

private:
    T value{};
    std::shared_ptr<const bool> ownerAlive;
    void* owner = nullptr;
    Resolver resolve = nullptr;
    size_t index = 0;
};

}  // namespace Core

// Adapters from a member or plain function to a table entry's function.
// Objects pushed by PushToScript hold a pointer; value classes hold the value.
template <class T, int (T::*Method)(lua_State*)>
int ScriptMethod(lua_State* state) {
    void* block = Core::TakeScriptSelf(state);
    if (!block)
        return 0;
    T* self = static_cast<T*>(*static_cast<void**>(block));
    return self ? (self->*Method)(state) : 0;
}

template <class T, int (*Function)(T*, lua_State*)>
int ScriptFunction(lua_State* state) {
    void* block = Core::TakeScriptSelf(state);
    if (!block)
        return 0;
    T* self = static_cast<T*>(*static_cast<void**>(block));
    return self ? Function(self, state) : 0;
}

template <class T, int (T::*Method)(lua_State*)>
int ScriptValueMethod(lua_State* state) {
    void* block = Core::TakeScriptSelf(state);
    T* self = block ? static_cast<Core::ScriptValueBlock<T>*>(block)->Get() : nullptr;
    return self ? (self->*Method)(state) : 0;
}

// Property helpers: the value to store is at stack position 3.
int LuaPropertyGetFloat(lua_State* state, float* field);
int LuaPropertySetFloat(lua_State* state, float* field);
int LuaPropertyGetBool(lua_State* state, unsigned char* field);
int LuaPropertySetBool(lua_State* state, unsigned char* field);
int LuaPropertyGetInt(lua_State* state, int* field);
int LuaPropertySetInt(lua_State* state, int* field);

// Tables with fields X, Y (and R, G, B, A) for scripts: the helpers call the
// script globals CreateVector, CreatePoint and CreateColor, which the scripts
// define, and return the table's stack index.
int LuaPushVector2D(lua_State* state, float x, float y);
int LuaPushPoint2D(lua_State* state, float x, float y);
int LuaPushColor(lua_State* state, float r, float g, float b, float a);
