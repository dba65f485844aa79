#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "Core_File.h"
#include "GuiTestSupport.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_RadioButton.h"
#include "WidgetTestSupport.h"

namespace {

using GUI::Button;
using GUI::Form;
using GUI::RadioButton;

// A control that counts the live ones of its kind and can be made to hold
// any control in any of its lists, as a damaged stream can make it.
class CountedControl : public GUI::Control {
    CORE_DECLARE_CLASS(CountedControl)

public:
    enum Held { kChild, kPendingRemoval, kTabStop, kFrontChild };

    CountedControl() { ++live; }
    ~CountedControl() override { --live; }
    void Hold(GUI::Control* control, Held where = kTabStop) {
        switch (where) {
            case kChild: children.emplace_back(control); break;
            case kPendingRemoval: pendingRemovals.emplace_back(control); break;
            case kTabStop: tabOrder.emplace_back(control); break;
            case kFrontChild: frontChild = control; break;
        }
    }
    // Holds the control and becomes its parent, which no call of the GUI
    // allows for a control and its own ancestor.
    void Adopt(CountedControl* control, Held where) {
        control->parent = this;
        Hold(control, where);
    }

    static int live;
};

int CountedControl::live = 0;
CORE_DEFINE_CLASS(CountedControl, "GuiTest::CountedControl", "Gui_PersistenceTest")

struct ClickCounter {
    int clicks = 0;
    void OnClick(GUI::Control*) { ++clicks; }
};

class GuiPersistence : public GuiTest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultFormSkin", 7));
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultButtonSkin", 5));
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultRadioButtonSkin", 10));
        ASSERT_TRUE(GuiTest::WriteTestFont("DefaultFont", 16, 10));
    }

    // A form at (100, 100) holding a button and two radio buttons.
    void BuildGui() {
        Form* form = new Form();
        form->SetPosition(Math::Point2D(100, 100));
        form->SetName("main");
        Button* button = new Button();
        button->SetName("ok");
        button->Click.Subscribe(&counter, &ClickCounter::OnClick);
        form->AddControl(button);
        for (float x : {20.0f, 50.0f}) {
            RadioButton* radio = new RadioButton();
            radio->SetPosition(Math::Point2D(x, 100));
            form->AddControl(radio);
        }
        hud->AddForm(form);
        MoveTo(400, 300);
        Frame(0);
        Frame(0);
    }

    std::vector<uint8_t> Save() {
        Core::MemoryFile file;
        hud->Save(file);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    bool Load(const std::vector<uint8_t>& bytes) {
        hud->Clear();
        Core::MemoryFile file(bytes.data(), bytes.size());
        return hud->Load(file);
    }

    void ExpectCleared() {
        EXPECT_TRUE(hud->GetForms().empty());
        EXPECT_TRUE(hud->GetAllControls().empty());
        EXPECT_FALSE(hud->IsLoading());
    }

    ClickCounter counter;
};

TEST_F(GuiPersistence, AGuiSavesLoadsAndSavesAgainToTheSameBytes) {
    BuildGui();
    const std::vector<uint8_t> saved = Save();
    MoveTo(10, 10);
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Save(), saved);

    ASSERT_EQ(hud->GetForms().size(), 1u);
    Form* form = dynamic_cast<Form*>(hud->GetForms()[0].Get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetName(), Core::String("main"));
    Button* button = dynamic_cast<Button*>(form->FindChild("ok"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), form);
    bool inTabOrder = false;
    for (const auto& stop : form->GetTabOrder())
        inTabOrder = inTabOrder || stop.Get() == button;
    EXPECT_TRUE(inTabOrder);
    // One object per reference: the HUD's registry holds the same button.
    bool registered = false;
    for (GUI::Control* control : hud->GetAllControls())
        registered = registered || control == button;
    EXPECT_TRUE(registered);

    // The cursor went back to where it was at saving.
    Frame(0);
    int32_t x = 0;
    int32_t y = 0;
    mouse->GetPositionXY(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);

    // Handlers added by code are gone; the close button still closes.
    const GUI::NRectangle buttonRectangle = button->GetRectangle();
    MoveTo(int32_t(buttonRectangle.x + 5), int32_t(buttonRectangle.y + 5));
    Frame(0);
    Frame(0);
    Frame(kLeft);
    Frame(0);
    EXPECT_EQ(counter.clicks, 0);
    const GUI::NRectangle close = form->GetCloseButton()->GetRectangle();
    MoveTo(int32_t(close.x + 5), int32_t(close.y + 5));
    Frame(0);
    Frame(0);
    Frame(kLeft);
    Frame(0);
    Frame(0);
    EXPECT_TRUE(hud->GetForms().empty());
}

