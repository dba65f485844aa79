#pragma once
// A screen rectangle with a background colour and an optional background
// picture. While it renders it confines drawing and clearing to its
// rectangle; Restore gives the renderer's previous viewport and scissor back.

#include <cstdint>

#include "Core_Object.h"
#include "Math_Color.h"
#include "Renderer_IRenderer.h"
#include "Renderer_ITexture.h"
#include "Renderer_ScissorState.h"

namespace Engine {

class Viewport : public Core::Object {
public:
    // Lower-left corner and size in window pixels; the fifth value is
    // ignored (callers pass 0).
    Viewport(int32_t x, int32_t y, int32_t width, int32_t height, int32_t reserved);

    void SetBackgroundColor(const Math::Color& color) { backgroundColor = color; }
    const Math::Color* GetBackgroundColor() const { return &backgroundColor; }
    // Through the texture cache, without mipmaps.
    void SetBackgroundTexture(const char* fileName);
    void SetBackgroundTexture(Renderer::ITexture* texture) { backgroundTexture = texture; }
    Core::SmartPointer<Renderer::ITexture> GetBackgroundTexture() const { return backgroundTexture; }

    // Viewport and scissor become the rectangle; the previous ones are saved.
    void Apply(Renderer::IRenderer& renderer);
    void Restore(Renderer::IRenderer& renderer);
    // Colour, depth 1 and stencil 0; only inside the rectangle once applied.
    void Clear(Renderer::IRenderer& renderer);
    // Colour only.
    void ClearColor(Renderer::IRenderer& renderer);
    // Queues the background picture, if any, as a quad over the rectangle.
    void DrawBackground();

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // Moves and resizes the rectangle; the framework keeps sizes non-negative.
    void SetRectangle(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

private:
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    Math::Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    Renderer::ViewportParameters savedViewport;
    Renderer::ScissorState savedScissor;
    Core::SmartPointer<Renderer::ITexture> backgroundTexture;
};

}  // namespace Engine
