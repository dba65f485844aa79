/*
 * Carries one raw shading code to and from a renderer, smooth unless set otherwise.
 */
#pragma once
// Smooth or flat shading.

#include <cstdint>

#include "Renderer_StateCodes.h"
#include "Renderer_State.h"

namespace Renderer {

class ShadingState : public State {
public:
    ShadingState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    // Compares raw codes: 0 and 5 both shade flat when applied, yet states holding them differ.
    bool operator==(const ShadingState& other) const {
        return mode == other.mode;
    }

    // ShadingMode code.
    int32_t mode = kShadingSmooth;
};

}  // namespace Renderer
