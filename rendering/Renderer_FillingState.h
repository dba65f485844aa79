#pragma once
// How front and back faces of polygons are drawn.

#include <cstdint>

#include "Renderer_StateCodes.h"
#include "Renderer_State.h"

namespace Renderer {

class FillingState : public State {
public:
    FillingState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const FillingState& other) const {
        return mode == other.mode;
    }

    // FillMode code.
    int32_t mode = kFillSolid;
};

}  // namespace Renderer
