#pragma once
// A small GUI scene under the GUI's cursor: a window-like panel with a
// caption and a button-like child, drawn by two plain controls with a skin
// and a text each (the button shows its second skin frame while the mouse is
// over it); and beside it a form with a push button and a group of three
// radio buttons. The demo writes its own skins, pictures, cursor and font
// beside the executable; each skin frame is one colour, so a pixel tells the
// frame shown.

#include "Core_Object.h"
#include "Gui_Button.h"
#include "Gui_Control.h"
#include "Gui_Form.h"
#include "Gui_GuiImage.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"

namespace VelmoraDemo {

// A control drawing one skin over its rectangle and its text at a pen
// position inside it.
class SkinnedDemoControl : public GUI::Control {
public:
    SkinnedDemoControl(const Math::Point2D& position, const Math::Point2D& size, const char* skin);

    void SetTextOffset(const Math::Point2D& offset) { textOffset = offset; }
    GUI::GuiImage& GetSkinImage() const { return *image; }

protected:
    void PostUpdateHook(float dt) override;
    // The skin frame to show this frame.
    virtual uint32_t SelectFrame() const { return 0; }

private:
    Core::SmartPointer<GUI::GuiImage> image;
    Math::Point2D textOffset;
};

// Frame 1 while hovered, else frame 0.
class DemoButton : public SkinnedDemoControl {
public:
    using SkinnedDemoControl::SkinnedDemoControl;

protected:
    uint32_t SelectFrame() const override { return IsHovered() ? 1 : 0; }
};

// Skin and font colours, as the files hold them.
struct GuiDemoColors {
    static constexpr uint8_t kPanelBorder[3] = {0, 0, 160};
    static constexpr uint8_t kPanelCentre[3] = {200, 200, 200};
    static constexpr uint8_t kButtonNormal[3] = {0, 160, 0};
    static constexpr uint8_t kButtonHovered[3] = {200, 0, 0};
    static constexpr uint8_t kCursor[3] = {255, 255, 0};
    static constexpr uint8_t kGlyph[3] = {255, 255, 255};
    static constexpr uint8_t kFormPicture[3] = {128, 128, 128};
    // The form skin: caption, left, right and bottom, then the close
    // button's normal, pressed and hover frames.
    static constexpr uint8_t kFormFrames[7][3] = {{0, 0, 255},   {0, 0, 254},   {0, 0, 253},  {0, 0, 252},
                                                  {255, 0, 255}, {128, 0, 128}, {255, 128, 255}};
    // Normal, pressed, hover, focused, disabled.
    static constexpr uint8_t kButtonFrames[5][3] = {
        {0, 120, 0}, {0, 80, 0}, {0, 200, 0}, {120, 200, 120}, {60, 60, 60}};
    // Unchecked focused, normal, disabled, hover, pressed; then checked.
    static constexpr uint8_t kRadioFrames[10][3] = {{40, 40, 100},  {40, 40, 40},   {20, 20, 20},   {60, 60, 60},
                                                    {80, 80, 80},   {255, 160, 0},  {255, 100, 0},  {120, 60, 0},
                                                    {255, 200, 0},  {255, 220, 100}};
};

// Writes the demo's skins ("DemoPanelSkin", "DemoButtonSkin", "DemoFormSkin",
// "DemoFormButtonSkin", "DemoRadioSkin"), the picture "DemoPicture.png", the
// cursor "Arrow.png" and the font "DemoFont" into the resource folders; false
// when a file could not be written. Each file appears whole: a reader never
// sees one half written.
bool WriteGuiDemoResources();

struct GuiDemo {
    SkinnedDemoControl* panel = nullptr;
    DemoButton* button = nullptr;
    GUI::Form* form = nullptr;
    GUI::Button* formButton = nullptr;
    GUI::RadioButton* radios[3] = {};
};

// Adds the panel at (x, y), 200 x 120, captioned "Velmora", with its button;
// and the form "Options" at (x + 220, y), 180 x 180, with the button "OK"
// and three radio buttons, one above the other, in its client area.
GuiDemo BuildGuiDemo(GUI::HUD& hud, float x, float y);

}  // namespace VelmoraDemo
