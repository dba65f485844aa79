/*
 * Builds, lays out, draws and streams a framed window. Four skin images make the frame: sizing
 * them and placing them are separate steps, and a change of size or border needs both, while a
 * move needs placing alone. Mouse down on the caption records an offset, UpdateHook follows the
 * mouse with it, and mouse up ends the drag. PostUpdateHook picks the tint and then draws frame,
 * picture and caption text in that order. Modal state and destruction go through the HUD, and both
 * tolerate its absence.
 */
#include "Gui_Form.h"

#include <algorithm>

#include "Gui_HUD.h"
#include "Gui_ResourcePaths.h"
#include "Input_Mouse.h"
#include "Internal_ControlSupport.h"
#include "Renderer_TextureCache.h"

namespace GUI {

CORE_DEFINE_CLASS(Form, "GUI::Form", "Gui_Form")

namespace {

// Frames 0 to 3 of a skin are the frame pieces; the constructor gives frames 4 to 6 of the same
// skin to the close button.
constexpr uint32_t kCaptionFrame = 0;
constexpr uint32_t kLeftFrame = 1;
constexpr uint32_t kRightFrame = 2;
constexpr uint32_t kBottomFrame = 3;

Core::SmartPointer<GuiImage> MakeImage(const Core::String& skin, float width, float height, uint32_t frame) {
    Core::SmartPointer<GuiImage> image(new ("Gui_Form", __LINE__) GuiImage(GetSkinPath(skin), Math::Point2D(width, height)));
    image->SetFrame(frame);
    return image;
}

// Rebuilds an image from another skin with the old one as the model; where there is no old image,
// a default GuiImage serves instead.
Core::SmartPointer<GuiImage> ReloadImage(const Core::SmartPointer<GuiImage>& old, const Core::String& skin) {
    const GuiImage model;
    return GuiImage::CreateFrom(GetSkinPath(skin), old ? *old : model);
}

}  // namespace

Form::Form() {
    pictureItem = new ("Gui_Form", __LINE__) Engine::TextRenderContext();
    // An object being read from a stream gets its images, button and measures from Load, so the
    // defaults below are left out.
    if (Loading())
        return;
    width = 256.0f;
    height = 256.0f;
    skinName = "DefaultFormSkin";
    // The side borders fill what the caption and bottom border leave: 256 - 32 - 8 = 216 with the
    // default measures.
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    captionImage = MakeImage(skinName, width, captionHeight, kCaptionFrame);
    bottomImage = MakeImage(skinName, width, bottomBorderHeight, kBottomFrame);
    leftImage = MakeImage(skinName, leftBorderWidth, sideHeight, kLeftFrame);
    rightImage = MakeImage(skinName, rightBorderWidth, sideHeight, kRightFrame);

    closeButton = new ("Gui_Form", __LINE__) Button();
    closeButton->SetSkinName(skinName);
    closeButton->SetNormalFrame(4);
    closeButton->SetPressedFrame(5);
    closeButton->SetHoverFrame(6);
    closeButton->SetDisabledFrame(4);
    closeButton->SetFocusedFrame(4);
    closeButton->RefreshSkin();
    closeButton->SetTabStop(false);
    closeButton->SetClipMode(kClipToParent);
    closeButton->SetName(kCloseButtonName);
    closeButton->SetClickOnReturn(false);
    closeButton->Click.Subscribe(this, &Form::OnCloseButtonClick);
    AddControl(closeButton);
    SizeAndPlaceCloseButton();

    SetPicture(GetSkinFile("Gray.png"));
    SetPosition(Math::Point2D(0.0f, 0.0f));
    Control::SetFont("DefaultFont");
    modulationColor = Math::Color(2.0f / 255.0f, 106.0f / 255.0f, 254.0f / 255.0f, 1.0f);
}

Form::~Form() = default;

void Form::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// OnClose runs before the destruction is requested, so an override still has the form intact.
// Calling Close directly does not go through this hook.
void Form::OnCloseButtonClick(Control*) {
    OnClose();
    Close();
}

// Destruction is deferred because this can run inside the close button's own click event, while
// the form and the button are still in use. Without a HUD nothing happens.
void Form::Close() {
    if (HUD* hud = HUD::GetInstance())
        hud->DeferDestroy(this);
}

void Form::SetModal(bool value) {
    if (value == (modal != 0))
        return;
    // The flag is stored even when there is no HUD to register the form with.
    modal = value;
    HUD* hud = HUD::GetInstance();
    if (!hud)
        return;
    if (value) {
        // One form is modal at a time. The previous form's flag is cleared directly, since its
        // SetModal(false) would also reset the HUD's pointer.
        if (Form* previous = dynamic_cast<Form*>(hud->GetModalForm()))
            previous->modal = 0;
        // Clearing resets the HUD only if this form is the registered one, so another modal form
        // keeps its place.
        hud->SetModalForm(this);
    } else if (hud->GetModalForm() == this) {
        hud->SetModalForm(nullptr);
    }
}

void Form::SetPicture(const Core::String& name) {
    pictureName = name;
    // The old texture is dropped first, so without a texture cache the form ends up with none
    // instead of showing the previous picture under the new name.
    pictureTexture = nullptr;
    if (Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance())
        pictureTexture = cache->GetTexture(pictureName.c_str(), true);
    pictureItem = new ("Gui_Form", __LINE__) Engine::TextRenderContext();
}

// The button shows when three conditions hold together: its own flag, the form's effective
// visibility, and frame drawing not being suppressed. The setters that change one of these call
// this afterwards.
void Form::ApplyCloseButtonVisibility() {
    if (closeButton)
        closeButton->SetVisible(closeButtonVisible && IsEffectivelyVisible() && !showOnlyControls);
}

void Form::SetVisible(bool value) {
    // The base call comes first because the button's state is derived from the form's new
    // effective visibility.
    Control::SetVisible(value);
    ApplyCloseButtonVisibility();
}

void Form::SetShowOnlyControls(bool value) {
    showOnlyControls = value;
    ApplyCloseButtonVisibility();
}

void Form::SetCloseButtonVisible(bool value) {
    closeButtonVisible = value;
    ApplyCloseButtonVisibility();
}

float Form::GetMeasure(Measure measure) const {
    switch (measure) {
        case kCaptionHeight: return captionHeight;
        case kBottomBorderHeight: return bottomBorderHeight;
        case kLeftBorderWidth: return leftBorderWidth;
        case kRightBorderWidth: return rightBorderWidth;
    }
    return 0.0f;
}

// Images are placed by width, height and the measures, and the sides are sized by them too, so a
// new value needs sizing and placing. UpdatePosition at the end also moves the children, whose
// origin depends on the left and bottom borders. The value is stored without a range check.
void Form::SetMeasure(Measure measure, float value) {
    switch (measure) {
        case kCaptionHeight: captionHeight = value; break;
        case kBottomBorderHeight: bottomBorderHeight = value; break;
        case kLeftBorderWidth: leftBorderWidth = value; break;
        case kRightBorderWidth: rightBorderWidth = value; break;
    }
    SetPosition(position);
    SizeImages();
    SizeAndPlaceCloseButton();
    UpdatePosition();
}

void Form::SizeImages() {
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    if (captionImage) {
        captionImage->SetWidth(width);
        captionImage->SetHeight(captionHeight);
    }
    if (bottomImage) {
        bottomImage->SetWidth(width);
        bottomImage->SetHeight(bottomBorderHeight);
    }
    if (leftImage) {
        leftImage->SetWidth(leftBorderWidth);
        leftImage->SetHeight(sideHeight);
    }
    if (rightImage) {
        rightImage->SetWidth(rightBorderWidth);
        rightImage->SetHeight(sideHeight);
    }
}

// Y grows upward from the form's lower left corner. With the default size and measures and an
// origin of (100, 50), the caption sits at y = 50 + 256 - 32 = 274, the side borders at y = 58 and
// the right border at x = 100 + 256 - 8 = 348.
void Form::PlaceImages() {
    const Math::Point2D origin = GetAbsolutePosition();
    if (captionImage)
        captionImage->SetPosition(Math::Point2D(origin.x, origin.y + height - captionHeight));
    if (bottomImage)
        bottomImage->SetPosition(origin);
    if (leftImage)
        leftImage->SetPosition(Math::Point2D(origin.x, origin.y + bottomBorderHeight));
    if (rightImage)
        rightImage->SetPosition(Math::Point2D(origin.x + width - rightBorderWidth, origin.y + bottomBorderHeight));
}

void Form::SizeAndPlaceCloseButton() {
    if (!closeButton)
        return;
    // The button is square, 2 units smaller than the caption and held between 2 and 20: caption 32
    // gives 20, caption 12 gives 10, and caption 1 gives 2.
    const float side = std::min(20.0f, std::max(2.0f, captionHeight - 2.0f));
    closeButton->SetControlSize(side, side);
    closeButton->SetPosition(
        Math::Point2D(width - leftBorderWidth - side - 2.0f, height - bottomBorderHeight - side - 2.0f));
}

void Form::SetPosition(const Math::Point2D& point) {
    // The base stores the new point before PlaceImages asks for the absolute position; the other
    // way round the frame would lag one move behind.
    Control::SetPosition(point);
    PlaceImages();
}

void Form::UpdatePosition() {
    PlaceImages();
    for (const Core::SmartPointer<Control>& child : children)
        child->UpdatePosition();
}

void Form::RaiseResize() {
    SizeImages();
    SizeAndPlaceCloseButton();
    // The position is unchanged, but the caption and right border hang on height and width, so the
    // images must be placed again.
    SetPosition(position);
    Control::RaiseResize();
}

void Form::SetSkin() {
    captionImage = ReloadImage(captionImage, skinName);
    bottomImage = ReloadImage(bottomImage, skinName);
    leftImage = ReloadImage(leftImage, skinName);
    rightImage = ReloadImage(rightImage, skinName);
    if (closeButton)
        closeButton->SetSkinName(skinName);
    // Setting the same position again puts the rebuilt images in their places.
    SetPosition(position);
}

void Form::OnOpacityChanged() {
    const float value = GetEffectiveOpacity();
    for (GuiImage* image : {captionImage.Get(), bottomImage.Get(), leftImage.Get(), rightImage.Get()}) {
        if (image)
            image->SetOpacity(value);
    }
    if (closeButton)
        closeButton->SetOpacity(value);
}

// Resets the tab order position and passes the loss on to the children. A form that is effectively
// disabled ignores the call, and so its children are not told.
void Form::LoseFocus() {
    if (!IsEffectivelyEnabled())
        return;
    currentTabIndex = -1;
    previousTabIndex = -1;
    for (const Core::SmartPointer<Control>& child : children)
        child->LoseFocus();
}

void Form::UpdateClientRectangle() {
    // The client area is the rectangle inside the frame: a 256 x 256 form at (100, 50) with
    // default measures gives (108, 58) and 240 x 216.
    clientRectangle = NRectangle(rectangle.x + leftBorderWidth, rectangle.y + bottomBorderHeight,
                                 rectangle.width - rightBorderWidth - leftBorderWidth,
                                 rectangle.height - captionHeight - bottomBorderHeight);
}

void Form::ReleaseHeldControls() {
    // The form refers to the button through this member as well as through its children.
    // ListHeldControls reports the same pointer, so a further control member belongs in both
    // methods.
    closeButton = nullptr;
    Control::ReleaseHeldControls();
}

void Form::ListHeldControls(std::vector<const Control*>& held) const {
    Control::ListHeldControls(held);
    if (closeButton)
        held.push_back(closeButton);
}

// Returns the part of the caption bar that the parent's visible client area leaves uncovered, or a
// default rectangle when they do not meet. A caption part scrolled or cut away therefore does not
// start a drag.
NRectangle Form::CaptionRectangle() const {
    const Math::Point2D origin = GetAbsolutePosition();
    NRectangle caption(origin.x, origin.y + height - captionHeight, width, captionHeight);
    if (parent) {
        NRectangle cut;
        if (!NRectangle::Intersect(cut, caption, parent->GetVisibleClientRectangle()))
            return NRectangle();
        caption = cut;
    }
    return caption;
}

void Form::RaiseMouseDown(const MouseEventArgs& args) {
    const Math::Point2D mouse = MousePosition();
    if (!showOnlyControls && CaptionRectangle().IsInside(mouse.x, mouse.y)) {
        dragging = 1;
        // The offset is mouse minus position, so a parent's own offset cancels out when the drag
        // subtracts it. With position (100, 50) and the mouse at (130, 290) it is (30, 240);
        // moving the mouse to (140, 300) puts the form at (110, 60).
        dragOffset = Math::Point2D(mouse.x - position.x, mouse.y - position.y);
    } else {
        // A press outside the caption also ends a drag whose mouse up never arrived.
        dragging = 0;
        dragOffset = Math::Point2D(0.0f, 0.0f);
    }
    Control::RaiseMouseDown(args);
}

void Form::RaiseMouseUp(const MouseEventArgs& args) {
    if (dragging) {
        dragging = 0;
        dragOffset = Math::Point2D(0.0f, 0.0f);
    }
    Control::RaiseMouseUp(args);
}

void Form::UpdateHook(float) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!dragging || !mouse || !mouse->IsMoved())
        return;
    const Math::Point2D point = MousePosition();
    SetPosition(Math::Point2D(point.x - dragOffset.x, point.y - dragOffset.y));
}

