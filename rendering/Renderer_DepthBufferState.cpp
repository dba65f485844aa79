/*
 * Sends the depth settings to a renderer or has them filled in from it, with the comparison and
 * both switches travelling together.
 */
#include "Renderer_DepthBufferState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

DepthBufferState* DepthBufferState::Clone() const { return new ("Renderer_DepthBufferState", __LINE__) DepthBufferState(*this); }

void DepthBufferState::Apply(IRenderer& renderer) { renderer.SetDepthBufferState(*this); }

void DepthBufferState::Fetch(IRenderer& renderer) { renderer.GetDepthBufferState(*this); }

void DepthBufferState::Reset() { *this = DepthBufferState(); }

}  // namespace Renderer
