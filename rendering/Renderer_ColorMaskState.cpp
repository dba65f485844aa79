/*
 * Hands the four channel flags to a renderer, or has the renderer fill them in, as one object.
 */
#include "Renderer_ColorMaskState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

ColorMaskState* ColorMaskState::Clone() const { return new ("Renderer_ColorMaskState", __LINE__) ColorMaskState(*this); }

void ColorMaskState::Apply(IRenderer& renderer) { renderer.SetColorMaskState(*this); }

void ColorMaskState::Fetch(IRenderer& renderer) { renderer.GetColorMaskState(*this); }

// A fresh object has all four flags set.
void ColorMaskState::Reset() { *this = ColorMaskState(); }

}  // namespace Renderer
