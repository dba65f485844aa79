/*
 * Draws flat shapes and text labels into a 32-bit RGBA surface in memory. The shapes work out
 * which pixels they cover and end in Pixel, which drops whatever lies outside the clip rectangle
 * and overwrites the rest, alpha included. Labels take another path: RenderLabel picks a size from
 * the font cache and BlitLabel blends the result through SDL under the same clip. Drawing relies
 * on a live surface, so callers test Valid() first and stop drawing after Release().
 */
#include "Tools_Canvas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace Tools {

// Has to run before TTF_Quit, which is why main keeps its LabelFonts in an inner block. Sizes that
// failed to open are stored as null and skipped.
LabelFonts::~LabelFonts() {
    for (auto& entry : fonts)
        if (entry.second)
            TTF_CloseFont(entry.second);
}

TTF_Font* LabelFonts::Get(int32_t pixelSize) {
    pixelSize = std::max(pixelSize, 6);
    auto found = fonts.find(pixelSize);
    if (found != fonts.end())
        return found->second;
    // A failed open is cached as well, so later requests for that size return null without trying
    // the file again.
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    fonts[pixelSize] = font;
    return font;
}

Canvas::Canvas(int32_t width, int32_t height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Created transparent: SDL clears new pixels.
    if (surface)
        ClearClip();
}

Canvas::~Canvas() {
    if (surface)
        SDL_FreeSurface(surface);
}

// The caller must free the result with SDL_FreeSurface; clearing the member keeps the destructor
// from freeing it a second time.
SDL_Surface* Canvas::Release() {
    SDL_Surface* released = surface;
    surface = nullptr;
    return released;
}

void Canvas::SetClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t left = std::max(x, 0);
    const int32_t top = std::max(y, 0);
    const int32_t right = std::min(x + width, surface->w);
    const int32_t bottom = std::min(y + height, surface->h);
    // A rectangle wholly outside the picture gets size 0, so nothing is painted. With x = -5 and
    // width 20 on a picture 64 wide, left is 0, right is 15 and the clip is 15 wide.
    clip = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void Canvas::ClearClip() { clip = {0, 0, surface->w, surface->h}; }

void Canvas::Pixel(int32_t x, int32_t y, Rgba color) {
    if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h)
        return;
    // Rows are stepped by pitch because SDL may pad them; RGBA32 fixes the byte order as r, g, b,
    // a on any platform.
    uint8_t* pixel = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    pixel[3] = color.a;
}

void Canvas::Fill(int32_t x, int32_t y, int32_t width, int32_t height, Rgba color) {
    const int32_t left = std::max(x, clip.x);
    const int32_t top = std::max(y, clip.y);
    const int32_t right = std::min(x + width, clip.x + clip.w);
    const int32_t bottom = std::min(y + height, clip.y + clip.h);
    for (int32_t row = top; row < bottom; ++row)
        for (int32_t column = left; column < right; ++column)
            Pixel(column, row, color);
}

void Canvas::Disc(float cx, float cy, float radius, Rgba color) { Ellipse(cx, cy, radius, radius, color); }

