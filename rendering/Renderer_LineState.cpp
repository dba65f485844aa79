/*
 * Passes the line width to the renderer and back as a whole state; Reset restores the member
 * initialiser's 1 pixel.
 */
#include "Renderer_LineState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

LineState* LineState::Clone() const { return new ("Renderer_LineState", __LINE__) LineState(*this); }

void LineState::Apply(IRenderer& renderer) { renderer.SetLineState(*this); }

void LineState::Fetch(IRenderer& renderer) { renderer.GetLineState(*this); }

void LineState::Reset() { *this = LineState(); }

}  // namespace Renderer
