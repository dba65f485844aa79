/*
 * Turns rectangles and strings into items for the render queue, under a drawing state kept in one
 * shared Graphics object. A caller resets that state, sets clip, depth, colour and the rest, has
 * DrawImage or DrawString fill its item with quads cut to the clip rectangle, and passes the item
 * to SubmitImage. Depth and colour go into the item when it is filled, so a later change of state
 * shows only after filling it again.
 */
#include "Gui_Graphics.h"

#include <cmath>
#include <cstring>

#include "Engine_RenderingApplication.h"
#include "Gui_ResourcePaths.h"
#include "Internal_RenderQueue.h"
#include "Renderer_IRenderer.h"
#include "Renderer_TextureCache.h"

namespace GUI {

namespace {

Graphics* g_graphics = nullptr;

// Corner k of a drawn quad takes the clipped coordinate of corner kMirror[m][k],
// m = horizontal + 2 × vertical.
constexpr int kMirror[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};

}  // namespace

int32_t GetScreenWidth() {
    const Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::IRenderer::GetInstance();
    return renderer ? renderer->GetSettings().width : 0;
}

int32_t GetScreenHeight() {
    const Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::IRenderer::GetInstance();
    return renderer ? renderer->GetSettings().height : 0;
}

void ImageRenderContext::Reset() {
    filter = ImageEffect::kNearest;
    TextRenderContext::Reset();
}

void ImageRenderContext::Prepare() {
    // An effect object is shared by many items, so the filter is written again at each draw;
    // otherwise the value of the item drawn before would remain. An effect of another class is
    // left as it is.
    if (ImageEffect* imageEffect = dynamic_cast<ImageEffect*>(effect.Get())) {
        imageEffect->SetFilter(filter);
        imageEffect->Prepare();
    }
}

Graphics::Graphics()
    : nearestEffect(new ("Gui_Graphics", __LINE__) ImageEffect()),
      linearEffect(new ("Gui_Graphics", __LINE__) ImageEffect()),
      texturedEffect(Renderer::Effect::CreateTexturedEffect()),
      clipRectangle(0.0f, 0.0f, float(GetScreenWidth()), float(GetScreenHeight())) {
    linearEffect->SetFilter(ImageEffect::kLinear);
    linearEffect->Prepare();
    if (Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance())
        whiteTexture = cache->GetTexture(GetSkinFile("White.png").c_str(), true);
}

Graphics* Graphics::GetInstance() { return g_graphics; }

void Graphics::SetInstance(Graphics* graphics) { g_graphics = graphics; }

// The font is the one drawing setting that survives a reset. The screen size is asked for again,
// so the clip rectangle follows a change of resolution.
void Graphics::Reset() {
    clipRectangle = NRectangle(0.0f, 0.0f, float(GetScreenWidth()), float(GetScreenHeight()));
    mirrorHorizontal = 0;
    mirrorVertical = 0;
    depth = 0.0f;
    opacity = 1.0f;
    color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    lineStippleEnabled = 0;
    lineStippleFactor = 1;
    lineStipplePattern = 0xAAAA;
    linearFiltering = 0;
}

void Graphics::DrawImage(Engine::TextRenderContext& item, const TRectangle& rectangle,
                         Renderer::ITexture* texture) {
    TRectangle clipped;
    if (!TRectangle::Clip(clipped, rectangle, clipRectangle)) {
        item.visible = false;
        return;
    }
    item.visible = true;
    item.effect = linearFiltering ? linearEffect.Get() : nearestEffect.Get();
    item.texture = texture;
    item.color = ItemColor();
    // Corners run counter-clockwise from the lower left, with y growing upward; the texture
    // coordinates below follow the same order.
    item.corners[0].Set(clipped.x, clipped.y, 0.0f);
    item.corners[1].Set(clipped.GetRight(), clipped.y, 0.0f);
    item.corners[2].Set(clipped.GetRight(), clipped.GetTop(), 0.0f);
    item.corners[3].Set(clipped.x, clipped.GetTop(), 0.0f);
    item.z = depth;
    // Only texture coordinates are swapped, the quad stays in place. Horizontal mirroring alone
    // gives row 1, {1, 0, 3, 2}, so corner 0 takes the coordinate of corner 1; both flags give row
    // 3. Reducing each flag to 0 or 1 keeps the row in range whatever byte Load has read.
    const int* permutation = kMirror[(mirrorHorizontal ? 1 : 0) + (mirrorVertical ? 2 : 0)];
    for (int k = 0; k < TRectangle::kCornerCount; ++k) {
        item.texCoords[2 * k] = clipped.texCoords[permutation[k]].u;
        item.texCoords[2 * k + 1] = clipped.texCoords[permutation[k]].v;
    }
}

void Graphics::DrawString(Engine::StringRenderContext& item, float x, float y, const char* text,
                          const Engine::BitmapFont& textFont) {
    item.ClearGeometry();
    float width = 0.0f;
    float height = 0.0f;
    textFont.MeasureString(text, width, height);
    NRectangle overlap;
    if (!NRectangle::Intersect(overlap, NRectangle(x, y, width, height), clipRectangle)) {
        item.visible = false;
        return;
    }
    item.visible = true;
    const size_t length = std::strlen(text);
    item.Reserve(length);

    Engine::Glyph space;
    textFont.GetGlyph(' ', space);
    const float cell = static_cast<float>(textFont.GetCellSize());
    float px = x;
    float py = y;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            // A tab is a fixed step of four spaces, not a jump to a tab stop: with a space advance
            // of 5 the pen moves 20.
            px += 4.0f * space.advance;
        } else if (c == ' ') {
            px += space.advance;
        } else if (c == '\n') {
            py -= textFont.GetLineHeight();
            px = x;
        } else if (c == '\r') {
        } else {
            Engine::Glyph glyph;
            textFont.GetGlyph(c, glyph);
            float offset = glyph.xOffset;
            // Away from x = 0 the spacing is added before the glyph and taken off after it. With
            // px 10, xOffset 1.5, spacing 1 and advance 8 the offset becomes 2, left is 11, the
            // quad starts at 9 and the pen ends at 18. From px 0 the offset stays 1.5, left is 0
            // and the pen ends at 7.
            if (px != 0.0f) {
                offset = std::ceil(offset);
                px += glyph.spacing;
            }
            const float left = px;
            px = left + glyph.advance;
            if (px != 0.0f)
                px -= glyph.spacing;

            TRectangle quad(left - offset, py, cell, cell);
            float coordinates[8];
            textFont.GetGlyphTexCoords(c, coordinates);
            for (int k = 0; k < TRectangle::kCornerCount; ++k)
                quad.texCoords[k] = {coordinates[2 * k], coordinates[2 * k + 1]};
            TRectangle clipped;
            // The pen has already moved, so skipping a hidden glyph does not shift those after it.
            if (!TRectangle::Clip(clipped, quad, clipRectangle))
                continue;
            // Indices are 16-bit: a full item takes no further glyph.
            if (item.GetQuadCount() >= Engine::StringRenderContext::kMaxQuads)
                break;
            item.effect = nearestEffect.Get();
            item.texture = textFont.GetTexture();
            item.color = ItemColor();
            item.z = depth;
            float clippedCoordinates[8];
            for (int k = 0; k < TRectangle::kCornerCount; ++k) {
                clippedCoordinates[2 * k] = clipped.texCoords[k].u;
                clippedCoordinates[2 * k + 1] = clipped.texCoords[k].v;
            }
            item.AddQuad(clipped.x, clipped.y, clipped.GetRight(), clipped.GetTop(), clippedCoordinates);
        }
    }
}

