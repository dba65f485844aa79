/*
 * Carries the culling settings to and from a renderer, always as the whole object, and copies or
 * resets them the same way.
 */
#include "Renderer_CullingState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

CullingState* CullingState::Clone() const { return new ("Renderer_CullingState", __LINE__) CullingState(*this); }

void CullingState::Apply(IRenderer& renderer) { renderer.SetCullingState(*this); }

void CullingState::Fetch(IRenderer& renderer) { renderer.GetCullingState(*this); }

void CullingState::Reset() { *this = CullingState(); }

}  // namespace Renderer
