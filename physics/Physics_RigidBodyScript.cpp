// The script faces of rigid bodies and mass properties. A method given fewer
// arguments than it needs does nothing and returns nothing; object arguments
// of another class count as missing.

#include "Physics_MassProperties.h"
#include "Physics_RigidBody.h"
#include "Physics_ScriptSupport.h"

namespace Physics2D {

namespace {
namespace methods {

using Script::ArgumentCount;

// ---- Rigid body --------------------------------------------------------------------

int DoNothing(RigidBody*, lua_State*) { return 0; }

// Lua returns are given as a count of pushed values, so 0 means the script gets nothing back.
// Argument 1 is read at stack index 1 and the count is the whole stack, so self must already be
// off the stack when these methods run.
int SetMassProperties(RigidBody* self, lua_State* state) {
    // The count is tested before the conversion, and a null result from FromScript leaves the
    // body's mass properties as they were.
    if (ArgumentCount(state) >= 1)
        if (const MassProperties* properties = MassProperties::FromScript(state, 1))
            self->SetMassProperties(*properties);
    return 0;
}

// A copy the script keeps; the interpreter frees it with the userdata.
int GetMassProperties(RigidBody* self, lua_State* state) {
    // The body's own properties are not handed out, so a script that changes the result must pass
    // it to SetMassProperties for the body to take it up.
    MassProperties::PushScriptCopy(state, self->GetMassProperties());
    return 1;
}

// Argument 1 must be a table; the fields come from the last argument.
bool VectorArgument(lua_State* state, Math::Vector2D& vector) {
    // On false the vector keeps its initial value, and the setters below then leave the body
    // untouched.
    if (ArgumentCount(state) < 1 || !lua_istable(state, 1))
        return false;
    // Index -1 is the top of the stack, so nothing may be pushed before this read. With one
    // argument it is the table just checked; with two, the first is checked and the second is
    // read.
    LuaToVector2D(vector, state, -1);
    return true;
}

int SetVelocity(RigidBody* self, lua_State* state) {
    Math::Vector2D velocity;
    if (VectorArgument(state, velocity))
        self->SetVelocity(velocity);
    return 0;
}

// Reads its table through VectorArgument as SetVelocity does, while GetPosition answers through
// the point helper.
int SetPosition(RigidBody* self, lua_State* state) {
    Math::Vector2D position;
    if (VectorArgument(state, position))
        self->SetPosition(position);
    return 0;
}

// PushMatrix returns the result count, 1, which is passed straight on to the interpreter.
int GetMatrix(RigidBody* self, lua_State* state) { return Script::PushMatrix(state, self->GetMatrix()); }
int GetRotationMatrix(RigidBody* self, lua_State* state) { return Script::PushMatrix(state, self->GetRotationMatrix()); }
int GetInverseMatrix(RigidBody* self, lua_State* state) { return Script::PushMatrix(state, self->GetInverseMatrix()); }

// The method is a template argument, not a runtime value, so every method gets its own plain
// function pointer and needs no closure to remember which one to call.
template <int (*Function)(RigidBody*, lua_State*)>
constexpr lua_CFunction BindBody = &ScriptFunction<RigidBody, Function>;

// ---- Mass properties ---------------------------------------------------------------

template <int (*Function)(MassProperties*, lua_State*)>
constexpr lua_CFunction BindMass = &ScriptFunction<MassProperties, Function>;

}  // namespace methods
}  // namespace

// The first entry holds the class name with no function and the null entry ends the list; code
// that walks the table relies on both. The strings are the names scripts call, so changing one
// breaks scripts. SetData and GetData stay callable but have no effect and return nothing.
// AddForce returns a number, and the two removals return 1 or 0.
const ScriptMethodEntry RigidBody::scriptMethods[] = {
    {RigidBody::kScriptName, nullptr},
    {"SetMassProperties", methods::BindBody<methods::SetMassProperties>},
    {"GetMassProperties", methods::BindBody<methods::GetMassProperties>},
    {"SetVelocity", methods::BindBody<methods::SetVelocity>},
    {"GetVelocity", methods::BindBody<Script::GetVectorMethod<RigidBody, &RigidBody::GetVelocity>>},
    {"SetAngularVelocity", methods::BindBody<Script::SetFloatMethod<RigidBody, &RigidBody::SetAngularVelocity>>},
    {"GetAngularVelocity", methods::BindBody<Script::GetNumberMethod<RigidBody, &RigidBody::GetAngularVelocity>>},
    {"SetPosition", methods::BindBody<methods::SetPosition>},
    {"GetPosition", methods::BindBody<Script::GetPointMethod<RigidBody, &RigidBody::GetPosition>>},
    {"SetOrientation", methods::BindBody<Script::SetFloatMethod<RigidBody, &RigidBody::SetOrientation>>},
    {"GetOrientation", methods::BindBody<Script::GetNumberMethod<RigidBody, &RigidBody::GetOrientation>>},
    {"GetMatrix", methods::BindBody<methods::GetMatrix>},
    {"GetRotationMatrix", methods::BindBody<methods::GetRotationMatrix>},
    {"GetInverseMatrix", methods::BindBody<methods::GetInverseMatrix>},
    {"GetCenterOfMass", methods::BindBody<Script::GetPointMethod<RigidBody, &RigidBody::GetCenterOfMass>>},
    {"SetData", methods::BindBody<methods::DoNothing>},
    {"GetData", methods::BindBody<methods::DoNothing>},
    {"AddForce", methods::BindBody<Script::AddForceMethod<RigidBody>>},
    {"RemoveForce", methods::BindBody<Script::RemoveForceMethod<RigidBody>>},
    {"RemoveAllForces", methods::BindBody<Script::RemoveAllForcesMethod<RigidBody>>},
    {nullptr, nullptr},
};

// Has the same layout as the body's table. The inverse mass and inverse inertia have getters only,
// so scripts can influence them only through the other setters.
const ScriptMethodEntry MassProperties::scriptMethods[] = {
    {MassProperties::kScriptName, nullptr},
    {"SetMass", methods::BindMass<Script::SetFloatMethod<MassProperties, &MassProperties::SetMass>>},
    {"GetMass", methods::BindMass<Script::GetNumberMethod<MassProperties, &MassProperties::GetMass>>},
    {"GetInverseMass", methods::BindMass<Script::GetNumberMethod<MassProperties, &MassProperties::GetInverseMass>>},
    {"SetInertia", methods::BindMass<Script::SetFloatMethod<MassProperties, &MassProperties::SetInertia>>},
    {"GetInertia", methods::BindMass<Script::GetNumberMethod<MassProperties, &MassProperties::GetInertia>>},
    {"GetInverseInertia", methods::BindMass<Script::GetNumberMethod<MassProperties, &MassProperties::GetInverseInertia>>},
    {"SetCenterOfMass", methods::BindMass<Script::SetPointMethod<MassProperties, &MassProperties::SetCenterOfMass>>},
    {"GetCenterOfMass", methods::BindMass<Script::GetPointMethod<MassProperties, &MassProperties::GetCenterOfMass>>},
    {nullptr, nullptr},
};

}  // namespace Physics2D
