/*
 * Passes the normal-rescaling switch to the renderer and back. Reset switches it off in this
 * object only; the renderer learns of it at the next Apply.
 */
#include "Renderer_NormalizeNormalsState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

NormalizeNormalsState* NormalizeNormalsState::Clone() const { return new ("Renderer_NormalizeNormalsState", __LINE__) NormalizeNormalsState(*this); }

void NormalizeNormalsState::Apply(IRenderer& renderer) { renderer.SetNormalizeNormalsState(*this); }

void NormalizeNormalsState::Fetch(IRenderer& renderer) { renderer.GetNormalizeNormalsState(*this); }

void NormalizeNormalsState::Reset() { *this = NormalizeNormalsState(); }

}  // namespace Renderer
