/*
 * Hands the point size to and from a renderer; Reset changes only this object, so the renderer
 * keeps its size until Apply.
 */
#include "Renderer_PointState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

PointState* PointState::Clone() const { return new ("Renderer_PointState", __LINE__) PointState(*this); }

void PointState::Apply(IRenderer& renderer) { renderer.SetPointState(*this); }

void PointState::Fetch(IRenderer& renderer) { renderer.GetPointState(*this); }

void PointState::Reset() { *this = PointState(); }

}  // namespace Renderer
