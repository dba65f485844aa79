/*
 * Drives radio buttons through frames, mouse input and direct SetChecked calls, then reads back
 * their checked state and the skin frame they show. The fixture writes the skin before a button is
 * made, AddGroup puts three siblings under one parent, and ClickAt supplies the click. Checking a
 * button unchecks its checked sibling, and a group's first update can check a button by itself, so
 * the results depend on where Frame is called.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "Gui_RadioButton.h"
#include "WidgetTestSupport.h"

namespace {

using GUI::Control;
using GUI::RadioButton;

// Records, for each checked event, whether the previously checked sibling
// was still checked at that moment.
struct CheckedLog {
    RadioButton* watched = nullptr;
    std::vector<bool> watchedWasChecked;
    // A null watched is recorded as false, so the log still grows by one per event.
    void OnChecked(Control*) { watchedWasChecked.push_back(watched && watched->GetChecked()); }
};

class GuiRadioButton : public GuiTest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The frame numbers tested below go up to 7, which 10 frames cover. A failed assertion
        // here keeps the test body from running.
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultRadioButtonSkin", 10));
    }

    // Three radio buttons 30 units apart in a top-level control at (x, 100).
    Control* AddGroup(float x, RadioButton* (&radios)[3]) {
        Control* parent = AddTopLevel(x, 100, 200, 100);
        for (int i = 0; i < 3; ++i) {
            radios[i] = new RadioButton();
            radios[i]->SetPosition(Math::Point2D(10.0f + 30.0f * i, 10.0f));
            parent->AddControl(radios[i]);
        }
        return parent;
    }

    // Two frames pass with the button up before the press, and the last Frame(0) releases it,
    // which completes the click.
    void ClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        Frame(0);
        Frame(0);
        Frame(kLeft);
        Frame(0);
    }

    static uint32_t FrameShown(const RadioButton* radio) { return radio->GetSkin()->GetSelectedFrame(); }
};

TEST_F(GuiRadioButton, ANewRadioButtonIsSmallUncheckedAndHasNoSkinName) {
    Core::SmartPointer<RadioButton> radio(new RadioButton());
    EXPECT_EQ(radio->GetWidth(), 13.0f);
    EXPECT_EQ(radio->GetHeight(), 13.0f);
    EXPECT_FALSE(radio->GetChecked());
    EXPECT_EQ(FrameShown(radio), 1u);
    EXPECT_TRUE(radio->GetSkinName().empty());
}

TEST_F(GuiRadioButton, ClickingOneChecksItBeforeItsCheckedSiblingIsUnchecked) {
    RadioButton* radios[3];
    AddGroup(100, radios);
    radios[1]->SetChecked(true);
    Frame(0);
    ASSERT_TRUE(radios[1]->GetChecked());

    CheckedLog log;
    log.watched = radios[1];
    radios[2]->Checked.Subscribe(&log, &CheckedLog::OnChecked);
    // radios[2] starts at (100 + 70, 100 + 10) = (170, 110) and is 13 units each way, so this
    // point is inside it.
    ClickAt(175, 115);

    EXPECT_EQ(log.watchedWasChecked, std::vector<bool>{true});
    EXPECT_FALSE(radios[0]->GetChecked());
    EXPECT_FALSE(radios[1]->GetChecked());
    EXPECT_TRUE(radios[2]->GetChecked());
    EXPECT_GE(FrameShown(radios[2]), 5u);
    EXPECT_EQ(FrameShown(radios[1]), radios[1]->IsFocused() ? 0u : 1u);

    // Checking the checked one again raises nothing.
    radios[2]->SetChecked(true);
    EXPECT_EQ(log.watchedWasChecked.size(), 1u);

    // Unchecking the only checked one leaves none checked for good.
    radios[2]->SetChecked(false);
    Frame(0);
    Frame(0);
    for (RadioButton* radio : radios)
        EXPECT_FALSE(radio->GetChecked());
}

TEST_F(GuiRadioButton, GroupsUnderDifferentParentsAreIndependent) {
    RadioButton* left[3];
    RadioButton* right[3];
    AddGroup(100, left);
    AddGroup(400, right);
    left[2]->SetEnabled(false);
    // The first update checks the first enabled button of each group.
    Frame(0);
    EXPECT_TRUE(left[0]->GetChecked());
    EXPECT_TRUE(right[0]->GetChecked());
    // No frame runs after this call, so right[0] has to be unchecked within SetChecked itself.
    right[1]->SetChecked(true);
    EXPECT_TRUE(left[0]->GetChecked());
    EXPECT_FALSE(right[0]->GetChecked());
}

TEST_F(GuiRadioButton, ADisabledCheckedButtonShowsFrameSeven) {
    RadioButton* radios[3];
    AddGroup(100, radios);
    radios[1]->SetChecked(true);
    radios[1]->SetEnabled(false);
    // The frame follows SetEnabled at once, without an update in between.
    EXPECT_EQ(FrameShown(radios[1]), 7u);
    radios[1]->SetEnabled(true);
    EXPECT_EQ(FrameShown(radios[1]), 6u);
}

}  // namespace
