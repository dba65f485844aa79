#include "Quarrow_JukeBox.h"

#include "Lua_ScriptEngine.h"

namespace Quarrow {

namespace {

const ScriptMethodEntry kJukeBoxMethods[] = {{JukeBox::kScriptName, nullptr}, {nullptr, nullptr}};
const ScriptClassRegistration kJukeBoxClass(kJukeBoxMethods);

}  // namespace

void JukeBox::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void JukeBox::Update(float) {}

void JukeBox::StopMusic() {}

}  // namespace Quarrow
