/*
 * Checks how controls in a tree affect one another and how they appear to Lua. The first tests
 * build small trees under the HUD and read back rectangles, opacity, flags and tab order, running
 * a frame where hovering or the layout walk matters. The script tests push a parent and a child
 * into a Lua state as globals, run code on them and read the results back from other globals. The
 * last test checks which classes the registry can create and the method table of NRectangle.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "Gui_Script.h"
#include "LuaTestState.h"

namespace {

using GUI::Control;
using GUI::NRectangle;

// A top-level control whose children live 8 units in from its corner.
class Panel : public Control {
public:
    using Control::Control;
    // A nonzero offset separates the client origin from the control's corner, which a plain
    // control at offset 0 couldn't show.
    Math::Point2D GetClientOffset() const override { return Math::Point2D(8, 8); }
};

// Adds nothing to the fixture; it gives these tests their own suite name and the script fixture a
// base.
class GuiControl : public GuiTest::GuiFixture {};

TEST_F(GuiControl, ChildrenFollowTheirParentsClientOrigin) {
    Panel* parent = new Panel(Math::Point2D(100, 100), Math::Point2D(200, 200));
    hud->AddForm(parent);
    Control* child = AddChild(parent, 10, 10, 20, 20);
    // 100 for the parent, 8 for its client offset and 10 for the child's own position make 118.
    // Moving the parent to x = 200 makes it 218, while the child's stored position stays 10.
    EXPECT_EQ(child->GetRectangle(), NRectangle(118, 118, 20, 20));
    parent->SetPosition(Math::Point2D(200, 100));
    EXPECT_EQ(child->GetRectangle(), NRectangle(218, 118, 20, 20));
    EXPECT_EQ(child->GetPosition().x, 10.0f);
}

TEST_F(GuiControl, AChildOutsideItsParentsClipIsNeverHit) {
    Control* parent = AddTopLevel(100, 100, 50, 50);
    // The parent spans 100 to 150 on both axes and this child 400 to 420, so nothing of it is left
    // after clipping.
    Control* outside = AddChild(parent, 300, 300, 20, 20);
    EXPECT_EQ(outside->GetVisibleRectangle(), NRectangle());
    Control* unclipped = AddChild(parent, 300, 0, 20, 20);
    unclipped->SetClipMode(Control::kNotClipped);
    // No frame passes between the change of clip mode and the check, so the layout is updated by
    // hand.
    unclipped->UpdateLayout();
    EXPECT_EQ(unclipped->GetVisibleRectangle(), unclipped->GetRectangle());

    for (int x : {0, 410}) {
        // (410, 410) lies inside the child's own rectangle, so only the clip keeps it from being
        // hit. (0, 0) lies outside both controls.
        MoveTo(x, x == 0 ? 0 : 410);
        Frame(0);
        EXPECT_NE(hud->GetHoveredControl(), outside);
    }
}

TEST_F(GuiControl, OpacityVisibilityAndEnabledStatePropagate) {
    Control* parent = AddTopLevel(0, 0, 100, 100);
    Control* child = AddChild(parent, 0, 0, 10, 10);
    child->SetOpacity(0.5f);
    EXPECT_EQ(child->GetEffectiveOpacity(), 0.5f);
    parent->SetOpacity(0.5f);
    // Opacities multiply down the tree: 0.5 * 0.5 = 0.25. The child's own value is untouched, and
    // the setter clamps it to 0 to 1, as the values 2 and -1 show.
    EXPECT_EQ(child->GetEffectiveOpacity(), 0.25f);
    child->SetOpacity(2);
    EXPECT_EQ(child->GetOpacity(), 1.0f);
    child->SetOpacity(-1);
    EXPECT_EQ(child->GetOpacity(), 0.0f);

    parent->SetVisible(false);
    // Hiding the parent leaves the child's own flag set; only the effective state takes the
    // ancestors into account. The child can therefore reappear with its parent without being shown
    // again itself.
    EXPECT_TRUE(child->GetVisible());
    EXPECT_FALSE(child->IsEffectivelyVisible());
    parent->SetEnabled(false);
    EXPECT_FALSE(child->IsEffectivelyEnabled());
}

TEST_F(GuiControl, ControlsCannotContainThemselvesOrTheirAncestors) {
    Control* root = AddTopLevel(0, 0, 100, 100);
    Control* child = AddChild(root, 0, 0, 50, 50);
    Control* grandchild = AddChild(child, 0, 0, 10, 10);
    // Covers the three ways to close a loop: a control in itself, in its grandchild and in its
    // child. A refused call returns false and must leave both sides unchanged, so the child count
    // and the root's parent are checked as well.
    EXPECT_FALSE(root->AddControl(root));
    EXPECT_FALSE(grandchild->AddControl(root));
    EXPECT_FALSE(grandchild->AddControl(child));
    EXPECT_EQ(grandchild->GetChildCount(), 0u);
    EXPECT_EQ(root->GetParent(), nullptr);
    Frame(0);  // the layout walks end
}

TEST_F(GuiControl, TiedTabIndicesKeepInsertionOrderAndAreRenumbered) {
    Control* root = AddTopLevel(0, 0, 100, 100);
    Control* first = AddChild(root, 0, 0, 10, 10);
    Control* second = AddChild(root, 20, 0, 10, 10);
    // Stops here if a child is missing, since the next lines index the list.
    ASSERT_EQ(root->GetTabOrder().size(), 2u);
    EXPECT_EQ(root->GetTabOrder()[0].Get(), first);
    EXPECT_EQ(first->GetTabIndex(), 0);
    EXPECT_EQ(second->GetTabIndex(), 1);
}

// The "Control" table through a state prepared as the script runtime does.
class GuiControlScript : public GuiControl {
protected:
    void SetUp() override {
        GuiControl::SetUp();
        // The classes are registered before any control is pushed into the state.
        GUI::RegisterScriptClasses(lua.state);
        lua.Run("function CreateSize() return { Width = 0, Height = 0 } end\n"
                "function CreatePoint() return { X = 0, Y = 0 } end\n"
                "function CreateColor() return { R = 0, G = 0, B = 0, A = 1 } end");
        parent = AddTopLevel(100, 100, 200, 100);
        child = AddChild(parent, 10, 10, 30, 20);
        child->SetName("child");
        // Pushing leaves the control on the Lua stack, and lua_setglobal takes it off again, so
        // the stack is level after each pair.
        parent->PushToScript(lua.state);
        lua_setglobal(lua.state, "parent");
        child->PushToScript(lua.state);
        lua_setglobal(lua.state, "child");
    }

    // Outlives the HUD: TearDown releases the HUD before the fixture's members are destroyed, so
    // the controls go while the Lua state is still open.
    LuaTestState lua;
    Control* parent = nullptr;
    Control* child = nullptr;
};

TEST_F(GuiControlScript, TheTableHoldsTheFortyFiveMethodsInOrder) {
    const char* const expected[] = {
        "SetPosition", "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetWidth",
        "GetWidth", "SetHeight", "GetHeight", "SetControlSize", "GetControlSize", "SetSkin", "GetSkin", "SetText",
        "GetText", "SetVisible", "GetVisible", "SetFont", "GetFont", "SetModulationColor", "GetModulationColor",
        "SetTextModulationColor", "GetTextModulationColor", "SetOpacity", "GetOpacity", "SetEnabled",
        "GetEnabled", "SetName", "GetName", "SetTabStop", "GetTabStop", "SetTabIndex", "GetTabIndex", "Destroy",
        "GetRectangle", "GetClientRectangle", "GetFocused", "SetUserData", "GetUserData", "AddControl",
        "GetControl", "GetParent", "GetControlsCount", "UpdatePosition"};
    // Entry 0 holds the class name, so method i stands at i + 1. An entry with a null name ends
    // the table.
    ASSERT_STREQ(Control::scriptMethods[0].name, "Control");
    size_t i = 0;
    for (; Control::scriptMethods[i + 1].name; ++i) {
        // Keeps a table with extra methods from running past the expected names. One that is too
        // short ends the loop early and fails the count after it.
        ASSERT_LT(i, std::size(expected));
        EXPECT_STREQ(Control::scriptMethods[i + 1].name, expected[i]);
    }
    EXPECT_EQ(i, 45u);

    const char* const hudMethods[] = {"ShowCursor", "IsCursorVisible", "AddForm", "GetForm", "IsLoading"};
    ASSERT_STREQ(GUI::HUD::scriptMethods[0].name, "HUD");
    for (size_t k = 0; k < 5; ++k)
        EXPECT_STREQ(GUI::HUD::scriptMethods[k + 1].name, hudMethods[k]);
    EXPECT_EQ(GUI::HUD::scriptMethods[6].name, nullptr);
}

TEST_F(GuiControlScript, MethodsReachTheControl) {
    // The script leaves each outcome in a global, and the checks below read them. Running without
    // error is part of the test, including SetOpacity without an argument.
    ASSERT_TRUE(lua.Run("child:SetOpacity(2) high = child:GetOpacity() child:SetOpacity(-1) low = child:GetOpacity()"
                        " child:SetOpacity() parent:SetVisible(false) visible = child:GetVisible()"
                        " parent:SetVisible(true) n = parent:GetControlsCount()"
                        " same = parent:GetControl('child') == nil"
                        " byIndex = parent:GetControl(0):GetName() none = parent:GetControl(1) == nil"
                        " negative = parent:GetControl(-1) == nil"
                        " r = child:GetRectangle() left = r:GetLeft()"
                        " child:SetControlSize({ Width = 7, Height = 9 }) s = child:GetControlSize()"
                        " w = s.Width"));
    EXPECT_EQ(lua.Number("high"), 1);
    EXPECT_EQ(lua.Number("low"), 0);
    // Unlike the C++ getter, which still returns true under a hidden parent, the script's
    // GetVisible reports false here.
    EXPECT_FALSE(lua.Boolean("visible"));
    EXPECT_EQ(lua.Number("n"), 1);
    // The global holds whether the lookup by name gave nil, so false means the child was found.
    EXPECT_FALSE(lua.Boolean("same"));
    EXPECT_TRUE(lua.Boolean("none"));
    EXPECT_TRUE(lua.Boolean("negative"));
    // The parent's 100 plus the child's 10; a plain parent adds no client offset.
    EXPECT_EQ(lua.Number("left"), 110);
    EXPECT_EQ(lua.Number("w"), 7);
    lua_getglobal(lua.state, "byIndex");
    // The string is compared while it is still on the stack, since Lua may collect it once it is
    // popped.
    EXPECT_STREQ(lua_tostring(lua.state, -1), "child");
    lua_pop(lua.state, 1);

    // Rectangles handed to scripts are collected.
    ASSERT_TRUE(lua.Run("for i = 1, 20000 do local r = child:GetClientRectangle() end collectgarbage()"));
    // The count is in kilobytes. Even 16 bytes kept for each of the 20000 rectangles would come to
    // about 312, over the limit.
    EXPECT_LT(lua_gc(lua.state, LUA_GCCOUNT, 0), 300);

    // A control cannot be added below its own descendant from a script either.
    ASSERT_TRUE(lua.Run("child:AddControl(parent) child:AddControl(5) count = child:GetControlsCount()"));
    // Neither the ancestor nor the number 5 raises a script error; both calls leave the child
    // without children.
    EXPECT_EQ(lua.Number("count"), 0);
}

}  // namespace

namespace {

TEST(GuiRegistrations, TheRegistryMakesTheGuiClassesByName) {
    const char* const names[] = {"GUI::Control", "GUI::Cursor", "GUI::CursorManager", "GUI::GuiImage"};
    for (const char* name : names) {
        // The smart pointer takes the new object, so each one is released at the end of its turn.
        Core::SmartPointer<Core::Object> object(Core::ClassRegistry::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
    // The HUD has a script table but can't be created by name: the registry returns null for it.
    EXPECT_EQ(Core::ClassRegistry::CreateObject("GUI::HUD"), nullptr);

    const char* const rectangleMethods[] = {"LuaZeroize", "SetPosition", "GetPosition", "SetSize", "GetSize",
                                            "SetLeft", "GetLeft", "SetBottom", "GetBottom", "SetWidth",
                                            "GetWidth", "SetHeight", "GetHeight", "GetRight", "GetTop",
                                            "IsInside", "IsValid", "Translate", "Intersect"};
    ASSERT_STREQ(GUI::NRectangle::scriptMethods[0].name, "NRectangle");
    for (size_t i = 0; i < std::size(rectangleMethods); ++i)
        EXPECT_STREQ(GUI::NRectangle::scriptMethods[i + 1].name, rectangleMethods[i]);
    // The class name at 0 and 19 methods at 1 to 19 put the end marker at 20.
    EXPECT_EQ(GUI::NRectangle::scriptMethods[20].name, nullptr);
}

}  // namespace
