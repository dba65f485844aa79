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
using Script::FloatArgument;
using Script::PushNumber;

// ---- Rigid body --------------------------------------------------------------------

int DoNothing(RigidBody*, lua_State*) { return 0; }

int SetMassProperties(RigidBody* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        if (const MassProperties* properties = MassProperties::FromScript(state, 1))
            self->SetMassProperties(*properties);
    return 0;
}

// A copy the script keeps; the interpreter frees it with the userdata.
int GetMassProperties(RigidBody* self, lua_State* state) {
    MassProperties::PushScriptCopy(state, self->GetMassProperties());
    return 1;
}

// Argument 1 must be a table; the fields come from the last argument.
bool VectorArgument(lua_State* state, Math::Vector2D& vector) {
    if (ArgumentCount(state) < 1 || !lua_istable(state, 1))
        return false;
    LuaToVector2D(vector, state, -1);
    return true;
}

int SetVelocity(RigidBody* self, lua_State* state) {
    Math::Vector2D velocity;
    if (VectorArgument(state, velocity))
        self->SetVelocity(velocity);
    return 0;
}

int GetVelocity(RigidBody* self, lua_State* state) {
    LuaPushVector2D(state, self->GetVelocity().x, self->GetVelocity().y);
    return 1;
}

int SetAngularVelocity(RigidBody* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->SetAngularVelocity(FloatArgument(state, 1));
    return 0;
}

int GetAngularVelocity(RigidBody* self, lua_State* state) { return PushNumber(state, self->GetAngularVelocity()); }

int SetPosition(RigidBody* self, lua_State* state) {
    Math::Vector2D position;
    if (VectorArgument(state, position))
        self->SetPosition(position);
    return 0;
}

int GetPosition(RigidBody* self, lua_State* state) {
    LuaPushPoint2D(state, self->GetPosition().x, self->GetPosition().y);
    return 1;
}

int SetOrientation(RigidBody* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->SetOrientation(FloatArgument(state, 1));
    return 0;
}

int GetOrientation(RigidBody* self, lua_State* state) { return PushNumber(state, self->GetOrientation()); }
int GetMatrix(RigidBody* self, lua_State* state) { return Script::PushMatrix(state, self->GetMatrix()); }
int GetRotationMatrix(RigidBody* self, lua_State* state) { return Script::PushMatrix(state, self->GetRotationMatrix()); }
int GetInverseMatrix(RigidBody* self, lua_State* state) { return Script::PushMatrix(state, self->GetInverseMatrix()); }

int GetCenterOfMass(RigidBody* self, lua_State* state) {
    LuaPushPoint2D(state, self->GetCenterOfMass().x, self->GetCenterOfMass().y);
    return 1;
}

template <int (*Function)(RigidBody*, lua_State*)>
constexpr lua_CFunction BindBody = &ScriptFunction<RigidBody, Function>;

// ---- Mass properties ---------------------------------------------------------------

int SetMass(MassProperties* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->SetMass(FloatArgument(state, 1));
    return 0;
}

int GetMass(MassProperties* self, lua_State* state) { return PushNumber(state, self->GetMass()); }
int GetInverseMass(MassProperties* self, lua_State* state) { return PushNumber(state, self->GetInverseMass()); }

int SetInertia(MassProperties* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->SetInertia(FloatArgument(state, 1));
    return 0;
}

int GetInertia(MassProperties* self, lua_State* state) { return PushNumber(state, self->GetInertia()); }
int GetInverseInertia(MassProperties* self, lua_State* state) { return PushNumber(state, self->GetInverseInertia()); }

int SetCenterOfMass(MassProperties* self, lua_State* state) {
    if (ArgumentCount(state) < 1 || !lua_istable(state, 1))
        return 0;
    Math::Point2D centre;
    LuaToPoint2D(centre, state, 1);
    self->SetCenterOfMass(centre);
    return 0;
}

int GetCenterOfMassOfProperties(MassProperties* self, lua_State* state) {
    LuaPushPoint2D(state, self->centerOfMass.x, self->centerOfMass.y);
    return 1;
}

template <int (*Function)(MassProperties*, lua_State*)>
constexpr lua_CFunction BindMass = &ScriptFunction<MassProperties, Function>;

}  // namespace methods
}  // namespace

const ScriptMethodEntry RigidBody::scriptMethods[] = {
    {RigidBody::kScriptName, nullptr},
    {"SetMassProperties", methods::BindBody<methods::SetMassProperties>},
    {"GetMassProperties", methods::BindBody<methods::GetMassProperties>},
    {"SetVelocity", methods::BindBody<methods::SetVelocity>},
    {"GetVelocity", methods::BindBody<methods::GetVelocity>},
    {"SetAngularVelocity", methods::BindBody<methods::SetAngularVelocity>},
    {"GetAngularVelocity", methods::BindBody<methods::GetAngularVelocity>},
    {"SetPosition", methods::BindBody<methods::SetPosition>},
    {"GetPosition", methods::BindBody<methods::GetPosition>},
    {"SetOrientation", methods::BindBody<methods::SetOrientation>},
    {"GetOrientation", methods::BindBody<methods::GetOrientation>},
    {"GetMatrix", methods::BindBody<methods::GetMatrix>},
    {"GetRotationMatrix", methods::BindBody<methods::GetRotationMatrix>},
    {"GetInverseMatrix", methods::BindBody<methods::GetInverseMatrix>},
    {"GetCenterOfMass", methods::BindBody<methods::GetCenterOfMass>},
    {"SetData", methods::BindBody<methods::DoNothing>},
    {"GetData", methods::BindBody<methods::DoNothing>},
    {"AddForce", methods::BindBody<Script::AddForceMethod<RigidBody>>},
    {"RemoveForce", methods::BindBody<Script::RemoveForceMethod<RigidBody>>},
    {"RemoveAllForces", methods::BindBody<Script::RemoveAllForcesMethod<RigidBody>>},
    {nullptr, nullptr},
};

const ScriptMethodEntry MassProperties::scriptMethods[] = {
    {MassProperties::kScriptName, nullptr},
    {"SetMass", methods::BindMass<methods::SetMass>},
    {"GetMass", methods::BindMass<methods::GetMass>},
    {"GetInverseMass", methods::BindMass<methods::GetInverseMass>},
    {"SetInertia", methods::BindMass<methods::SetInertia>},
    {"GetInertia", methods::BindMass<methods::GetInertia>},
    {"GetInverseInertia", methods::BindMass<methods::GetInverseInertia>},
    {"SetCenterOfMass", methods::BindMass<methods::SetCenterOfMass>},
    {"GetCenterOfMass", methods::BindMass<methods::GetCenterOfMassOfProperties>},
    {nullptr, nullptr},
};

}  // namespace Physics2D
