/*
 * Writes the pictures, skin frame files and font that a small GUI demo needs, then builds a panel
 * and a form that use them. Each file is written under a temporary name and then renamed, so a
 * reader does not meet a half-written one. The two public functions are joined only by resource
 * names such as "DemoPanelSkin", so the resources should be written before the controls are built,
 * and a name changed in one function must change in the other.
 */
#include "Velmora_GuiDemo.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Gui_Graphics.h"
#include "Gui_ResourcePaths.h"
#include "PAL_Platform.h"

namespace VelmoraDemo {

namespace {

// Side of a skin frame and of a glyph cell in texels. The pictures and the files describing them
// both use it, so they stay in step.
constexpr int32_t kCell = 16;

// SDL and std::filesystem get resolved paths, while Core::DiskFile below gets the plain one; both
// must lead to the same file, or the rename will not find what was written.
std::string Resolved(const Core::String& path) { return PAL::ResolvePath(std::string(path.c_str())); }

// Test programs run side by side and write the same files: each file is
// written under a name of this process's own, then renamed into place.
Core::String PartName(const Core::String& path) { return path + ".part" + std::to_string(getpid()).c_str(); }

bool Publish(const Core::String& part, const Core::String& path) {
    std::error_code error;
    // The part file lies beside its target, so the rename stays within one folder and replaces an
    // older file in a single step. With the error_code form a failure comes back as false instead
    // of an exception.
    std::filesystem::rename(Resolved(part), Resolved(path), error);
    return !error;
}

// RGBA pixels, top row first.
struct Picture {
    // All bytes start at 0, so whatever Fill does not touch stays fully transparent.
    Picture(int32_t width, int32_t height) : width(width), height(height), pixels(size_t(width) * height * 4, 0) {}
    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, const uint8_t rgb[3]) {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                // Four bytes per pixel, row after row: in a picture 32 wide, pixel (16, 0) starts
                // at byte 64. Nothing is clipped, so the rectangle must lie inside the picture.
                uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
                p[3] = 255;
            }
        }
    }
    bool Save(const Core::String& path) {
        std::error_code ignored;
        // An error here is ignored because a missing folder makes the save below fail anyway.
        std::filesystem::create_directories(std::filesystem::path(Resolved(path)).parent_path(), ignored);
        // The surface borrows the pixel vector without copying it, so the vector must not be
        // resized or destroyed before the surface is freed. RGBA32 means the byte order R, G, B, A
        // on every platform, which is the order Fill writes.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return false;
        const Core::String part = PartName(path);
        const bool saved = IMG_SavePNG(surface, Resolved(part).c_str()) == 0;
        SDL_FreeSurface(surface);
        return saved && Publish(part, path);
    }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

// Frames of 16 x 16 texels side by side, each with 4-texel borders.
bool WriteSkinFrames(const Core::String& base, int32_t frameCount) {
    const Core::String path = base + ".gui";
    const Core::String part = PartName(path);
    {
        // The inner block ends the file object's life before Publish renames the file.
        Core::DiskFile file(part.c_str(), Core::DiskFile::kWrite);
        file << frameCount;
        // Each frame is eight floats: its x, y, width and height, then the border positions 4 and
        // 12 for each axis, 12 being 16 - 4. Frame 1 gives 16, 0, 16, 16, 4, 12, 4, 12.
        for (int32_t k = 0; k < frameCount; ++k)
            file << float(kCell * k) << 0.0f << float(kCell) << float(kCell) << 4.0f << 12.0f << 4.0f << 12.0f;
        if (file.HasFailed())
            return false;
    }
    return Publish(part, path);
}

// A skin whose every frame is one colour.
template <size_t frameCount>
bool WriteColouredSkin(const Core::String& base, const uint8_t (&colours)[frameCount][3]) {
    // The frame count is deduced from the colour table, so the picture and the frame file cannot
    // disagree: three colours make a picture of 48 x 16.
    Picture picture(kCell * int32_t(frameCount), kCell);
    for (size_t k = 0; k < frameCount; ++k)
        picture.Fill(kCell * int32_t(k), 0, kCell, kCell, colours[k]);
    return WriteSkinFrames(base, int32_t(frameCount)) && picture.Save(base + ".png");
}

