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

// ---- Force -------------------------------------------------------------------------

// The number is required but not used.
int Evaluate(Force* self, lua_State* state) {
    if (ArgumentCount(state) >= 1) {
        // luaL_checknumber raises a Lua error for anything but a number or a numeric string, which
        // leaves the function before Evaluate runs.
        luaL_checknumber(state, 1);
        self->Evaluate();
    }
    // The 0 tells Lua that no results were pushed; scripts read the outcome through
    // GetEvaluatedForce and GetEvaluatedTorque.
    return 0;
}

int GetForceBody(Force* self, lua_State* state) { return Script::PushObject(state, self->GetBody()); }

// The handler is a template argument, so each script method becomes its own plain lua_CFunction
// with nothing to look up at run time. ScriptFunction supplies the typed self, for which the
// lua_CFunction signature has no parameter.
template <int (*Function)(Force*, lua_State*)>
constexpr lua_CFunction BindForce = &ScriptFunction<Force, Function>;

// ---- Forces ------------------------------------------------------------------------

int GetCollectionBody(Forces* self, lua_State* state) { return Script::PushObject(state, self->GetBody()); }

int UpdateForces(Forces*, lua_State*) { return 0; }

// Kept apart from BindForce because the handler's self type is part of the template parameter:
// binding a Force handler here does not compile.
template <int (*Function)(Forces*, lua_State*)>
constexpr lua_CFunction BindForces = &ScriptFunction<Forces, Function>;

}  // namespace methods
}  // namespace

// The first entry carries the class name without a function and the last is all null, so new
// methods go between them. Plain setters and getters are built from the shared Script templates.
// Initialize is one of these: it only binds the body setter.
const ScriptMethodEntry Force::scriptMethods[] = {
    {Force::kScriptName, nullptr},
    {"Initialize", methods::BindForce<Script::SetBodyMethod<Force>>},
    {"Evaluate", methods::BindForce<methods::Evaluate>},
    {"Update", methods::BindForce<Script::SetFloatMethod<Force, &Force::Update>>},
    {"SetPosition", methods::BindForce<Script::SetPointMethod<Force, &Force::SetPosition>>},
    {"GetPosition", methods::BindForce<Script::GetPointMethod<Force, &Force::GetPosition>>},
    {"GetVector", methods::BindForce<Script::GetVectorMethod<Force, &Force::GetVector>>},
    {"GetBody", methods::BindForce<methods::GetForceBody>},
    {"GetTime", methods::BindForce<Script::GetNumberMethod<Force, &Force::GetTime>>},
    {"SetTimeToLive", methods::BindForce<Script::SetFloatMethod<Force, &Force::SetTimeToLive>>},
    {"GetTimeToLive", methods::BindForce<Script::GetNumberMethod<Force, &Force::GetTimeToLive>>},
    {"GetEvaluatedForce", methods::BindForce<Script::GetVectorMethod<Force, &Force::GetEvaluatedForce>>},
    {"GetEvaluatedTorque", methods::BindForce<Script::GetNumberMethod<Force, &Force::GetEvaluatedTorque>>},
    {nullptr, nullptr},
};

// Laid out like the table above. SetBody uses the same SetBodyMethod template that Force offers as
// Initialize.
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
