#pragma once
// Depth offset of filled polygons, against depth fighting of coplanar faces.

#include "Renderer_State.h"

namespace Renderer {

class TriangleOffsetState : public State {
public:
    TriangleOffsetState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const TriangleOffsetState& other) const {
        return factor == other.factor && units == other.units && enabled == other.enabled;
    }

    float factor = 0.0f;
    float units = 0.0f;
    bool enabled = false;
};

}  // namespace Renderer
