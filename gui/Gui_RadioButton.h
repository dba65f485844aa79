#pragma once
// A radio button: a control with a checked state, drawn as a skin of ten
// frames (focused, normal, disabled, hover, pressed; unchecked, then
// checked). The radio buttons under one parent form a group: checking one
// unchecks the others. Its text is not drawn.
//
// Stream record, after the control's:
//   skin     object reference
//   checked  u8
// The checked handlers are not stored.

#include "Gui_Control.h"
#include "Gui_GuiImage.h"

namespace GUI {

class RadioButton : public Control {
    CORE_DECLARE_CLASS(RadioButton)

public:
    static constexpr const char* kScriptName = "RadioButton";

    RadioButton();
    ~RadioButton() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void SetPosition(const Math::Point2D& point) override;
    void SetVisible(bool value) override;
    void SetModulationColor(const Math::Color& value) override;
    void RaiseClick() override;
    void RaiseSpareEvent() override;
    void RaiseAfterClick() override;
    void RaiseAfterDoubleClick() override;
    void RaiseMouseHover() override;
    void RaiseMouseMove(const MouseEventArgs& args) override;
    void RaiseMouseEnter() override;
    void RaiseMouseLeave() override;
    void RaiseMouseUp(const MouseEventArgs& args) override;
    void RaiseMouseDown(const MouseEventArgs& args) override;
    void RaiseResize() override;
    void SetSkin() override;
    void PostUpdateHook(float dt) override;
    void UpdatePosition() override;
    void OnEnabledChanged() override;
    void OnOpacityChanged() override;
    void GainFocus() override;
    void LoseFocus() override;
    virtual void RaiseChecked() { Checked.Invoke(this); }

    // Checking raises the checked handlers before the siblings are unchecked.
    void SetChecked(bool value);
    bool GetChecked() const { return checked != 0; }
    GuiImage* GetSkin() const { return skin; }

    // The radio button's own script methods, then the control's block.
    static const ScriptMethodEntry scriptMethods[];

    // Raised on the button that becomes checked.
    EventHandlerList Checked;

private:
    // The frame for the visual state in the unchecked half; checked adds 5.
    void ShowFrame(uint32_t uncheckedFrame);
    void ShowRestingFrame();

    Core::SmartPointer<GuiImage> skin;
    uint8_t checked = 0;
};

}  // namespace GUI
