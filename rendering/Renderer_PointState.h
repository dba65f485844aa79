#pragma once
// Size of drawn points in pixels.

#include "Renderer_State.h"

namespace Renderer {

class PointState : public State {
public:
    PointState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const PointState& other) const {
        return size == other.size;
    }

    float size = 1.0f;
};

}  // namespace Renderer
