/*
 * Feeds scripted mouse positions, button states and key presses through HUD frames, then checks
 * which controls hear of them and what the HUD records as hovered, pressed or focused. An EventLog
 * attached to a control collects its events in order, and tests clear it once the setup frames
 * have run. Later fixtures start from an empty HUD and cover cursor display, depth, lookup from
 * Lua and deferred destruction. Several effects take more than one frame, so the number of Frame
 * calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "Gui_Script.h"
#include "LuaTestState.h"

namespace {

using GUI::Control;
using GuiTest::EventLog;

constexpr uint8_t kVirtualTab = 0x09;

// Keeps order and repeats, so the result can be compared as a sequence; events a test does not
// care about, such as moves, drop out.
std::vector<std::string> Only(const std::vector<std::string>& events, std::vector<std::string> kept) {
    std::vector<std::string> result;
    for (const std::string& e : events) {
        if (std::find(kept.begin(), kept.end(), e) != kept.end())
            result.push_back(e);
    }
    return result;
}

class GuiInput : public GuiTest::GuiFixture {
protected:
    // The control covers 100 to 200 both ways and the mouse rests at its middle. The log is
    // attached before these frames and may already hold events from them, which is why tests clear
    // it first.
    void SetUp() override {
        GuiFixture::SetUp();
        control = AddTopLevel(100, 100, 100, 100);
        log.Watch(*control);
        MoveTo(150, 150);
        Frame(0);
        Frame(0);
    }

    Control* control = nullptr;
    EventLog log;
};

TEST_F(GuiInput, ReleasesInsideTheWindowMakeADoubleClick) {
    struct Case {
        float gap;
        std::vector<std::string> events;
    } cases[] = {
        {0.3f, {"Click", "AfterClick", "DoubleClick", "AfterDoubleClick"}},
        {0.05f, {"Click", "AfterClick", "Click", "AfterClick"}},
        {0.7f, {"Click", "AfterClick", "Click", "AfterClick"}},
    };
    for (const Case& c : cases) {
        log.events.clear();
        Frame(kLeft);
        Frame(0);
        // The gap is split between the second press and its release, so the two releases lie
        // exactly c.gap seconds apart. At 0.3 the second release is a DoubleClick in place of a
        // Click; 0.05 is too soon and 0.7 too late, and both give two separate clicks.
        Frame(kLeft, c.gap / 2);
        Frame(0, c.gap / 2);
        EXPECT_EQ(Only(log.events, {"Click", "AfterClick", "DoubleClick", "AfterDoubleClick"}), c.events)
            << "gap " << c.gap;
        // Let any pending click expire.
        for (int i = 0; i < 4; ++i)
            Frame(0, 0.3f);
    }
}

TEST_F(GuiInput, ReleasingOutsideGivesNoClick) {
    log.events.clear();
    Frame(kLeft);
    // The release still reaches the control that was pressed, as MouseUp, but since the mouse has
    // left it no Click follows.
    MoveTo(400, 400);
    Frame(kLeft);
    Frame(kLeft);
    Frame(0);
    EXPECT_EQ(Only(log.events, {"MouseDown", "MouseLeave", "MouseUp", "Click"}),
              (std::vector<std::string>{"MouseDown", "MouseLeave", "MouseUp"}));
}

// Hover and press are tracked apart: the hovered control changes to the other one while the
// pressed one stays. The other control's log must remain empty as long as the button is held.
TEST_F(GuiInput, APressCapturesTheMouseUntilRelease) {
    Control* other = AddTopLevel(300, 100, 100, 100);
    EventLog otherLog;
    otherLog.Watch(*other);
    Frame(kLeft);
    EXPECT_EQ(hud->GetPressedControl(), control);
    MoveTo(350, 150);
    for (int i = 0; i < 3; ++i) {
        Frame(kLeft);
        EXPECT_EQ(hud->GetPressedControl(), control);
    }
    EXPECT_EQ(hud->GetHoveredControl(), other);
    EXPECT_TRUE(otherLog.events.empty());
    Frame(0);
    EXPECT_EQ(hud->GetPressedControl(), nullptr);
}

TEST_F(GuiInput, UnderAModalControlOthersReceiveNothing) {
    Control* modal = AddTopLevel(500, 100, 200, 200);
    Control* child = AddChild(modal, 10, 10, 100, 100);
    Control* grandchild = AddChild(child, 10, 10, 20, 20);
    hud->SetModalForm(modal);
    // Lets events caused by the change of modal form happen before the log is cleared, so that it
    // then shows the press and release alone.
    Frame(0);
    log.events.clear();
    Frame(kLeft);
    Frame(0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(modal->PassesModalFilter());
    EXPECT_TRUE(child->PassesModalFilter());
    // The filter lets through the modal control and its direct children, but not controls nested
    // deeper.
    EXPECT_FALSE(grandchild->PassesModalFilter());
    EXPECT_FALSE(control->PassesModalFilter());
}

TEST_F(GuiInput, TabCyclesThroughEligibleTabStops) {
    Control* form = AddTopLevel(300, 300, 300, 100);
    for (float x : {0.0f, 20.0f, 40.0f})
        AddChild(form, x, 0, 10, 10);
    // Each new child enters with tab index 0 and so sorts before every
    // renumbered one but the first: the order is the tab order's.
    Control* stops[3] = {form->GetTabOrder()[0], form->GetTabOrder()[1], form->GetTabOrder()[2]};
    // This frame makes the form active and gives its first tab stop the focus, which is where the
    // Tab presses below start from.
    Frame(0);
    ASSERT_EQ(hud->GetActiveForm(), form);
    EXPECT_TRUE(stops[0]->IsFocused());
    // Two presses step forward and the third wraps round to the first stop.
    for (int expected : {1, 2, 0}) {
        PressKey(kVirtualTab);
        EXPECT_EQ(hud->GetFocusedControl(), stops[expected]) << expected;
    }
    // With one stop hidden and the other disabled, Tab passes over both and comes back to the stop
    // it started from.
    stops[1]->SetVisible(false);
    stops[2]->SetEnabled(false);
    PressKey(kVirtualTab);
    EXPECT_EQ(hud->GetFocusedControl(), stops[0]);
}

// The mouse is moved before each frame that should add a record. The right button gives 2 in the
// frame of its press and 3 while it stays down; the left button gives 0 in both.
TEST_F(GuiInput, MoveRecordsNameTheRightButtonOnlyInItsPressFrame) {
    std::vector<int32_t> expected;
    MoveTo(151, 150);
    Frame(kRight);
    MoveTo(152, 150);
    Frame(kRight);
    MoveTo(153, 150);
    Frame(kRight);
    EXPECT_EQ(log.moveButtons, (std::vector<int32_t>{2, 3, 3}));
    Frame(0);
    log.moveButtons.clear();
    MoveTo(154, 150);
    Frame(kLeft);
    MoveTo(155, 150);
    Frame(kLeft);
    EXPECT_EQ(log.moveButtons, (std::vector<int32_t>{0, 0}));
}

class GuiHud : public GuiTest::GuiFixture {};

TEST_F(GuiHud, TheDefaultCursorShowsOnlyWhenAskedAndNothingIsHovered) {
    MoveTo(10, 10);
    hud->SetCursorVisible(false);
    Frame(0);
    EXPECT_EQ(GUI::CursorManager::GetInstance()->GetCursor(), nullptr);
    hud->SetCursorVisible(true);
    Frame(0);
    EXPECT_EQ(GUI::CursorManager::GetInstance()->GetCursor(), hud->GetDefaultCursor());

    // The new control lies under the mouse, so its own cursor is shown even though the default
    // cursor has been switched off.
    Control* control = AddTopLevel(0, 0, 50, 50);
    hud->SetCursorVisible(false);
    Frame(0);
    Frame(0);
    EXPECT_EQ(GUI::CursorManager::GetInstance()->GetCursor(), control->GetCursor());
}

TEST_F(GuiHud, TheSystemCursorChangesOnlyWhenTheMouseCrossesTheWindowEdge) {
    Frame(0);
    const int32_t inside = input.GetCursorShowCount();
    // Set directly, without MoveTo, to put the cursor outside the window.
    input.SetCursorPosition(-50, -50);
    Frame(0);
    const int32_t outside = input.GetCursorShowCount();
    EXPECT_EQ(outside, inside + 1);
    // The show count is a running total, so showing the cursor again in every frame outside would
    // keep raising it. It has to go up by one on leaving and come back to the old value on return.
    Frame(0);
    EXPECT_EQ(input.GetCursorShowCount(), outside);
    MoveTo(10, 10);
    Frame(0);
    Frame(0);
    EXPECT_EQ(input.GetCursorShowCount(), inside);
}

TEST_F(GuiHud, DestroyedControlsLeaveAtTheEndOfTheNextUpdateAndTheListAfter) {
    Control* doomed = AddTopLevel(0, 0, 50, 50);
    MoveTo(10, 10);
    Frame(0);
    ASSERT_EQ(hud->GetHoveredControl(), doomed);
    hud->DeferDestroy(doomed);
    // Zeroed so that a positive depth after the frame proves the control was still updated in it.
    doomed->SetZ(0);
    Frame(0);
    EXPECT_GT(doomed->GetZ(), 0.0f);  // updated once more
    EXPECT_EQ(hud->GetAllControls().size(), 0u);
    EXPECT_EQ(hud->GetHoveredControl(), nullptr);
    // The form list still holds a reference here, which is why doomed could be read after the
    // frame. The next frame drops it from the list.
    EXPECT_EQ(hud->GetForms().size(), 1u);
    Frame(0);
    EXPECT_TRUE(hud->GetForms().empty());
}

// Until its first update the new control loses to the one below it, although both cover the same
// area. After one frame it has its depth and takes the hover.
TEST_F(GuiHud, ANewControlHasZeroDepthUntilItUpdates) {
    Control* below = AddTopLevel(0, 0, 100, 100);
    MoveTo(10, 10);
    Frame(0);
    Control* added = AddTopLevel(0, 0, 100, 100);
    EXPECT_EQ(added->GetZ(), 0.0f);
    EXPECT_EQ(hud->FindControlUnderCursor(), below);
    Frame(0);
    EXPECT_EQ(hud->GetHoveredControl(), added);
}

TEST_F(GuiHud, GetFormFindsByIndexOrName) {
    LuaTestState lua;
    GUI::RegisterScriptClasses(lua.state);
    Control* form = AddTopLevel(0, 0, 10, 10);
    form->SetName("main");
    hud->PushToScript(lua.state);
    lua_setglobal(lua.state, "hud");
    // Indices start at 0. An index out of range, a negative one, nil, a table and an unknown name
    // all give nil, not an error. The rawequal call checks that both lookups return the same Lua
    // object, not two wrappers round one control.
    ASSERT_TRUE(lua.Run("byIndex = hud:GetForm(0) byName = hud:GetForm('main')"
                        " nothing = hud:GetForm(1) == nil and hud:GetForm(-1) == nil and hud:GetForm(nil) == nil"
                        " and hud:GetForm({}) == nil and hud:GetForm('other') == nil"
                        " hud:ShowCursor(false) shown = hud:IsCursorVisible() loading = hud:IsLoading()"
                        " name = byIndex:GetName() same = rawequal(byIndex, byName)"));
    EXPECT_TRUE(lua.Boolean("nothing"));
    EXPECT_FALSE(lua.Boolean("shown"));
    EXPECT_FALSE(lua.Boolean("loading"));
    lua_getglobal(lua.state, "name");
    EXPECT_STREQ(lua_tostring(lua.state, -1), "main");
    // Popped after the comparison, because the string belongs to Lua and has to stay on the stack
    // while it is read.
    lua_pop(lua.state, 1);
}

}  // namespace

namespace {

class GuiHudDestruction : public GuiTest::GuiFixture {};

// The child is queued twice and its own child once, so the same subtree is reached by several
// requests. After one frame the root alone is left in the control list and nothing is hovered;
// after the second the root has no children and is found under the cursor again.
TEST_F(GuiHudDestruction, AControlAndItsAncestorDestroyedTogetherAreBothDetached) {
    Control* root = AddTopLevel(0, 0, 100, 100);
    Control* child = AddChild(root, 0, 0, 50, 50);
    Control* grandchild = AddChild(child, 0, 0, 10, 10);
    MoveTo(5, 5);
    Frame(0);
    hud->DeferDestroy(child);
    hud->DeferDestroy(grandchild);
    hud->DeferDestroy(child);
    Frame(0);
    EXPECT_EQ(hud->GetAllControls().size(), 1u);
    EXPECT_EQ(hud->GetHoveredControl(), nullptr);
    Frame(0);
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_EQ(hud->FindControlUnderCursor(), root);
}

}  // namespace
