/*
 * Holds the parts of the renderer interface that can be written in terms of its other calls, plus
 * the current-renderer pointer, the settings defaults and the vertex counts. State lists walk
 * themselves and are handed this renderer to work on. The sprite loops turn each sprite into
 * virtual setter calls followed by DrawRange.
 */
#include "Renderer_IRenderer.h"

#include "Renderer_DisplayModes.h"
#include "Renderer_StateList.h"

namespace Renderer {

IRenderer* IRenderer::current = nullptr;

RendererSettings::RendererSettings(int32_t width, int32_t height)
    : width(width),
      height(height),
      samples(0),
      depthBits(24),
      stencilBits(8),
      window(nullptr),
      fullScreen(false),
      verticalSync(false) {
    const DisplayMode desktop = DisplayModes::GetCurrentDisplayMode();
    refreshRate = desktop.refreshRate;
    colorBits = desktop.colorBits;
}

int32_t GetVertexCount(int32_t primitiveType, int32_t primitiveCount) {
    switch (primitiveType) {
        case kPrimitivePoints:
            return primitiveCount;
        case kPrimitiveLines:
            return 2 * primitiveCount;
        case kPrimitiveLineStrip:
            // Neighbouring lines share an end: 4 lines need 5 vertices.
            return primitiveCount + 1;
        case kPrimitiveTriangles:
            return 3 * primitiveCount;
        case kPrimitiveTriangleStrip:
        case kPrimitiveTriangleFan:
            // The first triangle takes three vertices and each further one adds one, so 4
            // triangles need 6; a count of 0 still gives 2.
            return primitiveCount + 2;
        default:
            return 0;
    }
}

IRenderer::~IRenderer() {
    // Destroying a renderer that is no longer current leaves its successor in place.
    if (current == this)
        current = nullptr;
}

void IRenderer::ApplyStates(const StateList& states) { states.ApplyEach(*this); }

void IRenderer::FetchStates(const StateList& states) { states.FetchEach(*this); }

void IRenderer::DrawRangeForEach(const SpriteInstance* sprites, size_t count, int32_t first, int32_t last) {
    for (const SpriteInstance* sprite = sprites; sprite < sprites + count; ++sprite) {
        SetCurrentColor(*sprite->color);
        SetWorldMatrix(*sprite->world);
        SetTextureMatrix(0, *sprite->textureMatrix);
        DrawRange(first, last);
    }
}

void IRenderer::DrawPlanarSprites(const PlanarSprite* sprites, size_t count, int32_t first, int32_t last) {
    for (const PlanarSprite* sprite = sprites; sprite < sprites + count; ++sprite) {
        SetCurrentColor(sprite->color);
        Math::Matrix4x4 world;
        Math::Matrix4x4 texture;
        // Expanding writes all 16 entries, so nothing carries over from the previous sprite.
        sprite->ExpandWorld(world);
        sprite->ExpandTexture(texture);
        SetWorldMatrix(world);
        SetTextureMatrix(0, texture);
        DrawRange(first, last);
    }
}

void IRenderer::SetInstance(IRenderer* renderer) { current = renderer; }

}  // namespace Renderer
