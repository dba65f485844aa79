/*
 * Passes the scissor box and its switch between this object and a renderer.
 */
#include "Renderer_ScissorState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

ScissorState* ScissorState::Clone() const { return new ("Renderer_ScissorState", __LINE__) ScissorState(*this); }

void ScissorState::Apply(IRenderer& renderer) { renderer.SetScissorState(*this); }

void ScissorState::Fetch(IRenderer& renderer) { renderer.GetScissorState(*this); }

// Leaves a disabled 640 by 480 box at 0, 0, which reaches the renderer with the next Apply.
void ScissorState::Reset() { *this = ScissorState(); }

}  // namespace Renderer
