/*
 * Checks the widgets from the script side. The first test compares the script method tables of
 * forms, buttons and radio buttons with expected name lists, and the second creates each widget
 * from its class name. The last one runs Lua against real widgets. Its fixture writes skins and a
 * font, registers the script classes and publishes the hud as a global. Give then adds widgets as
 * further globals, so the test can change them in Lua and inspect the same objects from C++
 * between frames.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Core_ClassRegistry.h"
#include "GuiTestSupport.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_RadioButton.h"
#include "Gui_Script.h"
#include "LuaTestState.h"
#include "WidgetTestSupport.h"

namespace {

using GUI::Button;
using GUI::Form;
using GUI::RadioButton;

// Collects the method names of one table in row order. Row 0 holds the class name, so reading
// starts at row 1, and a row with a null name ends the table.
std::vector<std::string> Names(const ScriptMethodEntry* table) {
    std::vector<std::string> names;
    for (size_t i = 1; table[i].name; ++i)
        names.push_back(table[i].name);
    return names;
}

// The 39 control methods that close every widget table, with the form's two
// insertions where it has them.
std::vector<std::string> ControlBlock(bool formInsertions) {
    // The order of the names matters as much as their presence, because the result is compared
    // element by element with the real table.
    std::vector<std::string> block = {
        "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetWidth", "GetWidth",
        "SetHeight", "GetHeight", "SetControlSize", "GetControlSize", "SetSkin", "GetSkin", "SetText", "GetText",
        "GetVisible", "SetFont", "GetFont"};
    // The form has this setter here, between GetFont and GetModulationColor. Buttons and radio
    // buttons list it among their own leading methods instead, and a name in both places would
    // make the expected list too long.
    if (formInsertions)
        block.push_back("SetModulationColor");
    for (const char* name : {"GetModulationColor", "SetTextModulationColor", "GetTextModulationColor", "GetOpacity"})
        block.push_back(name);
    if (formInsertions)
        block.push_back("SetEnabled");
    for (const char* name : {"GetEnabled", "SetName", "GetName", "SetTabStop", "GetTabStop", "SetTabIndex",
                             "GetTabIndex", "Destroy", "GetRectangle", "GetClientRectangle", "GetFocused",
                             "SetUserData", "GetUserData", "AddControl", "GetControl", "GetParent",
                             "GetControlsCount"})
        block.push_back(name);
    return block;
}

std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(GuiWidgetTables, EachTableMatchesItsListRowByRow) {
    const std::vector<std::string> form = Join(
        {"Close", "SetPosition", "SetOpacity", "SetVisible", "SetModal", "GetModal", "SetShowOnlyControls",
         "GetShowOnlyControls", "SetPicture", "GetPicture", "SetInactiveModulationColor",
         "GetInactiveModulationColor", "SetCloseButtonVisible", "GetCloseButtonVisible", "SetCaptionHeight",
         "GetCaptionHeight", "SetBottomBorderHeight", "GetBottomBorderHeight", "SetLeftBorderWidth",
         "GetLeftBorderWidth", "SetRightBorderWidth", "GetRightBorderWidth"},
        ControlBlock(true));
    const std::vector<std::string> button = Join(
        {"SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled", "UpdatePosition"},
        ControlBlock(false));
    const std::vector<std::string> radio = Join({"UpdatePosition", "SetModulationColor", "SetPosition", "SetOpacity",
                                                 "SetVisible", "SetEnabled", "SetChecked", "GetChecked"},
                                                ControlBlock(false));
    // Row 0 is checked on its own because Names skips it.
    EXPECT_STREQ(Form::scriptMethods[0].name, "Form");
    EXPECT_STREQ(Button::scriptMethods[0].name, "Button");
    EXPECT_STREQ(RadioButton::scriptMethods[0].name, "RadioButton");
    // These totals guard the expected lists themselves. The control block has 18 + 4 + 17 = 39
    // names, or 41 with the insertions, so the form gives 22 + 41 = 63, the button 6 + 39 = 45 and
    // the radio button 8 + 39 = 47.
    EXPECT_EQ(form.size(), 63u);
    EXPECT_EQ(button.size(), 45u);
    EXPECT_EQ(radio.size(), 47u);
    EXPECT_EQ(Names(Form::scriptMethods), form);
    EXPECT_EQ(Names(Button::scriptMethods), button);
    EXPECT_EQ(Names(RadioButton::scriptMethods), radio);
}

TEST(GuiWidgetRegistrations, TheRegistryMakesTheWidgetsByName) {
    for (const char* name : {"GUI::Form", "GUI::Button", "GUI::RadioButton"}) {
        Core::SmartPointer<Core::Object> object(Core::ClassRegistry::CreateObject(name));
        // Stops before the next line would call through a null pointer when a name is not
        // registered.
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

class GuiWidgetScript : public GuiTest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The resources must be on disk before a test constructs its first widget through Give.
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultFormSkin", 7));
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultButtonSkin", 5));
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultRadioButtonSkin", 10));
        ASSERT_TRUE(GuiTest::WriteTestFont("DefaultFont", 16, 10));
        GUI::RegisterScriptClasses(lua.state);
        lua.Run("function CreatePoint() return { X = 0, Y = 0 } end\n"
                "function CreateColor() return { R = 0, G = 0, B = 0, A = 1 } end");
        // Pushing leaves the object on the Lua stack, and lua_setglobal pops it again while
        // binding the name, so the stack stays balanced.
        hud->PushToScript(lua.state);
        lua_setglobal(lua.state, "hud");
    }

    template <class T>
    T* Give(const char* name) {
        // T must derive from Control, since the fixture's list holds the object as one. That
        // reference keeps the returned raw pointer valid until the test ends, even after a form
        // has been closed.
        T* object = new T();
        owned.emplace_back(object);
        object->PushToScript(lua.state);
        lua_setglobal(lua.state, name);
        return object;
    }

    LuaTestState lua;
    std::vector<Core::SmartPointer<GUI::Control>> owned;
};

TEST_F(GuiWidgetScript, AScriptAssemblesAFormThatWorks) {
    Form* form = Give<Form>("form");
    Button* button = Give<Button>("button");
    RadioButton* radios[3] = {Give<RadioButton>("a"), Give<RadioButton>("b"), Give<RadioButton>("c")};
    // The first two calls pass things that are not forms, a button and a Lua file handle. The
    // script must still run to its end, and only the real form may show up in the hud's list.
    ASSERT_TRUE(lua.Run("hud:AddForm(button)\n"
                        "hud:AddForm(io.stdout)\n"
                        "form:SetPosition(100, 100)\n"
                        "button:SetPosition(20, 20)\n"
                        "form:AddControl(button)\n"
                        "a:SetPosition({ X = 20, Y = 60 })\n"
                        "b:SetPosition({ X = 50, Y = 60 })\n"
                        "c:SetPosition({ X = 80, Y = 60 })\n"
                        "form:AddControl(a) form:AddControl(b) form:AddControl(c)\n"
                        "hud:AddForm(form)\n"
                        "skin = a:GetSkin()"));
    ASSERT_EQ(hud->GetForms().size(), 1u);
    EXPECT_EQ(hud->GetForms()[0].Get(), form);
    EXPECT_EQ(button->GetParent(), form);
    lua_getglobal(lua.state, "skin");
    EXPECT_STREQ(lua_tostring(lua.state, -1), "");
    lua_pop(lua.state, 1);

    // No script has checked a radio button yet, but after one frame the first of the group is
    // checked. Checking c then clears a, because the three share a parent.
    Frame(0);
    EXPECT_TRUE(radios[0]->GetChecked());
    ASSERT_TRUE(lua.Run("c:SetChecked(true) checkedA = a:GetChecked() checkedC = c:GetChecked()"));
    EXPECT_FALSE(lua.Boolean("checkedA"));
    EXPECT_TRUE(lua.Boolean("checkedC"));
    EXPECT_FALSE(radios[1]->GetChecked());

    // Only the table form moves a radio button.
    ASSERT_TRUE(lua.Run("a:SetPosition(10, 20)"));
    // The call with two numbers runs without a script error, yet the position then reads 0, 0,
    // neither the 10, 20 passed nor the earlier 20, 60.
    EXPECT_EQ(radios[0]->GetPosition().x, 0.0f);
    EXPECT_EQ(radios[0]->GetPosition().y, 0.0f);

    // The close button closes the form.
    const GUI::NRectangle& close = form->GetCloseButton()->GetRectangle();
    // Aims five units inside the corner of the close button. The button is held for a single
    // frame, with released frames before and after it, so the form sees a complete click.
    MoveTo(int32_t(close.x + 5), int32_t(close.y + 5));
    Frame(0);
    Frame(0);
    Frame(kLeft);
    Frame(0);
    Frame(0);
    EXPECT_TRUE(hud->GetForms().empty());
}

}  // namespace