void Form::PostUpdateHook(float dt) {
    if (showOnlyControls || !IsEffectivelyVisible())
        return;
    const HUD* hud = HUD::GetInstance();
    const bool active = hud && hud->GetActiveForm() == this;
    tint = active ? modulationColor : inactiveModulationColor;
    // Flashing advances while the form is active and drawn; otherwise both timers keep their
    // values and it resumes later.
    if (active && flashing) {
        flashPhaseTimer += dt;
        // The timer restarts from zero, dropping any excess, so phases stretch to whole frames: at
        // dt = 0.04 it reaches 0.12 and switches on the third frame.
        if (flashPhaseTimer > kFlashPhaseSeconds) {
            flashPhaseTimer = 0.0f;
            flashPhase = !flashPhase;
        }
        // This tint is chosen after the switch. As flashPhase starts at 1, the first phase shows
        // the inactive colour.
        tint = flashPhase ? inactiveModulationColor : modulationColor;
        flashTimer += dt;
        if (flashTimer > kFlashSeconds) {
            // The end state restores the starting values, so the next StartFlashing begins with a
            // full first phase.
            flashPhaseTimer = flashTimer = 0.0f;
            tint = modulationColor;
            flashing = 0;
            flashPhase = 1;
        }
    }

    // The frame is cut at the parent's client area, or at the screen for a form without a parent.
    const NRectangle clip = parent ? parent->GetClientRectangle()
                                   : NRectangle(0.0f, 0.0f, float(GetScreenWidth()), float(GetScreenHeight()));
    for (GuiImage* image : {captionImage.Get(), bottomImage.Get(), leftImage.Get(), rightImage.Get()}) {
        if (!image)
            continue;
        image->SetDepth(z);
        image->SetModulationColor(tint);
        image->Draw(clip);
    }
    DrawPicture();
    DrawCaption();
}