void Canvas::Ring(float cx, float cy, float innerRadius, float outerRadius, Rgba color) {
    if (outerRadius <= 0.0f)
        return;
    const float inner = std::max(innerRadius, 0.0f);
    for (int32_t y = int32_t(std::floor(cy - outerRadius)); y <= int32_t(std::ceil(cy + outerRadius)); ++y)
        for (int32_t x = int32_t(std::floor(cx - outerRadius)); x <= int32_t(std::ceil(cx + outerRadius)); ++x) {
            const float dx = float(x) + 0.5f - cx;
            const float dy = float(y) + 0.5f - cy;
            const float distanceSquared = dx * dx + dy * dy;
            // The inner bound is exclusive and the outer one inclusive, so a disc of the inner
            // radius and this ring meet without sharing pixels.
            if (distanceSquared <= outerRadius * outerRadius && distanceSquared > inner * inner)
                Pixel(x, y, color);
        }
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Rgba color) {
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    const int32_t top = int32_t(std::floor(cy - ry));
    const int32_t bottom = int32_t(std::ceil(cy + ry));
    const int32_t left = int32_t(std::floor(cx - rx));
    const int32_t right = int32_t(std::ceil(cx + rx));
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            // Pixel centres inside the ellipse are painted.
            const float dx = (float(x) + 0.5f - cx) / rx;
            // Dividing by the radii turns the ellipse into a unit circle. For radius 4 at (8, 8),
            // pixel (11, 8) gives 0.875² + 0.125² = 0.78 and is painted; pixel (12, 8) exceeds 1
            // and is not.
            const float dy = (float(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                Pixel(x, y, color);
        }
}

void Canvas::Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba color) {
    const int32_t top = int32_t(std::floor(std::min({y0, y1, y2})));
    const int32_t bottom = int32_t(std::ceil(std::max({y0, y1, y2})));
    const int32_t left = int32_t(std::floor(std::min({x0, x1, x2})));
    const int32_t right = int32_t(std::ceil(std::max({x0, x1, x2})));
    const auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Twice the signed area; its sign tells the winding. Multiplying each edge value by it makes
    // inside points non-negative for either corner order. For (0,0), (4,0), (0,4) the area is 16,
    // and pixel (1, 1) gives edge values 4, 6 and 6, so it is painted.
    const float area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0.0f)
        return;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            const float px = float(x) + 0.5f;
            const float py = float(y) + 0.5f;
            const float w0 = edge(x1, y1, x2, y2, px, py) * area;
            const float w1 = edge(x2, y2, x0, y0, px, py) * area;
            const float w2 = edge(x0, y0, x1, y1, px, py) * area;
            if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f)
                Pixel(x, y, color);
        }
}

SDL_Surface* Canvas::RenderLabel(LabelFonts& fonts, const std::string& text, int32_t pixelSize, int32_t maxWidth,
                                 Rgba color) {
    if (text.empty())
        return nullptr;
    TTF_Font* font = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // Steps down one size at a time until the text fits. If even size 6 is too wide, the text is
    // still rendered at 6 and the clip rectangle cuts it.
    for (int32_t size = pixelSize; size >= 6; --size) {
        font = fonts.Get(size);
        if (!font)
            return nullptr;
        if (TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 && width <= maxWidth)
            break;
    }
    return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
}

void Canvas::BlitLabel(SDL_Surface* rendered, float left, float top) {
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_Rect target{int32_t(std::lround(left)), int32_t(std::lround(top)), rendered->w, rendered->h};
    // SDL's blit knows nothing of this class's clip, so it is lent to the surface for one call and
    // then removed, leaving the surface unrestricted for other users.
    SDL_SetClipRect(surface, &clip);
    SDL_BlitSurface(rendered, nullptr, surface, &target);
    SDL_SetClipRect(surface, nullptr);
    SDL_FreeSurface(rendered);
}

void Canvas::Label(LabelFonts& fonts, const std::string& text, float cx, float cy, int32_t pixelSize,
                   int32_t maxWidth, Rgba color) {
    if (SDL_Surface* rendered = RenderLabel(fonts, text, pixelSize, maxWidth, color))
        BlitLabel(rendered, cx - rendered->w / 2.0f, cy - rendered->h / 2.0f);
}

void Canvas::LabelLeft(LabelFonts& fonts, const std::string& text, float left, float cy, int32_t pixelSize,
                       int32_t maxWidth, Rgba color) {
    if (SDL_Surface* rendered = RenderLabel(fonts, text, pixelSize, maxWidth, color))
        BlitLabel(rendered, left, cy - rendered->h / 2.0f);
}

Rgba Opaque(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }

Rgba Scaled(Rgba color, float factor) {
    // Clamping lets factors above 1 brighten without wrapping: 200 at 1.5 gives 300, stored as
    // 255.
    const auto scale = [factor](uint8_t value) { return uint8_t(std::clamp(std::lround(value * factor), 0L, 255L)); };
    return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

Rgba Toward(Rgba color, Rgba target, float amount) {
    // The amount must lie between 0 and 1, since the result is not clamped. From 100 to 200 at
    // 0.25 gives 125; alpha is mixed the same way.
    const auto mix = [amount](uint8_t from, uint8_t to) { return uint8_t(std::lround(from + (to - from) * amount)); };
    return {mix(color.r, target.r), mix(color.g, target.g), mix(color.b, target.b), mix(color.a, target.a)};
}

Rgba WithAlpha(Rgba color, uint8_t alpha) { return {color.r, color.g, color.b, alpha}; }

}  // namespace Tools
