/*
 * Drives a HUD with scripted mouse frames to pin down how forms are measured, dragged, made modal,
 * focused, tinted and closed. The fixture writes the default skin and font files first, then tests
 * add forms to the HUD, place the mouse, and run frames with a button held or released. State is
 * read back from the form, from the HUD, or from the render queue once the frames have run. Two
 * Form subclasses replace the hooks, one to count calls and one to log their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GuiTestSupport.h"
#include "Gui_Form.h"
#include "WidgetTestSupport.h"
#include "Internal_RenderQueue.h"

namespace {

using GUI::Button;
using GUI::Form;
using GUI::NRectangle;

// The two hooks only count and do not forward to Form. The counts are public so that a test can
// read them straight off the form it added.
class CountingForm : public Form {
public:
    void OnClose() override { ++closes; }
    void OnAdded() override { ++adds; }
    int closes = 0;
    int adds = 0;
};

class GuiForm : public GuiTest::GuiFixture {
protected:
    // The files are written before a test builds a form or button. A failed ASSERT here makes
    // GoogleTest skip the test body, so no test runs with a skin or the font unwritten.
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultFormSkin", 7));
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultButtonSkin", 5));
        ASSERT_TRUE(GuiTest::WriteTestFont("DefaultFont", 16, 10));
    }

    // The HUD holds the form by a counted reference once it is added, so the returned raw pointer
    // is good for as long as the HUD keeps the form. A test that closes its form needs a reference
    // of its own.
    CountingForm* AddFormAt(float x, float y) {
        CountingForm* form = new CountingForm();
        form->SetPosition(Math::Point2D(x, y));
        hud->AddForm(form);
        return form;
    }

    // Runs two frames with the same buttons, so that a mouse move and the hover that follows from
    // it are in place before the test presses anything.
    void Settle(uint32_t buttons) {
        Frame(buttons);
        Frame(buttons);
    }

    static std::pair<float, float> Position(const Form* form) {
        return {form->GetPosition().x, form->GetPosition().y};
    }

    // Compares addresses, not contents: the question is whether this very item was put in the
    // queue.
    bool Submitted(const Engine::ScreenObject& item) {
        const auto& items = Queue().GetScreenObjects();
        return std::any_of(items.begin(), items.end(), [&](const auto& entry) { return entry.Get() == &item; });
    }
};

TEST_F(GuiForm, ADefaultFormFramesItsClientAreaAndPlacesTheCloseButtonInTheCorner) {
    Core::SmartPointer<Form> form(new Form());
    EXPECT_EQ(form->GetClientRectangle(), NRectangle(8, 8, 240, 216));
    Button* close = form->GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetName(), Core::String("CloseCloseClose"));
    EXPECT_FALSE(close->GetTabStop());
    EXPECT_EQ(close->GetRectangle(), NRectangle(234, 234, 20, 20));

    // The expected sides fit the caption height minus 2, held between 2 and 20: 10 gives 8, 3
    // would give 1 but gives 2, and 40 would give 38 but gives 20. The right and top edges stay at
    // 254 throughout, so the button grows from the form's corner inwards.
    const struct {
        float caption;
        float side;
    } cases[] = {{10, 8}, {3, 2}, {40, 20}};
    for (const auto& c : cases) {
        form->SetMeasure(Form::kCaptionHeight, c.caption);
        EXPECT_EQ(close->GetWidth(), c.side) << c.caption;
        EXPECT_EQ(close->GetRectangle().x + close->GetWidth(), 254.0f);
        EXPECT_EQ(close->GetRectangle().y + close->GetHeight(), 254.0f);
    }
}

TEST_F(GuiForm, OneFormAtATimeIsModal) {
    Form* first = AddFormAt(0, 0);
    Form* second = AddFormAt(300, 0);
    EXPECT_EQ(static_cast<CountingForm*>(first)->adds, 1);
    first->SetModal(true);
    second->SetModal(true);
    EXPECT_FALSE(first->GetModal());
    EXPECT_TRUE(second->GetModal());
    EXPECT_EQ(hud->GetModalForm(), second);
    EXPECT_EQ(hud->GetActiveForm(), second);

    // A form flagged modal that is not the HUD's modal form clears only itself.
    Form* third = AddFormAt(600, 0);
    third->SetModal(true);
    // Moves the HUD's modal form back to the second while the third keeps its own flag, which sets
    // up the mismatch that the next call has to handle.
    hud->SetModalForm(second);
    third->SetModal(false);
    EXPECT_FALSE(third->GetModal());
    EXPECT_EQ(hud->GetModalForm(), second);

    // A press blocked by the modal form makes it flash.
    MoveTo(50, 50);
    // The point (50, 50) lies on the first form, which the modal second form shuts out, so the
    // press shows up as a flash of the second.
    Settle(0);
    Frame(kLeft);
    EXPECT_TRUE(second->IsFlashing());
    for (int i = 0; i < 60; ++i)
        Frame(0);
    EXPECT_FALSE(second->IsFlashing());
}

// While dragging, the position comes from where the drag began, not from adding up steps. The
// mouse goes from (150, 340) to (170, 330), so the form goes from (100, 100) to (120, 90). After
// the form is put at (0, 0), a move to x 180 gives 100 + 30 = 130, not 0 + 10.
TEST_F(GuiForm, ACaptionDragFollowsTheMouseOnlyWhenItMoves) {
    Form* form = AddFormAt(100, 100);
    MoveTo(150, 340);
    Settle(0);
    Frame(kLeft);
    EXPECT_TRUE(form->IsDragging());
    MoveTo(170, 330);
    Frame(kLeft);
    EXPECT_EQ(Position(form), std::make_pair(120.0f, 90.0f));
    // Moving the form back under a still mouse changes nothing while the mouse rests.
    form->SetPosition(Math::Point2D(0, 0));
    Frame(kLeft);
    EXPECT_EQ(Position(form), std::make_pair(0.0f, 0.0f));
    MoveTo(180, 330);
    Frame(kLeft);
    EXPECT_EQ(Position(form), std::make_pair(130.0f, 90.0f));
    Frame(0);
    EXPECT_FALSE(form->IsDragging());
    // With the button up, further movement must leave the form at its last dragged position.
    MoveTo(200, 330);
    Frame(0);
    EXPECT_EQ(Position(form), std::make_pair(130.0f, 90.0f));
}

TEST_F(GuiForm, ShowingOnlyControlsHidesTheFormButNotItsChildren) {
    Form* form = AddFormAt(100, 100);
    Button* child = new Button();
    child->SetControlSize(50, 20);
    form->AddControl(child);
    form->SetShowOnlyControls(true);
    EXPECT_FALSE(form->GetCloseButton()->GetVisible());
    // Emptied so that the queue afterwards holds what this one frame submitted, not items left
    // from earlier.
    Queue().ClearScreenObjects();
    Frame(0);
    EXPECT_FALSE(Submitted(form->GetCaptionImage()->GetRenderItem(4)));
    EXPECT_TRUE(Submitted(child->GetSkin()->GetRenderItem(4)));

    // The same point starts a caption drag in the test above; with the form hidden, the press must
    // not.
    MoveTo(150, 340);
    Settle(0);
    Frame(kLeft);
    EXPECT_FALSE(form->IsDragging());
}

// Writes its hook and focus calls into a shared log, with the form the HUD
// calls active when the hook runs.
class RecordingForm : public Form {
public:
    RecordingForm(const char* name, std::vector<std::string>& log) : name(name), log(log) {}
    void OnAdded() override {
        const Control* active = GUI::HUD::GetInstance()->GetActiveForm();
        log.push_back(name + ".OnAdded, active " + (active == this ? "self" : active ? "other" : "none"));
    }
    // Logs before calling the base, so the entry comes ahead of whatever Form::GainFocus sets off.
    // LoseFocus keeps the same order.
    void GainFocus() override {
        log.push_back(name + ".GainFocus");
        Form::GainFocus();
    }
    void LoseFocus() override {
        log.push_back(name + ".LoseFocus");
        Form::LoseFocus();
    }
    std::string name;
    std::vector<std::string>& log;
};

// The first hook sees no active form and the second still sees the first form, so AddForm runs the
// hook before it changes the active form. The old form then loses the focus before the new one
// gains it.
TEST_F(GuiForm, AnAddedFormsHookRunsBeforeItTakesTheFocus) {
    std::vector<std::string> log;
    hud->AddForm(new RecordingForm("first", log));
    hud->AddForm(new RecordingForm("second", log));
    EXPECT_EQ(log, (std::vector<std::string>{"first.OnAdded, active none", "first.GainFocus",
                                             "second.OnAdded, active other", "first.LoseFocus",
                                             "second.GainFocus"}));
}

TEST_F(GuiForm, AnInactiveFormTakesTheInactiveTint) {
    Form* back = AddFormAt(0, 0);
    Form* front = AddFormAt(300, 0);
    hud->SetActiveForm(front);
    Frame(0);
    const Math::Color& inactive = back->GetInactiveModulationColor();
    EXPECT_EQ(back->GetTint().r, inactive.r);
    EXPECT_EQ(back->GetTint().b, inactive.b);
    EXPECT_EQ(front->GetTint().r, front->GetModulationColor().r);
}

TEST_F(GuiForm, TheCloseButtonClosesTheFormAtTheNextUpdate) {
    CountingForm* form = AddFormAt(100, 100);
    // A second reference keeps the form alive when the HUD drops it, so form->closes stays
    // readable.
    Core::SmartPointer<Form> keep(form);
    // The middle of the close button: the form's 100, plus the button's offset of 234, plus half
    // its side of 20.
    MoveTo(344, 344);
    Settle(0);
    ASSERT_EQ(hud->GetHoveredControl(), form->GetCloseButton());
    Frame(kLeft);
    Frame(0);
    EXPECT_EQ(form->closes, 1);
    // OnClose has already been counted by now; the HUD's list is checked one frame later.
    Frame(0);
    EXPECT_TRUE(hud->GetForms().empty());
}

}  // namespace
