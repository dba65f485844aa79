#pragma once
// A window of the GUI: a caption bar and three borders drawn from a skin, a
// picture over the client area, a caption text, a close button in the
// top-right corner, dragging by the caption, a modal mode and a tint while
// inactive. Children live in the client area.
//
// Stream record, after the control's, little-endian:
//   captionImage, bottomImage, leftImage, rightImage, closeButton   5 object references
//   pictureName                                                     string
//   closeButtonVisible, showOnlyControls, flashing, flashPhase, modal  5 x u8
//   flashPhaseTimer, flashTimer, captionHeight, bottomBorderHeight,
//   leftBorderWidth, rightBorderWidth                               6 x f32
//   inactiveModulationColor                                         4 x f32
//   dragging u8; dragOffset 2 x f32

#include "Engine_TextRenderContext.h"
#include "Gui_Button.h"
#include "Gui_Control.h"
#include "Gui_GuiImage.h"
#include "Renderer_ITexture.h"

namespace GUI {

class Form : public Control {
    CORE_DECLARE_CLASS(Form)

public:
    static constexpr const char* kScriptName = "Form";
    static constexpr const char* kCloseButtonName = "CloseCloseClose";
    // Flashing alternates the tints every phase for the whole duration.
    static constexpr float kFlashPhaseSeconds = 0.1f;
    static constexpr float kFlashSeconds = 0.8f;

    Form();
    ~Form() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void SetPosition(const Math::Point2D& point) override;
    void SetVisible(bool value) override;
    void RaiseMouseUp(const MouseEventArgs& args) override;
    void RaiseMouseDown(const MouseEventArgs& args) override;
    void RaiseResize() override;
    void SetSkin() override;
    void UpdateHook(float dt) override;
    void PostUpdateHook(float dt) override;
    Math::Point2D GetClientOffset() const override { return Math::Point2D(leftBorderWidth, bottomBorderHeight); }
    void UpdatePosition() override;
    void OnOpacityChanged() override;
    void LoseFocus() override;
    void UpdateClientRectangle() override;
    void ReleaseHeldControls() override;
    void ListHeldControls(std::vector<const Control*>& held) const override;
    // Called by the HUD when the form is shown, and before it closes.
    virtual void OnAdded() {}
    virtual void OnClose() {}

    void Close();
    void SetModal(bool value);
    bool GetModal() const { return modal != 0; }
    void SetPicture(const Core::String& name);
    const Core::String& GetPicture() const { return pictureName; }
    void SetShowOnlyControls(bool value);
    bool GetShowOnlyControls() const { return showOnlyControls != 0; }
    void SetCloseButtonVisible(bool value);
    bool GetCloseButtonVisible() const { return closeButtonVisible != 0; }
    void SetInactiveModulationColor(const Math::Color& value) { inactiveModulationColor = value; }
    const Math::Color& GetInactiveModulationColor() const { return inactiveModulationColor; }
    enum Measure { kCaptionHeight, kBottomBorderHeight, kLeftBorderWidth, kRightBorderWidth };
    // Stores one of the four measures and lays the form out again.
    void SetMeasure(Measure measure, float value);
    float GetMeasure(Measure measure) const;
    void StartFlashing() { flashing = 1; }
    bool IsFlashing() const { return flashing != 0; }
    bool IsDragging() const { return dragging != 0; }
    Button* GetCloseButton() const { return closeButton; }
    GuiImage* GetCaptionImage() const { return captionImage; }
    const Math::Color& GetTint() const { return tint; }

    // The form's script methods, then the control's block.
    static const ScriptMethodEntry scriptMethods[];

private:
    void OnCloseButtonClick(Control* sender);
    void ApplyCloseButtonVisibility();
    void SizeImages();
    void PlaceImages();
    void SizeAndPlaceCloseButton();
    NRectangle CaptionRectangle() const;
    void DrawPicture();
    void DrawCaption();

    Core::SmartPointer<GuiImage> captionImage;
    Core::SmartPointer<GuiImage> bottomImage;
    Core::SmartPointer<GuiImage> leftImage;
    Core::SmartPointer<GuiImage> rightImage;
    Core::SmartPointer<Button> closeButton;
    Core::String pictureName;
    Core::SmartPointer<Engine::TextRenderContext> pictureItem;
    Core::SmartPointer<Renderer::ITexture> pictureTexture;
    uint8_t closeButtonVisible = 1;
    uint8_t showOnlyControls = 0;
    uint8_t flashing = 0;
    uint8_t flashPhase = 1;
    uint8_t modal = 0;
    float flashPhaseTimer = 0.0f;
    float flashTimer = 0.0f;
    float captionHeight = 32.0f;
    float bottomBorderHeight = 8.0f;
    float leftBorderWidth = 8.0f;
    float rightBorderWidth = 8.0f;
    Math::Color inactiveModulationColor{129.0f / 255.0f, 169.0f / 255.0f, 232.0f / 255.0f, 1.0f};
    Math::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t dragging = 0;
    Math::Point2D dragOffset;
};

}  // namespace GUI
