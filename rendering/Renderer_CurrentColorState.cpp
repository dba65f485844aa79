/*
 * Carries one colour to and from a renderer; unlike its sibling states it passes the colour
 * itself, not the state object, and Fetch stores the returned value.
 */
#include "Renderer_CurrentColorState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

CurrentColorState* CurrentColorState::Clone() const {
    return new ("Renderer_CurrentColorState", __LINE__) CurrentColorState(*this);
}

void CurrentColorState::Apply(IRenderer& renderer) { renderer.SetCurrentColor(color); }

void CurrentColorState::Fetch(IRenderer& renderer) { color = renderer.GetCurrentColor(); }

void CurrentColorState::Reset() { *this = CurrentColorState(); }

}  // namespace Renderer
