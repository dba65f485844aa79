/*
 * Passes the dithering switch to a renderer or has it filled in from there, wrapped in the state
 * object.
 */
#include "Renderer_DitheringState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

DitheringState* DitheringState::Clone() const { return new ("Renderer_DitheringState", __LINE__) DitheringState(*this); }

void DitheringState::Apply(IRenderer& renderer) { renderer.SetDitheringState(*this); }

void DitheringState::Fetch(IRenderer& renderer) { renderer.GetDitheringState(*this); }

// Dithering is on again after this.
void DitheringState::Reset() { *this = DitheringState(); }

}  // namespace Renderer
