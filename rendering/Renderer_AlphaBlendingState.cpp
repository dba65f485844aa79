/*
 * Moves the blending settings between this object and a renderer by passing the whole object to
 * the renderer's setter or getter.
 */
#include "Renderer_AlphaBlendingState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

AlphaBlendingState* AlphaBlendingState::Clone() const { return new ("Renderer_AlphaBlendingState", __LINE__) AlphaBlendingState(*this); }

void AlphaBlendingState::Apply(IRenderer& renderer) { renderer.SetAlphaBlendingState(*this); }

void AlphaBlendingState::Fetch(IRenderer& renderer) { renderer.GetAlphaBlendingState(*this); }

// Assigning a fresh object restores every field's in-class default.
void AlphaBlendingState::Reset() { *this = AlphaBlendingState(); }

}  // namespace Renderer
