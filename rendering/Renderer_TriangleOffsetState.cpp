/*
 * Copies the polygon depth offset to and from the renderer as one whole state, and resets it by
 * assigning a newly constructed one.
 */
#include "Renderer_TriangleOffsetState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

TriangleOffsetState* TriangleOffsetState::Clone() const { return new ("Renderer_TriangleOffsetState", __LINE__) TriangleOffsetState(*this); }

void TriangleOffsetState::Apply(IRenderer& renderer) { renderer.SetTriangleOffsetState(*this); }

void TriangleOffsetState::Fetch(IRenderer& renderer) { renderer.GetTriangleOffsetState(*this); }

void TriangleOffsetState::Reset() { *this = TriangleOffsetState(); }

}  // namespace Renderer
