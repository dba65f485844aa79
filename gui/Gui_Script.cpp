// The script faces of the GUI: the "Control" and "HUD" method tables and the
// registration of the GUI's metatables. Every setter does nothing without
// its argument; an argument of the wrong kind counts as missing.

#include <cmath>

#include "Gui_Button.h"
#include "Gui_Control.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "Gui_Rectangle.h"
#include "Gui_Script.h"
#include "Internal_ScriptNumbers.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

namespace GUI {

namespace {

// Shared by all interpreters in the process. While it is null, ToScriptEngineObject falls back to
// its own list of GUI class names.
ScriptObjectResolver g_resolver = nullptr;

// The script functions read their first argument at index 1, so self must already be off the stack
// when they run; otherwise it would be counted here. An explicit nil does count as an argument,
// because lua_gettop counts stack slots and not values.
bool HasArgument(lua_State* state, int count = 1) { return lua_gettop(state) >= count; }

// luaL_checkstring raises a Lua error for anything but a string or a number, so the setter call
// wrapped around it is then not reached. A number is accepted and turned into its text, in place
// on the stack.
Core::String CheckString(lua_State* state, int index) { return Core::String(luaL_checkstring(state, index)); }

// A script number truncated toward zero; NaN and out-of-range values give -1.
int64_t ToIndex(lua_Number number) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // The limits also keep the cast below defined, since converting a double outside the int64_t
    // range is undefined behaviour, and whole numbers of this size are still exact in a double.
    if (!(number > -1.0e15 && number < 1.0e15))
        return -1;
    // 2.9 becomes 2 and -1.5 becomes -1, but -0.5 becomes 0, so callers that reject negative
    // results still accept a number just below zero as index 0.
    return static_cast<int64_t>(std::trunc(number));
}

// Like the other push helpers below, returns the number of values left on the stack, which the
// script functions hand on as their own result count.
int PushBoolean(lua_State* state, bool value) {
    lua_pushboolean(state, value);
    return 1;
}

// The length is passed explicitly, so text with an embedded zero byte reaches the script whole.
int PushString(lua_State* state, const Core::String& value) {
    lua_pushlstring(state, value.data(), value.size());
    return 1;
}

// The returned 1 relies on LuaPushColor leaving exactly one value on the stack.
int PushColor(lua_State* state, const Math::Color& color) {
    LuaPushColor(state, color.r, color.g, color.b, color.a);
    return 1;
}

// Null gives no result at all, which a script sees as nil when it assigns the call. Getters can
// therefore pass a lookup's result straight in without testing it first.
int PushObject(lua_State* state, Core::Object* object) {
    if (!object)
        return 0;
    object->PushToScript(state);
    return 1;
}

using C = Control;

namespace ControlScript {

// Takes either a point table or two numbers. The table is looked for first, so further arguments
// after a table are ignored, and a single number on its own changes nothing.
int SetPosition(C* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    Math::Point2D point;
    if (lua_istable(state, 1))
        LuaToPoint2D(point, state, 1);
    else if (HasArgument(state, 2))
        point = Math::Point2D(CheckFloat(state, 1), CheckFloat(state, 2));
    else
        return 0;
    // Reached only with a point filled from one of the two forms; the case with neither has
    // already returned, so an unset point is never applied.
    self->SetPosition(point);
    return 0;
}

// The other axis is read back and the whole point is set again, so a control at (10, 20) given 5
// goes to (5, 20). Going through SetPosition keeps a single route for moves, and a class that
// overrides it sees changes of one axis as well.
int SetPositionX(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetPosition(Math::Point2D(CheckFloat(state, 1), self->GetPosition().y));
    return 0;
}

// The mirror of SetPositionX: x is kept, so a control at (10, 20) given 5 goes to (10, 5).
int SetPositionY(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetPosition(Math::Point2D(self->GetPosition().x, CheckFloat(state, 1)));
    return 0;
}

// Returns one point value; scripts that want plain numbers use GetPositionX and GetPositionY.
int GetPosition(C* self, lua_State* state) {
    LuaPushPoint2D(state, self->GetPosition().x, self->GetPosition().y);
    return 1;
}

int GetPositionX(C* self, lua_State* state) { return PushNumber(state, self->GetPosition().x); }
int GetPositionY(C* self, lua_State* state) { return PushNumber(state, self->GetPosition().y); }

// Resizes through SetControlSize with the current height, so a control of 100 by 30 given 50
// becomes 50 by 30. Width and height thus share one route for changes, as the two axes of the
// position do.
int SetWidth(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetControlSize(CheckFloat(state, 1), self->GetHeight());
    return 0;
}

int GetWidth(C* self, lua_State* state) { return PushNumber(state, self->GetWidth()); }

// Keeps the current width in the same way: 100 by 30 given 50 becomes 100 by 50.
int SetHeight(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetControlSize(self->GetWidth(), CheckFloat(state, 1));
    return 0;
}

int GetHeight(C* self, lua_State* state) { return PushNumber(state, self->GetHeight()); }

// Only a size table carries a size here. Unlike SetPosition there is no form with two numbers:
// SetControlSize(100, 50) finds a number at index 1, LuaToSize gives (0, 0), and the control is
// set to that.
int SetControlSize(C* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    float width = 0.0f;
    float height = 0.0f;
    LuaToSize(state, 1, width, height);
    self->SetControlSize(width, height);
    return 0;
}

int GetControlSize(C* self, lua_State* state) {
    LuaPushSize(state, self->GetWidth(), self->GetHeight());
    // LuaPushSize returns the stack index of the new table, not a result count, so its value must
    // not be returned in place of this 1.
    return 1;
}

// A numeric argument is taken as its text, so SetSkin(5) asks for the skin named "5".
int SetSkin(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetSkinName(CheckString(state, 1));
    return 0;
}

int GetSkin(C* self, lua_State* state) { return PushString(state, self->GetSkinName()); }

int SetText(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetText(CheckString(state, 1));
    return 0;
}

int GetText(C* self, lua_State* state) { return PushString(state, self->GetText()); }

// Follows Lua's idea of truth: only false and nil hide the control, while 0 and the empty string
// show it. The other setters here that use lua_toboolean behave alike.
int SetVisible(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetVisible(lua_toboolean(state, 1) != 0);
    return 0;
}

// Asks for the effective visibility, not for the value last given to SetVisible, so a script
// should not rely on reading back exactly what it set.
int GetVisible(C* self, lua_State* state) { return PushBoolean(state, self->IsEffectivelyVisible()); }

int SetFont(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetFont(CheckString(state, 1));
    return 0;
}

int GetFont(C* self, lua_State* state) { return PushString(state, self->GetFontName()); }

// Nothing here checks the kind of the argument: whatever colour LuaToColor makes of the value is
// set. The local only gives it a place to write.
int SetModulationColor(C* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    Math::Color color;
    self->SetModulationColor(LuaToColor(color, state, 1));
    return 0;
}

int GetModulationColor(C* self, lua_State* state) { return PushColor(state, self->GetModulationColor()); }

int SetTextModulationColor(C* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    Math::Color color;
    self->SetTextModulationColor(LuaToColor(color, state, 1));
    return 0;
}

int GetTextModulationColor(C* self, lua_State* state) { return PushColor(state, self->GetTextModulationColor()); }

// The number is passed on as it comes; no range is applied at this level.
int SetOpacity(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetOpacity(CheckFloat(state, 1));
    return 0;
}

// Reads the effective opacity, so the result may differ from the number given to SetOpacity. A
// script that saves and restores opacity through this pair would store the effective value as the
// control's own.
int GetOpacity(C* self, lua_State* state) { return PushNumber(state, self->GetEffectiveOpacity()); }

int SetEnabled(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetEnabled(lua_toboolean(state, 1) != 0);
    return 0;
}

// As with visibility, this is the effective state and need not match the last SetEnabled call.
int GetEnabled(C* self, lua_State* state) { return PushBoolean(state, self->IsEffectivelyEnabled()); }

int SetName(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetName(CheckString(state, 1));
    return 0;
}

int GetName(C* self, lua_State* state) { return PushString(state, self->GetName()); }

int SetTabStop(C* self, lua_State* state) {
    if (HasArgument(state))
        self->SetTabStop(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetTabStop(C* self, lua_State* state) { return PushBoolean(state, self->GetTabStop()); }

int SetTabIndex(C* self, lua_State* state) {
    // luaL_checknumber raises a Lua error unless the value is a number or a string that converts
    // to one. ToIndex then drops the fraction, so 2.7 sets 2. NaN sets -1, the same as a script
    // passing -1 itself, since negative values are not filtered out here.
    if (HasArgument(state))
        self->SetTabIndex(static_cast<int32_t>(ToIndex(luaL_checknumber(state, 1))));
    return 0;
}

int GetTabIndex(C* self, lua_State* state) {
    lua_pushinteger(state, self->GetTabIndex());
    return 1;
}

// The control is handed to the HUD instead of being deleted on the spot, because this call is
// still running on it and the calling script may be one of its own handlers. Without a HUD
// instance nothing happens and the control stays alive.
int Destroy(C* self, lua_State*) {
    if (HUD* hud = HUD::GetInstance())
        hud->DeferDestroy(self);
    return 0;
}

// The script receives its own copy, so changing the returned rectangle does not move or resize the
// control; SetPosition and SetControlSize do that.
int GetRectangle(C* self, lua_State* state) {
    self->GetRectangle().PushToScript(state);
    return 1;
}

// A copy as well, taken from the client rectangle at the time of the call; it does not follow
// later changes of the control.
int GetClientRectangle(C* self, lua_State* state) {
    self->GetClientRectangle().PushToScript(state);
    return 1;
}

int GetFocused(C* self, lua_State* state) { return PushBoolean(state, self->IsFocused()); }

// Only a value that ToScriptEngineObject recognises is stored. Anything else, nil included, leaves
// the present user data in place, so a script cannot clear it through this method.
int SetUserData(C* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    if (Core::Object* object = ToScriptEngineObject(state, 1))
        self->SetUserData(object);
    return 0;
}

// Gives no result while no object is set, since PushObject turns null into an empty result.
int GetUserData(C* self, lua_State* state) { return PushObject(state, self->GetUserData()); }

int AddControl(C* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    // The lookup can return any kind of engine object, so the cast narrows it to controls. A
    // dynamic_cast of null is null as well, which lets one test cover both an unrecognised value
    // and an object that is not a control.
    if (Control* child = dynamic_cast<Control*>(ToScriptEngineObject(state, 1)))
        self->AddControl(child);
    return 0;
}

// Finds a child by number or by name. The exact Lua type decides, because lua_isnumber would also
// accept numeric strings: GetControl("3") looks for a child named "3", while GetControl(3) asks
// for index 3.
int GetControl(C* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const int64_t index = ToIndex(lua_tonumber(state, 1));
        // The sign is tested before the cast, as -1 would turn into a huge size_t. The index is
        // passed on without a shift for Lua's habit of counting from one, and the upper end is
        // left to GetChild.
        return index < 0 ? 0 : PushObject(state, self->GetChild(size_t(index)));
    }
    // The type is known to be a string here, so lua_tostring returns it without converting the
    // stack slot, and it cannot return null.
    if (lua_type(state, 1) == LUA_TSTRING)
        return PushObject(state, self->FindChild(Core::String(lua_tostring(state, 1))));
    return 0;
}

// A control without a parent gives no result, which reads as nil in an assignment.
int GetParent(C* self, lua_State* state) { return PushObject(state, self->GetParent()); }

int GetControlsCount(C* self, lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(self->GetChildCount()));
    return 1;
}

// Listed in the tables of Control, Button and RadioButton, but not in that of Form.
int UpdatePosition(C* self, lua_State*) {
    self->UpdatePosition();
    return 0;
}

}  // namespace ControlScript

// ---- Form, Button and RadioButton ----
// Their methods that a control's virtual operation serves call the control's
// script functions: the call reaches the class's own override.

namespace FormScript {

using F = Form;

int Close(F* self, lua_State*) {
    // OnClose runs before Close, so its handler still finds the form as it was before closing.
    // Nothing it returns is looked at, so it cannot stop the close that follows by way of a
    // result.
    self->OnClose();
    self->Close();
    return 0;
}

// ScriptFunction<Form, ...> needs a function that takes a Form pointer, so this thin wrapper does
// the conversion to Control. The argument forms are those of the control: a table or two numbers.
int SetPosition(F* self, lua_State* state) { return ControlScript::SetPosition(self, state); }
int SetVisible(F* self, lua_State* state) { return ControlScript::SetVisible(self, state); }

int SetModal(F* self, lua_State* state) {
    if (HasArgument(state))
        self->SetModal(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetModal(F* self, lua_State* state) { return PushBoolean(state, self->GetModal()); }

int SetShowOnlyControls(F* self, lua_State* state) {
    if (HasArgument(state))
        self->SetShowOnlyControls(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetShowOnlyControls(F* self, lua_State* state) { return PushBoolean(state, self->GetShowOnlyControls()); }

// Like the other text setters, accepts a number as its text and raises a Lua error for other
// kinds.
int SetPicture(F* self, lua_State* state) {
    if (HasArgument(state))
        self->SetPicture(CheckString(state, 1));
    return 0;
}

int GetPicture(F* self, lua_State* state) { return PushString(state, self->GetPicture()); }

// Handles its argument as the control's colour setters do, but stores to a separate colour,
// leaving the one set by SetModulationColor alone.
int SetInactiveModulationColor(F* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    Math::Color color;
    self->SetInactiveModulationColor(LuaToColor(color, state, 1));
    return 0;
}

int GetInactiveModulationColor(F* self, lua_State* state) {
    return PushColor(state, self->GetInactiveModulationColor());
}

int SetCloseButtonVisible(F* self, lua_State* state) {
    if (HasArgument(state))
        self->SetCloseButtonVisible(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetCloseButtonVisible(F* self, lua_State* state) { return PushBoolean(state, self->GetCloseButtonVisible()); }

// The measure is a template argument because a script function receives nothing but self and the
// state. Each instance is thus a function of its own with the measure built in, and needs no
// lookup at run time.
template <Form::Measure measure>
int SetMeasure(F* self, lua_State* state) {
    if (HasArgument(state))
        self->SetMeasure(measure, CheckFloat(state, 1));
    return 0;
}

// The reading half, with the measure fixed at compile time in the same way.
template <Form::Measure measure>
int GetMeasure(F* self, lua_State* state) {
    return PushNumber(state, self->GetMeasure(measure));
}

// These named forwarders tie each script method to one measure and give the Form table plain
// function names. A setter and its getter must name the same measure, or a script would read back
// a different value from the one it set.
int SetCaptionHeight(F* self, lua_State* state) { return SetMeasure<Form::kCaptionHeight>(self, state); }
int GetCaptionHeight(F* self, lua_State* state) { return GetMeasure<Form::kCaptionHeight>(self, state); }
int SetBottomBorderHeight(F* self, lua_State* state) { return SetMeasure<Form::kBottomBorderHeight>(self, state); }
int GetBottomBorderHeight(F* self, lua_State* state) { return GetMeasure<Form::kBottomBorderHeight>(self, state); }
int SetLeftBorderWidth(F* self, lua_State* state) { return SetMeasure<Form::kLeftBorderWidth>(self, state); }
int GetLeftBorderWidth(F* self, lua_State* state) { return GetMeasure<Form::kLeftBorderWidth>(self, state); }
int SetRightBorderWidth(F* self, lua_State* state) { return SetMeasure<Form::kRightBorderWidth>(self, state); }
int GetRightBorderWidth(F* self, lua_State* state) { return GetMeasure<Form::kRightBorderWidth>(self, state); }

}  // namespace FormScript

namespace RadioButtonScript {

// Only the table form exists: anything else gives the point (0, 0).
int SetPosition(RadioButton* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    // Zeroed explicitly because the point is applied even when no table is given: SetPosition(10,
    // 20) puts the button at (0, 0), where the control's version would put it at (10, 20).
    // SetPositionX and SetPositionY still take plain numbers for this class.
    Math::Point2D point(0.0f, 0.0f);
    if (lua_istable(state, 1))
        LuaToPoint2D(point, state, 1);
    self->SetPosition(point);
    return 0;
}

// Uses Lua truth, so SetChecked(0) checks the button and SetChecked(nil) unchecks it.
int SetChecked(RadioButton* self, lua_State* state) {
    if (HasArgument(state))
        self->SetChecked(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetChecked(RadioButton* self, lua_State* state) { return PushBoolean(state, self->GetChecked()); }

}  // namespace RadioButtonScript

// ---- HUD ----

int HudShowCursor(HUD* self, lua_State* state) {
    // Calling it with no argument neither shows nor hides the cursor; the script has to pass true
    // or false.
    if (HasArgument(state))
        self->SetCursorVisible(lua_toboolean(state, 1) != 0);
    return 0;
}

int HudIsCursorVisible(HUD* self, lua_State* state) { return PushBoolean(state, self->IsCursorVisible()); }

// Forms are checked by their own class once it exists: until then any
// control without a parent is taken as a top-level control.
int HudAddForm(HUD* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    // Only forms are shown; any other value does nothing.
    Form* form = dynamic_cast<Form*>(ToScriptEngineObject(state, 1));
    // A form that already sits inside another control is left there and not added at the top
    // level. The null test also covers values that are no engine object and controls of other
    // classes.
    if (form && !form->GetParent())
        self->AddForm(form);
    return 0;
}

// The counterpart of GetControl for top-level forms, with the same split by exact Lua type: a
// number is a position in the form list, a string is a name.
int HudGetForm(HUD* self, lua_State* state) {
    if (!HasArgument(state))
        return 0;
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const int64_t index = ToIndex(lua_tonumber(state, 1));
        // The list is indexed directly below, so both ends are checked here. With two forms, 0 and
        // 1 are valid, while 2 and -1 give no result. The sign test comes first so that the cast
        // never sees a negative number.
        if (index < 0 || size_t(index) >= self->GetForms().size())
            return 0;
        return PushObject(state, self->GetForms()[size_t(index)]);
    }
    // A null result from the lookup gives the script no value rather than an error.
    if (lua_type(state, 1) == LUA_TSTRING)
        return PushObject(state, self->GetForm(Core::String(lua_tostring(state, 1))));
    return 0;
}

int HudIsLoading(HUD* self, lua_State* state) { return PushBoolean(state, self->IsLoading()); }

}  // namespace

// Replaces the whole lookup, not just part of it. Passing null brings back the fallback over the
// GUI's own class names.
void SetScriptObjectResolver(ScriptObjectResolver resolver) { g_resolver = resolver; }

// Turns a script value into the engine object behind it, or null. The setters that take objects
// and HudAddForm depend on it, and they narrow the result themselves with dynamic_cast where they
// need a certain class.
Core::Object* ToScriptEngineObject(lua_State* state, int index) {
    // With a resolver set its answer is final, even when it is null; the names below are not tried
    // after it. A resolver must therefore recognise GUI controls itself, or AddControl and AddForm
    // ignore them.
    if (g_resolver)
        return g_resolver(state, index);
    // Each class registers under its own name, so a value has to be tried against them one by one.
    // A new control class with a script name of its own needs an entry here to be recognised
    // without a resolver. HUD is not listed, so a HUD value gives null on this path.
    for (const char* name : {Control::kScriptName, Form::kScriptName, Button::kScriptName, RadioButton::kScriptName}) {
        if (Control* control = Core::ToScriptObject<Control>(state, index, name))
            return control;
    }
    return nullptr;
}

// The first entry carries the class name and no function, and the pair of nulls marks the end, as
// the array is declared without a size. Each entry between them pairs a script name with a
// ScriptFunction instance around a typed function above. Form, Button and RadioButton repeat the
// shared entries in tables of their own, so a method added here does not appear in theirs by
// itself.
const ScriptMethodEntry Control::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetPosition", &ScriptFunction<C, &ControlScript::SetPosition>},
    {"SetPositionX", &ScriptFunction<C, &ControlScript::SetPositionX>},
    {"SetPositionY", &ScriptFunction<C, &ControlScript::SetPositionY>},
    {"GetPosition", &ScriptFunction<C, &ControlScript::GetPosition>},
    {"GetPositionX", &ScriptFunction<C, &ControlScript::GetPositionX>},
    {"GetPositionY", &ScriptFunction<C, &ControlScript::GetPositionY>},
    {"SetWidth", &ScriptFunction<C, &ControlScript::SetWidth>},
    {"GetWidth", &ScriptFunction<C, &ControlScript::GetWidth>},
    {"SetHeight", &ScriptFunction<C, &ControlScript::SetHeight>},
    {"GetHeight", &ScriptFunction<C, &ControlScript::GetHeight>},
    {"SetControlSize", &ScriptFunction<C, &ControlScript::SetControlSize>},
    {"GetControlSize", &ScriptFunction<C, &ControlScript::GetControlSize>},
    {"SetSkin", &ScriptFunction<C, &ControlScript::SetSkin>},
    {"GetSkin", &ScriptFunction<C, &ControlScript::GetSkin>},
    {"SetText", &ScriptFunction<C, &ControlScript::SetText>},
    {"GetText", &ScriptFunction<C, &ControlScript::GetText>},
    {"SetVisible", &ScriptFunction<C, &ControlScript::SetVisible>},
    {"GetVisible", &ScriptFunction<C, &ControlScript::GetVisible>},
    {"SetFont", &ScriptFunction<C, &ControlScript::SetFont>},
    {"GetFont", &ScriptFunction<C, &ControlScript::GetFont>},
    {"SetModulationColor", &ScriptFunction<C, &ControlScript::SetModulationColor>},
    {"GetModulationColor", &ScriptFunction<C, &ControlScript::GetModulationColor>},
    {"SetTextModulationColor", &ScriptFunction<C, &ControlScript::SetTextModulationColor>},
    {"GetTextModulationColor", &ScriptFunction<C, &ControlScript::GetTextModulationColor>},
    {"SetOpacity", &ScriptFunction<C, &ControlScript::SetOpacity>},
    {"GetOpacity", &ScriptFunction<C, &ControlScript::GetOpacity>},
    {"SetEnabled", &ScriptFunction<C, &ControlScript::SetEnabled>},
    {"GetEnabled", &ScriptFunction<C, &ControlScript::GetEnabled>},
    {"SetName", &ScriptFunction<C, &ControlScript::SetName>},
    {"GetName", &ScriptFunction<C, &ControlScript::GetName>},
    {"SetTabStop", &ScriptFunction<C, &ControlScript::SetTabStop>},
    {"GetTabStop", &ScriptFunction<C, &ControlScript::GetTabStop>},
    {"SetTabIndex", &ScriptFunction<C, &ControlScript::SetTabIndex>},
    {"GetTabIndex", &ScriptFunction<C, &ControlScript::GetTabIndex>},
    {"Destroy", &ScriptFunction<C, &ControlScript::Destroy>},
    {"GetRectangle", &ScriptFunction<C, &ControlScript::GetRectangle>},
    {"GetClientRectangle", &ScriptFunction<C, &ControlScript::GetClientRectangle>},
    {"GetFocused", &ScriptFunction<C, &ControlScript::GetFocused>},
    {"SetUserData", &ScriptFunction<C, &ControlScript::SetUserData>},
    {"GetUserData", &ScriptFunction<C, &ControlScript::GetUserData>},
    {"AddControl", &ScriptFunction<C, &ControlScript::AddControl>},
    {"GetControl", &ScriptFunction<C, &ControlScript::GetControl>},
    {"GetParent", &ScriptFunction<C, &ControlScript::GetParent>},
    {"GetControlsCount", &ScriptFunction<C, &ControlScript::GetControlsCount>},
    {"UpdatePosition", &ScriptFunction<C, &ControlScript::UpdatePosition>},
    {nullptr, nullptr},
};

// Adds the form's own methods and sends SetPosition and SetVisible through the FormScript
// wrappers. The remaining entries are the control's functions, covering the same names as the
// Control table except UpdatePosition.
const ScriptMethodEntry Form::scriptMethods[] = {
    {kScriptName, nullptr},
    {"Close", &ScriptFunction<Form, &FormScript::Close>},
    {"SetPosition", &ScriptFunction<Form, &FormScript::SetPosition>},
    {"SetOpacity", &ScriptFunction<C, &ControlScript::SetOpacity>},
    {"SetVisible", &ScriptFunction<Form, &FormScript::SetVisible>},
    {"SetModal", &ScriptFunction<Form, &FormScript::SetModal>},
    {"GetModal", &ScriptFunction<Form, &FormScript::GetModal>},
    {"SetShowOnlyControls", &ScriptFunction<Form, &FormScript::SetShowOnlyControls>},
    {"GetShowOnlyControls", &ScriptFunction<Form, &FormScript::GetShowOnlyControls>},
    {"SetPicture", &ScriptFunction<Form, &FormScript::SetPicture>},
    {"GetPicture", &ScriptFunction<Form, &FormScript::GetPicture>},
    {"SetInactiveModulationColor", &ScriptFunction<Form, &FormScript::SetInactiveModulationColor>},
    {"GetInactiveModulationColor", &ScriptFunction<Form, &FormScript::GetInactiveModulationColor>},
    {"SetCloseButtonVisible", &ScriptFunction<Form, &FormScript::SetCloseButtonVisible>},
    {"GetCloseButtonVisible", &ScriptFunction<Form, &FormScript::GetCloseButtonVisible>},
    {"SetCaptionHeight", &ScriptFunction<Form, &FormScript::SetCaptionHeight>},
    {"GetCaptionHeight", &ScriptFunction<Form, &FormScript::GetCaptionHeight>},
    {"SetBottomBorderHeight", &ScriptFunction<Form, &FormScript::SetBottomBorderHeight>},
    {"GetBottomBorderHeight", &ScriptFunction<Form, &FormScript::GetBottomBorderHeight>},
    {"SetLeftBorderWidth", &ScriptFunction<Form, &FormScript::SetLeftBorderWidth>},
    {"GetLeftBorderWidth", &ScriptFunction<Form, &FormScript::GetLeftBorderWidth>},
    {"SetRightBorderWidth", &ScriptFunction<Form, &FormScript::SetRightBorderWidth>},
    {"GetRightBorderWidth", &ScriptFunction<Form, &FormScript::GetRightBorderWidth>},
    {"SetPositionX", &ScriptFunction<C, &ControlScript::SetPositionX>},
    {"SetPositionY", &ScriptFunction<C, &ControlScript::SetPositionY>},
    {"GetPosition", &ScriptFunction<C, &ControlScript::GetPosition>},
    {"GetPositionX", &ScriptFunction<C, &ControlScript::GetPositionX>},
    {"GetPositionY", &ScriptFunction<C, &ControlScript::GetPositionY>},
    {"SetWidth", &ScriptFunction<C, &ControlScript::SetWidth>},
    {"GetWidth", &ScriptFunction<C, &ControlScript::GetWidth>},
    {"SetHeight", &ScriptFunction<C, &ControlScript::SetHeight>},
    {"GetHeight", &ScriptFunction<C, &ControlScript::GetHeight>},
    {"SetControlSize", &ScriptFunction<C, &ControlScript::SetControlSize>},
    {"GetControlSize", &ScriptFunction<C, &ControlScript::GetControlSize>},
    {"SetSkin", &ScriptFunction<C, &ControlScript::SetSkin>},
    {"GetSkin", &ScriptFunction<C, &ControlScript::GetSkin>},
    {"SetText", &ScriptFunction<C, &ControlScript::SetText>},
    {"GetText", &ScriptFunction<C, &ControlScript::GetText>},
    {"GetVisible", &ScriptFunction<C, &ControlScript::GetVisible>},
    {"SetFont", &ScriptFunction<C, &ControlScript::SetFont>},
    {"GetFont", &ScriptFunction<C, &ControlScript::GetFont>},
    {"SetModulationColor", &ScriptFunction<C, &ControlScript::SetModulationColor>},
    {"GetModulationColor", &ScriptFunction<C, &ControlScript::GetModulationColor>},
    {"SetTextModulationColor", &ScriptFunction<C, &ControlScript::SetTextModulationColor>},
    {"GetTextModulationColor", &ScriptFunction<C, &ControlScript::GetTextModulationColor>},
    {"GetOpacity", &ScriptFunction<C, &ControlScript::GetOpacity>},
    {"SetEnabled", &ScriptFunction<C, &ControlScript::SetEnabled>},
    {"GetEnabled", &ScriptFunction<C, &ControlScript::GetEnabled>},
    {"SetName", &ScriptFunction<C, &ControlScript::SetName>},
    {"GetName", &ScriptFunction<C, &ControlScript::GetName>},
    {"SetTabStop", &ScriptFunction<C, &ControlScript::SetTabStop>},
    {"GetTabStop", &ScriptFunction<C, &ControlScript::GetTabStop>},
    {"SetTabIndex", &ScriptFunction<C, &ControlScript::SetTabIndex>},
    {"GetTabIndex", &ScriptFunction<C, &ControlScript::GetTabIndex>},
    {"Destroy", &ScriptFunction<C, &ControlScript::Destroy>},
    {"GetRectangle", &ScriptFunction<C, &ControlScript::GetRectangle>},
    {"GetClientRectangle", &ScriptFunction<C, &ControlScript::GetClientRectangle>},
    {"GetFocused", &ScriptFunction<C, &ControlScript::GetFocused>},
    {"SetUserData", &ScriptFunction<C, &ControlScript::SetUserData>},
    {"GetUserData", &ScriptFunction<C, &ControlScript::GetUserData>},
    {"AddControl", &ScriptFunction<C, &ControlScript::AddControl>},
    {"GetControl", &ScriptFunction<C, &ControlScript::GetControl>},
    {"GetParent", &ScriptFunction<C, &ControlScript::GetParent>},
    {"GetControlsCount", &ScriptFunction<C, &ControlScript::GetControlsCount>},
    {nullptr, nullptr},
};

// Offers the same methods as the Control table, in another order and under the button's class
// name; it adds none of its own. Behaviour particular to buttons comes from the overrides that the
// control functions reach.
const ScriptMethodEntry Button::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetModulationColor", &ScriptFunction<C, &ControlScript::SetModulationColor>},
    {"SetPosition", &ScriptFunction<C, &ControlScript::SetPosition>},
    {"SetOpacity", &ScriptFunction<C, &ControlScript::SetOpacity>},
    {"SetVisible", &ScriptFunction<C, &ControlScript::SetVisible>},
    {"SetEnabled", &ScriptFunction<C, &ControlScript::SetEnabled>},
    {"UpdatePosition", &ScriptFunction<C, &ControlScript::UpdatePosition>},
    {"SetPositionX", &ScriptFunction<C, &ControlScript::SetPositionX>},
    {"SetPositionY", &ScriptFunction<C, &ControlScript::SetPositionY>},
    {"GetPosition", &ScriptFunction<C, &ControlScript::GetPosition>},
    {"GetPositionX", &ScriptFunction<C, &ControlScript::GetPositionX>},
    {"GetPositionY", &ScriptFunction<C, &ControlScript::GetPositionY>},
    {"SetWidth", &ScriptFunction<C, &ControlScript::SetWidth>},
    {"GetWidth", &ScriptFunction<C, &ControlScript::GetWidth>},
    {"SetHeight", &ScriptFunction<C, &ControlScript::SetHeight>},
    {"GetHeight", &ScriptFunction<C, &ControlScript::GetHeight>},
    {"SetControlSize", &ScriptFunction<C, &ControlScript::SetControlSize>},
    {"GetControlSize", &ScriptFunction<C, &ControlScript::GetControlSize>},
    {"SetSkin", &ScriptFunction<C, &ControlScript::SetSkin>},
    {"GetSkin", &ScriptFunction<C, &ControlScript::GetSkin>},
    {"SetText", &ScriptFunction<C, &ControlScript::SetText>},
    {"GetText", &ScriptFunction<C, &ControlScript::GetText>},
    {"GetVisible", &ScriptFunction<C, &ControlScript::GetVisible>},
    {"SetFont", &ScriptFunction<C, &ControlScript::SetFont>},
    {"GetFont", &ScriptFunction<C, &ControlScript::GetFont>},
    {"GetModulationColor", &ScriptFunction<C, &ControlScript::GetModulationColor>},
    {"SetTextModulationColor", &ScriptFunction<C, &ControlScript::SetTextModulationColor>},
    {"GetTextModulationColor", &ScriptFunction<C, &ControlScript::GetTextModulationColor>},
    {"GetOpacity", &ScriptFunction<C, &ControlScript::GetOpacity>},
    {"GetEnabled", &ScriptFunction<C, &ControlScript::GetEnabled>},
    {"SetName", &ScriptFunction<C, &ControlScript::SetName>},
    {"GetName", &ScriptFunction<C, &ControlScript::GetName>},
    {"SetTabStop", &ScriptFunction<C, &ControlScript::SetTabStop>},
    {"GetTabStop", &ScriptFunction<C, &ControlScript::GetTabStop>},
    {"SetTabIndex", &ScriptFunction<C, &ControlScript::SetTabIndex>},
    {"GetTabIndex", &ScriptFunction<C, &ControlScript::GetTabIndex>},
    {"Destroy", &ScriptFunction<C, &ControlScript::Destroy>},
    {"GetRectangle", &ScriptFunction<C, &ControlScript::GetRectangle>},
    {"GetClientRectangle", &ScriptFunction<C, &ControlScript::GetClientRectangle>},
    {"GetFocused", &ScriptFunction<C, &ControlScript::GetFocused>},
    {"SetUserData", &ScriptFunction<C, &ControlScript::SetUserData>},
    {"GetUserData", &ScriptFunction<C, &ControlScript::GetUserData>},
    {"AddControl", &ScriptFunction<C, &ControlScript::AddControl>},
    {"GetControl", &ScriptFunction<C, &ControlScript::GetControl>},
    {"GetParent", &ScriptFunction<C, &ControlScript::GetParent>},
    {"GetControlsCount", &ScriptFunction<C, &ControlScript::GetControlsCount>},
    {nullptr, nullptr},
};

// Differs from the Control table in its own SetPosition, which takes only a table, and in the
// added SetChecked and GetChecked. Pointing SetPosition at the control's function instead would
// change what scripts get for arguments that are not tables.
const ScriptMethodEntry RadioButton::scriptMethods[] = {
    {kScriptName, nullptr},
    {"UpdatePosition", &ScriptFunction<C, &ControlScript::UpdatePosition>},
    {"SetModulationColor", &ScriptFunction<C, &ControlScript::SetModulationColor>},
    {"SetPosition", &ScriptFunction<RadioButton, &RadioButtonScript::SetPosition>},
    {"SetOpacity", &ScriptFunction<C, &ControlScript::SetOpacity>},
    {"SetVisible", &ScriptFunction<C, &ControlScript::SetVisible>},
    {"SetEnabled", &ScriptFunction<C, &ControlScript::SetEnabled>},
    {"SetChecked", &ScriptFunction<RadioButton, &RadioButtonScript::SetChecked>},
    {"GetChecked", &ScriptFunction<RadioButton, &RadioButtonScript::GetChecked>},
    {"SetPositionX", &ScriptFunction<C, &ControlScript::SetPositionX>},
    {"SetPositionY", &ScriptFunction<C, &ControlScript::SetPositionY>},
    {"GetPosition", &ScriptFunction<C, &ControlScript::GetPosition>},
    {"GetPositionX", &ScriptFunction<C, &ControlScript::GetPositionX>},
    {"GetPositionY", &ScriptFunction<C, &ControlScript::GetPositionY>},
    {"SetWidth", &ScriptFunction<C, &ControlScript::SetWidth>},
    {"GetWidth", &ScriptFunction<C, &ControlScript::GetWidth>},
    {"SetHeight", &ScriptFunction<C, &ControlScript::SetHeight>},
    {"GetHeight", &ScriptFunction<C, &ControlScript::GetHeight>},
    {"SetControlSize", &ScriptFunction<C, &ControlScript::SetControlSize>},
    {"GetControlSize", &ScriptFunction<C, &ControlScript::GetControlSize>},
    {"SetSkin", &ScriptFunction<C, &ControlScript::SetSkin>},
    {"GetSkin", &ScriptFunction<C, &ControlScript::GetSkin>},
    {"SetText", &ScriptFunction<C, &ControlScript::SetText>},
    {"GetText", &ScriptFunction<C, &ControlScript::GetText>},
    {"GetVisible", &ScriptFunction<C, &ControlScript::GetVisible>},
    {"SetFont", &ScriptFunction<C, &ControlScript::SetFont>},
    {"GetFont", &ScriptFunction<C, &ControlScript::GetFont>},
    {"GetModulationColor", &ScriptFunction<C, &ControlScript::GetModulationColor>},
    {"SetTextModulationColor", &ScriptFunction<C, &ControlScript::SetTextModulationColor>},
    {"GetTextModulationColor", &ScriptFunction<C, &ControlScript::GetTextModulationColor>},
    {"GetOpacity", &ScriptFunction<C, &ControlScript::GetOpacity>},
    {"GetEnabled", &ScriptFunction<C, &ControlScript::GetEnabled>},
    {"SetName", &ScriptFunction<C, &ControlScript::SetName>},
    {"GetName", &ScriptFunction<C, &ControlScript::GetName>},
    {"SetTabStop", &ScriptFunction<C, &ControlScript::SetTabStop>},
    {"GetTabStop", &ScriptFunction<C, &ControlScript::GetTabStop>},
    {"SetTabIndex", &ScriptFunction<C, &ControlScript::SetTabIndex>},
    {"GetTabIndex", &ScriptFunction<C, &ControlScript::GetTabIndex>},
    {"Destroy", &ScriptFunction<C, &ControlScript::Destroy>},
    {"GetRectangle", &ScriptFunction<C, &ControlScript::GetRectangle>},
    {"GetClientRectangle", &ScriptFunction<C, &ControlScript::GetClientRectangle>},
    {"GetFocused", &ScriptFunction<C, &ControlScript::GetFocused>},
    {"SetUserData", &ScriptFunction<C, &ControlScript::SetUserData>},
    {"GetUserData", &ScriptFunction<C, &ControlScript::GetUserData>},
    {"AddControl", &ScriptFunction<C, &ControlScript::AddControl>},
    {"GetControl", &ScriptFunction<C, &ControlScript::GetControl>},
    {"GetParent", &ScriptFunction<C, &ControlScript::GetParent>},
    {"GetControlsCount", &ScriptFunction<C, &ControlScript::GetControlsCount>},
    {nullptr, nullptr},
};

// Holds only the HUD's own functions and none of the control entries, so positions, sizes and the
// like are not offered through this table.
const ScriptMethodEntry HUD::scriptMethods[] = {
    {kScriptName, nullptr},
    {"ShowCursor", &ScriptFunction<HUD, &HudShowCursor>},
    {"IsCursorVisible", &ScriptFunction<HUD, &HudIsCursorVisible>},
    {"AddForm", &ScriptFunction<HUD, &HudAddForm>},
    {"GetForm", &ScriptFunction<HUD, &HudGetForm>},
    {"IsLoading", &ScriptFunction<HUD, &HudIsLoading>},
    {nullptr, nullptr},
};

// Has to run on an interpreter before its scripts are given GUI values, because the metatables
// belong to that one state. A class with a new method table also needs a line here.
void RegisterScriptClasses(lua_State* state) {
    // Rectangles have their own registration because their values hold copies that the interpreter
    // must collect, so their metatable needs a collector. Control methods such as GetRectangle
    // push these values, so the metatable must exist before scripts call them.
    RegisterRectangleScriptClass(state);
    Core::RegisterScriptClass(state, Control::scriptMethods);
    Core::RegisterScriptClass(state, Form::scriptMethods);
    Core::RegisterScriptClass(state, Button::scriptMethods);
    Core::RegisterScriptClass(state, RadioButton::scriptMethods);
    Core::RegisterScriptClass(state, HUD::scriptMethods);
}

}  // namespace GUI
