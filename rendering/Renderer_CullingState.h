#pragma once
// Which faces are culled, and whether culling is on.

#include <cstdint>

#include "Renderer_StateCodes.h"
#include "Renderer_State.h"

namespace Renderer {

class CullingState : public State {
public:
    CullingState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const CullingState& other) const {
        return mode == other.mode && enabled == other.enabled;
    }

    // CullMode code.
    int32_t mode = kCullBack;
    bool enabled = true;
};

}  // namespace Renderer
