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
using Script::PushFlag;
using Script::PushNumber;

// ---- Force -------------------------------------------------------------------------

int Initialize(Force* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        if (RigidBody* body = Script::ToBody(state, 1))
            self->SetBody(body);
    return 0;
}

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

int SetBody(Forces* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        if (RigidBody* body = Script::ToBody(state, 1))
            self->SetBody(body);
    return 0;
}

int GetCollectionBody(Forces* self, lua_State* state) { return Script::PushObject(state, self->GetBody()); }

int AddForce(Forces* self, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    Force* force = Script::ToForce(state, 1);
    return force ? PushNumber(state, self->AddForce(force)) : 0;
}

int RemoveForce(Forces* self, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    return PushFlag(state, self->RemoveForce(Script::IndexArgument(state, 1)));
}

int RemoveAllForces(Forces* self, lua_State* state) { return PushFlag(state, self->RemoveAllForces()); }

int UpdateForces(Forces*, lua_State*) { return 0; }

template <int (*Function)(Forces*, lua_State*)>
constexpr lua_CFunction BindForces = &ScriptFunction<Forces, Function>;

}  // namespace methods
}  // namespace

const ScriptMethodEntry Force::scriptMethods[] = {
    {Force::kScriptName, nullptr},
    {"Initialize", methods::BindForce<methods::Initialize>},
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
    {"SetBody", methods::BindForces<methods::SetBody>},
    {"GetBody", methods::BindForces<methods::GetCollectionBody>},
    {"AddForce", methods::BindForces<methods::AddForce>},
    {"RemoveForce", methods::BindForces<methods::RemoveForce>},
    {"RemoveAllForces", methods::BindForces<methods::RemoveAllForces>},
    {"UpdateForces", methods::BindForces<methods::UpdateForces>},
    {nullptr, nullptr},
};

}  // namespace Physics2D
