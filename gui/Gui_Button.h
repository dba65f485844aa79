#pragma once
// A push button: a control drawn with a skin whose frame follows the
// button's state, its text centred on the skin's centre piece and, for a
// button that acts for its parent, a drop-down arrow. While disabled the
// button ignores the pointer altogether.
//
// Stream record, after the control's:
//   normalFrame, pressedFrame, hoverFrame, disabledFrame, focusedFrame  5 x i32
//   state                                                               i32
//   skin                                                                object reference

#include "Engine_TextRenderContext.h"
#include "Gui_Control.h"
#include "Gui_GuiImage.h"
#include "Renderer_ITexture.h"

namespace GUI {

class Button : public Control {
    CORE_DECLARE_CLASS(Button)

public:
    static constexpr const char* kScriptName = "Button";
    enum State : int32_t { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3, kFocused = 4 };
    // The grey of a disabled button's text.
    static const Math::Color kDisabledTextColor;

    Button();
    ~Button() override;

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

    void SetNormalFrame(int32_t value) { normalFrame = value; }
    void SetPressedFrame(int32_t value) { pressedFrame = value; }
    void SetHoverFrame(int32_t value) { hoverFrame = value; }
    void SetDisabledFrame(int32_t value) { disabledFrame = value; }
    void SetFocusedFrame(int32_t value) { focusedFrame = value; }
    void SetActivateParent(bool value) { activateParent = value; }
    int32_t GetState() const { return state; }
    GuiImage* GetSkin() const { return skin; }
    const Engine::TextRenderContext& GetArrowItem() const { return *arrowItem; }

    void ApplyStateFrame();
    void RefreshSkin();

    // The button's own script methods, then the control's block.
    static const ScriptMethodEntry scriptMethods[];

protected:
    void LoadArrow();

    int32_t normalFrame = 0;
    int32_t pressedFrame = 1;
    int32_t hoverFrame = 2;
    int32_t disabledFrame = 4;
    int32_t focusedFrame = 3;
    int32_t state = kNormal;
    Core::SmartPointer<GuiImage> skin;
    Core::SmartPointer<Engine::TextRenderContext> arrowItem;
    Core::SmartPointer<Renderer::ITexture> arrowTexture;
    Core::SmartPointer<Renderer::ITexture> arrowDisabledTexture;
};

}  // namespace GUI
