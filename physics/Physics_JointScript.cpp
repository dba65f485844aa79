// The script face every joint kind and contacts share.

#include "Physics_Joint.h"
#include "Physics_ScriptSupport.h"

namespace Physics2D {

namespace {
namespace methods {

int SetActive(Joint* self, lua_State* state) {
    if (Script::ArgumentCount(state) >= 1)
        self->SetActive(luaL_checknumber(state, 1) != 0);
    return 0;
}

int IsActive(Joint* self, lua_State* state) { return Script::PushFlag(state, self->IsActive()); }
int GetBody1(Joint* self, lua_State* state) { return Script::PushObject(state, self->GetBody1()); }
int GetBody2(Joint* self, lua_State* state) { return Script::PushObject(state, self->GetBody2()); }

template <int (*Function)(Joint*, lua_State*)>
constexpr lua_CFunction BindJoint = &ScriptFunction<Joint, Function>;

}  // namespace methods
}  // namespace

const ScriptMethodEntry Joint::scriptMethods[] = {
    {Joint::kScriptName, nullptr},
    {"SetActive", methods::BindJoint<methods::SetActive>},
    {"IsActive", methods::BindJoint<methods::IsActive>},
    // The same flag under the name the tables have always carried.
    {"IsLimit", methods::BindJoint<methods::IsActive>},
    {"GetBody1", methods::BindJoint<methods::GetBody1>},
    {"GetBody2", methods::BindJoint<methods::GetBody2>},
    {nullptr, nullptr},
};

}  // namespace Physics2D
