/*
 * Sends the stencil settings to a renderer or overwrites them with the renderer's current ones.
 */
#include "Renderer_StencilBufferState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

StencilBufferState* StencilBufferState::Clone() const { return new ("Renderer_StencilBufferState", __LINE__) StencilBufferState(*this); }

void StencilBufferState::Apply(IRenderer& renderer) { renderer.SetStencilBufferState(*this); }

void StencilBufferState::Fetch(IRenderer& renderer) { renderer.GetStencilBufferState(*this); }

// Also clears the enabled flag, so a following Apply passes on a disabled test.
void StencilBufferState::Reset() { *this = StencilBufferState(); }

}  // namespace Renderer
