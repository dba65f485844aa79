/*
 * Turns the state of a radio button into a skin frame and passes events on to the base control.
 * The mouse, click and focus methods do nothing while the button is effectively disabled. A click
 * goes through SetChecked, which unchecks the siblings, before the base raises the click. The skin
 * is placed in absolute coordinates, so moves of the button or its ancestors must be pushed to it;
 * it is drawn from the post-update hook.
 */
#include "Gui_RadioButton.h"

#include "Gui_HUD.h"
#include "Gui_ResourcePaths.h"

namespace GUI {

CORE_DEFINE_CLASS(RadioButton, "GUI::RadioButton", "Gui_RadioButton")

namespace {

constexpr uint32_t kFocusedFrame = 0;
constexpr uint32_t kNormalFrame = 1;
constexpr uint32_t kDisabledFrame = 2;
constexpr uint32_t kHoverFrame = 3;
constexpr uint32_t kPressedFrame = 4;
// Added to an unchecked frame: checked hover is 3 + 5 = 8.
constexpr uint32_t kCheckedOffset = 5;

// With no HUD yet, a button counts as made by hand and gets its default skin.
bool Loading() {
    const HUD* hud = HUD::GetInstance();
    return hud && hud->IsLoading();
}

}  // namespace

RadioButton::RadioButton() {
    // A button made by the stream gets its skin in Load. Until then it has none, which is why the
    // methods below test the skin first.
    if (Loading())
        return;
    width = 13.0f;
    height = 13.0f;
    skin = new ("Gui_RadioButton", __LINE__) GuiImage(GetSkinPath("DefaultRadioButtonSkin"), Math::Point2D(13, 13));
    skin->SetPosition(Math::Point2D(0.0f, 0.0f));
    ShowRestingFrame();
}

RadioButton::~RadioButton() = default;

void RadioButton::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// Reads the checked flag at the time of the call, so a change of the flag shows only after another
// call.
void RadioButton::ShowFrame(uint32_t uncheckedFrame) {
    if (skin)
        skin->SetFrame(uncheckedFrame + (checked ? kCheckedOffset : 0));
}

void RadioButton::ShowRestingFrame() {
    // Focus is tested first, so the enabled state decides only for an unfocused button.
    if (focused)
        ShowFrame(kFocusedFrame);
    else
        ShowFrame(IsEffectivelyEnabled() ? kNormalFrame : kDisabledFrame);
}

void RadioButton::SetChecked(bool value) {
    if (!checked && value) {
        // Set before the handlers run, so a handler that checks this button again lands in the
        // other branch and raises nothing twice.
        checked = 1;
        RaiseChecked();
        if (parent) {
            for (size_t i = 0; i < parent->GetChildCount(); ++i) {
                // The cast gives null for other kinds of control, which are passed over.
                RadioButton* sibling = dynamic_cast<RadioButton*>(parent->GetChild(i));
                if (sibling && sibling != this && sibling->checked)
                    sibling->SetChecked(false);
            }
        }
    } else {
        // Taken when unchecking and when checking a checked button. It raises nothing and leaves
        // siblings alone, which also ends the recursion from the loop above.
        checked = value;
    }
    ShowRestingFrame();
}

void RadioButton::SetPosition(const Math::Point2D& point) {
    // The base goes first, because the absolute position read next depends on the new one.
    Control::SetPosition(point);
    if (skin)
        skin->SetPosition(GetAbsolutePosition());
}

void RadioButton::SetVisible(bool value) {
    Control::SetVisible(value);
    if (skin)
        skin->SetVisible(value);
}

void RadioButton::SetModulationColor(const Math::Color& value) {
    Control::SetModulationColor(value);
    if (skin)
        skin->SetModulationColor(value);
}

void RadioButton::RaiseClick() {
    if (!IsEffectivelyEnabled())
        return;
    // Checked before the base raises the click, so click handlers see the new state. Clicking a
    // checked button still raises the click.
    SetChecked(true);
    Control::RaiseClick();
}

void RadioButton::RaiseSpareEvent() {
    if (IsEffectivelyEnabled())
        Control::RaiseSpareEvent();
}

void RadioButton::RaiseAfterClick() {
    if (IsEffectivelyEnabled())
        Control::RaiseAfterClick();
}

void RadioButton::RaiseAfterDoubleClick() {
    if (IsEffectivelyEnabled())
        Control::RaiseAfterDoubleClick();
}

void RadioButton::RaiseMouseHover() {
    if (IsEffectivelyEnabled())
        Control::RaiseMouseHover();
}

void RadioButton::RaiseMouseMove(const MouseEventArgs& args) {
    if (IsEffectivelyEnabled())
        Control::RaiseMouseMove(args);
}

void RadioButton::RaiseMouseEnter() {
    if (!IsEffectivelyEnabled())
        return;
    ShowFrame(kHoverFrame);
    Control::RaiseMouseEnter();
}

void RadioButton::RaiseMouseLeave() {
    if (!IsEffectivelyEnabled())
        return;
    ShowFrame(focused ? kFocusedFrame : kNormalFrame);
    Control::RaiseMouseLeave();
}

void RadioButton::RaiseMouseUp(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    ShowFrame(kHoverFrame);
    Control::RaiseMouseUp(args);
}

void RadioButton::RaiseMouseDown(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    ShowFrame(kPressedFrame);
    Control::RaiseMouseDown(args);
}

void RadioButton::RaiseResize() {
    if (skin) {
        skin->SetWidth(width);
        skin->SetHeight(height);
    }
    Control::RaiseResize();
}

void RadioButton::SetSkin() {
    const GuiImage model;
    // The old skin serves as the model and is replaced only once the new one is made; without one,
    // a default image stands in.
    skin = GuiImage::CreateFrom(GetSkinPath(skinName), skin ? *skin : model);
}

void RadioButton::UpdatePosition() {
    if (skin)
        skin->SetPosition(GetAbsolutePosition());
    // Absolute positions depend on the ancestors, so the whole subtree is refreshed, even under a
    // button with no skin.
    for (const Core::SmartPointer<Control>& child : children)
        child->UpdatePosition();
}

void RadioButton::OnEnabledChanged() { ShowFrame(IsEffectivelyEnabled() ? kNormalFrame : kDisabledFrame); }

void RadioButton::OnOpacityChanged() {
    if (skin)
        skin->SetOpacity(GetEffectiveOpacity());
}

void RadioButton::GainFocus() {
    if (!IsEffectivelyEnabled())
        return;
    Control::GainFocus();
    ShowFrame(kFocusedFrame);
}

void RadioButton::LoseFocus() {
    if (!IsEffectivelyEnabled())
        return;
    Control::LoseFocus();
    ShowFrame(kNormalFrame);
}

void RadioButton::PostUpdateHook(float) {
    if (!IsEffectivelyVisible() || !skin)
        return;
    // Passed on at each draw, so a changed z takes effect without a separate notification.
    skin->SetDepth(z);
    skin->Draw(GetClipRectangle());
}

void RadioButton::Save(Core::File& file) const {
    Control::Save(file);
    file << skin << checked;
}

void RadioButton::Load(Core::File& file) {
    Control::Load(file);
    // Filled directly rather than through SetChecked, so loading raises no checked handlers and
    // unchecks no siblings. The order must match Save.
    file >> skin >> checked;
}

}  // namespace GUI
