/*
 * Registers the physics classes with the interpreter and converts values between scripts and C++
 * for their methods. Force and joint kinds reuse their base's method table under each kind's name,
 * and the same name lists later turn a script argument back into a base pointer. A new kind
 * therefore has to be in its list to be both registered and accepted. The remaining functions read
 * checked numbers and fill script tables, and they depend on exact stack positions.
 */
#include "Physics_ScriptSupport.h"

#include <cmath>
#include <vector>

#include "Physics_Contact.h"
#include "Physics_Engine.h"
#include "Physics_Force.h"
#include "Physics_JointAngularMotor.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"
#include "Physics_MassProperties.h"
#include "Physics_RigidBody.h"

namespace Physics2D {

namespace {

// RegisterScriptClasses and ToForce both walk this list.
const char* const kForceScriptNames[] = {Force::kScriptName, ConstantForce::kScriptName, GravityForce::kScriptName,
                                          DragForce::kScriptName};
// Contact has to be listed here for ToContact to find one, since it searches through ToJoint.
const char* const kJointScriptNames[] = {Joint::kScriptName,       Contact::kScriptName,     JointNail::kScriptName,
                                          JointHinge::kScriptName,  JointSpring::kScriptName, JointSlider::kScriptName,
                                          JointFixed::kScriptName,  JointAngularMotor::kScriptName};

// The array's length is deduced from the argument, so a longer list needs no other change. The
// first name that matches decides.
template <class T, size_t N>
T* ToAnyOf(lua_State* state, int index, const char* const (&names)[N]) {
    for (const char* name : names)
        if (T* object = Core::ToScriptObject<T>(state, index, name))
            return object;
    return nullptr;
}

// Registers the table under another script name, for kinds that share their
// base's methods.
void RegisterTableAs(lua_State* state, const ScriptMethodEntry* table, const char* scriptName) {
    // The new name takes the place of the table's own first entry, which is why the copying starts
    // at table + 1.
    std::vector<ScriptMethodEntry> renamed{{scriptName, nullptr}};
    for (const ScriptMethodEntry* entry = table + 1; entry->name; ++entry)
        renamed.push_back(*entry);
    // The loop stops at the terminator without copying it, so the end mark is added by hand.
    renamed.push_back({nullptr, nullptr});
    // The array dies when this function returns, so registration must not keep a pointer into it.
    Core::RegisterScriptClass(state, renamed.data());
}

}  // namespace

void RegisterScriptClasses(lua_State* state) {
    Core::RegisterScriptClass(state, PhysicsEngine::scriptMethods);
    Core::RegisterScriptClass(state, RigidBody::scriptMethods);
    Core::RegisterScriptClass(state, MassProperties::scriptMethods);
    Core::RegisterScriptClass(state, Forces::scriptMethods);
    // The base name is in the list too, so Force itself is registered here, as Joint is below.
    for (const char* name : kForceScriptNames)
        RegisterTableAs(state, Force::scriptMethods, name);
    for (const char* name : kJointScriptNames)
        RegisterTableAs(state, Joint::scriptMethods, name);
}

namespace Script {

// A value that is no number raises a Lua error and does not return here. Narrowing rounds:
// 16777217 becomes 16777216.
float FloatArgument(lua_State* state, int index) { return static_cast<float>(luaL_checknumber(state, index)); }

uint32_t IndexArgument(lua_State* state, int index) {
    const double value = luaL_checknumber(state, index);
    // NaN fails both comparisons and needs its own test. Converting a double outside the range of
    // uint32_t is undefined, so 4294967296, the first value too large, is stopped here along with
    // infinity.
    if (std::isnan(value) || value < 0.0 || value >= 4294967296.0)
        return 0;
    // The fraction is dropped: 3.9 gives 3, and 0.5 gives 0.
    return static_cast<uint32_t>(value);
}

int PushMatrix(lua_State* state, const Math::Matrix3x3& matrix) {
    // Element i is row i / 3, column i % 3, so m[5] goes to Ma12.
    static const char* const kFields[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11", "Ma12", "Ma20", "Ma21", "Ma22"};
    luaL_checkstack(state, 3, "matrix table");
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateMatrix");
    // Success leaves one result and failure leaves one error value, so the stack grows by one slot
    // either way. The table test below keeps the fields from being written to an error value.
    lua_pcall(state, 0, 1, 0);
    // An absolute index keeps naming the table while numbers are pushed above it.
    const int table = lua_gettop(state);
    if (lua_istable(state, table)) {
        for (int i = 0; i < 9; ++i) {
            lua_pushnumber(state, matrix.m[i]);
            lua_setfield(state, table, kFields[i]);
        }
    }
    return 1;
}

// The index must be positive: after a push, -1 would name the number instead of the table.
bool FillPointTable(lua_State* state, int index, float x, float y) {
    if (!lua_istable(state, index))
        return false;
    lua_pushnumber(state, x);
    lua_setfield(state, index, "X");
    lua_pushnumber(state, y);
    lua_setfield(state, index, "Y");
    return true;
}

RigidBody* ToBody(lua_State* state, int index) {
    return Core::ToScriptObject<RigidBody>(state, index, RigidBody::kScriptName);
}

Force* ToForce(lua_State* state, int index) { return ToAnyOf<Force>(state, index, kForceScriptNames); }

Joint* ToJoint(lua_State* state, int index) { return ToAnyOf<Joint>(state, index, kJointScriptNames); }

// A null joint stays null through the cast, and a joint of another kind becomes null.
Contact* ToContact(lua_State* state, int index) { return dynamic_cast<Contact*>(ToJoint(state, index)); }

}  // namespace Script
}  // namespace Physics2D