void Form::DrawPicture() {
    Graphics* graphics = Graphics::GetInstance();
    if (!graphics || !pictureItem)
        return;
    graphics->Reset();
    // The picture fades with the frame by taking the caption image's opacity; the form's own
    // effective value is used when that image is absent.
    graphics->SetOpacity(captionImage ? captionImage->GetOpacity() : GetEffectiveOpacity());
    graphics->SetDepth(z);
    graphics->SetLinearFiltering(true);
    graphics->DrawImage(*pictureItem, TRectangle(visibleClientRectangle), pictureTexture);
    graphics->SubmitImage(*pictureItem);
    // Filtering is switched off again so that it does not carry over to later draws.
    graphics->SetLinearFiltering(false);
}

void Form::DrawCaption() {
    Graphics* graphics = Graphics::GetInstance();
    if (!graphics || !captionImage || !font)
        return;
    // The text is confined to piece 4 of the caption image and starts at its left edge.
    const TRectangle& centre = captionImage->GetPiece(4);
    graphics->SetClipRectangle(centre);
    graphics->SetFont(font);
    // A slightly greater depth keeps the text in front of the frame and picture, which are drawn
    // at z.
    graphics->SetDepth(z + 0.1f);
    graphics->SetColor(textModulationColor);
    float y = centre.y;
    const float lineHeight = font->GetLineHeight();
    // A line lower than the bar is centred: height 20 and line height 14 shift it by 3. A taller
    // line starts at the bar's own y and is clipped.
    if (lineHeight < centre.height)
        y += (centre.height - lineHeight) * 0.5f;
    graphics->DrawString(*textItem, centre.x, y, text.c_str(), *font);
    graphics->SubmitString(*textItem);
}

