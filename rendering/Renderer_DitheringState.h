/*
 * Holds a single switch as a state, so dithering is cloned, applied and compared like the larger
 * states.
 */
#pragma once
// Whether colours are dithered.

#include "Renderer_State.h"

namespace Renderer {

class DitheringState : public State {
public:
    DitheringState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const DitheringState& other) const {
        return enabled == other.enabled;
    }

    bool enabled = true;
};

}  // namespace Renderer