bool WriteFont(const Core::String& base) {
    Engine::FontMetrics metrics;
    metrics.cellSize = kCell;
    metrics.lineHeight = 20;
    for (int32_t i = 0; i < Engine::FontMetrics::kGlyphCount; ++i) {
        Engine::Glyph& glyph = metrics.glyphs[i];
        glyph.code = int16_t(Engine::FontMetrics::kFirstCode + i);
        glyph.width = kCell;
        // Two more than the glyph's width, which leaves a gap between the solid blocks of
        // neighbouring letters.
        glyph.advance = 18;
        glyph.height = kCell;
    }
    const Core::String path = base + ".fbf";
    const Core::String part = PartName(path);
    {
        Core::DiskFile file(part.c_str(), Core::DiskFile::kWrite);
        metrics.Write(file);
        if (file.HasFailed())
            return false;
    }
    if (!Publish(part, path))
        return false;
    // Every glyph but the space fills its whole cell.
    Picture page(10 * kCell, 10 * kCell);
    // Glyphs fill the page ten to a row: glyph 23 goes to column 3, row 2, at texel (48, 32). The
    // page has 100 cells, so kGlyphCount must not exceed 100. Starting at 1 leaves the space's
    // cell transparent.
    for (int32_t i = 1; i < Engine::FontMetrics::kGlyphCount; ++i)
        page.Fill((i % 10) * kCell, (i / 10) * kCell, kCell, kCell, GuiDemoColors::kGlyph);
    return page.Save(base + ".png");
}

// Needed because the skin frame and font writers do not make folders themselves. The result is
// true even if creation fails; the failure shows when a file is written.
bool EnsureFolder(const Core::String& base) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(Resolved(base)).parent_path(), ignored);
    return true;
}

}  // namespace

SkinnedDemoControl::SkinnedDemoControl(const Math::Point2D& position, const Math::Point2D& size, const char* skin)
    : GUI::Control(position, size),
      image(new ("Velmora_GuiDemo", __LINE__) GUI::GuiImage(GUI::GetSkinPath(skin), size)) {}

void SkinnedDemoControl::PostUpdateHook(float) {
    const GUI::NRectangle clip = GetClipRectangle();
    // The image is a separate object, so the control's place, size, depth, opacity and frame are
    // copied to it on each call, before it is drawn.
    image->SetPosition(rectangle.GetPosition());
    image->SetWidth(width);
    image->SetHeight(height);
    image->SetDepth(z);
    image->SetOpacity(GetEffectiveOpacity());
    image->SetFrame(SelectFrame());
    image->SetVisible(IsEffectivelyVisible());
    image->Draw(clip);

    GUI::Graphics* graphics = GUI::Graphics::GetInstance();
    // The image has been drawn by now; only the text is left out when there is no graphics object,
    // font or string, or the control is hidden.
    if (!graphics || !font || text.empty() || !IsEffectivelyVisible())
        return;
    graphics->Reset();
    graphics->SetClipRectangle(visibleRectangle);
    // The small step keeps the text from sharing the image's depth.
    graphics->SetDepth(z + 0.1f);
    graphics->SetOpacity(GetEffectiveOpacity());
    graphics->SetColor(textModulationColor);
    graphics->DrawString(*textItem, rectangle.x + textOffset.x, rectangle.y + textOffset.y, text.c_str(), *font);
    graphics->SubmitString(*textItem);
}

