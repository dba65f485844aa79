#pragma once
// What the physics classes' script methods share: checked reading of their
// arguments, the objects a script may pass (a userdata of another class
// counts as missing), and the results they push. Booleans reach scripts as
// the numbers 1 and 0.

#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Core_Script.h"
#include "Math_Matrix3x3.h"
#include "Math_Vector2D.h"

namespace Physics2D {

class Contact;
class Force;
class Joint;
class RigidBody;

// Registers the metatables of every physics class in the interpreter:
// "PhysicsEngine", "RigidBody", "MassProperties", "Forces", the forces'
// ("Force", "ConstantForce", "GravityForce", "DragForce") and the joints'
// ("Joint", "Contact", "JointNail", "JointHinge", "JointSpring",
// "JointSlider", "JointFixed", "JointAngularMotor").
void RegisterScriptClasses(lua_State* state);

namespace Script {

// The number of arguments a script method received.
inline int ArgumentCount(lua_State* state) { return lua_gettop(state); }

// A number argument with the interpreter's check, as a float.
float FloatArgument(lua_State* state, int index);
// A checked number truncated to an index; NaN, negative and out-of-range
// numbers give 0, which names nothing.
uint32_t IndexArgument(lua_State* state, int index);

inline int PushFlag(lua_State* state, bool value) {
    lua_pushnumber(state, value ? 1 : 0);
    return 1;
}
inline int PushNumber(lua_State* state, double value) {
    lua_pushnumber(state, value);
    return 1;
}
// The object pushed by its own PushToScript; nothing for a null object.
template <class T>
int PushObject(lua_State* state, T* object) {
    if (!object)
        return 0;
    object->PushToScript(state);
    return 1;
}
// The matrix as a table made by the script global "CreateMatrix", element
// (row r, column c) in the field "Ma" r c.
int PushMatrix(lua_State* state, const Math::Matrix3x3& matrix);
// Writes the fields X and Y of the table at the index; false when it is no table.
bool FillPointTable(lua_State* state, int index, float x, float y);

RigidBody* ToBody(lua_State* state, int index);
Force* ToForce(lua_State* state, int index);
Joint* ToJoint(lua_State* state, int index);
Contact* ToContact(lua_State* state, int index);

// Script methods made of one member function of the object: a setter of a
// float or of a point (argument 1 a table), a getter of a number, a point
// or a vector.
template <class Owner, auto Set>
int SetFloatMethod(Owner* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        (self->*Set)(FloatArgument(state, 1));
    return 0;
}
template <class Owner, auto Set>
int SetPointMethod(Owner* self, lua_State* state) {
    if (ArgumentCount(state) < 1 || !lua_istable(state, 1))
        return 0;
    Math::Point2D point;
    LuaToPoint2D(point, state, 1);
    (self->*Set)(point);
    return 0;
}
template <class Owner, auto Get>
int GetNumberMethod(Owner* self, lua_State* state) {
    return PushNumber(state, (self->*Get)());
}
template <class Owner, auto Get>
int GetPointMethod(Owner* self, lua_State* state) {
    LuaPushPoint2D(state, (self->*Get)().x, (self->*Get)().y);
    return 1;
}
template <class Owner, auto Get>
int GetVectorMethod(Owner* self, lua_State* state) {
    LuaPushVector2D(state, (self->*Get)().x, (self->*Get)().y);
    return 1;
}

// Script methods of whatever holds a body (forces and force collections)
// and of whatever holds forces (bodies and force collections).
template <class Owner>
int SetBodyMethod(Owner* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        if (RigidBody* body = ToBody(state, 1))
            self->SetBody(body);
    return 0;
}
template <class Owner>
int AddForceMethod(Owner* self, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    Force* force = ToForce(state, 1);
    return force ? PushNumber(state, self->AddForce(force)) : 0;
}
template <class Owner>
int RemoveForceMethod(Owner* self, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    return PushFlag(state, self->RemoveForce(IndexArgument(state, 1)));
}
template <class Owner>
int RemoveAllForcesMethod(Owner* self, lua_State* state) {
    return PushFlag(state, self->RemoveAllForces());
}

}  // namespace Script
}  // namespace Physics2D
