// The script faces of forces and of a body's force collection. A method
// given fewer arguments than it needs does nothing and returns nothing;
// object arguments of another class count as missing.

#include "Physics_Force.h"
#include "Physics_RigidBody.h"
#include "Physics_ScriptSupport.h"

namespace Physics2D {

namespace {
namespace methods {

using Script::ArgumentCount;
using Script::FloatArgument;
using Script::PushNumber;

// ---- Force -------------------------------------------------------------------------

// The number is required but not used.
int Evaluate(Force* self, lua_State* state) {
    if (ArgumentCount(state) >= 1) {
        luaL_checknumber(state, 1);
        self->Evaluate();
    }
    return 0;
}

int Update(Force* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->Update(FloatArgument(state, 1));
    return 0;
}

int SetPosition(Force* self, lua_State* state) {
    if (ArgumentCount(state) < 1 || !lua_istable(state, 1))
        return 0;
    Math::Point2D position;
    LuaToPoint2D(position, state, 1);
    self->SetPosition(position);
    return 0;
}

int GetPosition(Force* self, lua_State* state) {
    LuaPushPoint2D(state, self->GetPosition().x, self->GetPosition().y);
    return 1;
}

int GetVector(Force* self, lua_State* state) {
    LuaPushVector2D(state, self->GetVector().x, self->GetVector().y);
    return 1;
}

int GetForceBody(Force* self, lua_State* state) { return Script::PushObject(state, self->GetBody()); }
int GetTime(Force* self, lua_State* state) { return PushNumber(state, self->GetTime()); }

int SetTimeToLive(Force* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->SetTimeToLive(FloatArgument(state, 1));
    return 0;
}

int GetTimeToLive(Force* self, lua_State* state) { return PushNumber(state, self->GetTimeToLive()); }

int GetEvaluatedForce(Force* self, lua_State* state) {
    LuaPushVector2D(state, self->GetEvaluatedForce().x, self->GetEvaluatedForce().y);
    return 1;
}

int GetEvaluatedTorque(Force* self, lua_State* state) { return PushNumber(state, self->GetEvaluatedTorque()); }

template <int (*Function)(Force*, lua_State*)>
constexpr lua_CFunction BindForce = &ScriptFunction<Force, Function>;

// ---- Forces ------------------------------------------------------------------------

int GetCollectionBody(Forces* self, lua_State* state) { return Script::PushObject(state, self->GetBody()); }

int UpdateForces(Forces*, lua_State*) { return 0; }

template <int (*Function)(Forces*, lua_State*)>
constexpr lua_CFunction BindForces = &ScriptFunction<Forces, Function>;

}  // namespace methods
}  // namespace

const ScriptMethodEntry Force::scriptMethods[] = {
    {Force::kScriptName, nullptr},
    {"Initialize", methods::BindForce<Script::SetBodyMethod<Force>>},
    {"Evaluate", methods::BindForce<methods::Evaluate>},
    {"Update", methods::BindForce<methods::Update>},
    {"SetPosition", methods::BindForce<methods::SetPosition>},
    {"GetPosition", methods::BindForce<methods::GetPosition>},
    {"GetVector", methods::BindForce<methods::GetVector>},
    {"GetBody", methods::BindForce<methods::GetForceBody>},
    {"GetTime", methods::BindForce<methods::GetTime>},
    {"SetTimeToLive", methods::BindForce<methods::SetTimeToLive>},
    {"GetTimeToLive", methods::BindForce<methods::GetTimeToLive>},
    {"GetEvaluatedForce", methods::BindForce<methods::GetEvaluatedForce>},
    {"GetEvaluatedTorque", methods::BindForce<methods::GetEvaluatedTorque>},
    {nullptr, nullptr},
};

const ScriptMethodEntry Forces::scriptMethods[] = {
    {Forces::kScriptName, nullptr},
    {"SetBody", methods::BindForces<Script::SetBodyMethod<Forces>>},
    {"GetBody", methods::BindForces<methods::GetCollectionBody>},
    {"AddForce", methods::BindForces<Script::AddForceMethod<Forces>>},
    {"RemoveForce", methods::BindForces<Script::RemoveForceMethod<Forces>>},
    {"RemoveAllForces", methods::BindForces<Script::RemoveAllForcesMethod<Forces>>},
    {"UpdateForces", methods::BindForces<methods::UpdateForces>},
    {nullptr, nullptr},
};

}  // namespace Physics2D
