#pragma once
// A small GUI scene: a window-like panel with a caption and a button-like
// child, under the GUI's cursor. The two controls draw a skin and a text
// each; the button shows its second skin frame while the mouse is over it.
// The demo writes its own skins, cursor and font beside the executable.

#include "Core_Object.h"
#include "Gui_Control.h"
#include "Gui_GuiImage.h"
#include "Gui_HUD.h"

namespace Velmora {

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
};

// Writes "DemoPanelSkin", "DemoButtonSkin", the cursor "Arrow.png" and the
// font "DemoFont" into the resource folders; false when a file could not be
// written.
bool WriteGuiDemoResources();

struct GuiDemo {
    SkinnedDemoControl* panel = nullptr;
    DemoButton* button = nullptr;
};

// Adds the panel at (x, y), 200 x 120, captioned "Velmora", with its button.
GuiDemo BuildGuiDemo(GUI::HUD& hud, float x, float y);

}  // namespace Velmora
