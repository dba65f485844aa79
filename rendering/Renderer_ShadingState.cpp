/*
 * Exchanges the shading code with a renderer: Apply sends it, Fetch overwrites it, and Reset makes
 * it smooth again without touching the renderer.
 */
#include "Renderer_ShadingState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

ShadingState* ShadingState::Clone() const { return new ("Renderer_ShadingState", __LINE__) ShadingState(*this); }

void ShadingState::Apply(IRenderer& renderer) { renderer.SetShadingState(*this); }

void ShadingState::Fetch(IRenderer& renderer) { renderer.GetShadingState(*this); }

void ShadingState::Reset() { *this = ShadingState(); }

}  // namespace Renderer