void Graphics::SubmitImage(Engine::ScreenObject& item) {
    if (!item.IsVisible())
        return;
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->SubmitScreenObject(&item);
}

void Graphics::Save(Core::File& file) const {
    file << color.r << color.g << color.b << color.a;
    WriteNRectangle(file, clipRectangle);
    file << depth << opacity << lineStippleFactor << lineStipplePattern << lineStippleEnabled << mirrorHorizontal
         << mirrorVertical << linearFiltering;
    // Only the file name is written; Load builds the path from it again with GetFontPath.
    file << (font ? Core::ExtractFileName(std::string(font->GetName().c_str())) : std::string());
}

// Reads in the order of Save and does not test the stream; HUD::Load checks for failure after this
// returns.
void Graphics::Load(Core::File& file) {
    file >> color.r >> color.g >> color.b >> color.a;
    ReadNRectangle(file, clipRectangle);
    file >> depth >> opacity >> lineStippleFactor >> lineStipplePattern >> lineStippleEnabled >> mirrorHorizontal >>
        mirrorVertical >> linearFiltering;
    std::string fontName;
    file >> fontName;
    LoadFont(font, GetFontPath(Core::String(fontName.c_str())));
}

void LoadFont(Core::SmartPointer<Engine::BitmapFont>& out, const Core::String& path) {
    // Without a cache each call builds a font of its own, even for the same path.
    if (Engine::FontCache* cache = Engine::RenderingApplication::GetFontCache())
        cache->GetFont(out, path);
    else
        out = new ("Gui_Graphics", __LINE__) Engine::BitmapFont(path);
}

}  // namespace GUI
