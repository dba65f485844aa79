#pragma once
// Fog: its equation, colour, range and density.

#include <cstdint>

#include "Math_Color.h"
#include "Renderer_State.h"
#include "Renderer_StateCodes.h"

namespace Renderer {

class FogState : public State {
public:
    FogState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Every value back to its default except the colour, which stays.
    void Reset() override;

    bool operator==(const FogState& other) const;

    // FogMode code.
    int32_t mode = kFogLinear;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float start = 0.0f;
    float end = 100.0f;
    float density = 0.0f;
    bool enabled = false;
};

}  // namespace Renderer
