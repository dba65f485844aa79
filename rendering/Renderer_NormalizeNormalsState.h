#pragma once
// Whether normals are rescaled to unit length after transformation.

#include "Renderer_State.h"

namespace Renderer {

class NormalizeNormalsState : public State {
public:
    NormalizeNormalsState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const NormalizeNormalsState& other) const {
        return enabled == other.enabled;
    }

    bool enabled = false;
};

}  // namespace Renderer
