/*
 * Passes the fill mode to and from the renderer's current filling state, and resets it by
 * assigning a newly constructed object.
 */
#include "Renderer_FillingState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

FillingState* FillingState::Clone() const { return new ("Renderer_FillingState", __LINE__) FillingState(*this); }

void FillingState::Apply(IRenderer& renderer) { renderer.SetFillingState(*this); }

void FillingState::Fetch(IRenderer& renderer) { renderer.GetFillingState(*this); }

void FillingState::Reset() { *this = FillingState(); }

}  // namespace Renderer
