#pragma once
// A picture being drawn: an RGBA surface with the few flat shapes and text
// labels the placeholder art is made of. Shapes have hard edges so that
// their colours stay exact; labels are antialiased DejaVu text.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

struct _TTF_Font;

namespace Tools {

struct Rgba {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

// DejaVu faces by size, opened on first use. Main thread only.
class LabelFonts {
public:
    explicit LabelFonts(std::string fontPath) : path(std::move(fontPath)) {}
    ~LabelFonts();
    LabelFonts(const LabelFonts&) = delete;
    LabelFonts& operator=(const LabelFonts&) = delete;

    // Null when the face cannot be opened.
    _TTF_Font* Get(int32_t pixelSize);

private:
    std::string path;
    std::map<int32_t, _TTF_Font*> fonts;
};

class Canvas {
public:
    // A transparent picture; Valid() is false when out of memory.
    Canvas(int32_t width, int32_t height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Valid() const { return surface != nullptr; }
    int32_t Width() const { return surface->w; }
    int32_t Height() const { return surface->h; }
    SDL_Surface* Surface() const { return surface; }
    // Hands the surface over; the canvas is empty afterwards.
    SDL_Surface* Release();

    // Every shape is clipped to the clip rectangle (the whole picture by
    // default), so that a frame's drawing stays in its cell.
    void SetClip(int32_t x, int32_t y, int32_t width, int32_t height);
    void ClearClip();

    void Pixel(int32_t x, int32_t y, Rgba color);
    void Fill(int32_t x, int32_t y, int32_t width, int32_t height, Rgba color);
    void Disc(float cx, float cy, float radius, Rgba color);
    // The band between the two radii.
    void Ring(float cx, float cy, float innerRadius, float outerRadius, Rgba color);
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba color);
    void Ellipse(float cx, float cy, float rx, float ry, Rgba color);
    // A label centred on (cx, cy), at the given pixel size or smaller so
    // that it fits maxWidth; blended over what lies below.
    void Label(LabelFonts& fonts, const std::string& text, float cx, float cy, int32_t pixelSize, int32_t maxWidth,
               Rgba color);
    // The same, starting at left: the lines of a list.
    void LabelLeft(LabelFonts& fonts, const std::string& text, float left, float cy, int32_t pixelSize,
                   int32_t maxWidth, Rgba color);

private:
    // Renders the text at the largest size up to pixelSize that fits
    // maxWidth; null when it cannot.
    static SDL_Surface* RenderLabel(LabelFonts& fonts, const std::string& text, int32_t pixelSize, int32_t maxWidth,
                                    Rgba color);
    // Blends the rendered label over the picture at (left, top) and frees it.
    void BlitLabel(SDL_Surface* rendered, float left, float top);

    SDL_Surface* surface = nullptr;
    SDL_Rect clip{0, 0, 0, 0};
};

// Colour helpers for flat art.
Rgba Opaque(uint8_t r, uint8_t g, uint8_t b);
Rgba Scaled(Rgba color, float factor);
Rgba Toward(Rgba color, Rgba target, float amount);
Rgba WithAlpha(Rgba color, uint8_t alpha);

}  // namespace Tools
