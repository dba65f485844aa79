/*
 * Holds the comparison, reference value and switch of the alpha test as one copyable state.
 */
#pragma once
// The alpha test.

#include <cstdint>

#include "Renderer_StateCodes.h"
#include "Renderer_State.h"

namespace Renderer {

class AlphaTestingState : public State {
public:
    AlphaTestingState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const AlphaTestingState& other) const {
        // The reference is compared exactly, and two disabled states still differ when their other
        // fields do.
        return function == other.function && reference == other.reference && enabled == other.enabled;
    }

    // CompareFunction code.
    int32_t function = kCompareAlways;
    float reference = 0.0f;
    bool enabled = false;
};

}  // namespace Renderer
