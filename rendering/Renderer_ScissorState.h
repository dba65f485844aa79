#pragma once
// The scissor box, in window pixels from the lower left.

#include <cstdint>

#include "Renderer_State.h"

namespace Renderer {

class ScissorState : public State {
public:
    ScissorState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const ScissorState& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height && enabled == other.enabled;
    }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 640;
    int32_t height = 480;
    bool enabled = false;
};

}  // namespace Renderer
