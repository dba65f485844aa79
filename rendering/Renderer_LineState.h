#pragma once
// Width of drawn lines in pixels.

#include "Renderer_State.h"

namespace Renderer {

class LineState : public State {
public:
    LineState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const LineState& other) const {
        return width == other.width;
    }

    float width = 1.0f;
};

}  // namespace Renderer
