#pragma once
// How GUI script methods recognise the engine objects scripts pass them.
// The GUI sits below the framework's script runtime, which knows every
// scriptable class: the runtime installs its resolver at start-up. Without
// one, only plain "Control" values are recognised.

#include <lua5.1/lua.hpp>

#include "Core_Object.h"

namespace GUI {

// The engine object at the index, or null for anything else.
using ScriptObjectResolver = Core::Object* (*)(lua_State* state, int index);

void SetScriptObjectResolver(ScriptObjectResolver resolver);
Core::Object* ToScriptEngineObject(lua_State* state, int index);

// Registers the GUI's metatables ("NRectangle", "Control", "Form", "Button",
// "RadioButton", "HUD").
void RegisterScriptClasses(lua_State* state);

}  // namespace GUI
