/*
 * A value object holding two blend factors and a switch, which can be cloned, compared, reset, and
 * passed to or filled from a renderer.
 */
#pragma once
// Blending of drawn colours with the frame.

#include <cstdint>

#include "Renderer_StateCodes.h"
#include "Renderer_State.h"

namespace Renderer {

class AlphaBlendingState : public State {
public:
    AlphaBlendingState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const AlphaBlendingState& other) const {
        return sourceFactor == other.sourceFactor && destinationFactor == other.destinationFactor && enabled == other.enabled;
    }

    // BlendFactor codes.
    int32_t sourceFactor = kBlendSourceAlpha;
    // With the default pair, a source alpha of 0.25 weights the drawn colour by 0.25 and the frame
    // by 0.75.
    int32_t destinationFactor = kBlendOneMinusSourceAlpha;
    bool enabled = false;
};

}  // namespace Renderer
