/*
 * Draws a clickable button and keeps its look in step with mouse, focus and enabled state. The
 * event methods set state and pass the event on to Control, ApplyStateFrame turns state into a
 * frame of the skin image, and PostUpdateHook draws skin, caption and arrow in that order. The
 * skin is a separate image with its own position, size, visibility, colour and opacity, so each
 * setter that changes one of these on the button has to repeat it on the skin.
 */
#include "Gui_Button.h"

#include <algorithm>

#include "Gui_HUD.h"
#include "Gui_ResourcePaths.h"
#include "Input_Mouse.h"
#include "Internal_ControlSupport.h"
#include "Renderer_TextureCache.h"

namespace GUI {

CORE_DEFINE_CLASS(Button, "GUI::Button", "Gui_Button")

const Math::Color Button::kDisabledTextColor(0.67451f, 0.658824f, 0.6f, 1.0f);

namespace {

Core::SmartPointer<Renderer::ITexture> LoadOverlay(const char* file) {
    // Without a texture cache the overlay stays null, which the drawing code allows for when it
    // sizes the arrow.
    if (Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance())
        return cache->GetTexture(GetOverlayFile(file).c_str(), true);
    return nullptr;
}

}  // namespace

Button::Button() {
    // A button being loaded gets no default skin or font here; Load reads the skin and makes the
    // arrow itself.
    if (Loading())
        return;
    SetFont("DefaultFont");
    skinName = "DefaultButtonSkin";
    skin = new ("Gui_Button", __LINE__) GuiImage(GetSkinPath(skinName), Math::Point2D(75.0f, 25.0f));
    skin->SetPosition(Math::Point2D(0.0f, 0.0f));
    state = focused ? kFocused : kNormal;
    LoadArrow();
}

Button::~Button() = default;

void Button::LoadArrow() {
    arrowTexture = LoadOverlay("ComboDown.png");
    arrowDisabledTexture = LoadOverlay("ComboDownDisabled.png");
    arrowItem = new ("Gui_Button", __LINE__) Engine::TextRenderContext();
}

void Button::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void Button::SetPosition(const Math::Point2D& point) {
    Control::SetPosition(point);
    // The skin takes the absolute position, not the point passed in, which belongs to the
    // control's own coordinates.
    if (skin)
        skin->SetPosition(GetAbsolutePosition());
}

void Button::SetVisible(bool value) {
    Control::SetVisible(value);
    if (skin)
        skin->SetVisible(value);
}

void Button::SetModulationColor(const Math::Color& value) {
    Control::SetModulationColor(value);
    if (skin)
        skin->SetModulationColor(value);
}

// Events that only an enabled button passes on.
void Button::RaiseClick() {
    if (IsEffectivelyEnabled())
        Control::RaiseClick();
}

void Button::RaiseSpareEvent() {
    if (IsEffectivelyEnabled())
        Control::RaiseSpareEvent();
}

void Button::RaiseAfterClick() {
    if (IsEffectivelyEnabled())
        Control::RaiseAfterClick();
}

void Button::RaiseAfterDoubleClick() {
    if (IsEffectivelyEnabled())
        Control::RaiseAfterDoubleClick();
}

void Button::RaiseMouseHover() {
    if (IsEffectivelyEnabled())
        Control::RaiseMouseHover();
}

void Button::RaiseMouseMove(const MouseEventArgs& args) {
    if (IsEffectivelyEnabled())
        Control::RaiseMouseMove(args);
}

// Events that also change the state.
void Button::RaiseMouseEnter() {
    // A disabled button drops the event before state is touched, so the mouse cannot replace its
    // disabled look.
    if (!IsEffectivelyEnabled())
        return;
    state = kHover;
    Control::RaiseMouseEnter();
}

void Button::RaiseMouseLeave() {
    if (!IsEffectivelyEnabled())
        return;
    // A focused button falls back to its focused look, not the normal one, when the mouse leaves.
    state = focused ? kFocused : kNormal;
    Control::RaiseMouseLeave();
}

void Button::RaiseMouseUp(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    // The mouse is taken to be still over the button after a release, hence hover and not normal.
    // State is set before the base call, so whatever that call runs already sees the new one.
    state = kHover;
    Control::RaiseMouseUp(args);
}

void Button::RaiseMouseDown(const MouseEventArgs& args) {
    if (!IsEffectivelyEnabled())
        return;
    state = kPressed;
    Control::RaiseMouseDown(args);
}

void Button::RaiseResize() {
    if (skin) {
        skin->SetWidth(width);
        skin->SetHeight(height);
    }
    Control::RaiseResize();
}

void Button::SetSkin() {
    const GuiImage model;
    // The present skin serves as the model for the new one; a default image stands in when there
    // is none.
    skin = GuiImage::CreateFrom(GetSkinPath(skinName), skin ? *skin : model);
}

void Button::UpdatePosition() {
    if (skin)
        skin->SetPosition(GetAbsolutePosition());
    // Passes the update down the tree, so that children follow when the button moves.
    for (const Core::SmartPointer<Control>& child : children)
        child->UpdatePosition();
}

void Button::OnEnabledChanged() { state = IsEffectivelyEnabled() ? kNormal : kDisabled; }

void Button::OnOpacityChanged() {
    if (skin)
        skin->SetOpacity(GetEffectiveOpacity());
}

void Button::GainFocus() {
    Control::GainFocus();
    // A press gives the focus too: the pressed look stays while it lasts.
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    // Without this return, a click that also gives focus would replace the pressed look with the
    // focused one while the button is still held down.
    if (IsHovered() && mouse && mouse->IsPressed(0))
        return;
    state = kFocused;
}

void Button::LoseFocus() {
    Control::LoseFocus();
    state = kNormal;
}

void Button::ApplyStateFrame() {
    if (!skin)
        return;
    // Indexed by state, so the order must match the values of the state constants: normal,
    // pressed, hover, disabled, focused.
    const int32_t frames[] = {normalFrame, pressedFrame, hoverFrame, disabledFrame, focusedFrame};
    // State is also read from a file; a value outside 0 to 4 leaves the skin on its current frame.
    if (state >= 0 && state < 5)
        skin->SetFrame(uint32_t(frames[state]));
}

void Button::RefreshSkin() {
    ApplyStateFrame();
    if (skin)
        skin->Refresh();
}

void Button::PostUpdateHook(float) {
    if (!IsEffectivelyVisible() || !skin)
        return;
    ApplyStateFrame();
    // The skin lies at z, the arrow at z + 0.01 and the caption at z + 0.1, which keeps the three
    // apart in depth.
    skin->SetDepth(z);
    const NRectangle clip = GetClipRectangle();
    skin->Draw(clip);

    Graphics* graphics = Graphics::GetInstance();
    if (!graphics)
        return;
    const float effectiveOpacity = GetEffectiveOpacity();
    const bool enabledNow = IsEffectivelyEnabled();

    if (!text.empty() && font) {
        graphics->Reset();
        graphics->SetOpacity(effectiveOpacity);
        const TRectangle& centre = skin->GetPiece(4);
        NRectangle textClip;
        // Limits the caption to the skin's piece 4 as well as the button's own clip, so a long
        // text is cut off there.
        NRectangle::Intersect(textClip, centre, clip);
        graphics->SetClipRectangle(textClip);
        graphics->SetColor(enabledNow ? textModulationColor : kDisabledTextColor);
        graphics->SetDepth(z + 0.1f);
        const float lineHeight = font->GetLineHeight();
        float textWidth = 0.0f;
        float textHeight = 0.0f;
        font->MeasureString(text.c_str(), textWidth, textHeight);
        // Centred by the line height, not the measured height.
        float x = centre.x;
        float y = centre.y;
        // With a centre 60 wide and a text 40 wide, dx is 20 and the text starts 10 + 2 = 12 units
        // in. A text wider than the centre gives a negative dx and starts at the left edge plus 2.
        const float dx = centre.width - textWidth;
        const float dy = centre.height - lineHeight;
        if (dx > 0.0f)
            x += dx * 0.5f;
        if (dy > 0.0f)
            y += dy * 0.5f;
        x += 2.0f;
        graphics->DrawString(*textItem, x, y, text.c_str(), *font);
        graphics->SubmitString(*textItem);
    }

    if (activateParent && arrowItem) {
        Renderer::ITexture* arrow = enabledNow ? arrowTexture.Get() : arrowDisabledTexture.Get();
        graphics->Reset();
        graphics->SetOpacity(effectiveOpacity);
        graphics->SetClipRectangle(clip);
        graphics->SetDepth(z + 0.01f);
        graphics->SetLinearFiltering(true);
        graphics->SetColor(modulationColor);
        const Math::Point2D origin = GetAbsolutePosition();
        // The size comes from the enabled texture even when the disabled one is drawn; without it
        // the side is 0.
        const float texels = arrowTexture ? float(arrowTexture->GetWidth()) : 0.0f;
        // The arrow is square and never larger than its texture: on a 75 by 25 button a 16 texel
        // texture gives a side of 16, placed 29.5 across and 4.5 down.
        const float side = std::min(std::min(width, height), texels);
        const TRectangle quad(origin.x + (width - side) * 0.5f, origin.y + (height - side) * 0.5f, side, side);
        graphics->DrawImage(*arrowItem, quad, arrow);
        graphics->SubmitImage(*arrowItem);
    }
}

void Button::Save(Core::File& file) const {
    Control::Save(file);
    // Load reads these in the same order; a field added to one must be added at the same place in
    // the other.
    file << normalFrame << pressedFrame << hoverFrame << disabledFrame << focusedFrame << state;
    file << skin;
}

void Button::Load(Core::File& file) {
    Control::Load(file);
    file >> normalFrame >> pressedFrame >> hoverFrame >> disabledFrame >> focusedFrame >> state;
    file >> skin;
    // Save does not write the arrow's textures or its draw item, so they are made again here.
    LoadArrow();
}

}  // namespace GUI
