/*
 * Supplies the root classes' default behaviour and wraps engine pointers as Lua userdata. Both
 * PushToScript versions go through PushObjectToScript, which adds no reference, so the userdata
 * alone does not keep its object alive.
 */
#include "Core_Object.h"

#include <lua5.1/lua.hpp>

namespace Core {

const ClassRegistration Object::registration("Object", &Object::Create);

Object* Object::Create() { return new ("Core_Object", __LINE__) Object(); }

void Base::PushToScript(lua_State* state) { PushObjectToScript(state, this, "Object"); }

void Object::PushToScript(lua_State* state) { PushObjectToScript(state, this, "Object"); }

Object* Object::Clone() const { return new ("Core_Object", __LINE__) Object(); }

void Object::Save(File&) const {}

void Object::Load(File&) {}

const char* Object::GetClassName() const { return registration.GetName(); }

size_t Object::GetSize() const { return sizeof(Object); }

void PushObjectToScript(lua_State* state, Base* object, const char* scriptName) {
    void* block = lua_newuserdata(state, sizeof(Base*));
    *static_cast<Base**>(block) = object;
    // An unregistered name yields nil here, and the userdata then has no metatable.
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    lua_setmetatable(state, -2);
}

}  // namespace Core
