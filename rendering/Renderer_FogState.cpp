/*
 * Passes fog values to and from the renderer's current fog state.
 */
#include "Renderer_FogState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

FogState* FogState::Clone() const { return new ("Renderer_FogState", __LINE__) FogState(*this); }

void FogState::Apply(IRenderer& renderer) { renderer.SetFogState(*this); }

void FogState::Fetch(IRenderer& renderer) { renderer.GetFogState(*this); }

void FogState::Reset() {
    // Saved first, since the whole-object assignment would turn it white.
    const Math::Color keptColor = color;
    *this = FogState();
    color = keptColor;
}

// Floats compare exactly, so a NaN makes a state unequal even to itself.
bool FogState::operator==(const FogState& other) const {
    return mode == other.mode && color.r == other.color.r && color.g == other.color.g &&
           color.b == other.color.b && color.a == other.color.a && start == other.start && end == other.end &&
           density == other.density && enabled == other.enabled;
}

}  // namespace Renderer
