/*
 * Carries the stencil settings between callers and a renderer. The defaults are harmless even once
 * enabled: the comparison always passes and all three operations keep the stored value.
 */
#pragma once
// The stencil test and what it does to the stencil buffer.

#include <cstdint>

#include "Renderer_StateCodes.h"
#include "Renderer_State.h"

namespace Renderer {

class StencilBufferState : public State {
public:
    StencilBufferState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    // Values count even while the test is off: two disabled states with different references are
    // unequal.
    bool operator==(const StencilBufferState& other) const {
        return function == other.function && failOperation == other.failOperation && depthFailOperation == other.depthFailOperation && depthPassOperation == other.depthPassOperation && reference == other.reference && compareMask == other.compareMask && writeMask == other.writeMask && enabled == other.enabled;
    }

    // CompareFunction code.
    int32_t function = kCompareAlways;
    // StencilOperation codes.
    int32_t failOperation = kStencilKeep;
    int32_t depthFailOperation = kStencilKeep;
    int32_t depthPassOperation = kStencilKeep;
    int32_t reference = 0;
    // Both masks start with all 32 bits set, so no bit is left out.
    uint32_t compareMask = 0xFFFFFFFFu;
    uint32_t writeMask = 0xFFFFFFFFu;
    bool enabled = false;
};

}  // namespace Renderer
