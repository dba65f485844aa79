#pragma once
// The effect of particle items: each item writes its own blend factors into
// the effect, and Prepare copies them into the blending state of the
// effect's pass before the pass is applied.

#include <cstdint>

#include "Renderer_AlphaBlendingState.h"
#include "Renderer_Effect.h"
#include "Renderer_StateCodes.h"

namespace Renderer {

class ParticleEffect : public Effect {
public:
    ParticleEffect() = default;
    // The copy keeps the factors but has no link to a blending state.
    ParticleEffect(const ParticleEffect& other);

    ParticleEffect* Clone() const override;
    void Prepare() override;

    void SetBlendingState(AlphaBlendingState* state) { blendingState = state; }
    Core::SmartPointer<AlphaBlendingState> GetBlendingState() const { return blendingState; }

    int32_t GetSourceFactor() const { return sourceFactor; }
    int32_t GetDestinationFactor() const { return destinationFactor; }
    void SetFactors(int32_t source, int32_t destination) {
        sourceFactor = source;
        destinationFactor = destination;
    }

private:
    Core::SmartPointer<AlphaBlendingState> blendingState;
    // BlendFactor codes.
    int32_t sourceFactor = kBlendSourceAlpha;
    int32_t destinationFactor = kBlendOneMinusSourceAlpha;
};

}  // namespace Renderer
