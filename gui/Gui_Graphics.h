#pragma once
// The GUI's one drawing object. It turns rectangles, pictures and strings
// into screen items of the render queue under a current state (clip
// rectangle, colour, opacity, depth, mirroring, filtering). Items belong to
// the callers; every drawing sequence starts with Reset.
//
// Record in the HUD's stream, little-endian:
//   color            4 x f32 (r, g, b, a)
//   clipRectangle    4 x f32 (x, y, width, height)
//   depth            f32
//   opacity          f32
//   lineStippleFactor   i32
//   lineStipplePattern  u16
//   lineStippleEnabled  u8
//   mirrorHorizontal    u8
//   mirrorVertical      u8
//   linearFiltering     u8
//   font name        string (u32 length, bytes): the font's file name, empty for none

#include <cstdint>

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Engine_StringRenderContext.h"
#include "Engine_TextRenderContext.h"
#include "Gui_ImageEffect.h"
#include "Gui_Rectangle.h"
#include "Math_Color.h"

namespace GUI {

// The renderer's current screen size; 0 without a renderer.
int32_t GetScreenWidth();
int32_t GetScreenHeight();

// The font at the base path from the application's font cache; without an
// application, loaded on its own.
void LoadFont(Core::SmartPointer<Engine::BitmapFont>& out, const Core::String& path);

// A GUI picture item: hands its own filter to its effect before each draw.
class ImageRenderContext : public Engine::TextRenderContext {
public:
    void Reset() override;
    void Prepare() override;

    int32_t filter = ImageEffect::kNearest;
};

class Graphics {
public:
    Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The drawing object the HUD published; null without a HUD.
    static Graphics* GetInstance();
    static void SetInstance(Graphics* graphics);

    void Reset();
    void SetClipRectangle(const NRectangle& rectangle) { clipRectangle = rectangle; }
    void SetDepth(float value) { depth = value; }
    void SetOpacity(float value) { opacity = value; }
    void SetColor(const Math::Color& value) { color = value; }
    void SetLinearFiltering(bool on) { linearFiltering = on; }
    void SetMirror(bool horizontal, bool vertical) {
        mirrorHorizontal = horizontal;
        mirrorVertical = vertical;
    }
    void SetFont(Engine::BitmapFont* value) { font = value; }

    const NRectangle& GetClipRectangle() const { return clipRectangle; }
    float GetDepth() const { return depth; }
    float GetOpacity() const { return opacity; }
    const Math::Color& GetColor() const { return color; }
    Engine::BitmapFont* GetFont() const { return font; }
    ImageEffect* GetNearestEffect() const { return nearestEffect; }
    ImageEffect* GetLinearEffect() const { return linearEffect; }

    // Fills the item with the rectangle cut to the clip rectangle; a
    // rectangle wholly outside only clears the item's visible flag.
    void DrawImage(Engine::TextRenderContext& item, const TRectangle& rectangle, Renderer::ITexture* texture);
    // Lays the text out from the pen origin (x, y) into the item.
    void DrawString(Engine::StringRenderContext& item, float x, float y, const char* text,
                    const Engine::BitmapFont& textFont);
    // Hands a visible item to the render queue.
    void SubmitImage(Engine::ScreenObject& item);
    void SubmitString(Engine::StringRenderContext& item) { SubmitImage(item); }

    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    Math::Color ItemColor() const { return Math::Color(color.r, color.g, color.b, opacity); }

    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Core::SmartPointer<ImageEffect> nearestEffect;
    Core::SmartPointer<ImageEffect> linearEffect;
    Core::SmartPointer<Renderer::Effect> texturedEffect;
    Core::SmartPointer<Engine::BitmapFont> font;
    Core::SmartPointer<Renderer::ITexture> whiteTexture;
    NRectangle clipRectangle;
    float depth = 0.0f;
    float opacity = 1.0f;
    int32_t lineStippleFactor = 1;
    uint16_t lineStipplePattern = 0xAAAA;
    uint8_t lineStippleEnabled = 0;
    uint8_t mirrorHorizontal = 0;
    uint8_t mirrorVertical = 0;
    uint8_t linearFiltering = 0;
};

}  // namespace GUI