TEST_F(GuiPersistence, ASavedMousePositionOutsideTheWindowIsClamped) {
    BuildGui();
    const std::vector<uint8_t> saved = Save();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, y;
        int32_t expectedX, expectedY;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 10.5f, 0, 10},
        {-50.0f, 5000.0f, 0, GuiTest::kScreenHeight - 1},
        {inf, -inf, 0, 0},
        {1e30f, 300.9f, GuiTest::kScreenWidth - 1, 300},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = saved;
        // The stream ends with the mouse position.
        std::memcpy(bytes.data() + bytes.size() - 8, &c.x, 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &c.y, 4);
        ASSERT_TRUE(Load(bytes));
        Frame(0);
        int32_t x = -1;
        int32_t y = -1;
        mouse->GetPositionXY(x, y);
        EXPECT_EQ(x, c.expectedX) << c.x;
        EXPECT_EQ(y, c.expectedY) << c.y;
    }
}

TEST_F(GuiPersistence, DamagedStreamsLoadNothingAndLeaveTheHudCleared) {
    BuildGui();
    const std::vector<uint8_t> saved = Save();
    for (size_t length = 0; length < saved.size(); length += 1) {
        std::vector<uint8_t> cut(saved.begin(), saved.begin() + length);
        EXPECT_FALSE(Load(cut)) << length;
        ExpectCleared();
    }

    std::vector<uint8_t> huge = saved;
    const uint32_t count = 0xFFFFFFFFu;
    std::memcpy(huge.data(), &count, sizeof(count));
    EXPECT_FALSE(Load(huge));
    ExpectCleared();
}

// Controls a stream made but the GUI did not take are freed with the stream,
// even where they hold each other.
TEST_F(GuiPersistence, ControlsHoldingEachOtherAreFreedWithTheStream) {
    std::vector<uint8_t> refused;
    std::vector<uint8_t> accepted;
    {
        // A child holding its own form.
        CountedControl* form = new CountedControl();
        Core::SmartPointer<CountedControl> child(new CountedControl());
        form->AddControl(child);
        child->Hold(form);
        hud->AddForm(form);
        refused = Save();
        child->ReleaseHeldControls();
        hud->Clear();
    }
    {
        // Two controls holding each other as a form's user data.
        Core::SmartPointer<CountedControl> a(new CountedControl());
        Core::SmartPointer<CountedControl> b(new CountedControl());
        a->Hold(b);
        b->Hold(a);
        hud->AddForm(new Form());
        hud->GetForms()[0]->SetUserData(a);
        accepted = Save();
        a->ReleaseHeldControls();
        b->ReleaseHeldControls();
        hud->Clear();
    }
    ASSERT_EQ(CountedControl::live, 0);

    EXPECT_FALSE(Load(refused));
    ExpectCleared();
    EXPECT_EQ(CountedControl::live, 0);
    for (size_t length = 0; length < refused.size(); length += 7) {
        EXPECT_FALSE(Load(std::vector<uint8_t>(refused.begin(), refused.begin() + length)));
        EXPECT_EQ(CountedControl::live, 0) << length;
    }

    EXPECT_TRUE(Load(accepted));
    EXPECT_EQ(CountedControl::live, 0);
    ASSERT_EQ(hud->GetForms().size(), 1u);
    EXPECT_EQ(hud->GetForms()[0]->GetUserData(), nullptr);
    hud->Clear();
}