bool WriteGuiDemoResources() {
    const Core::String panel = GUI::GetSkinPath("DemoPanelSkin");
    const Core::String button = GUI::GetSkinPath("DemoButtonSkin");
    const Core::String font = GUI::GetFontPath("DemoFont");
    const Core::String form = GUI::GetSkinPath("DemoFormSkin");
    const Core::String formButton = GUI::GetSkinPath("DemoFormButtonSkin");
    const Core::String radio = GUI::GetSkinPath("DemoRadioSkin");
    for (const Core::String* base : {&panel, &button, &font, &form, &formButton, &radio})
        EnsureFolder(*base);

    Picture panelPicture(kCell, kCell);
    panelPicture.Fill(0, 0, kCell, kCell, GuiDemoColors::kPanelBorder);
    // The centre spans texels 4 to 12 both ways, matching the borders in the frame file.
    panelPicture.Fill(4, 4, kCell - 8, kCell - 8, GuiDemoColors::kPanelCentre);
    Picture buttonPicture(2 * kCell, kCell);
    buttonPicture.Fill(0, 0, kCell, kCell, GuiDemoColors::kButtonNormal);
    buttonPicture.Fill(kCell, 0, kCell, kCell, GuiDemoColors::kButtonHovered);
    Picture cursor(32, 32);
    cursor.Fill(0, 0, 32, 32, GuiDemoColors::kCursor);

    Picture formPicture(kCell, kCell);
    formPicture.Fill(0, 0, kCell, kCell, GuiDemoColors::kFormPicture);

    // The chain stops at the first failure, and files already published stay in place. The counts
    // 1 and 2 must match the one-cell panel and two-cell button pictures.
    return WriteSkinFrames(panel, 1) && panelPicture.Save(panel + ".png") && WriteSkinFrames(button, 2) &&
           buttonPicture.Save(button + ".png") && cursor.Save(GUI::GetCursorFile("Arrow.png")) && WriteFont(font) &&
           WriteColouredSkin(form, GuiDemoColors::kFormFrames) &&
           WriteColouredSkin(formButton, GuiDemoColors::kButtonFrames) &&
           WriteColouredSkin(radio, GuiDemoColors::kRadioFrames) &&
           formPicture.Save(GUI::GetSkinFile("DemoPicture.png"));
}

GuiDemo BuildGuiDemo(GUI::HUD& hud, float x, float y) {
    GuiDemo demo;
    demo.panel = new ("Velmora_GuiDemo", __LINE__)
        SkinnedDemoControl(Math::Point2D(x, y), Math::Point2D(200, 120), "DemoPanelSkin");
    demo.panel->SetText("Velmora");
    demo.panel->SetFont("DemoFont");
    demo.panel->SetTextOffset(Math::Point2D(10, 90));
    hud.AddForm(demo.panel);

    demo.button = new ("Velmora_GuiDemo", __LINE__)
        DemoButton(Math::Point2D(60, 20), Math::Point2D(80, 30), "DemoButtonSkin");
    demo.panel->AddControl(demo.button);

    // The form and its children read their default skins and font as they
    // are made; the demo's own replace them.
    demo.form = new ("Velmora_GuiDemo", __LINE__) GUI::Form();
    demo.form->SetSkinName("DemoFormSkin");
    demo.form->SetPicture(GUI::GetSkinFile("DemoPicture.png"));
    demo.form->SetFont("DemoFont");
    demo.form->SetText("Options");
    demo.form->SetControlSize(180, 180);
    // The panel is 200 wide, so the form stands 20 to its right.
    demo.form->SetPosition(Math::Point2D(x + 220, y));

    demo.formButton = new ("Velmora_GuiDemo", __LINE__) GUI::Button();
    demo.formButton->SetSkinName("DemoFormButtonSkin");
    demo.formButton->SetFont("DemoFont");
    demo.formButton->SetText("OK");
    demo.formButton->SetControlSize(80, 30);
    demo.formButton->SetPosition(Math::Point2D(70, 10));
    demo.form->AddControl(demo.formButton);

    for (int i = 0; i < 3; ++i) {
        GUI::RadioButton* radio = new ("Velmora_GuiDemo", __LINE__) GUI::RadioButton();
        radio->SetSkinName("DemoRadioSkin");
        radio->SetControlSize(16, 16);
        // The three buttons get y 100, 70 and 40, so radios[0] has the highest y.
        radio->SetPosition(Math::Point2D(10, 100 - 30 * float(i)));
        demo.form->AddControl(radio);
        demo.radios[i] = radio;
    }
    hud.AddForm(demo.form);
    return demo;
}

}  // namespace VelmoraDemo
