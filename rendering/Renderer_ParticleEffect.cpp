/*
 * Copies the effect's blend factors into the linked blending state.
 */
#include "Renderer_ParticleEffect.h"

namespace Renderer {

ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Effect(other), sourceFactor(other.sourceFactor), destinationFactor(other.destinationFactor) {}

ParticleEffect* ParticleEffect::Clone() const { return new ("Renderer_Effect", __LINE__) ParticleEffect(*this); }

void ParticleEffect::Prepare() {
    // A fresh clone has no link, so Prepare does nothing until SetBlendingState supplies one.
    if (!blendingState)
        return;
    blendingState->sourceFactor = sourceFactor;
    blendingState->destinationFactor = destinationFactor;
}

}  // namespace Renderer