// A control read from any stream, outside a HUD load too, holds only its own
// children, and no parent chain loops: controls a stream made hold each other
// are freed with the last outside reference.
TEST_F(GuiPersistence, ControlsReadOutsideAHudLoadHoldOnlyTheirOwnChildren) {
    const auto saved = [](GUI::Control* control) {
        Core::MemoryFile file;
        file.WriteObject(control);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    };
    const auto read = [](const std::vector<uint8_t>& bytes) {
        Core::MemoryFile file(bytes.data(), bytes.size());
        return Core::SmartPointer<GUI::Control>(file.ReadObjectAs<GUI::Control>());
    };
    for (CountedControl::Held where :
         {CountedControl::kChild, CountedControl::kPendingRemoval, CountedControl::kTabStop,
          CountedControl::kFrontChild}) {
        SCOPED_TRACE(where);
        std::vector<uint8_t> selfHeld;
        std::vector<uint8_t> heldByEachOther;
        {
            Core::SmartPointer<CountedControl> a(new CountedControl());
            a->Adopt(a, where);
            selfHeld = saved(a);
            a->ReleaseHeldControls();
            Core::SmartPointer<CountedControl> b(new CountedControl());
            a->Adopt(b, where);
            b->Adopt(a, where);
            heldByEachOther = saved(a);
            a->ReleaseHeldControls();
            b->ReleaseHeldControls();
        }
        ASSERT_EQ(CountedControl::live, 0);
        Core::SmartPointer<GUI::Control> control = read(selfHeld);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetParent(), nullptr);
        EXPECT_EQ(control->GetChildCount(), 0u);
        EXPECT_TRUE(control->GetTabOrder().empty());
        control = nullptr;
        EXPECT_EQ(CountedControl::live, 0);
        // Of two controls each the other's parent, one keeps the other.
        control = read(heldByEachOther);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetParent(), nullptr);
        control = nullptr;
        EXPECT_EQ(CountedControl::live, 0);
    }

    // A sound parent keeps its child.
    Core::SmartPointer<CountedControl> parent(new CountedControl());
    parent->AddControl(new CountedControl());
    Core::SmartPointer<GUI::Control> control = read(saved(parent));
    parent = nullptr;
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->GetChildCount(), 1u);
    EXPECT_EQ(control->GetChild(0)->GetParent(), control.Get());
    EXPECT_EQ(control->GetTabOrder().size(), 1u);
    control = nullptr;
    EXPECT_EQ(CountedControl::live, 0);
}

// A form's close button is one of its children: read outside a HUD load, a
// form naming any other control there, even the control that holds the form,
// keeps none.
TEST_F(GuiPersistence, AFormReadOutsideAHudLoadKeepsOnlyItsOwnCloseButton) {
    Core::SmartPointer<Button> holder(new Button());
    Core::SmartPointer<Form> form(new Form());
    ASSERT_TRUE(holder->AddControl(form));
    Core::MemoryFile file;
    file.WriteObject(holder);
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    holder = nullptr;
    form = nullptr;

    // The holder is the stream's first object, the form's close button its
    // third; the last reference to that button is the form's close button
    // field: it is made to name the holder.
    const std::string className = "GUI::Button";
    std::vector<uint8_t> pattern{1};
    const uint32_t length = uint32_t(className.size());
    const int32_t closeButtonId = 3;
    pattern.insert(pattern.end(), reinterpret_cast<const uint8_t*>(&length),
                   reinterpret_cast<const uint8_t*>(&length) + 4);
    pattern.insert(pattern.end(), className.begin(), className.end());
    pattern.insert(pattern.end(), reinterpret_cast<const uint8_t*>(&closeButtonId),
                   reinterpret_cast<const uint8_t*>(&closeButtonId) + 4);
    const auto last = std::find_end(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(last, bytes.end());
    const int32_t holderId = 1;
    std::memcpy(&*(last + pattern.size() - 4), &holderId, 4);

    Core::SmartPointer<Button> read;
    {
        Core::MemoryFile in(bytes.data(), bytes.size());
        read = in.ReadObjectAs<Button>();
    }
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetChildCount(), 1u);
    Form* readForm = dynamic_cast<Form*>(read->GetChild(0));
    ASSERT_NE(readForm, nullptr);
    EXPECT_EQ(readForm->GetCloseButton(), nullptr);
    EXPECT_EQ(read->GetReferenceCount(), 1);
}

TEST_F(GuiPersistence, ACursorWhereAControlStandsIsRefused) {
    // A HUD stream with no controls and a control where the cursor goes.
    Core::MemoryFile file;
    for (int i = 0; i < 4; ++i)
        file << uint32_t(0);
    Core::SmartPointer<GUI::Control> control(new GUI::Control());
    file.WriteObject(control);
    for (int i = 0; i < 7; ++i)
        file.WriteObject(nullptr);
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    bytes.resize(bytes.size() + 256, 0);
    EXPECT_FALSE(Load(bytes));
    ExpectCleared();
}

}  // namespace