// The order of fields must match Load exactly. The tint is left out because PostUpdateHook works
// it out before drawing.
void Form::Save(Core::File& file) const {
    Control::Save(file);
    file << captionImage << bottomImage << leftImage << rightImage << closeButton << pictureName;
    file << closeButtonVisible << showOnlyControls << flashing << flashPhase << modal;
    file << flashPhaseTimer << flashTimer << captionHeight << bottomBorderHeight << leftBorderWidth
         << rightBorderWidth;
    file << inactiveModulationColor.r << inactiveModulationColor.g << inactiveModulationColor.b
         << inactiveModulationColor.a;
    file << dragging << dragOffset.x << dragOffset.y;
}

void Form::Load(Core::File& file) {
    Control::Load(file);
    file >> captionImage >> bottomImage >> leftImage >> rightImage >> closeButton >> pictureName;
    file >> closeButtonVisible >> showOnlyControls >> flashing >> flashPhase >> modal;
    file >> flashPhaseTimer >> flashTimer >> captionHeight >> bottomBorderHeight >> leftBorderWidth >>
        rightBorderWidth;
    file >> inactiveModulationColor.r >> inactiveModulationColor.g >> inactiveModulationColor.b >>
        inactiveModulationColor.a;
    file >> dragging >> dragOffset.x >> dragOffset.y;
    // Read outside a HUD load, only a button among this form's own children
    // is kept: any other could be one that holds the form. Event lists are
    // not stored: the close handler is subscribed again.
    const bool ownButton =
        closeButton && std::find(children.begin(), children.end(), closeButton) != children.end();
    if (closeButton && !ownButton && !IsReadByHud()) {
        file.KeepCreatedUntilClosed(closeButton);
        closeButton = nullptr;
    }
    // Subscribing twice is harmless, as the list drops a handler with the same target and
    // function.
    if (ownButton && closeButton->GetParent() == this)
        closeButton->Click.Subscribe(this, &Form::OnCloseButtonClick);
    // The texture is not in the record; it is fetched by the name just read, and a new picture
    // item is made with it.
    SetPicture(pictureName);
}

}  // namespace GUI
