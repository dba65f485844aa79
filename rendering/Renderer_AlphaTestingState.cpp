/*
 * Passes the alpha-test settings as one object to the renderer's setter, or to its getter to be
 * filled.
 */
#include "Renderer_AlphaTestingState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

AlphaTestingState* AlphaTestingState::Clone() const { return new ("Renderer_AlphaTestingState", __LINE__) AlphaTestingState(*this); }

void AlphaTestingState::Apply(IRenderer& renderer) { renderer.SetAlphaTestingState(*this); }

void AlphaTestingState::Fetch(IRenderer& renderer) { renderer.GetAlphaTestingState(*this); }

// The defaults come from the header's initializers, so changing them there changes Reset too.
void AlphaTestingState::Reset() { *this = AlphaTestingState(); }

}  // namespace Renderer
