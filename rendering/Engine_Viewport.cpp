/*
 * Narrows a renderer's viewport and scissor to one rectangle and later puts the earlier ones back.
 * Apply keeps the renderer's state in a single slot that Restore writes back, so calls come in
 * pairs and do not nest on one object. The clears obey whatever scissor is current, so they belong
 * between the two. DrawBackground touches no renderer and only queues a quad.
 */
#include "Engine_Viewport.h"

#include "Engine_TextRenderContext.h"
#include "Internal_RenderQueue.h"
#include "Renderer_TextureCache.h"

namespace Engine {

Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height, int32_t /*reserved*/)
    : x(x), y(y), width(width), height(height) {
    // Until the first Apply, Restore would set this rectangle.
    savedViewport.x = x;
    savedViewport.y = y;
    savedViewport.width = width;
    savedViewport.height = height;
    savedViewport.nearDepth = 0.0f;
    savedViewport.farDepth = 1.0f;
}

// Without a renderer there is no cache, and the viewport keeps no picture.
void Viewport::SetBackgroundTexture(const char* fileName) {
    Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance();
    backgroundTexture = cache ? cache->GetTexture(fileName, false) : nullptr;
}

void Viewport::Apply(Renderer::IRenderer& renderer) {
    // Read before the sets below, or Restore would bring back this rectangle itself.
    savedViewport = renderer.GetViewport();
    renderer.GetScissorState(savedScissor);

    Renderer::ViewportParameters rectangle;
    rectangle.x = x;
    rectangle.y = y;
    rectangle.width = width;
    rectangle.height = height;
    rectangle.nearDepth = 0.0f;
    rectangle.farDepth = 1.0f;
    renderer.SetViewport(rectangle);

    // Nothing outside the rectangle is drawn or cleared until Restore.
    Renderer::ScissorState scissor;
    scissor.x = x;
    scissor.y = y;
    scissor.width = width;
    scissor.height = height;
    scissor.enabled = true;
    renderer.SetScissorState(scissor);
}

void Viewport::Restore(Renderer::IRenderer& renderer) {
    renderer.SetViewport(savedViewport);
    renderer.SetScissorState(savedScissor);
}

void Viewport::Clear(Renderer::IRenderer& renderer) { renderer.ClearAll(backgroundColor, 1.0f, 0); }

void Viewport::ClearColor(Renderer::IRenderer& renderer) { renderer.ClearColor(backgroundColor); }

void Viewport::DrawBackground() {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!backgroundTexture || !queue)
        return;
    // Edges are summed as integers, then converted: x 10 and width 100 give left 10 and right 110.
    const float left = static_cast<float>(x);
    const float bottom = static_cast<float>(y);
    const float right = static_cast<float>(x + width);
    const float top = static_cast<float>(y + height);

    TextRenderContext quad;
    quad.corners[0].Set(left, bottom, 0.0f);
    quad.corners[1].Set(right, bottom, 0.0f);
    quad.corners[2].Set(right, top, 0.0f);
    quad.corners[3].Set(left, top, 0.0f);
    // One (u, v) pair per corner, so the picture spans the rectangle once: corner 2, at right and
    // top, gets (1, 1).
    const float coordinates[2 * TextRenderContext::kCornerCount] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    for (int32_t i = 0; i < 2 * TextRenderContext::kCornerCount; ++i)
        quad.texCoords[i] = coordinates[i];
    quad.color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    quad.texture = backgroundTexture;
    // The local quad ends with this call; the queue keeps a copy.
    queue->SubmitTextRenderContext(quad);
}

}  // namespace Engine
