/*
 * Moves the whole lighting state to and from the renderer; Reset assigns a default-built state, so
 * the member initialisers define the defaults.
 */
#include "Renderer_LightingState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

LightingState* LightingState::Clone() const { return new ("Renderer_LightingState", __LINE__) LightingState(*this); }

void LightingState::Apply(IRenderer& renderer) { renderer.SetLightingState(*this); }

void LightingState::Fetch(IRenderer& renderer) { renderer.GetLightingState(*this); }

void LightingState::Reset() { *this = LightingState(); }

}  // namespace Renderer
