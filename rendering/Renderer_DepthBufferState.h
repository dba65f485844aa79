/*
 * Holds the depth comparison with separate switches for testing and for writing.
 */
#pragma once
// The depth test and depth writes.

#include <cstdint>

#include "Renderer_StateCodes.h"
#include "Renderer_State.h"

namespace Renderer {

class DepthBufferState : public State {
public:
    DepthBufferState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const DepthBufferState& other) const {
        return function == other.function && testEnabled == other.testEnabled && writesEnabled == other.writesEnabled;
    }

    // CompareFunction code.
    int32_t function = kCompareLess;
    // Kept apart from writesEnabled, so a state can test against the depths already stored without
    // asking for new ones to be written.
    bool testEnabled = true;
    bool writesEnabled = true;
};

}  // namespace Renderer
